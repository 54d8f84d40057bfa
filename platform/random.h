#pragma once
// The program's one random generator: a 32-bit linear congruence that is never seeded,
// so every run draws the same sequence.

#include <cstdint>

class LcgRandom {
public:
    // 0 .. n-1; 0 when n <= 0.
    int32_t random_below(int32_t n);
    uint32_t seed = 0;
};

// The shared instance that tiles, cursor images and painting draw from.
LcgRandom& shared_random();
inline int32_t random_below(int32_t n) { return shared_random().random_below(n); }
