// The level property writes: record fields and info bytes, classic and ztv, and when nothing is written.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "collection/decoder.h"
#include "collection/tile_counts.h"
#include "editor/counters.h"
#include "editor/properties.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"

namespace {

// Runs the property writes on a loaded six-level image and checks the results in the level record,
// the image bytes and the modified flag. The parameter picks the format and SetUp loads its image,
// so the same test bodies cover both layouts. Writes take a zero-based level index while the info
// helpers count levels from one: index 4 is read back as level 5. Stray writes show up by
// comparing the buffer with a newly built image.
struct Format {
    const char* name;
    FileFormat format;
    LevelGeometry geo;
    std::function<std::vector<uint8_t>()> image;
};

class PropertyTest : public ::testing::TestWithParam<int> {
protected:
    CollectionState coll;
    Format f;
    void SetUp() override {
        const Format formats[] = {
            {"classic", FileFormat::korbalux, classic_geometry(), [] { return make_classic_image(6); }},
            {"ztv", FileFormat::ztv, ztv_geometry(30, 70), [] { return make_ztv_image(30, 70, 6); }},
        };
        f = formats[GetParam()];
        load_into(coll, f.image(), f.format);
        coll.level_loaded = true;
    }
    uint8_t info(int n, int k) {
        return get_info({coll.collection_buf.begin(), coll.collection_buf.end()}, f.geo, n, k);
    }
    // Only the given info bytes of level n differ from a fresh image.
    void expect_only_changed(int n, int first, int last) {
        std::vector<uint8_t> fresh = f.image();
        // The comparison runs one byte past the image, where the loaded buffer must hold a 0.
        fresh.push_back(0);
        for (size_t i = 0; i < fresh.size(); ++i) {
            // Both ends are inclusive, and the bytes between them are skipped, so the caller has
            // to check those itself.
            int64_t lo = f.geo.info_offset(n, first), hi = f.geo.info_offset(n, last);
            if (int64_t(i) >= lo && int64_t(i) <= hi) continue;
            ASSERT_EQ(coll.collection_buf[i], fresh[i]) << "byte " << i;
        }
    }
};

TEST_P(PropertyTest, TitleIsTrimmedAndBlankPadded) {
    std::string trimmed;
    ASSERT_TRUE(write_title(coll, 4, "  Abc\t", trimmed));
    EXPECT_EQ(trimmed, "Abc");
    EXPECT_EQ(coll.levels[4].title, "Abc");
    EXPECT_EQ(level_list_line(5, trimmed), "005 Abc");
    std::string bytes;
    // The title field is info bytes 6 to 28, 23 bytes: three letters and twenty blanks.
    for (int k = 6; k <= 28; ++k) bytes += char(info(5, k));
    EXPECT_EQ(bytes, "Abc" + std::string(20, ' '));
    EXPECT_TRUE(coll.collection_modified);
    expect_only_changed(5, 6, 28);

    // Three bytes above 0x7F and twenty letters fill the 23 bytes exactly, so the last x lands in
    // byte 28.
    ASSERT_TRUE(write_title(coll, 4, std::string("\xC0\xE1\xE2") + std::string(20, 'x'), trimmed));
    EXPECT_EQ(info(5, 6), 0xC0);
    EXPECT_EQ(info(5, 28), 'x');
    ASSERT_TRUE(write_title(coll, 4, "", trimmed));
    EXPECT_EQ(info(5, 6), ' ');
    EXPECT_EQ(info(5, 28), ' ');
}

TEST_P(PropertyTest, GravityFollowsBothBoxes) {
    ASSERT_TRUE(write_gravity(coll, 1, true, true));
    EXPECT_TRUE(coll.levels[1].gravity);
    EXPECT_TRUE(coll.levels[1].freeze_zonks);
    // Both boxes reach the record, but the image changes in one byte: byte 4 becomes 1 and the
    // freeze byte 29 stays as it was.
    EXPECT_EQ(info(2, 4), 1);
    EXPECT_TRUE(coll.collection_modified);
    expect_only_changed(2, 4, 4);
    ASSERT_TRUE(write_gravity(coll, 1, false, false));
    EXPECT_EQ(info(2, 4), 0);
    EXPECT_FALSE(coll.levels[1].freeze_zonks);
}

TEST_P(PropertyTest, FreezeZonksWritesTwoOrZero) {
    ASSERT_TRUE(write_freeze_zonks(coll, 0, true));
    EXPECT_EQ(info(1, 29), 2);
    EXPECT_TRUE(coll.levels[0].freeze_zonks);
    expect_only_changed(1, 29, 29);
    ASSERT_TRUE(write_freeze_zonks(coll, 0, false));
    EXPECT_EQ(info(1, 29), 0);
    EXPECT_EQ(coll.levels[0].gravity, true);  // level 1 of the fixture: untouched
}

// The record keeps the parsed number, the image its low byte: 300 is 256 + 44 and is stored as 44,
// -1 as 255, 0x100 as 0. Text that is no number counts as 0, and both $ and 0x introduce
// hexadecimal.
TEST_P(PropertyTest, InfotronsNeededKeepsTheLowEightBits) {
    struct Case {
        const char* text;
        int32_t value;
        uint8_t byte;
    };
    const std::vector<Case> cases = {
        {"1", 1, 1},      {"12", 12, 12},  {"", 0, 0},    {"$1F", 31, 31}, {"x", 0, 0},
        {"300", 300, 44}, {"-1", -1, 255}, {" 7 ", 7, 7}, {"abc", 0, 0},   {"0x100", 256, 0},
    };
    for (const Case& k : cases) {
        // Starting from 99 shows that unparsable text sets the output to 0 and does not just leave
        // it alone.
        int32_t n = 99;
        coll.collection_modified = false;
        ASSERT_TRUE(write_infotrons_needed(coll, 2, k.text, n));
        EXPECT_EQ(n, k.value) << k.text;
        EXPECT_EQ(coll.levels[2].infotrons_needed, k.value) << k.text;
        EXPECT_EQ(info(3, 30), k.byte) << k.text;
        EXPECT_TRUE(coll.collection_modified);
    }
    expect_only_changed(3, 30, 30);
}

TEST_P(PropertyTest, AllBox) {
    int32_t n = 0;
    write_infotrons_needed(coll, 2, "12", n);
    coll.collection_modified = false;
    ASSERT_TRUE(write_all_box(coll, 2, true));
    EXPECT_EQ(coll.levels[2].infotrons_needed, 0);
    EXPECT_EQ(info(3, 30), 0);
    EXPECT_TRUE(coll.collection_modified);

    write_infotrons_needed(coll, 2, "12", n);
    coll.collection_modified = false;
    ASSERT_TRUE(write_all_box(coll, 2, false));  // the edit's own "0" does the rest
    // Clearing the box leaves the 12 in place but still marks the collection modified.
    EXPECT_EQ(coll.levels[2].infotrons_needed, 12);
    EXPECT_TRUE(coll.collection_modified);
}

TEST_P(PropertyTest, NothingIsWrittenWhileNoLevelIsLoaded) {
    std::vector<uint8_t> before = coll.collection_buf;
    LevelRecord lv = coll.levels[0];
    std::string t;
    int32_t n = 0;
    // Pass 0 clears the loaded flag with a valid index; passes 1 and 2 use -1 and 6, the indexes
    // just outside the six levels 0 to 5.
    for (int pass = 0; pass < 3; ++pass) {
        int32_t index = 0;
        if (pass == 0) coll.level_loaded = false;
        if (pass == 1) index = -1;
        if (pass == 2) index = 6;
        EXPECT_FALSE(write_title(coll, index, "New", t));
        EXPECT_FALSE(write_gravity(coll, index, true, true));
        EXPECT_FALSE(write_freeze_zonks(coll, index, true));
        EXPECT_FALSE(write_infotrons_needed(coll, index, "5", n));
        EXPECT_FALSE(write_all_box(coll, index, true));
        // Set again so that the next passes are refused for their index alone.
        coll.level_loaded = true;
    }
    EXPECT_EQ(coll.collection_buf, before);
    EXPECT_EQ(coll.levels[0].title, lv.title);
    EXPECT_FALSE(coll.collection_modified);
}

TEST_P(PropertyTest, ZtvWritesLieTwentyBytesFurther) {
    write_freeze_zonks(coll, 0, true);
    // Worked out without info_offset, as an independent check: level 1's info follows its tiles,
    // so the classic byte is 24 * 60 + 29 = 1469 and the ztv one 30 * 70 + 29 + 20 = 2149.
    const int64_t at = int64_t(coll.level_rows) * coll.level_cols + 29 + (f.format == FileFormat::ztv ? 20 : 0);
    EXPECT_EQ(coll.collection_buf[size_t(at)], 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0 ? "classic" : "ztv"; });

TEST(Counters, TextAndFullCount) {
    LevelRecord lv;
    // Code 4 occurs three times and 24 twice; 104 counts as neither.
    const uint8_t cells[] = {4, 24, 4, 0, 24, 4, 2, 1, 104};
    lv.tiles.assign_bytes(3, 3, cells);
    InfotronElectronCount n = count_infotrons_electrons(lv.tiles);
    EXPECT_EQ(n.infotrons, 3);
    EXPECT_EQ(n.electrons, 2);
    lv.infotrons = n.infotrons;
    lv.electrons = n.electrons;
    EXPECT_EQ(counters_text(lv), "3/2");
    EXPECT_EQ(counters_text(0, 0), "0/0");
    // True when swapping one code for the other alters either count; equal codes, or two uncounted
    // ones such as 2 and 1, give false.
    EXPECT_TRUE(changes_counters(24, 4));
    EXPECT_TRUE(changes_counters(2, 24));
    EXPECT_FALSE(changes_counters(4, 4));
    EXPECT_FALSE(changes_counters(2, 1));
}

}  // namespace
