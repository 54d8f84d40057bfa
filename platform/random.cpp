/*
 * Draws numbers by stepping a 32-bit state, even when n <= 0, and scaling it.
 */
#include "platform/random.h"

int32_t LcgRandom::random_below(int32_t n) {
    seed = seed * 134775813u + 1u;  // wraps mod 2^32
    if (n <= 0) return 0;
    return int32_t((uint64_t(seed) * uint64_t(n)) >> 32);
}

LcgRandom& shared_random() {
    static LcgRandom shared;
    return shared;
}
