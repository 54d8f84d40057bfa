/*
 * Finds the folder for the settings and gives the store its file operations: reading with a stamp,
 * locking, setting a damaged file aside and clearing leftover copies. A reader takes the text and
 * its stamp from one open descriptor, and the stamp later decides whether a parsed version still
 * matches the file. A writer makes the folders first, since the lock file stands in them, then
 * holds a StoreLock while it reads, moves or cleans up. Failures come back as results, with errno
 * kept where a caller builds a message from it.
 */
#include "platform/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/file_replace.h"

namespace {

constexpr int kLockWaitMs = 1000;
// Loaded again at each poll in StoreLock, so a new figure also applies to a wait already running
// in another thread.
std::atomic<int> g_lock_wait_ms{kLockWaitMs};
// Another editor holds the lock for one write, a few milliseconds: polling this often takes it
// soon after it is free without keeping a core busy.
constexpr long kLockPollMs = 2;
// The names tried end below "<file>.bad.10000": a folder that full of damaged copies is not worth
// walking further.
constexpr int kBadCopyNames = 10000;

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // sysconf gives -1 when the system names no limit; the buffer is then 16384 bytes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buf(size > 0 ? size_t(size) : 16384, '\0');
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found left null, so both are checked. pw_dir points
    // into buf, and the returned string copies it before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return {};
}

// Counts from a clock that setting the system time does not move, so a lock wait is neither cut
// short nor stretched. 2 s and 345678901 ns give 2345.
long long monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Renames without replacing what is already at to. False with errno EEXIST when to is taken.
bool rename_no_replace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two say the flag or the call is unsupported; any other errno, EEXIST above all,
    // goes to move_aside as it is.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that flag: a second name, then the first one goes.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

}  // namespace

std::string config_home() {
    // A relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = home_folder();
    return home.empty() ? std::string() : home + "/.config";
}

// Climbs to the nearest path that exists, then makes the missing folders from the top down on the
// way back.
bool make_folders(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (path.empty() || path == "/") return false;
    if (!make_folders(folder_of(path))) return false;
    // EEXIST counts as success: another program may have made the folder since the stat above.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The status time also shows an edit whose modification time was set back afterwards.
bool FileStamp::operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

FileStamp stamp_of(const struct stat& st) {
    FileStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

ReadResult read_whole(const std::string& path, std::string& out, FileStamp* stamp) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    // close may change errno, which callers turn into the user's message, so it is put back.
    auto fail = [fd](ReadResult result) {
        const int error = errno;
        close(fd);
        errno = error;
        return result;
    };
    struct stat st {};
    if (fstat(fd, &st) != 0) return fail(ReadResult::Failed);
    if (!S_ISREG(st.st_mode)) return fail(ReadResult::NotRegular);
    if (stamp) *stamp = stamp_of(st);
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ReadResult::Failed);
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    close(fd);
    return ReadResult::Ok;
}

bool read_only(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;  // not there: the folder decides
    // Mode 0444 is read-only at once by its bits; 0644 goes on to access, which can still refuse,
    // as on a read-only mount.
    return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

int set_lock_wait_ms(int ms) { return g_lock_wait_ms.exchange(ms); }

StoreLock::StoreLock(const std::string& store, bool wait) {
    fd_ = open((store + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    const long long start = monotonic_ms();
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || !wait || monotonic_ms() - start >= g_lock_wait_ms.load()) {
            // Set only when the lock was busy to the end of a wait; any other flock error gives up
            // at once and leaves it false.
            wait_ran_out_ = error == EWOULDBLOCK && wait;
            close(fd_);
            fd_ = -1;
            return;
        }
        timespec pause{0, kLockPollMs * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

StoreLock::~StoreLock() {
    // The lock file itself stays: were it removed, one program could hold the old file and another
    // a new one of the same name, both believing they have the lock.
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool move_aside(const std::string& file, std::string& moved_to) {
    moved_to = file + ".bad";
    // n runs one ahead of the name tried: the first pass tries ".bad" and readies ".bad.2" for the
    // second.
    for (int n = 2; n < kBadCopyNames; ++n) {
        if (rename_no_replace(file, moved_to)) return true;
        if (errno != EEXIST) return false;
        moved_to = file + ".bad." + std::to_string(n);
    }
    return false;
}

void remove_leftover_copies(const std::string& store_file) {
    const std::string folder = folder_of(store_file);
    const std::string name = name_of(store_file);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    // Names are gathered first and removed after closedir, so the folder does not change while it
    // is being listed.
    std::vector<std::string> left;
    while (const dirent* entry = readdir(dir))
        if (is_replacement_copy(name, entry->d_name)) left.emplace_back(entry->d_name);
    closedir(dir);
    for (const std::string& copy_name : left) {
        std::string copy = folder;
        copy += '/';
        copy += copy_name;
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link with a matching name is left alone.
        if (lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(copy.c_str());
    }
}
