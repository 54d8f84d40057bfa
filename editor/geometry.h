#pragma once
// Map geometry: which cell lies under a view pixel, where a cell's paint pixel is, and where the
// cursor image stands for a pointer position. The view offset (vx, vy) is the root sprite's position.

#include <array>
#include <cstdint>

#include "editor/tool.h"

inline constexpr int32_t kCellSize = 16;

struct CellPos {
    int32_t row = 0;
    int32_t col = 0;
    bool operator==(const CellPos&) const = default;
};

// Round to nearest, ties to even (262.5 -> 262), under the default rounding mode.
double round_half_even(double v);
// The same as a whole number, saturated to the int32 range (NaN gives 0).
int32_t round_to_int(double v);

// The cell under view pixel (x, y): row = floor((y - vy) / 16), col = floor((x - vx) / 16), computed
// in doubles. A value beyond the int32 range saturates; it lies outside every level anyway.
CellPos cell_at(double x, double y, double vx, double vy);
// 0 <= row < rows and 0 <= col < cols.
bool cell_inside(CellPos c, int32_t rows, int32_t cols);

// The pixel one step inside a cell's top-left corner, the point a cell is painted through:
// round_half_even(cell * 16 + offset) + 1 (saturated). Used for the column with vx, the row with vy.
int32_t cell_paint_pixel(int32_t cell, double offset);

// Where the cursor image stands for pointer (x, y): (x - width / 2 - vx, y - height / 2 - vy), in
// doubles (a width of 13 gives 6.5), plus 2 on both axes while Flood is down.
struct CursorPos {
    double x = 0;
    double y = 0;
};
CursorPos cursor_position(int32_t x, int32_t y, int32_t width, int32_t height, double vx, double vy, Tool tool);

// Offsets of the eight Group cursor slots from the cursor image, slot order NW, N, NE, W, E, SW, S, SE.
// The table keeps its rows as laid out.
// clang-format off
inline constexpr std::array<std::array<int32_t, 2>, 8> kGroupSlotOffsets = {{
    {-16, -16}, {0, -16}, {16, -16}, {-16, 0}, {16, 0}, {-16, 16}, {0, 16}, {16, 16},
}};
// clang-format on
