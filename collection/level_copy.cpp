#include "collection/level_copy.h"

#include <algorithm>

#include "collection/record_address.h"

namespace {

// Level index i has a record in levels and whole bytes in the image.
bool has_level(const CollectionState& s, int32_t i) {
    if (i < 0 || size_t(i) >= s.levels.size() || i >= s.level_count()) return false;
    return LevelGeometry::of(s).record_start(i + 1) + s.level_size <= int64_t(s.collection_buf.size());
}

}  // namespace

bool copy_level(CollectionState& s, int32_t i) {
    if (!has_level(s, i)) return false;
    const LevelRecord& src = s.levels[size_t(i)];
    LevelBytes bytes(s, i + 1);

    // The record whole, so no field is left behind; the buffer carries no level number and no
    // dump, which belong to the place a level stands.
    LevelRecord buf = src;
    buf.number = 0;
    buf.info_text = std::string();
    buf.raw_bytes.assign(reinterpret_cast<const char*>(bytes.record()), size_t(bytes.record_length()));

    s.clipboard_level = std::move(buf);
    s.clipboard_shape = s.shape();
    return true;
}

bool can_paste_level(const CollectionState& s, int32_t i) {
    if (!s.collection_loaded || !has_level(s, i)) return false;
    const LevelRecord& buf = s.clipboard_level;
    if (s.clipboard_shape.format == FileFormat::none || s.clipboard_shape != s.shape()) return false;
    if (buf.raw_bytes.size() != size_t(s.level_size)) return false;
    if (buf.tiles.size() != size_t(s.level_rows)) return false;
    return std::all_of(buf.tiles.begin(), buf.tiles.end(),
                       [&](std::span<const uint8_t> row) { return row.size() == size_t(s.level_cols); });
}

bool paste_level(CollectionState& s, int32_t i) {
    if (!can_paste_level(s, i)) return false;
    const LevelRecord& buf = s.clipboard_level;
    LevelRecord& dst = s.levels[size_t(i)];
    LevelBytes bytes(s, i + 1);

    // The record whole, copied first, so that running out of memory leaves the level as it was;
    // the level keeps its number, its dump and its own (empty) record bytes.
    LevelRecord pasted = buf;
    pasted.number = dst.number;
    pasted.info_text = std::move(dst.info_text);
    pasted.raw_bytes = std::move(dst.raw_bytes);
    dst = std::move(pasted);
    std::copy(buf.raw_bytes.begin(), buf.raw_bytes.end(), bytes.record());
    return true;
}
