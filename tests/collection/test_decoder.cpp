// Decoding the image into level records, the level list and the two diagnostic dumps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "collection/decoder.h"
#include "collection/format.h"
#include "collection/record_address.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"

namespace {

// Checks the decoder by building collection images in memory, loading them and comparing the level
// records, list lines and dumps with values worked out here. The two expected_ functions rebuild
// the dump texts straight from the image bytes, so they serve as an independent reference for
// level_info_text and level_dump. Level numbers in the image helpers and in level_dump start at 1,
// while level_info_text and s.levels start at 0, which is why n and n - 1 appear side by side.
std::string p3(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%3d", v);
    return b;
}

// Three is a minimum width: 7 becomes "007", while 1234 keeps its four digits.
std::string pad_left_number(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

std::string blanks(int n) { return std::string(size_t(n), ' '); }

// The classic dump, written out from its table: offsets, then the annotation made of its blank counts.
std::string expected_classic_dump(const std::vector<uint8_t>& img, const LevelGeometry& g, int n) {
    // One row of the dump: a range of info byte offsets, both ends included, and the text after
    // their values.
    struct Line {
        int first, last;
        std::string note;
    };
    // Offsets 0, 6 to 28 and 30 have no row. The 13 rows are joined by 12 line breaks, a number
    // that ClassicDumpLayout counts.
    const Line lines[] = {
        {1, 3, blanks(15) + "1-3" + blanks(6) + "Неизученные коды" + blanks(6)},
        {4, 4, blanks(23) + "4" + blanks(8) + "Гравитация при старте (0 - несомость, 1 - гравитация)"},
        {5, 5, blanks(23) + "5" + blanks(8) + "Неизученный код в классической всегда 32 а в других что попало"},
        {29, 29,
         blanks(23) + "29" + blanks(7) +
             "Замирание камней (2 включить, 0 выключить) возможно какойто код замирание врагов а может и "
             "забыли сделать 1"},
        {31, 31,
         blanks(23) + "31" + blanks(7) +
             "Количество специальных портов (не более 7). В Кварвеле ошибочно используется при =2 "
             "инициализация портов"},
        {32, 37, blanks(3) + "32-37" + blanks(4) + "Характеристика порта № 1"},
        {38, 43, blanks(3) + "38-43" + blanks(4) + "Характеристика порта № 2"},
        {44, 49, blanks(3) + "44-49" + blanks(4) + "Характеристика порта № 3"},
        {50, 55, blanks(3) + "50-55" + blanks(4) + "Характеристика порта № 4"},
        {56, 61, blanks(3) + "56-61" + blanks(4) + "Характеристика порта № 5"},
        {62, 67, blanks(3) + "62-67" + blanks(4) + "Характеристика порта № 6"},
        {68, 73, blanks(3) + "68-73" + blanks(4) + "Характеристика порта № 7"},
        {74, 95, blanks(3) + "74-95" + blanks(3) + "Неизученные коды"},
    };
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += "\n";
        // Values are three wide with one space between them and none in front: 255, 7 and 42 give
        // "255   7  42".
        for (int k = l.first; k <= l.last; ++k) {
            if (k != l.first) out += " ";
            out += p3(get_info(img, g, n, k));
        }
        out += l.note;
    }
    return out;
}

// The ztv dump: the 20 header bytes, " | ", then from record offset rows x cols up to 241 bytes
// that lie inside the image.
std::string expected_ztv_dump(const std::vector<uint8_t>& img, const LevelGeometry& g, int n) {
    std::string out;
    // All offsets are 64-bit and absolute in the image, so the window can run on past the end of
    // its own record.
    const int64_t r = g.record_start(n);
    for (int k = 0; k < 20; ++k) out += " " + p3(img[size_t(r + k)]);
    out += " | ";
    // The record is rows x cols + 96 bytes long, so the window opens 96 bytes before its end. For
    // 20 x 40 that is offset 800 of 896; the remaining 145 of the 241 bytes come from what
    // follows.
    const int64_t w = r + int64_t(g.rows) * g.cols;
    for (int64_t k = w; k < w + 241 && k < int64_t(img.size()); ++k) out += " " + p3(img[size_t(k)]);
    return out;
}

// A full collection of 111 levels, with each field checked against the pattern that the fixture
// image uses.
TEST(Decoder, StandardClassicCollection) {
    const auto img = make_classic_image(111);
    // A record is 24 x 60 tiles plus 96 info bytes, 1536 in all, and 111 x 1536 = 170496.
    ASSERT_EQ(img.size(), 170496u);
    const LevelGeometry g = classic_geometry();
    CollectionState s;
    const auto lines = load_into(s, img, FileFormat::korbalux);
    ASSERT_EQ(s.levels.size(), 111u);
    ASSERT_EQ(lines.size(), 111u);
    EXPECT_EQ(lines[0], "001 Level 1");
    EXPECT_EQ(lines[6], "007 Level 7");
    EXPECT_EQ(lines[110], "111 Level 111");
    for (int n = 1; n <= 111; ++n) {
        SCOPED_TRACE(n);
        const LevelRecord& lv = s.levels[size_t(n - 1)];
        EXPECT_EQ(lv.number, n);
        EXPECT_EQ(lv.title, "Level " + std::to_string(n));
        // In the fixture, odd levels have gravity and every third level freezes its zonks, so both
        // settings occur in both states.
        EXPECT_EQ(lv.gravity, n % 2 == 1);
        EXPECT_EQ(lv.freeze_zonks, n % 3 == 0);
        EXPECT_EQ(lv.infotrons_needed, n % 256);
        EXPECT_TRUE(lv.raw_bytes.empty());
        ASSERT_EQ(lv.port_table.size(), 43u);
        // The table covers info bytes 31 to 73: one byte for the number of ports and seven ports
        // of six bytes, 1 + 42 = 43. The cast compares the entries as unsigned bytes.
        for (int k = 0; k < 43; ++k) EXPECT_EQ(uint8_t(lv.port_table[size_t(k)]), get_info(img, g, n, 31 + k));
        ASSERT_EQ(lv.tiles.size(), 24u);
        int infotrons = 0, electrons = 0;
        // Gathers the 1440 tile comparisons of a level into one check, so that a wrong grid gives
        // one failure instead of hundreds.
        bool same = true;
        for (int r = 0; r < 24; ++r) {
            ASSERT_EQ(lv.tiles[size_t(r)].size(), 60u);
            for (int c = 0; c < 60; ++c) {
                const int code = fixture_tile(n, r, c);
                same = same && lv.tiles[size_t(r)][size_t(c)] == code;
                infotrons += code == 4;
                electrons += code == 24;
            }
        }
        EXPECT_TRUE(same);
        EXPECT_EQ(lv.infotrons, infotrons);
        EXPECT_EQ(lv.electrons, electrons);
        EXPECT_EQ(level_info_text(s, n - 1), expected_classic_dump(img, g, n));
    }
}

// The number of levels is the size divided by 1536, rounded down: 170495 bytes lack one for the
// last record and give 110, and 1536 x 3 + 100 gives 3.
TEST(Decoder, OnlyWholeRecordsAreLevels) {
    const std::pair<size_t, size_t> cases[] = {
        {170495, 110}, {170496, 111}, {1536 * 3 + 100, 3}, {1536, 1}, {1535, 0}, {1, 0},
    };
    const auto full = make_classic_image(111);
    for (const auto& [bytes, levels] : cases) {
        SCOPED_TRACE(bytes);
        CollectionState s;
        const auto lines =
            load_into(s, std::vector<uint8_t>(full.begin(), full.begin() + long(bytes)), FileFormat::korbalux);
        EXPECT_EQ(s.levels.size(), levels);
        EXPECT_EQ(lines.size(), levels);
    }
}

// Bytes from 0 to 0x20 are cut from both ends of the title, while those inside it stay, even a
// zero. 0xA0 counts as text, and bytes above 0x7F come through unchanged. A title may fill all 23
// bytes with no terminator.
TEST(Decoder, TitlesAreTrimmedAtTheEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(23, ' '), ""},
        {std::string(23, '\0'), ""},
        {std::string("Ab\0Cd", 5), std::string("Ab\0Cd", 5)},
        {std::string("\x01\x1f  Abc \x20\0", 10), "Abc"},
        {"\xcf\xf0\xe8\xe2\xe5\xf2", "\xcf\xf0\xe8\xe2\xe5\xf2"},
        {"12345678901234567890123", "12345678901234567890123"},
        {"\xa0X\xa0", "\xa0X\xa0"},
    };
    auto img = make_classic_image(int(std::size(cases)));
    const LevelGeometry g = classic_geometry();
    // Level i + 1 carries case i; its title occupies info bytes 6 to 28.
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string raw = cases[i].first;
        raw.resize(23, '\0');  // bytes beyond the text are zeros, which trim too
        for (int k = 0; k < 23; ++k) set_info(img, g, int(i + 1), 6 + k, uint8_t(raw[size_t(k)]));
    }
    CollectionState s;
    const auto lines = load_into(s, img, FileFormat::korbalux);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s.levels[i].title, cases[i].second) << i;
        EXPECT_EQ(lines[i], pad_left_number(int(i + 1)) + " " + cases[i].second) << i;
    }
    // An empty title still leaves the space after the number.
    EXPECT_EQ(lines[0], "001 ");
}

// Gravity is on only when byte 4 is 1, and the freeze only when byte 29 is 2, so 255 switches on
// neither. Byte 30 is taken as it stands, from 0 to 255.
TEST(Decoder, FlagsTakeOnlyTheirOwnValues) {
    struct Case {
        uint8_t b4, b29, b30;
        bool gravity, freeze;
        int needed;
    } cases[] = {
        {1, 2, 0, true, true, 0},       {2, 1, 255, false, false, 255}, {0, 0, 7, false, false, 7},
        {255, 255, 1, false, false, 1}, {1, 0, 128, true, false, 128},
    };
    // The same info offsets must mean the same in both formats, so the cases run through each of
    // them.
    for (FileFormat format : {FileFormat::korbalux, FileFormat::ztv}) {
        SCOPED_TRACE(int(format));
        const int n = int(std::size(cases));
        auto img = format == FileFormat::ztv ? make_ztv_image(20, 40, n) : make_classic_image(n);
        const LevelGeometry g = format == FileFormat::ztv ? ztv_geometry(20, 40) : classic_geometry();
        for (int i = 0; i < n; ++i) {
            set_info(img, g, i + 1, 4, cases[i].b4);
            set_info(img, g, i + 1, 29, cases[i].b29);
            set_info(img, g, i + 1, 30, cases[i].b30);
        }
        CollectionState s;
        load_into(s, img, format);
        ASSERT_EQ(s.levels.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s.levels[size_t(i)].gravity, cases[i].gravity) << i;
            EXPECT_EQ(s.levels[size_t(i)].freeze_zonks, cases[i].freeze) << i;
            EXPECT_EQ(s.levels[size_t(i)].infotrons_needed, cases[i].needed) << i;
        }
    }
}

TEST(Decoder, ClassicDumpLayout) {
    auto img = make_classic_image(2);
    const LevelGeometry g = classic_geometry();
    // Clears all 96 info bytes, which makes every number in the dump of level 1 a zero.
    for (int k = 0; k < 96; ++k) set_info(img, g, 1, k, 0);
    set_info(img, g, 2, 1, 255);
    set_info(img, g, 2, 2, 7);
    set_info(img, g, 2, 3, 42);
    CollectionState s;
    load_into(s, img, FileFormat::korbalux);
    const std::string d1 = level_info_text(s, 0);
    EXPECT_EQ(d1.substr(0, d1.find('\n')),
              "  0   0   0" + blanks(15) + "1-3" + blanks(6) + "Неизученные коды" + blanks(6));
    EXPECT_EQ(std::count(d1.begin(), d1.end(), '\n'), 12);
    // Line breaks stand between rows, with none after the last.
    EXPECT_NE(d1.back(), '\n');
    const std::string d2 = level_info_text(s, 1);
    EXPECT_EQ(d2.substr(0, 11), "255   7  42");
    EXPECT_EQ(d2, expected_classic_dump(img, g, 2));
    // The same level under two numberings: level_dump counts from 1, level_info_text from 0. Level
    // 3 and level 0 do not exist here and give an empty text.
    EXPECT_EQ(level_dump(s, 2), d2);
    EXPECT_EQ(level_dump(s, 3), "");
    EXPECT_EQ(level_dump(s, 0), "");
}

TEST(Decoder, ZtvLevelsReadBehindTheHeader) {
    const auto img = make_ztv_image(20, 40, 3);
    const LevelGeometry g = ztv_geometry(20, 40);
    CollectionState s;
    const auto lines = load_into(s, img, FileFormat::ztv);
    ASSERT_EQ(s.levels.size(), 3u);
    EXPECT_EQ(lines[1], "002 Level 2");
    const LevelRecord& lv = s.levels[1];
    // A ztv record gets no port table, unlike a classic one with its 43 entries.
    EXPECT_TRUE(lv.port_table.empty());
    EXPECT_EQ(lv.gravity, false);
    EXPECT_EQ(lv.infotrons_needed, 2);
    ASSERT_EQ(lv.tiles.size(), 20u);
    ASSERT_EQ(lv.tiles[0].size(), 40u);
    // The first and the last cell together show that the grid starts at the right byte and has the
    // right row length.
    EXPECT_EQ(lv.tiles[0][0], fixture_tile(2, 0, 0));
    EXPECT_EQ(lv.tiles[19][39], fixture_tile(2, 19, 39));
    // Full window for the first levels: 20 x 4 + 3 + 241 x 4 characters.
    EXPECT_EQ(level_info_text(s, 0).size(), 1047u);
    EXPECT_EQ(level_info_text(s, 0), expected_ztv_dump(img, g, 1));
    EXPECT_EQ(level_info_text(s, 1), expected_ztv_dump(img, g, 2));
    // The last level's window ends with the image: 20 header values, " | ", the 96 bytes left.
    EXPECT_EQ(level_info_text(s, 2).size(), size_t(20 * 4 + 3 + 96 * 4));
    EXPECT_EQ(level_info_text(s, 2), expected_ztv_dump(img, g, 3));
    // Four characters make up one value, a space and three places, so this compares the last byte
    // of the image.
    EXPECT_EQ(level_info_text(s, 2).substr(level_info_text(s, 2).size() - 4), " " + p3(img.back()));
    EXPECT_EQ(level_dump(s, 3), level_info_text(s, 2));
}

TEST(Decoder, ZtvDumpNeverReadsAtOrPastTheSize) {
    auto img = make_ztv_image(20, 40, 2, 50);  // a partial record of 50 bytes at the end
    CollectionState s;
    load_into(s, img, FileFormat::ztv);
    // Bytes past collection_size that must not show: the block is longer than the image.
    s.collection_buf.resize(s.collection_buf.size() + 400, 0xEE);
    const std::string d = level_dump(s, 2);
    EXPECT_EQ(d.find("238"), std::string::npos);
    EXPECT_EQ(d, expected_ztv_dump(img, ztv_geometry(20, 40), 2));
    // The 50 spare bytes form no level, yet they lie inside the image and so show in the window:
    // 80 + 3 + 146 x 4 = 667 characters.
    EXPECT_EQ(d.size(), size_t(20 * 4 + 3 + (96 + 50) * 4));
}

TEST(Decoder, ZtvWithGeometryZeroHasEmptyGrids) {
    std::vector<uint8_t> img(96 * 3 + 10, 0);
    // The pattern repeats after 251 bytes, not after 96, so neighbouring records differ and a
    // wrong start offset shows up.
    for (size_t i = 0; i < img.size(); ++i) img[i] = uint8_t(i % 251);
    // Bytes 8 and 10 give the size of the grid. With both at zero a record is its 96 info bytes
    // alone, and 298 bytes hold three of them.
    img[8] = 0;
    img[10] = 0;
    CollectionState s;
    load_into(s, img, FileFormat::ztv);
    EXPECT_EQ(s.level_size, 96);
    ASSERT_EQ(s.levels.size(), 3u);
    for (const auto& lv : s.levels) {
        EXPECT_TRUE(lv.tiles.empty());
        EXPECT_EQ(lv.infotrons, 0);
        EXPECT_EQ(lv.electrons, 0);
    }
    // Records shorter than the window: it reaches into the records behind.
    EXPECT_EQ(level_info_text(s, 0).size(), 1047u);
    EXPECT_EQ(level_info_text(s, 0), expected_ztv_dump(img, ztv_geometry(0, 0), 1));
    // Level 3 starts at byte 192, so its window is cut to the 106 bytes left.
    EXPECT_EQ(level_info_text(s, 2), expected_ztv_dump(img, ztv_geometry(0, 0), 3));
}

// Dumps are made when asked for, yet show the bytes as decoded: a write into a record first makes
// every dump that shows one of its bytes (in a ztv collection of short records, the windows of the
// two levels before it reach into it).
TEST(Decoder, DumpsShowTheBytesAsDecodedAfterWrites) {
    struct Case {
        const char* what;
        FileFormat format;
        std::vector<uint8_t> img;
        LevelGeometry g;
        int written;  // the level whose record is written
    };
    // Four records of 96 bytes. Writing level 3 touches bytes 192 to 287, which lie in the windows
    // of level 1 (0 to 240), level 2 (96 to 336) and level 3 itself.
    std::vector<uint8_t> short_records(96 * 4, 0);
    for (size_t i = 0; i < short_records.size(); ++i) short_records[i] = uint8_t(i % 251);
    short_records[8] = short_records[10] = 0;
    const std::vector<Case> cases = {
        {"classic", FileFormat::korbalux, make_classic_image(3), classic_geometry(), 2},
        {"ztv 20 x 40", FileFormat::ztv, make_ztv_image(20, 40, 3), ztv_geometry(20, 40), 2},
        {"ztv 0 x 0", FileFormat::ztv, short_records, ztv_geometry(0, 0), 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CollectionState s;
        load_into(s, k.img, k.format);
        // Checked before any dump is asked for, since asking would fill the text.
        for (const LevelRecord& lv : s.levels) EXPECT_TRUE(lv.info_text.empty());  // none made at decoding
        {
            // Creating this object must come before the write, as the dumps that show the record
            // are made then from the old bytes. The block ends its life before the dumps are
            // compared.
            LevelBytes bytes(s, k.written);
            for (int32_t i = 0; i < bytes.record_length(); ++i) bytes.record()[i] = 0xEE;
        }
        for (int n = 1; n <= int(s.levels.size()); ++n) {
            // Worked out from k.img, the untouched copy, and not from the buffer that was just
            // overwritten.
            const std::string want =
                k.format == FileFormat::ztv ? expected_ztv_dump(k.img, k.g, n) : expected_classic_dump(k.img, k.g, n);
            EXPECT_EQ(level_info_text(s, n - 1), want) << "level " << n;
        }
        // level_dump reads the image as it is now, while level_info_text keeps the text of the
        // decoded bytes.
        EXPECT_NE(level_dump(s, k.written), level_info_text(s, k.written - 1));  // the image itself did change
    }
}

// Ten bytes end just before offset 10, one of the two that hold the grid size, so rows and columns
// stay 0 although byte 8 says 40.
TEST(Decoder, ZtvShorterThanElevenBytesHasNoLevel) {
    const std::vector<uint8_t> img = {1, 2, 3, 4, 5, 6, 7, 8, 40, 0};
    CollectionState s;
    const auto lines = load_into(s, img, FileFormat::ztv);
    EXPECT_EQ(s.level_rows, 0);
    EXPECT_EQ(s.level_cols, 0);
    EXPECT_TRUE(s.levels.empty());
    EXPECT_TRUE(lines.empty());
}

// Having no whole record is a success, not an error, and lines from an earlier load must be
// cleared all the same.
TEST(Decoder, ImageShorterThanARecordSucceedsWithNoLevel) {
    CollectionState s;
    s.set_geometry(FileFormat::korbalux, 24, 60, 1536);
    s.collection_buf.assign(101, 3);
    // One less than the block: the size of the image is this field, not the length of the buffer.
    s.collection_size = 100;
    std::vector<std::string> lines = {"stale"};
    EXPECT_TRUE(decode_with_lines(s, lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(s.levels.empty());
}

TEST(Decoder, CountsCodesFourAndTwentyFour) {
    auto img = make_classic_image(1);
    const LevelGeometry g = classic_geometry();
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c) set_tile(img, g, 1, r, c, 0);
    // The first and last cells catch a count that stops short at either end of the grid.
    set_tile(img, g, 1, 0, 0, 4);
    set_tile(img, g, 1, 23, 59, 4);
    set_tile(img, g, 1, 5, 5, 24);
    set_tile(img, g, 1, 6, 6, 255);
    CollectionState s;
    load_into(s, img, FileFormat::korbalux);
    EXPECT_EQ(s.levels[0].infotrons, 2);
    EXPECT_EQ(s.levels[0].electrons, 1);
    EXPECT_EQ(s.levels[0].tiles[6][6], 255);  // unsigned

    // A grid made only of infotrons, or only of electrons.
    for (uint8_t code : {uint8_t(4), uint8_t(24)}) {
        // 255 x 255 = 65025 equal tiles, the most a grid of this format can hold and more than a
        // signed 16-bit counter can take.
        auto big = make_ztv_image(255, 255, 1);
        const LevelGeometry z = ztv_geometry(255, 255);
        for (int r = 0; r < 255; ++r)
            for (int c = 0; c < 255; ++c) set_tile(big, z, 1, r, c, code);
        CollectionState t;
        load_into(t, big, FileFormat::ztv);
        EXPECT_EQ(t.levels[0].infotrons, code == 4 ? 65025 : 0);
        EXPECT_EQ(t.levels[0].electrons, code == 24 ? 65025 : 0);
    }
}

TEST(Decoder, GridAndCountsInEveryShape) {
    // Single rows and columns, the largest grid, and the widths 16 and 17, which differ by one
    // cell beyond a block of sixteen.
    const std::pair<int, int> shapes[] = {{3, 5}, {1, 16}, {1, 17}, {20, 40}, {255, 255}, {1, 255}, {255, 1}};
    for (const auto& [rows, cols] : shapes) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
        const auto img = make_ztv_image(rows, cols, 2);
        CollectionState s;
        load_into(s, img, FileFormat::ztv);
        ASSERT_EQ(s.levels.size(), 2u);
        for (int n = 1; n <= 2; ++n) {
            const LevelRecord& lv = s.levels[size_t(n - 1)];
            int infotrons = 0, electrons = 0;
            // Once this turns false both loops stop, so a grid of the wrong shape is never indexed
            // out of range.
            bool same = lv.tiles.size() == size_t(rows);
            for (int r = 0; same && r < rows; ++r) {
                same = lv.tiles[size_t(r)].size() == size_t(cols);
                for (int c = 0; same && c < cols; ++c) {
                    const int code = fixture_tile(n, r, c);
                    same = lv.tiles[size_t(r)][size_t(c)] == code;
                    infotrons += code == 4;
                    electrons += code == 24;
                }
            }
            EXPECT_TRUE(same) << "level " << n;
            EXPECT_EQ(lv.infotrons, infotrons) << "level " << n;
            EXPECT_EQ(lv.electrons, electrons) << "level " << n;
        }
    }
}

// The number is padded to three digits but never cut, and a zero byte in the title is kept: "005 "
// and the three title bytes make 7.
TEST(Decoder, LevelListLine) {
    EXPECT_EQ(level_list_line(7, "Abc"), "007 Abc");
    EXPECT_EQ(level_list_line(111, ""), "111 ");
    EXPECT_EQ(level_list_line(1234, "x"), "1234 x");
    EXPECT_EQ(level_list_line(5, std::string("a\0b", 3)), std::string("005 a\0b", 7));
}

}  // namespace
