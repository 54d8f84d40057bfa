#pragma once
// Small collections for the window's tests: plain levels whose tiles the test sets itself.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/level_images.h"

// Every level: hardware border, base inside, the fixture's title and info bytes; no special port.
inline void plain_tiles(std::vector<uint8_t>& image, const LevelGeometry& g, int levels) {
    for (int n = 1; n <= levels; ++n)
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                const bool border = r == 0 || c == 0 || r == g.rows - 1 || c == g.cols - 1;
                set_tile(image, g, n, r, c, border ? 6 : 2);
            }
}

inline std::vector<uint8_t> plain_classic(int levels) {
    std::vector<uint8_t> image = make_classic_image(levels);
    plain_tiles(image, classic_geometry(), levels);
    return image;
}

inline std::vector<uint8_t> plain_ztv(int rows, int cols, int levels) {
    std::vector<uint8_t> image = make_ztv_image(rows, cols, levels);
    plain_tiles(image, ztv_geometry(rows, cols), levels);
    return image;
}
