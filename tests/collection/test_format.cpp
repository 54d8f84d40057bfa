// Where a level's bytes lie, and how a file name and the first bytes decide format and geometry.

#include <gtest/gtest.h>

#include "collection/format.h"
#include "collection/record_address.h"
#include "tests/support/level_images.h"

namespace {

// Levels count from 1, rows, columns and info bytes from 0. Classic: tiles at the record's start,
// then 96 info bytes, so level 2 tile (1,2) is 1536 + 1 * 60 + 2 = 1598. Ztv 20x40: 20 bytes come
// before the tiles and 76 info bytes after them, so level 2 info 0 is 896 + 20 + 800 = 1716. Both
// kinds add 96 bytes to rows * cols.
TEST(RecordAddress, OffsetsOfBothFormats) {
    const LevelGeometry classic = classic_geometry();
    const LevelGeometry ztv = ztv_geometry(20, 40);
    EXPECT_EQ(classic.level_size, 1536);
    EXPECT_EQ(ztv.level_size, 896);
    struct Case {
        const char* what;
        int64_t got;
        int64_t want;
    } cases[] = {
        {"classic level 2 tile (1,2)", classic.tile_offset(2, 1, 2), 1598},
        {"classic level 1 info 30", classic.info_offset(1, 30), 1470},
        {"classic level 1 info 0", classic.info_offset(1, 0), 1440},
        {"classic level 111 last info byte", classic.info_offset(111, 95), 170495},
        {"ztv level 2 start", ztv.record_start(2), 896},
        {"ztv level 2 tile (0,0)", ztv.tile_offset(2, 0, 0), 916},
        {"ztv level 2 tile (19,39)", ztv.tile_offset(2, 19, 39), 1715},
        {"ztv level 2 info", ztv.info_offset(2, 0), 1716},
        {"ztv level 2 title first", ztv.info_offset(2, 6), 1722},
        {"ztv level 2 title last", ztv.info_offset(2, 28), 1744},
        {"ztv level 2 last info byte", ztv.info_offset(2, 75), 896 * 2 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// The result is in lower case and keeps its dot. A dot in a directory name does not count, a name
// that is nothing but ".ztv" is all extension, and a trailing dot gives "." rather than an empty
// string.
TEST(Format, ExtensionIsTakenAfterTheLastDotOfTheName) {
    const std::pair<const char*, const char*> cases[] = {
        {"levels.dat", ".dat"}, {"LEVELS.ZTV", ".ztv"},  {"levels.ztv.bak", ".bak"},
        {"levels", ""},         {"data.ztv/levels", ""}, {"/a.b/c.D01", ".d01"},
        {"dir/.ztv", ".ztv"},   {"levels.", "."},        {"", ""},
    };
    for (const auto& [path, ext] : cases) EXPECT_EQ(file_extension(path), ext) << path;
}

TEST(Format, DecisionByExtensionAlone) {
    std::vector<uint8_t> image(2000, 0);
    // The column count sits at byte 8 and the row count at byte 10, columns first.
    image[8] = 40;
    image[10] = 20;
    const auto size = int32_t(image.size());
    const std::pair<const char*, bool> cases[] = {
        {"LEVELS.ZTV", true},      {"levels.ztv", true}, {"/home/u/x.Ztv", true},
        {"levels.ztv.bak", false}, {"levels", false},    {"data.ztv/levels", false},
        {"levels.dat", false},     {"levels.zt", false}, {"levelsztv", false},
    };
    // All paths get the same image, with valid ztv geometry bytes in it. The classic answers
    // therefore show that the content has no say: 40 and 20 are ignored and 24x60 is used.
    for (const auto& [path, ztv] : cases) {
        SCOPED_TRACE(path);
        const FormatDecision d = decide_format(path, image, size);
        if (ztv) {
            EXPECT_EQ(d.file_format, FileFormat::ztv);
            EXPECT_EQ(d.level_rows, 20);
            EXPECT_EQ(d.level_cols, 40);
            EXPECT_EQ(d.level_size, 896);
            EXPECT_EQ(d.panel0, "format file: ztv");
            // The panel text leaves the size open for ztv, although rows and columns are already
            // known here.
            EXPECT_EQ(d.panel1, "size: ?");
        } else {
            EXPECT_EQ(d.file_format, FileFormat::korbalux);
            EXPECT_EQ(d.level_rows, 24);
            EXPECT_EQ(d.level_cols, 60);
            EXPECT_EQ(d.level_size, 1536);
            EXPECT_EQ(d.panel0, "format file: korbalux");
            EXPECT_EQ(d.panel1, "size: 111/24/60");
        }
    }
}

// The record size is rows * cols + 96, so 20 * 40 + 96 = 896. A zero row or column count is passed
// on as it is and leaves just the 96 bytes; the decision does not reject it.
TEST(Format, ZtvGeometryBytes) {
    struct Case {
        uint8_t b8, b9, b10, b11;
        int32_t rows, cols, size;
    } cases[] = {
        {60, 0, 24, 0, 24, 60, 1536},
        {40, 0, 20, 0, 20, 40, 896},
        {0, 0, 20, 0, 20, 0, 96},
        {40, 0, 0, 0, 0, 40, 96},
        {10, 0, 200, 0, 200, 10, 2096},  // unsigned: 200 rows, never negative
        {255, 0, 255, 0, 255, 255, 255 * 255 + 96},
        {40, 7, 20, 9, 20, 40, 896},  // bytes 9 and 11 are no part of it
    };
    for (const auto& c : cases) {
        // 64 bytes are enough for every case, even where the record size comes to 65121: the
        // geometry is decided without asking whether a whole record fits.
        std::vector<uint8_t> image(64, 0);
        image[8] = c.b8, image[9] = c.b9, image[10] = c.b10, image[11] = c.b11;
        const FormatDecision d = decide_format("x.ztv", image, int32_t(image.size()));
        EXPECT_EQ(d.level_rows, c.rows) << int(c.b8) << "/" << int(c.b10);
        EXPECT_EQ(d.level_cols, c.cols) << int(c.b8) << "/" << int(c.b10);
        EXPECT_EQ(d.level_size, c.size) << int(c.b8) << "/" << int(c.b10);
    }
}

TEST(Format, ShortZtvImageGetsGeometryZeroWithoutReadingOutside) {
    // Byte 10 is the last one needed, so 11 bytes is the shortest image that has a geometry. At
    // lengths 9 and 10 byte 8 is present, yet the columns are 0 too: both counts are read or
    // neither is.
    for (int len = 0; len <= 10; ++len) {
        SCOPED_TRACE(len);
        // The filler is not zero, so a count read from a short image would show up as 77 instead
        // of 0.
        std::vector<uint8_t> image(size_t(len), 77);
        const FormatDecision d = decide_format("x.ztv", image, len);
        EXPECT_EQ(d.file_format, FileFormat::ztv);
        EXPECT_EQ(d.level_rows, 0);
        EXPECT_EQ(d.level_cols, 0);
        EXPECT_EQ(d.level_size, 96);
    }
    // The counted size is what limits the reads, even when the block is longer.
    std::vector<uint8_t> image(64, 77);
    // The block has 64 bytes, but size says 10. Going by the block's length would give 77 rows and
    // 77 columns.
    const FormatDecision d = decide_format("x.ztv", image, 10);
    EXPECT_EQ(d.level_rows, 0);
    EXPECT_EQ(d.level_cols, 0);
    // A classic image of any length is classic, with the fixed size text.
    EXPECT_EQ(decide_format("x.dat", image, 1).panel1, "size: 111/24/60");
}

}  // namespace
