#include "collection/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

FileImage failed(std::string why) {
    FileImage img;
    img.error = std::move(why);
    return img;
}

struct Fd {
    explicit Fd(int opened) : fd(opened) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
};

}  // namespace

// Linux has no "open with no sharing": another program may hold or even write the file while
// we read it. Reading it whole in one go keeps that window short.
FileImage read_collection_file(const std::string& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) return failed(std::strerror(errno));

    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return failed(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return failed("is a folder");
    if (!S_ISREG(st.st_mode)) return failed("not a regular file");
    const int64_t size = st.st_size;
    if (size < 0) return failed("the file's size is unknown");
    if (size > kMaxCollectionBytes) return failed("the file is larger than 64 MiB");
    // A regular file: reads may block again like any file read.
    const int fl = ::fcntl(f.fd, F_GETFL);
    if (fl < 0 || ::fcntl(f.fd, F_SETFL, fl & ~O_NONBLOCK) != 0) return failed(std::strerror(errno));

    FileImage img;
    try {
        img.block.assign(size_t(size) + 1, 0);
    } catch (const std::bad_alloc&) {
        img.out_of_memory = true;
        img.error = "Error in OPENFILENORDAK";
        return img;
    }

    int64_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(f.fd, img.block.data() + done, size_t(size - done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return failed(std::strerror(errno));
        }
        // The file shrank under us: what is missing would read as zeros, so it is no image.
        if (got == 0) return failed("short read: the file changed while it was read");
        done += got;
    }
    img.size = int32_t(size);
    return img;
}
