/*
 * Fills in-memory level images with bytes computed from level number and position, so a test can
 * work out what to expect. make_image lays out the records and fill_level writes each one's tiles
 * and info bytes. Those writes go through set_tile and set_info, which take the offset from
 * LevelGeometry and pass it through checked; ztv header bytes are stored directly.
 */
#include "tests/support/level_images.h"

#include <stdexcept>

#include "collection/format.h"
#include "collection/record_layout.h"
#include "collection/tile_codes.h"

LevelGeometry classic_geometry() { return {kClassicRows, kClassicColumns, kClassicRecordLength, 0}; }
LevelGeometry ztv_geometry(int rows, int cols) {
    return {rows, cols, rows * cols + kInfoBlockLength, kZtvHeaderLength};
}

// The remainder runs from 0 to 36, and values from kFirstSpecialPort up are shifted past the
// special ports. Level 1, row 2, column 0 gives 7 + 6 = 13, which becomes 17 with ports 13..16.
uint8_t fixture_tile(int n, int row, int col) {
    const int v = (n * 7 + row * 3 + col) % 37;
    return uint8_t(v < kFirstSpecialPort ? v : v + (kLastSpecialPort - kFirstSpecialPort + 1));
}
uint8_t fixture_info(int n, int k) { return uint8_t((n * 13 + k * 5 + 1) & 0xFF); }

std::string fixture_title_bytes(int n) {
    std::string t = "Level " + std::to_string(n);
    t.resize(23, ' ');
    return t;
}

namespace {

// The bound is the whole image, so an offset that falls into another record passes.
size_t checked(const std::vector<uint8_t>& image, int64_t off) {
    if (off < 0 || uint64_t(off) >= image.size()) throw std::out_of_range("fixture address outside the image");
    return size_t(off);
}

void fill_level(std::vector<uint8_t>& img, const LevelGeometry& g, int n) {
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) set_tile(img, g, n, r, c, fixture_tile(n, r, c));
    // Has to run before the named fields below, which overwrite their part of this pattern.
    for (int k = 0; k < g.info_length(); ++k) set_info(img, g, n, k, fixture_info(n, k));
    set_info(img, g, n, kGravityOffset, n % 2 == 1 ? kGravityOn : 0);
    set_title(img, g, n, fixture_title_bytes(n));
    set_info(img, g, n, kFreezeZonksOffset, n % 3 == 0 ? kFreezeZonksOn : 0);
    // One byte holds the count, so level 256 stores 0 and level 257 stores 1.
    set_info(img, g, n, kInfotronsNeededOffset, uint8_t(n % 256));
    set_info(img, g, n, kPortTableOffset, 0);
}

std::vector<uint8_t> make_image(const LevelGeometry& g, int levels, int extra_bytes, bool ztv) {
    std::vector<uint8_t> img(size_t(levels) * size_t(g.level_size) + size_t(extra_bytes), 0x5A);
    for (int n = 1; n <= levels; ++n) {
        if (ztv) {
            auto start = size_t(g.record_start(n));
            // Numbers the header bytes from 0; the columns and rows bytes must come after, as they
            // replace two of these.
            for (int h = 0; h < g.header; ++h) img[start + size_t(h)] = uint8_t(h);
            img[start + kZtvColumnsByte] = uint8_t(g.cols);
            img[start + kZtvRowsByte] = uint8_t(g.rows);
        }
        fill_level(img, g, n);
    }
    // Even a partial first record tells its geometry.
    if (ztv && levels == 0) {
        // Each byte has its own size test, since a short partial record may hold one and end
        // before the other.
        if (img.size() > kZtvColumnsByte) img[kZtvColumnsByte] = uint8_t(g.cols);
        if (img.size() > kZtvRowsByte) img[kZtvRowsByte] = uint8_t(g.rows);
    }
    return img;
}

}  // namespace

std::vector<uint8_t> make_classic_image(int levels, int extra_bytes) {
    return make_image(classic_geometry(), levels, extra_bytes, false);
}

std::vector<uint8_t> make_ztv_image(int rows, int cols, int levels, int extra_bytes) {
    return make_image(ztv_geometry(rows, cols), levels, extra_bytes, true);
}

void set_tile(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col, uint8_t code) {
    image[checked(image, g.tile_offset(n, row, col))] = code;
}
void set_info(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k, uint8_t value) {
    image[checked(image, g.info_offset(n, k))] = value;
}
uint8_t get_tile(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col) {
    return image[checked(image, g.tile_offset(n, row, col))];
}
uint8_t get_info(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k) {
    return image[checked(image, g.info_offset(n, k))];
}
void set_title(std::vector<uint8_t>& image, const LevelGeometry& g, int n, const std::string& title) {
    std::string t = title;
    t.resize(kTitleLength, ' ');
    for (int i = 0; i < kTitleLength; ++i) set_info(image, g, n, kTitleOffset + i, uint8_t(t[size_t(i)]));
}
