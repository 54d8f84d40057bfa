/*
 * Converts between view pixels and grid cells in doubles and narrows to int32 only at the end,
 * through saturate, because casting an out-of-range double is undefined.
 */
#include "editor/geometry.h"

#include <cmath>
#include <limits>

namespace {

int32_t saturate(double v) {
    // NaN fails both comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

double round_half_even(double v) { return std::nearbyint(v); }

int32_t round_to_int(double v) { return saturate(round_half_even(v)); }

CellPos cell_at(double x, double y, double vx, double vy) {
    // Floor, not truncation: with offset 0, x = -1 gives column -1, which cell_inside rejects,
    // where truncation would give column 0.
    return {saturate(std::floor((y - vy) / kCellSize)), saturate(std::floor((x - vx) / kCellSize))};
}

bool cell_inside(CellPos c, int32_t rows, int32_t cols) {
    return c.row >= 0 && c.row < rows && c.col >= 0 && c.col < cols;
}

int32_t cell_paint_pixel(int32_t cell, double offset) {
    double p = round_half_even(double(cell) * kCellSize + offset) + 1;
    return saturate(p);
}

CursorPos cursor_position(int32_t x, int32_t y, int32_t width, int32_t height, double vx, double vy, Tool tool) {
    CursorPos p{double(x) - double(width) / 2 - vx, double(y) - double(height) / 2 - vy};
    if (tool == Tool::Flood) {
        p.x += 2;
        p.y += 2;
    }
    return p;
}
