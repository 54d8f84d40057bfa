#pragma once
// Work done in another process: as an ordinary user, under a file size limit, killed at random
// moments, or holding a lock.

#include <cstdint>
#include <functional>
#include <string>

// Runs fn as an ordinary user and returns its result (0..254): directly when not root; as root in a forked
// child that has become "nobody" (65534), since root may read and write anything. The child sees
// only what "nobody" may reach (make a TempDir 0777 first). -1 when root could not be given up.
int run_unprivileged(const std::function<int()>& fn);

// What a forked child gave back: its exit code (0..255), -1 when it did not exit by itself, and
// the text it left in text.
struct ChildResult {
    int status = -1;
    std::string text;
};
// Runs fn in a forked child and waits for it. With file_size_limit >= 0 no file of the child may
// grow beyond that many bytes (RLIMIT_FSIZE, as a full disk would stop it): such a write fails
// with EFBIG, as SIGXFSZ is ignored there.
ChildResult run_in_child(const std::function<int(std::string& text)>& fn, int64_t file_size_limit = -1);

// Kills a child at random moments of its work, again and again. Each round runs prepare(), forks
// a child that runs work() (its result is its exit code), and sends it SIGKILL after a delay;
// then check() looks at what the child left (the child is reaped by then) and returns false to
// stop. The delays come from a fixed-seed sequence, spread over 0 .. 1.5 x the lifetime of an
// undisturbed child (measured first), so most kills land while it works and some after it is done.
struct KillFigures {
    bool calibrated = false;    // an undisturbed child finished with 0
    long long lifetime_us = 0;  // its lifetime, fork to reaping (the median of three)
    int rounds = 0;             // rounds run
    int killed = 0;             // children the kill stopped before they were done
    int finished = 0;           // children that were done before the kill came
    int failed = 0;             // children that ended by themselves with a result other than 0
};
KillFigures kill_repeatedly(int rounds, uint32_t seed, const std::function<void()>& prepare,
                            const std::function<int()>& work, const std::function<bool(int round)>& check);

// Another process holding an exclusive flock on path (a second editor stopped in a debugger): a
// forked child takes it and keeps it until the object goes.
class HeldFileLock {
public:
    explicit HeldFileLock(const std::string& path);
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
    bool held() const { return held_; }

private:
    int pid_ = -1;
    int release_ = -1;  // the child lets go when this closes
    bool held_ = false;
};
