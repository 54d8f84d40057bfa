// The flat tile grid: used as a vector of rows is used, one block of byte cells underneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "collection/tile_grid.h"

namespace {

static_assert(std::random_access_iterator<TileGrid::iterator>);
static_assert(std::random_access_iterator<TileGrid::const_iterator>);
static_assert(std::ranges::random_access_range<const TileGrid>);
static_assert(std::is_convertible_v<TileGrid::iterator, TileGrid::const_iterator>);
// Or a growing vector of levels would copy every grid instead of moving it.
static_assert(std::is_nothrow_move_constructible_v<TileGrid> && std::is_nothrow_move_assignable_v<TileGrid>);
// One byte per cell, as in the file.
static_assert(std::is_same_v<decltype(std::declval<const TileGrid&>()[0]), std::span<const uint8_t>>);

// A grid of the given rows, through the one way the program fills a grid: from a block of bytes.
TileGrid grid_of(size_t rows, size_t cols, const std::vector<uint8_t>& bytes) {
    TileGrid g;
    g.assign_bytes(rows, cols, bytes.data());
    return g;
}

TEST(TileGrid, CellsLieRowAfterRowAndRowViewsWriteThrough) {
    TileGrid g(3, 4, 7);
    EXPECT_EQ(g.rows(), 3u);
    EXPECT_EQ(g.cols(), 4u);
    EXPECT_EQ(g.size(), 3u);
    EXPECT_FALSE(g.empty());
    EXPECT_EQ(g[0].size(), 4u);
    EXPECT_EQ(g[2][3], 7);

    g[1][2] = 5;
    std::span<uint8_t> row = g[2];
    row[0] = 255;
    EXPECT_EQ(g.cells()[1 * 4 + 2], 5);
    EXPECT_EQ(g.cells()[2 * 4 + 0], 255);
    EXPECT_EQ(g.cells().size(), 12u);
    EXPECT_EQ(std::count(g.cells().begin(), g.cells().end(), 7), 10);
}

TEST(TileGrid, BytesAreCopiedRowAfterRow) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 200};
    const TileGrid g = grid_of(2, 3, bytes);
    EXPECT_EQ(g.rows(), 2u);
    EXPECT_EQ(g.cols(), 3u);
    EXPECT_EQ(g[0][0], 1);
    EXPECT_EQ(g[0][2], 3);
    EXPECT_EQ(g[1][0], 4);
    EXPECT_EQ(g[1][2], 6);
    EXPECT_EQ(g.cells().size(), 6u);  // the byte behind the cells is not taken

    // From its own cells: the block they lie in is replaced only after the copy.
    TileGrid h = grid_of(3, 2, {9, 8, 7, 6, 5, 4});
    h.assign_bytes(1, 2, h[2].data());
    EXPECT_EQ(h.rows(), 1u);
    EXPECT_EQ(h[0][0], 5);
    EXPECT_EQ(h[0][1], 4);
}

TEST(TileGrid, RangeForWalksRowsThenCells) {
    TileGrid g(3, 2);
    uint8_t next = 0;
    for (auto row : g)
        for (uint8_t& v : row) v = next++;
    EXPECT_EQ(g, grid_of(3, 2, {0, 1, 2, 3, 4, 5}));

    const TileGrid& cg = g;
    int32_t sum = 0;
    size_t rows = 0;
    for (const auto& row : cg) {
        ++rows;
        for (int32_t v : row) sum += v;
    }
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(sum, 15);

    EXPECT_EQ(cg.end() - cg.begin(), 3);
    EXPECT_EQ(cg.begin()[2][1], 5);
    EXPECT_EQ((*(cg.end() - 1))[0], 4);
    EXPECT_TRUE(std::all_of(cg.begin(), cg.end(), [](std::span<const uint8_t> r) { return r.size() == 2; }));
    EXPECT_EQ(std::ranges::distance(cg), 3);
}

TEST(TileGrid, CopiesAreDeepAndEqualityWeighsTheShape) {
    const TileGrid a = grid_of(2, 2, {1, 2, 3, 4});
    TileGrid b = a;
    b[0][0] = 9;
    EXPECT_EQ(a[0][0], 1);
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);

    EXPECT_NE(a, grid_of(1, 4, {1, 2, 3, 4}));  // same cells, other shape
    EXPECT_NE(TileGrid(2, 0), TileGrid());      // rows without cells are still rows
    EXPECT_EQ(TileGrid(0, 7), TileGrid());      // no rows: no width either

    TileGrid moved = std::move(b);
    EXPECT_EQ(moved, a);
    TileGrid target(5, 5);
    target = std::move(moved);
    EXPECT_EQ(target, a);
    // Left with no rows, not with a shape over a block it no longer has.
    for (const TileGrid* from : {&b, &moved}) {
        EXPECT_TRUE(from->empty());
        EXPECT_EQ(from->cols(), 0u);
        EXPECT_EQ(from->begin(), from->end());
    }
}

TEST(TileGrid, EmptyShapes) {
    // No rows (a ztv level of no size), whatever width was asked.
    for (const TileGrid& g : {TileGrid(), TileGrid(0, 40), grid_of(0, 40, {})}) {
        EXPECT_TRUE(g.empty());
        EXPECT_EQ(g.size(), 0u);
        EXPECT_EQ(g.cols(), 0u);
        EXPECT_EQ(g.begin(), g.end());
    }

    // Rows with no cells: every row is there, and empty.
    for (const TileGrid& g : {TileGrid(3, 0), grid_of(3, 0, {})}) {
        EXPECT_FALSE(g.empty());
        EXPECT_EQ(g.size(), 3u);
        EXPECT_EQ(g[0].size(), 0u);
        EXPECT_TRUE(g[2].empty());
        EXPECT_EQ(std::distance(g.begin(), g.end()), 3);
        size_t walked = 0;
        for (const auto& row : g) walked += 1 + row.size();
        EXPECT_EQ(walked, 3u);
    }
}

TEST(TileGrid, ShapesTooLargeToHoldAreRefusedNotWrapped) {
    const size_t huge = std::numeric_limits<size_t>::max() / 4 + 2;  // times 4 wraps round to 4
    EXPECT_THROW(TileGrid(huge, 4), std::length_error);
    TileGrid g = grid_of(1, 2, {1, 2});
    const uint8_t four[4] = {};
    EXPECT_THROW(g.assign_bytes(huge, 4, four), std::length_error);
    EXPECT_EQ(g, grid_of(1, 2, {1, 2}));
}

}  // namespace
