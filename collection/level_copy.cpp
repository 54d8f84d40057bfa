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

    LevelRecord buf;
    buf.infotrons = src.infotrons;
    buf.electrons = src.electrons;
    buf.gravity = src.gravity;
    buf.freeze_zonks = src.freeze_zonks;
    buf.title = src.title;
    buf.infotrons_needed = src.infotrons_needed;
    buf.port_table = src.port_table;
    buf.tiles = src.tiles;
    buf.raw_bytes.assign(reinterpret_cast<const char*>(bytes.record()), size_t(bytes.record_length()));

    s.clipboard_level = std::move(buf);
    s.clipboard_format = s.file_format;
    s.clipboard_rows = s.level_rows;
    s.clipboard_cols = s.level_cols;
    s.clipboard_size = s.level_size;
    return true;
}

bool can_paste_level(const CollectionState& s, int32_t i) {
    if (!s.collection_loaded || !has_level(s, i)) return false;
    const LevelRecord& buf = s.clipboard_level;
    if (s.clipboard_format == format_none || s.clipboard_format != s.file_format) return false;
    if (s.clipboard_rows != s.level_rows || s.clipboard_cols != s.level_cols || s.clipboard_size != s.level_size)
        return false;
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

    // Copies first, so that running out of memory leaves the level as it was.
    auto tiles = buf.tiles;
    auto title = buf.title;
    auto port_table = buf.port_table;

    dst.infotrons = buf.infotrons;
    dst.gravity = buf.gravity;
    dst.freeze_zonks = buf.freeze_zonks;
    dst.electrons = buf.electrons;
    dst.title = std::move(title);
    dst.infotrons_needed = buf.infotrons_needed;
    dst.port_table = std::move(port_table);
    dst.tiles = std::move(tiles);
    std::copy(buf.raw_bytes.begin(), buf.raw_bytes.end(), bytes.record());
    return true;
}
