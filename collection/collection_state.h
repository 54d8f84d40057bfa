#pragma once
// The open collection: its byte image, its geometry and format, and the levels decoded from it.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/record_layout.h"
#include "collection/tile_grid.h"

// One level in memory. Titles and port tables stay bytes (Windows-1251); only widgets convert them.
struct LevelRecord {
    TileGrid tiles;                // [row][col]
    std::string title;             // info bytes 6..28, trimmed of codes 0..32
    int32_t number = 0;            // 1-based
    bool gravity = false;          // info byte 4 == 1
    bool freeze_zonks = false;     // info byte 29 == 2
    int32_t infotrons_needed = 0;  // info byte 30; 0 means all
    int32_t infotrons = 0;         // cells holding 4
    int32_t electrons = 0;         // cells holding 24
    std::string raw_bytes;         // whole record; only in the copy buffer
    std::string info_text;         // diagnostic dump, UTF-8
    std::string port_table;        // classic: info bytes 31..73 (43 bytes); ztv: empty
};

// The values the formats have always had: 0 none, 1 ztv, 2 classic (Korbalux).
enum class FileFormat : uint8_t { none = 0, ztv = 1, korbalux = 2 };

// What a record's bytes mean: the format and geometry a collection was opened or made with.
struct RecordShape {
    FileFormat format = FileFormat::none;
    int32_t rows = 0;
    int32_t cols = 0;
    int32_t size = 0;  // the record's length in bytes
    bool operator==(const RecordShape&) const = default;
};

class CollectionState {
public:
    // The file's bytes plus one spare zero byte; its size never changes while in use.
    std::vector<uint8_t> collection_buf;
    int32_t collection_size = 0;
    int32_t level_rows = 0;
    int32_t level_cols = 0;
    int32_t level_size = 0;
    FileFormat file_format = FileFormat::none;
    bool collection_modified = false;
    bool collection_loaded = false;
    bool level_loaded = false;
    std::vector<LevelRecord> levels;  // element n-1 is level n
    // Survives Close, Open and New on purpose: levels move between collections through it.
    LevelRecord clipboard_level;

    // Empties levels and gives their memory back (their dumps with them): clear() would keep the
    // block sized for the old collection's count while the next one is open.
    void drop_levels() { std::vector<LevelRecord>().swap(levels); }
    // Gives the image's block back, so an Open never holds the old image beside the new one.
    void drop_image() {
        std::vector<uint8_t>().swap(collection_buf);
        collection_size = 0;
    }

    // Format and record geometry as decided when the collection is opened or made. The header
    // length is fixed here with them, so no later change of file_format can move a cell's bytes.
    void set_geometry(FileFormat format, int32_t rows, int32_t cols, int32_t size) {
        file_format = format;
        level_rows = rows;
        level_cols = cols;
        level_size = size;
        record_header_ = format == FileFormat::ztv ? kZtvHeaderLength : 0;
    }
    RecordShape shape() const { return {file_format, level_rows, level_cols, level_size}; }
    // Bytes in front of a level's tiles inside its record.
    int32_t header_length() const { return record_header_; }
    // Whole records in the image; a trailing partial record is no level.
    int32_t level_count() const { return (collection_size > 0 && level_size > 0) ? collection_size / level_size : 0; }

    // The shape clipboard_level was copied with (format none while it holds nothing): a level
    // pastes only into a collection of the same shape.
    RecordShape clipboard_shape;

private:
    int32_t record_header_ = 0;
};
