/*
 * Runs a test's callable in forked children and turns each wait status into a plain result. What a
 * child changes in memory is lost to the caller; only its exit code, the text it sends through a
 * pipe and the files it touches come back. Children leave through _exit, so the parent's exit
 * handlers and buffered output do not run twice. kill_repeatedly times three undisturbed children
 * with start_child and reap, then spreads its kills by the median. HeldFileLock keeps one child
 * alive between constructor and destructor, steered by two pipes.
 */
#include "tests/support/child_processes.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <exception>
#include <iterator>
#include <random>

int run_unprivileged(const std::function<int()>& fn) {
    if (::geteuid() != 0) return fn();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Groups and group id go first, while the process is still root: after setuid it could no
        // longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
        const int r = fn();
        ::_exit(r & 0xFF);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    const int r = WEXITSTATUS(status);
    // Only the low 8 bits pass through an exit code: 3 comes back as 3, 256 as 0, and -1 as 255,
    // which reads as failure here.
    return r == 255 ? -1 : r;
}

ChildResult run_in_child(const std::function<int(std::string& text)>& fn, int64_t file_size_limit) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (file_size_limit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{};
            if (::getrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(255);
            // Only the soft limit moves. A limit above the hard one makes setrlimit fail for an
            // ordinary user, and the child ends with 255.
            lim.rlim_cur = rlim_t(file_size_limit);
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(255);
        }
        std::string text;
        int rc = 254;
        try {
            rc = fn(text);
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        } catch (...) {
            text = "exception";
        }
        // The pipe is no file: the size limit does not stop it.
        for (size_t done = 0; done < text.size();) {
            const ssize_t put = ::write(fds[1], text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            done += size_t(put);
        }
        ::_exit(rc & 0xFF);
    }
    ::close(fds[1]);
    char buf[4096];
    // The pipe is drained before waitpid. A text larger than the pipe's capacity blocks the child
    // in write, so waiting first would leave both processes stuck.
    while (true) {
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.text.append(buf, size_t(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

namespace {

long long now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleep_us(long long us) {
    timespec t{time_t(us / 1000000), long(us % 1000000) * 1000};
    // nanosleep leaves the remaining time in t, so a signal interrupts the sleep without making it
    // start over.
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {}
}

pid_t start_child(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 254;
        try {
            rc = work();
        } catch (...) {}
        ::_exit(rc & 0xFF);
    }
    return pid;
}

int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

}  // namespace

KillFigures kill_repeatedly(int rounds, uint32_t seed, const std::function<void()>& prepare,
                            const std::function<int()>& work, const std::function<bool(int round)>& check) {
    KillFigures f;
    long long lifetimes[3];
    for (long long& lifetime : lifetimes) {
        prepare();
        const long long t0 = now_us();
        const pid_t pid = start_child(work);
        if (pid < 0) return f;
        const int status = reap(pid);
        lifetime = now_us() - t0;
        if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return f;
    }
    // The median: the first run often pays for a cold cache.
    std::sort(std::begin(lifetimes), std::end(lifetimes));
    f.lifetime_us = lifetimes[1];
    f.calibrated = true;

    // minstd_rand's sequence is fixed by the standard, so every run draws the same fractions.
    std::minstd_rand rng(seed);
    const double span = 1.5 * double(f.lifetime_us);
    for (int round = 0; round < rounds; ++round) {
        const double fraction =
            double(rng() - std::minstd_rand::min()) / double(std::minstd_rand::max() - std::minstd_rand::min() + 1);
        prepare();
        const pid_t pid = start_child(work);
        if (pid < 0) break;
        // A child that is done before the delay ends stays a zombie until reap, so its pid cannot
        // pass to another process and the kill changes nothing in its status.
        sleep_us((long long)(fraction * span));
        ::kill(pid, SIGKILL);
        const int status = reap(pid);
        ++f.rounds;
        if (status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++f.killed;
        else if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++f.finished;
        else
            ++f.failed;
        if (!check(round)) break;
    }
    return f;
}

HeldFileLock::HeldFileLock(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // The child's own copy of the write end must go, or its read below would never see the end
        // and the destructor would wait forever.
        close(release[1]);
        int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        char c = 'x';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        while (read(release[0], &c, 1) > 0) {}
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    // The byte arrives only after flock succeeded. If the child exits early, the read returns 0
    // and held_ stays false.
    held_ = pid_ > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
}

HeldFileLock::~HeldFileLock() {
    // Closing comes before waiting, because the close is what lets the child exit.
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}
