/*
 * Starts the running executable again with its standard output on a pipe, reads that pipe to its
 * end while timing the mark, and only then reaps the child for its status and peak memory.
 */
#include "bench/self_child.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

SelfChildRun run_self(const std::vector<std::string>& args, const std::string& mark) {
    SelfChildRun run;
    std::string exe(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (length <= 0) std::abort();
    // readlink adds no terminator, so the returned length cuts the buffer to the path.
    exe.resize(size_t(length));
    std::vector<std::string> words = {exe};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Taken before the spawn, so mark_s includes creating and loading the process.
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end open, read would never return 0 and the loop would
    // hang.
    close(out[1]);
    char buf[256];
    ssize_t got = 0;
    while ((got = read(out[0], buf, sizeof buf)) > 0) {
        run.said.append(buf, size_t(got));
        // Searching all of said finds a mark split between two reads; the test on mark_s keeps the
        // first time.
        if (run.mark_s < 0 && run.said.find(mark) != std::string::npos)
            run.mark_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives this child's own usage, where RUSAGE_CHILDREN would give the largest peak of all
    // children reaped so far.
    wait4(pid, &status, 0, &usage);
    run.exited_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_mb = double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}
