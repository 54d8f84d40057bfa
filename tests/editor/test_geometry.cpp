// Map geometry: pixel to cell, the paint pixel of a cell, the cursor image's place.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "editor/geometry.h"

namespace {

// A tie goes to the even neighbour: 1.5 and 2.5 both give 2, while 2.5001 is no tie and gives 3.
// Values outside the int32_t range stop at its ends, and a NaN gives 0, so the result is defined
// for each of them.
TEST(Geometry, RoundingTiesGoToEven) {
    struct Case {
        double in, out;
    };
    for (const Case& k : std::vector<Case>{{0.5, 0},
                                           {1.5, 2},
                                           {2.5, 2},
                                           {262.5, 262},
                                           {-0.5, 0},
                                           {-1.5, -2},
                                           {80.5, 80},
                                           {40.5, 40},
                                           {2.4999, 2},
                                           {2.5001, 3}})
        EXPECT_EQ(round_half_even(k.in), k.out) << k.in;
    EXPECT_EQ(round_to_int(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(round_to_int(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(round_to_int(std::nan("")), 0);
}

// The cell is floor((pixel - view origin) / 16) on each axis. Pixel (100, 60) with the origin at
// (16, 16) gives column 84 / 16 = 5.25, so 5, and row 44 / 16 = 2.75, so 2. Pixels come as x, y
// but cells as row, column.
TEST(Geometry, PixelToCell) {
    struct Case {
        double x, y, vx, vy;
        CellPos cell;
        bool inside;  // in a 24 x 60 level
    };
    // The cases step over each edge by one pixel. Truncating toward zero would put pixel 15 in
    // column 0 instead of -1 and so inside the level. The last case overflows int32_t and must
    // stop at its maximum.
    const std::vector<Case> cases = {
        {16, 16, 16, 16, {0, 0}, true},
        {31, 31, 16, 16, {0, 0}, true},
        {15, 16, 16, 16, {0, -1}, false},  // floor, not toward zero
        {16, 0, 16, 16, {-1, 0}, false},
        {100, 60, 16, 16, {2, 5}, true},
        {16 + 16 * 60 - 1, 16 + 16 * 24 - 1, 16, 16, {23, 59}, true},
        {16 + 16 * 60, 20, 16, 16, {0, 60}, false},
        {20, 16 + 16 * 24, 16, 16, {24, 0}, false},
        {0, 0, -100, -40, {2, 6}, true},
        {10, 10, 2.5, 2.5, {0, 0}, true},
        {1e9, 1e9, -1e12, -1e12, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}, false},
    };
    for (const Case& k : cases) {
        CellPos c = cell_at(k.x, k.y, k.vx, k.vy);
        EXPECT_EQ(c, k.cell) << k.x << "," << k.y;
        // Row 24 and column 60 are already outside: valid indexes run from 0 to one less than the
        // count.
        EXPECT_EQ(cell_inside(c, 24, 60), k.inside) << k.x << "," << k.y;
    }
}

// The pixel is 16 * cell plus the offset, rounded, and then plus 1. Cell 2 with offset 0.5 gives
// 32.5, which rounds to 32, then 33; adding the 1 before rounding would give 34.
TEST(Geometry, KoorPixelLiesOneStepInsideTheCell) {
    struct Case {
        int32_t cell;
        double offset;
        int32_t pixel;
    };
    for (const Case& k : std::vector<Case>{{0, 16, 17}, {5, 16, 97}, {3, -37, 12}, {2, 0.5, 33}, {2, 1.5, 35}})
        EXPECT_EQ(cell_paint_pixel(k.cell, k.offset), k.pixel) << k.cell << " " << k.offset;
    // The paint pixel of a cell lies in that cell for any whole-pixel offset.
    for (double off : {16.0, -37.0, 0.0, 1000.0})
        for (int32_t cell = 0; cell < 60; ++cell) EXPECT_EQ(cell_at(cell_paint_pixel(cell, off), 0, off, 0).col, cell);
}

// The place is the pointer minus 16 minus half the image size, and Flood adds 2 more. For x = 101
// and width 13 that is 101 - 16 - 6.5 + 2 = 80.5, which stays a half for the image and rounds to
// the even 80 for the text.
TEST(Geometry, CursorImageIsCentredOnThePointer) {
    struct Case {
        int32_t x, y, w, h;
        Tool tool;
        double cx, cy;
        int32_t panel_x, panel_y;  // the status text's rounded numbers
    };
    const std::vector<Case> cases = {
        {100, 60, 16, 16, Tool::Single, 76, 36, 76, 36},     {101, 61, 13, 13, Tool::Flood, 80.5, 40.5, 80, 40},
        {101, 61, 14, 14, Tool::Rectangle, 78, 38, 78, 38},  {100, 60, 16, 16, Tool::Group, 76, 36, 76, 36},
        {0, 0, 13, 13, Tool::Flood, -20.5, -20.5, -20, -20},
    };
    for (const Case& k : cases) {
        CursorPos p = cursor_position(k.x, k.y, k.w, k.h, 16, 16, k.tool);
        // Exact comparison of doubles works here because halves have an exact binary form.
        EXPECT_EQ(p.x, k.cx);
        EXPECT_EQ(p.y, k.cy);
        EXPECT_EQ(round_to_int(p.x), k.panel_x);
        EXPECT_EQ(round_to_int(p.y), k.panel_y);
    }
}

}  // namespace
