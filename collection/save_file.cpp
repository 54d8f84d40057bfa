#include "collection/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

SaveResult fail(const std::string& why) { return {false, why}; }

std::string errno_text() { return std::strerror(errno); }

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, const uint8_t* data, int64_t size) {
    int64_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size_t(size - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (put == 0) {
            errno = EIO;
            return false;
        }
        done += put;
    }
    return true;
}

// A new file beside the target, made with O_EXCL so that it never opens a file that exists.
int create_temp(const std::string& folder, const std::string& name, std::string& temp) {
    static std::minstd_rand rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/." + name + ".save-" + std::to_string(::getpid()) + "-" + std::to_string(rng());
        // 0666 lets the umask decide a new file's rights, as for any file the user creates.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// The old file is replaced only by a complete, flushed copy: a full disk, a killed program or a
// power cut leaves either the old file or the new one, never half of one.
SaveResult save_bytes(const std::string& path, const uint8_t* data, int64_t size) {
    if (path.empty()) return fail("no file name");
    if (size < 0 || (size > 0 && data == nullptr)) return fail("nothing to write");

    // A symbolic link stays a link: the file it points to is the one replaced.
    std::string target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char real[PATH_MAX];
        if (!::realpath(path.c_str(), real)) return fail("cannot follow the symbolic link: " + errno_text());
        target = real;
    }

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(errno_text());
    if (exists && S_ISDIR(st.st_mode)) return fail("is a folder");
    if (exists && !S_ISREG(st.st_mode)) return fail("not a regular file");
    // Replacing by rename needs no right on the old file itself; a file the user may not write
    // stays protected all the same.
    if (exists && ::access(target.c_str(), W_OK) != 0) return fail(errno_text());

    const std::string folder = folder_of(target);
    std::string temp;
    const int fd = create_temp(folder, name_of(target), temp);
    if (fd < 0) {
        const int err = errno;
        // The user may be allowed to write the file but not to create files beside it. Writing
        // in place there would risk the old file on any failure, so such a folder is refused.
        if ((err == EACCES || err == EPERM || err == EROFS) && exists && ::access(target.c_str(), W_OK) == 0)
            return fail("cannot create a file in the folder \"" + folder + "\" (" + std::strerror(err) +
                        "); the file was left unchanged");
        return fail(std::strerror(err));
    }

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    };
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) return abandon(errno);
    if (!write_all(fd, data, size)) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    }

    // The rename itself must reach the disk too.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("written, but the folder could not be flushed: " + errno_text());
    const bool synced = ::fsync(dfd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int err = errno;
    ::close(dfd);
    if (!synced) return fail(std::string("written, but the folder could not be flushed: ") + std::strerror(err));
    return {true, {}};
}

SaveResult save_collection(const CollectionState& s, const std::string& path) {
    if (s.collection_size <= 0) return fail("no collection image to write");
    if (s.collection_buf.size() < size_t(s.collection_size)) return fail("the collection image is incomplete");
    return save_bytes(path, s.collection_buf.data(), s.collection_size);
}
