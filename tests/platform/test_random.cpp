// The program's random generator: the same sequence on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace {

// The sequence worked out here on its own: seed' = seed * 134775813 + 1 in 64 bits, cut to 32.
std::vector<int32_t> expected(int32_t n, int count) {
    uint64_t seed = 0;
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) {
        seed = (seed * 134775813ull + 1ull) % 4294967296ull;
        out.push_back(int32_t((seed * uint64_t(n)) / 4294967296ull));
    }
    return out;
}

}  // namespace

TEST(Random, AFreshGeneratorDrawsTheKnownSequence) {
    for (int32_t n : {1, 2, 30, 1000, 2147483647}) {
        LcgRandom r;
        std::vector<int32_t> got;
        for (int i = 0; i < 1000; ++i) got.push_back(r.Random(n));
        EXPECT_EQ(got, expected(n, 1000)) << n;
        for (int32_t v : got) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, n);
        }
    }
    // The first states, by hand: 1, 134775814, ...
    LcgRandom r;
    r.Random(30);
    EXPECT_EQ(r.seed, 1u);
    r.Random(30);
    EXPECT_EQ(r.seed, 134775814u);
}

TEST(Random, NothingBelowOneAndTheDrawStillCounts) {
    LcgRandom r, twin;
    EXPECT_EQ(r.Random(0), 0);
    EXPECT_EQ(r.Random(-7), 0);
    twin.Random(30);
    twin.Random(30);
    EXPECT_EQ(r.seed, twin.seed);
}

TEST(Random, TheSharedInstanceStartsUnseeded) {
    // This program draws from it nowhere else, so it is at the start of the sequence.
    EXPECT_EQ(&SharedRandom(), &SharedRandom());
    std::vector<int32_t> got;
    for (int i = 0; i < 30; ++i) got.push_back(Random(30));
    EXPECT_EQ(got, expected(30, 30));
}
