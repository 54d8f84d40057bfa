#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

// The kernel itself gives up on a name after 40 links (ELOOP); a chain longer than that is a loop.
constexpr int kLinkHops = 40;
// A copy's name is random; only a folder crowded with copies left by killed writers could take
// this many in a row.
constexpr int kCopyNameTries = 100;
const char* const kCopyInfix = ".save-";
constexpr size_t kCopyRandomLetters = 6;
const char kCopyLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool is_copy_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string copy_prefix(std::string_view file_name) { return "." + std::string(file_name) + kCopyInfix; }

bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (put == 0) {
            errno = EIO;
            return false;
        }
        done += size_t(put);
    }
    return true;
}

// A new file beside the target, made with O_EXCL so that it never opens a file that exists.
// Writers on several threads each draw their own names.
int create_copy(const std::string& folder, const std::string& name, mode_t mode, std::string& copy) {
    thread_local std::minstd_rand rng{std::random_device{}()};
    std::uniform_int_distribution<size_t> letter(0, sizeof kCopyLetters - 2);
    for (int attempt = 0; attempt < kCopyNameTries; ++attempt) {
        copy = folder + "/" + copy_prefix(name);
        for (size_t i = 0; i < kCopyRandomLetters; ++i) copy += kCopyLetters[letter(rng)];
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

ReplaceResult failed(const std::string& why) { return {false, why}; }

ReplaceResult failed(int error) { return failed(std::strerror(error)); }

}  // namespace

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

LinkEnd follow_links(const std::string& path) {
    LinkEnd end{path, 0};
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(end.path.c_str(), &st) != 0) {
            if (hops > 0) end.error = errno;  // a name that is no link may well be new
            return end;
        }
        if (!S_ISLNK(st.st_mode)) return end;
        if (hops == kLinkHops) {
            end.error = ELOOP;
            return end;
        }
        std::string to(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(end.path.c_str(), to.data(), to.size());
        if (n < 0) {
            end.error = errno;
            return end;
        }
        to.resize(size_t(n));
        end.path = !to.empty() && to[0] == '/' ? to : folder_of(end.path) + "/" + to;
    }
}

// The old file is replaced only by a complete, flushed copy: a full disk, a killed program or a
// power cut leaves either the old file or the new one, never half of one.
ReplaceResult replace_file(const std::string& target, std::string_view bytes, mode_t new_file_mode) {
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return failed(errno);
    if (exists && S_ISDIR(st.st_mode)) return failed("is a folder");
    if (exists && !S_ISREG(st.st_mode)) return failed("not a regular file");
    // Replacing by rename needs no right on the old file itself; a file the user may not write
    // stays protected all the same.
    if (exists && ::access(target.c_str(), W_OK) != 0) return failed(errno);

    const std::string folder = folder_of(target);
    std::string copy;
    const int fd = create_copy(folder, name_of(target), new_file_mode, copy);
    if (fd < 0) {
        const int err = errno;
        // The user may be allowed to write the file but not to create files beside it. Writing
        // in place there would risk the old file on any failure, so such a folder is refused.
        if ((err == EACCES || err == EPERM || err == EROFS) && exists && ::access(target.c_str(), W_OK) == 0)
            return failed("cannot create a file in the folder \"" + folder + "\" (" + std::strerror(err) +
                          "); the file was left unchanged");
        return failed(err);
    }

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(copy.c_str());
        return failed(err);
    };
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) return abandon(errno);
    if (!write_all(fd, bytes)) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(copy.c_str());
        return failed(err);
    }
    if (::rename(copy.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(copy.c_str());
        return failed(err);
    }

    // The rename itself must reach the disk too.
    const std::string unflushed = "written, but the folder could not be flushed: ";
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return {true, unflushed + std::strerror(errno)};
    const bool synced = ::fsync(dfd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int err = errno;
    ::close(dfd);
    if (!synced) return {true, unflushed + std::strerror(err)};
    return {true, {}};
}

bool is_replacement_copy(std::string_view file_name, std::string_view name) {
    const std::string prefix = copy_prefix(file_name);
    if (name.size() != prefix.size() + kCopyRandomLetters || name.substr(0, prefix.size()) != prefix) return false;
    return std::ranges::all_of(name.substr(prefix.size()), is_copy_letter);
}
