#pragma once
// Runs this benchmark program again as a child with other arguments, so that a measurement starts
// from a fresh process: what the child wrote, how long it took to write a mark, and its peak memory.

#include <string>
#include <vector>

struct SelfChildRun {
    bool exited_ok = false;  // it ended by itself with status 0
    std::string said;        // its standard output
    double mark_s = -1;      // seconds from its start until the mark first stood in said; -1: never
    double peak_mb = 0;      // its peak resident memory as the kernel kept it (wait4)
};

// Aborts when the program cannot start itself: a benchmark without its child measures nothing.
SelfChildRun run_self(const std::vector<std::string>& args, const std::string& mark);
