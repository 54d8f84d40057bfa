// The decoder when memory runs out: it reports failure and keeps the records it made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "collection/decoder.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"

namespace {
// Allocations left before the next one fails; negative: never fail.
long g_allocations_left = -1;
}  // namespace

void* operator new(std::size_t n) {
    if (g_allocations_left == 0) throw std::bad_alloc();
    if (g_allocations_left > 0) --g_allocations_left;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(DecoderMemory, FailureKeepsTheRecordsMadeSoFar) {
    const auto img = make_classic_image(111);
    CollectionState s;
    load_into(s, img, FileFormat::korbalux);  // the state as Open leaves it
    s.levels.clear();
    s.collection_loaded = false;
    std::vector<std::string> lines;

    g_allocations_left = 100;  // a few blocks per level: runs out part way
    const bool ok = decode_with_lines(s, lines);
    g_allocations_left = -1;

    EXPECT_FALSE(ok);
    ASSERT_GT(s.levels.size(), 1u);
    ASSERT_LT(s.levels.size(), 111u);
    EXPECT_EQ(s.levels[0].title, "Level 1");
    EXPECT_EQ(s.levels[0].tiles.size(), 24u);
    EXPECT_GE(lines.size(), s.levels.size() - 1);
    EXPECT_EQ(lines[0], "001 Level 1");
    EXPECT_FALSE(s.collection_loaded);
}

}  // namespace
