// The program's random generator: the same sequence on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace {

// The first eight states and draws, worked out by hand from seed' = seed x 134775813 + 1 (mod 2^32)
// and draw = seed' x n / 2^32 rounded down, starting from seed 0.
const std::vector<uint32_t> kSeeds = {1u,          134775814u,  3698175007u, 870078620u,
                                      1172187917u, 2884733762u, 1368768587u, 694906232u};
const std::vector<int32_t> kDraws2 = {0, 0, 1, 0, 0, 1, 0, 0};
const std::vector<int32_t> kDraws30 = {0, 0, 25, 6, 8, 20, 9, 4};
const std::vector<int32_t> kDraws1000 = {0, 31, 861, 202, 272, 671, 318, 161};
const std::vector<int32_t> kDrawsMax = {0,         67387906,   1849087502, 435039309,
                                        586093958, 1442366880, 684384293,  347453115};

}  // namespace

TEST(random_below, AFreshGeneratorDrawsTheKnownSequence) {
    const struct {
        int32_t n;
        const std::vector<int32_t>& draws;
    } cases[] = {{2, kDraws2}, {30, kDraws30}, {1000, kDraws1000}, {2147483647, kDrawsMax}};
    for (const auto& c : cases) {
        LcgRandom r;
        std::vector<int32_t> got;
        std::vector<uint32_t> seeds;
        for (int i = 0; i < 8; ++i) {
            got.push_back(r.random_below(c.n));
            seeds.push_back(r.seed);
        }
        EXPECT_EQ(got, c.draws) << c.n;
        EXPECT_EQ(seeds, kSeeds) << c.n;
    }
    // Every draw stays in 0 .. n-1, far along the sequence too.
    for (int32_t n : {1, 2, 30, 1000, 2147483647}) {
        LcgRandom r;
        for (int i = 0; i < 100000; ++i) {
            const int32_t v = r.random_below(n);
            ASSERT_GE(v, 0) << n << " draw " << i;
            ASSERT_LT(v, n) << n << " draw " << i;
        }
    }
}

TEST(random_below, NothingBelowOneAndTheDrawStillCounts) {
    LcgRandom r;
    EXPECT_EQ(r.random_below(0), 0);
    EXPECT_EQ(r.random_below(-7), 0);
    EXPECT_EQ(r.seed, kSeeds[1]);
    EXPECT_EQ(r.random_below(30), kDraws30[2]);
}

TEST(random_below, TheSharedInstanceStartsUnseeded) {
    // This program draws from it nowhere else, so it is at the start of the sequence.
    EXPECT_EQ(&shared_random(), &shared_random());
    std::vector<int32_t> got;
    for (int i = 0; i < 8; ++i) got.push_back(random_below(30));
    EXPECT_EQ(got, kDraws30);
}
