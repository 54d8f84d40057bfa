#pragma once
// The one rule by which every reader and writer finds a level's bytes in the collection image.

#include <cstdint>
#include <stdexcept>

#include "collection/collection_state.h"
#include "collection/decoder.h"
#include "collection/record_layout.h"

struct LevelGeometry {
    int32_t rows = 0;
    int32_t cols = 0;
    int32_t level_size = 0;  // rows * cols + kInfoBlockLength
    int32_t header = 0;      // kZtvHeaderLength for ztv, 0 for classic

    static LevelGeometry of(const CollectionState& s) {
        return {s.level_rows, s.level_cols, s.level_size, s.header_length()};
    }
    // Info bytes a record carries: 96 classic, 76 ztv.
    int32_t info_length() const { return kInfoBlockLength - header; }

    // n is the 1-based level number.
    int64_t record_start(int32_t n) const { return int64_t(n - 1) * level_size; }
    int64_t tile_offset(int32_t n, int32_t row, int32_t col) const {
        return record_start(n) + header + int64_t(row) * cols + col;
    }
    int64_t info_offset(int32_t n, int32_t k) const { return record_start(n) + header + int64_t(rows) * cols + k; }
};

// Checked access: an address outside the level's own record is a programming error, never a write.
struct RecordAddressError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

// Offsets of one level of an open image, checked against the image and the level's bounds.
class LevelBytes {
public:
    LevelBytes(CollectionState& s, int32_t n) : s_(s), g_(LevelGeometry::of(s)), n_(n) {
        if (n < 1 || n > s.level_count()) throw RecordAddressError("no such level");
        keep_dumps_before_writing(s, n);  // the dumps show the bytes as they were decoded
    }
    uint8_t& tile(int32_t row, int32_t col) {
        if (row < 0 || row >= g_.rows || col < 0 || col >= g_.cols) throw RecordAddressError("tile outside the level");
        return at(g_.tile_offset(n_, row, col));
    }
    uint8_t& info(int32_t k) {
        if (k < 0 || k >= g_.info_length()) throw RecordAddressError("info byte outside the record");
        return at(g_.info_offset(n_, k));
    }
    uint8_t* record() { return &at(g_.record_start(n_)); }
    int32_t record_length() const { return g_.level_size; }
    const LevelGeometry& geometry() const { return g_; }

private:
    uint8_t& at(int64_t off) {
        if (off < 0 || off >= s_.collection_size || size_t(off) >= s_.collection_buf.size())
            throw RecordAddressError("offset outside the image");
        return s_.collection_buf[size_t(off)];
    }
    CollectionState& s_;
    LevelGeometry g_;
    int32_t n_;
};
