/*
 * Fills a collection state from bytes in memory: load_into sets the geometry, copies the image and
 * empties the levels, then decode_with_lines decodes them and makes their list lines. Geometry and
 * buffer must stand first, since the decoder gets its input from the state alone.
 */
#include "tests/support/collection_loading.h"

#include <algorithm>
#include <new>

#include "collection/decoder.h"
#include "collection/format.h"

bool decode_with_lines(CollectionState& s, std::vector<std::string>& lines) {
    // Lines pair with records from this index on: with 3 levels already there, lines[0] comes from
    // levels[3].
    const size_t first = s.levels.size();
    // The lines' block is taken before decoding, so a decoder that runs out of memory part way
    // still leaves the lines of the records it made.
    lines.reserve(size_t(std::max(s.level_count(), 0)));
    int32_t listed = 0;
    const bool decoded = decode_levels(s, listed);
    size_t made = 0;
    try {
        lines.resize(size_t(listed));
        for (; made < size_t(listed); ++made) {
            const LevelRecord& lv = s.levels[first + made];
            lines[made] = level_list_line(lv.number, lv.title);
        }
    } catch (const std::bad_alloc&) {
        // Drops the empty strings behind the last finished line.
        lines.resize(made);
        return false;
    }
    return decoded;
}

std::vector<std::string> load_into(CollectionState& s, const std::vector<uint8_t>& image, FileFormat format) {
    auto size = int32_t(image.size());
    FormatDecision d = decide_format(format == FileFormat::ztv ? "levels.ztv" : "levels.dat", image, size);
    s.set_geometry(d.file_format, d.level_rows, d.level_cols, d.level_size);
    s.collection_buf.assign(image.begin(), image.end());
    s.collection_buf.push_back(0);
    s.collection_size = size;
    s.levels.clear();
    std::vector<std::string> lines;
    decode_with_lines(s, lines);
    s.collection_loaded = true;
    s.collection_modified = false;
    return lines;
}
