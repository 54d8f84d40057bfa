// The flat tile grid: used as a vector of rows is used, one block of cells underneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "collection/tilegrid.h"

namespace {

using Rows = std::vector<std::vector<int32_t>>;

// These checks cost nothing at run time: a TileGrid whose iterators lose random access stops the
// build here, before a test that does arithmetic on them can fail in a less obvious way.
static_assert(std::random_access_iterator<TileGrid::iterator>);
static_assert(std::random_access_iterator<TileGrid::const_iterator>);
static_assert(std::ranges::random_access_range<const TileGrid>);
// Code holding a writable iterator can hand it to a function that only reads; the opposite
// direction is not checked here.
static_assert(std::is_convertible_v<TileGrid::iterator, TileGrid::const_iterator>);
// Or a growing vector of levels would copy every grid instead of moving it.
static_assert(std::is_nothrow_move_constructible_v<TileGrid> && std::is_nothrow_move_assignable_v<TileGrid>);
// A vector of rows is never turned into a grid behind a call: a function would read a copy.
static_assert(!std::is_convertible_v<const Rows&, TileGrid>);
// Indexing a const grid yields a view of const cells, so constness reaches the cells even though a
// span is only a pointer and a length.
static_assert(std::is_same_v<decltype(std::declval<const TileGrid&>()[0]), std::span<const int32_t>>);

// The layout rule is index = row * cols + col. In this 3 x 4 grid cell (1, 2) is flat cell 6 and
// cell (2, 0) is flat cell 8, which is what the reads through data() compare.
TEST(TileGrid, CellsLieRowAfterRowAndRowViewsWriteThrough) {
    TileGrid g(3, 4, 7);
    EXPECT_EQ(g.rows(), 3u);
    EXPECT_EQ(g.cols(), 4u);
    EXPECT_EQ(g.size(), 3u);
    EXPECT_FALSE(g.empty());
    EXPECT_EQ(g[0].size(), 4u);
    EXPECT_EQ(g[2][3], 7);

    g[1][2] = 5;
    // The row is a view, not a copy: storing through it changes the grid's own block, as the read
    // of data() below confirms.
    std::span<int32_t> row = g[2];
    row[0] = 9;
    EXPECT_EQ(g.data()[1 * 4 + 2], 5);
    EXPECT_EQ(g.data()[2 * 4 + 0], 9);
    EXPECT_EQ(g.cells().size(), 12u);
    // Twelve cells started as 7 and two were overwritten with 5 and 9, so ten must remain; a stray
    // write elsewhere would lower the count.
    EXPECT_EQ(std::count(g.cells().begin(), g.cells().end(), 7), 10);
}

TEST(TileGrid, RangeForWalksRowsThenCells) {
    TileGrid g(3, 2);
    int32_t next = 0;
    // Taking each row by value copies just the view, so the inner loop's references still point at
    // the grid's cells and the numbering lands in the grid.
    for (auto row : g)
        for (int32_t& v : row) v = next++;
    EXPECT_EQ(g, (Rows{{0, 1}, {2, 3}, {4, 5}}));

    const TileGrid& cg = g;
    int32_t sum = 0;
    size_t rows = 0;
    for (const auto& row : cg) {
        ++rows;
        for (int32_t v : row) sum += v;
    }
    EXPECT_EQ(rows, 3u);
    // 0 + 1 + 2 + 3 + 4 + 5 = 15, so each cell was visited once, given the three rows counted
    // above.
    EXPECT_EQ(sum, 15);

    EXPECT_EQ(cg.end() - cg.begin(), 3);
    // Subscripting an iterator steps by whole rows: row 2, cell 1 holds 2 * 2 + 1 = 5.
    EXPECT_EQ(cg.begin()[2][1], 5);
    EXPECT_EQ((*(cg.end() - 1))[0], 4);
    EXPECT_TRUE(std::all_of(cg.begin(), cg.end(), [](std::span<const int32_t> r) { return r.size() == 2; }));
    EXPECT_EQ(std::ranges::distance(cg), 3);
}

// Nested braces must be read as rows of cells, not as a row count, column count and fill value.
// Assignment must replace the shape along with the cells, which is why the sources below differ in
// both dimensions.
TEST(TileGrid, BuiltAndAssignedFromRows) {
    const TileGrid braced = {{4, 24, 4}, {0, 24, 4}};
    EXPECT_EQ(braced.rows(), 2u);
    EXPECT_EQ(braced.cols(), 3u);
    EXPECT_EQ(braced[1][0], 0);

    const Rows rows = {{1, 2}, {3, 4}, {5, 6}};
    const TileGrid from(rows);
    EXPECT_EQ(from, rows);
    // Equality is checked with the grid on either side, since a vector of rows has no implicit
    // conversion to a grid that could supply the second order.
    EXPECT_EQ(rows, from);

    TileGrid g = braced;
    // The grid goes from 2 x 3 to 3 x 2: the same six cells in number, so a stale shape would show
    // only in the comparison, not in the size of the block.
    g = rows;
    EXPECT_EQ(g, from);
    g = {{8}};
    EXPECT_EQ(g, (Rows{{8}}));
    // Empty braces must give a grid without rows, not one row without cells.
    g = {};
    EXPECT_TRUE(g.empty());

    // This form of assign takes a row count and one row to repeat, giving 24 * 60 = 1440 cells of
    // 3.
    g.assign(24, std::vector<int32_t>(60, 3));
    EXPECT_EQ(g.rows(), 24u);
    EXPECT_EQ(g.cols(), 60u);
    EXPECT_EQ(std::count(g.cells().begin(), g.cells().end(), 3), 24 * 60);
}

// Two grids are equal when rows, columns and cells all agree. Comparing the flat blocks alone
// would call a 2 x 2 and a 1 x 4 grid equal.
TEST(TileGrid, CopiesAreDeepAndEqualityWeighsTheShape) {
    TileGrid a = {{1, 2}, {3, 4}};
    TileGrid b = a;
    // Writing into the copy shows whether the block is shared: a must still read 1 at the same
    // place.
    b[0][0] = 9;
    EXPECT_EQ(a[0][0], 1);
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);

    EXPECT_NE(a, (TileGrid{{1, 2, 3, 4}}));           // same cells, other shape
    EXPECT_NE(a, (Rows{{1, 2}}));                      // fewer rows
    EXPECT_NE(a, (Rows{{1, 2}, {3, 4, 5}}));           // a longer row
    EXPECT_NE(TileGrid(2, 0), TileGrid());             // rows without cells are still rows
    EXPECT_EQ(TileGrid(0, 7), TileGrid());             // no rows: no width either

    TileGrid moved = std::move(b);
    EXPECT_EQ(moved, a);
    // The target starts with another shape and its own cells, so the move must replace both rather
    // than fill an unused grid.
    TileGrid target(5, 5);
    target = std::move(moved);
    EXPECT_EQ(target, a);
    // Left with no rows, not with a shape over a block it no longer has.
    for (const TileGrid* from : {&b, &moved}) {
        // Reading b and moved after they were moved from is deliberate: the grid promises a
        // definite empty state there. One was emptied by move construction, the other by move
        // assignment.
        EXPECT_TRUE(from->empty());
        EXPECT_EQ(from->cols(), 0u);
        EXPECT_EQ(from->begin(), from->end());
    }
}

// Each refused call must leave both shape and cells untouched. The single comparison at the end
// covers all the calls on g, so a partial write by an earlier one would still be seen.
TEST(TileGrid, RaggedRowsAreRefusedAndLeaveTheGridAsItWas) {
    TileGrid g = {{1, 2}, {3, 4}};
    const TileGrid before = g;
    EXPECT_THROW(g = (Rows{{1, 2}, {3}}), std::invalid_argument);
    // An empty first row counts as a width of 0, so the one-cell row after it is a mismatch; the
    // empty row is not skipped.
    EXPECT_THROW(g = (Rows{{}, {3}}), std::invalid_argument);
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_THROW((g = {{1, 2, 3}, {4, 5}}), std::invalid_argument);
    EXPECT_THROW(TileGrid(Rows{{1}, {2, 3}}), std::invalid_argument);
    EXPECT_THROW(g.push_back(std::vector<int32_t>{1, 2, 3}), std::invalid_argument);
    // An empty row is not a harmless no-op: its width 0 differs from the grid's width 2.
    EXPECT_THROW(g.push_back(std::vector<int32_t>{}), std::invalid_argument);
    EXPECT_EQ(g, before);
}

// An empty grid has no width to compare with, so its first pushed row is accepted at any length
// and later rows must match it.
TEST(TileGrid, PushBackTheFirstRowSetsTheWidth) {
    TileGrid g;
    g.push_back(std::vector<int32_t>{1, 2, 3});
    g.push_back(std::vector<int32_t>{4, 5, 6});
    EXPECT_EQ(g, (Rows{{1, 2, 3}, {4, 5, 6}}));

    // A row of the grid itself, while the block grows under it.
    for (int i = 0; i < 20; ++i) g.push_back(g[size_t(i % 2)]);
    // Two rows plus twenty pushes. Push i lands at row i + 2 and copies row i % 2, so row 21 (i =
    // 19) repeats row 1 and row 20 (i = 18) repeats row 0.
    EXPECT_EQ(g.rows(), 22u);
    EXPECT_TRUE(std::ranges::equal(g[21], std::vector<int32_t>{4, 5, 6}));
    EXPECT_TRUE(std::ranges::equal(g[20], std::vector<int32_t>{1, 2, 3}));

    // The argument is a view into the block that assign is about to replace, so its cells must
    // still be readable while the new rows are made.
    g.assign(4, g[1]);  // again from its own row
    EXPECT_EQ(g, TileGrid(Rows(4, {4, 5, 6})));
}

// Two kinds of empty must stay apart: a grid without rows, whose width reads as 0, and a grid with
// rows of width 0, which still counts and walks its rows.
TEST(TileGrid, EmptyShapes) {
    // No rows (a ztv level of no size), whatever width was asked.
    for (const TileGrid& g : {TileGrid(), TileGrid(0, 40), TileGrid(Rows{}), TileGrid{}}) {
        EXPECT_TRUE(g.empty());
        EXPECT_EQ(g.size(), 0u);
        EXPECT_EQ(g.cols(), 0u);
        EXPECT_EQ(g.begin(), g.end());
        EXPECT_EQ(g, Rows{});
    }

    // Rows with no cells: every row is there, and empty.
    for (const TileGrid& g : {TileGrid(3, 0), TileGrid(Rows(3)), TileGrid{{}, {}, {}}}) {
        EXPECT_FALSE(g.empty());
        EXPECT_EQ(g.size(), 3u);
        EXPECT_EQ(g[0].size(), 0u);
        EXPECT_TRUE(g[2].empty());
        EXPECT_EQ(std::distance(g.begin(), g.end()), 3);
        // Each row adds 1 plus its length, so a total of 3 proves both that three rows were
        // visited and that none had a cell.
        size_t walked = 0;
        for (const auto& row : g) walked += 1 + row.size();
        EXPECT_EQ(walked, 3u);
        EXPECT_EQ(g, Rows(3));
        // With no cells to compare, only the row count can tell these two apart.
        EXPECT_NE(g, Rows(2));
    }

    TileGrid g;
    // The pushed empty row fixes the width at 0, which is why the one-cell row further down is
    // refused although the grid holds no cells yet.
    g.push_back(std::vector<int32_t>{});
    EXPECT_EQ(g, Rows(1));
    EXPECT_THROW(g.push_back(std::vector<int32_t>{1}), std::invalid_argument);

    g.clear();
    EXPECT_TRUE(g.empty());
    g.push_back(std::vector<int32_t>{1});  // cleared: the next row sets the width again
    EXPECT_EQ(g, (Rows{{1}}));
}

// A cell keeps its row and column, not its place in the block. Going from 3 to 4 columns, row 1
// must move from flat cell 3 to flat cell 4; going to 2 columns, it moves to flat cell 2. Cells
// that were not there before get the fill value.
TEST(TileGrid, ResizeKeepsTheCellsInBothShapes) {
    struct Case {
        size_t rows, cols;
        Rows want;
    };
    const std::vector<Case> cases = {
        {2, 3, {{1, 2, 3}, {4, 5, 6}}},
        {3, 3, {{1, 2, 3}, {4, 5, 6}, {-1, -1, -1}}},
        {1, 3, {{1, 2, 3}}},
        {2, 4, {{1, 2, 3, -1}, {4, 5, 6, -1}}},
        {3, 2, {{1, 2}, {4, 5}, {-1, -1}}},
        {2, 0, {{}, {}}},
        {0, 3, {}},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh 2 x 3 grid, so no result depends on the resize before it.
        TileGrid g = {{1, 2, 3}, {4, 5, 6}};
        g.resize(k.rows, k.cols, -1);
        EXPECT_EQ(g, k.want) << k.rows << "x" << k.cols;
        // A grid without rows reports no width, so the case of 0 x 3 expects 0 columns rather than
        // the 3 it asked for.
        EXPECT_EQ(g.cols(), k.want.empty() ? 0u : k.cols);
    }

    TileGrid g;
    // Without a fill value the new cells are 0.
    g.resize(2, 2);
    EXPECT_EQ(g, (Rows{{0, 0}, {0, 0}}));
}

// Only the shape is promised after the call, so the test checks no cell until it has written them
// all itself. The shapes grow, shrink and pass through both kinds of empty, reusing one grid.
TEST(TileGrid, AssignForOverwriteGivesTheShapeToFillThroughData) {
    TileGrid g = {{1, 2, 3}, {4, 5, 6}};
    for (const auto& [rows, cols] : {std::pair<size_t, size_t>{3, 5}, {1, 2}, {4, 0}, {0, 6}, {24, 60}}) {
        g.assign_for_overwrite(rows, cols);
        EXPECT_EQ(g.rows(), rows);
        EXPECT_EQ(g.cols(), rows ? cols : 0u);
        ASSERT_EQ(g.cells().size(), rows * cols);
        std::iota(g.data(), g.data() + rows * cols, 0);
        // With no rows or no columns there is no last cell, and the unsigned rows - 1 or cols - 1
        // would wrap. For 3 x 5 the last cell holds 14.
        if (rows * cols > 0) {
            EXPECT_EQ(g[rows - 1][cols - 1], int32_t(rows * cols - 1));
        }
    }
    EXPECT_THROW(g.assign_for_overwrite(std::numeric_limits<size_t>::max() / 4 + 2, 4), std::length_error);
    // The refused call may not leave a shape that disagrees with the block. Unlike the test below,
    // this one does not say which shape remains.
    EXPECT_EQ(g.cells().size(), g.rows() * g.cols());
}

// A product checked only after multiplying would look like a small, valid size of 4 cells, and row
// views would then reach far outside the block.
TEST(TileGrid, ShapesTooLargeToHoldAreRefusedNotWrapped) {
    const size_t huge = std::numeric_limits<size_t>::max() / 4 + 2;  // times 4 wraps round to 4
    EXPECT_THROW(TileGrid(huge, 4), std::length_error);
    TileGrid g = {{1, 2}};
    EXPECT_THROW(g.resize(4, huge), std::length_error);
    // Here the row is 2 wide, so with a 64-bit size_t the product is 2^63 + 2 and does not wrap;
    // it is still too many cells to hold and must be refused the same way.
    EXPECT_THROW(g.assign(huge, std::vector<int32_t>{1, 2}), std::length_error);
    EXPECT_EQ(g, (Rows{{1, 2}}));
}

// The printed form gives the shape first because the cells alone cannot show a width of 0 clearly.
// Large grids are cut short both within a row and after some rows, keeping a failure message
// readable.
TEST(TileGrid, FailuresShowTheShapeAndTheCells) {
    EXPECT_EQ(testing::PrintToString(TileGrid{{1, 2}, {3, 4}}), "2x2 {{1, 2}, {3, 4}}");
    EXPECT_EQ(testing::PrintToString(TileGrid(2, 0)), "2x0 {{}, {}}");
    const std::string big = testing::PrintToString(TileGrid(40, 40));
    EXPECT_EQ(big.substr(0, 7), "40x40 {");
    EXPECT_TRUE(big.ends_with("0, 0, ...}, ...}")) << big.substr(big.size() - 20);
}

}  // namespace
