// The new collection: its bytes, how it decodes, and the free name it gets.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "collection/decoder.h"
#include "collection/new_collection.h"
#include "tests/support/collection_loading.h"
#include "tests/support/temp_files.h"

namespace {

// One record as a new collection holds it, written out from its table.
std::vector<uint8_t> expected_record(int n) {
    // A record is 24 * 60 = 1440 tile bytes followed by 96 more, 1536 in all. It starts as zeros,
    // so a byte not set below is expected to be zero, not ignored.
    std::vector<uint8_t> rec(1536, 0);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c)
            if (r == 0 || r == 23 || c == 0 || c == 59) rec[size_t(r * 60 + c)] = 6;
    // Offset 61 is 1 * 60 + 1, so row 1, column 1, just inside the border; 62 is the cell to its
    // right. The decoding test reads the same two as tiles[1][1] and tiles[1][2].
    rec[61] = 3;
    rec[62] = 7;
    std::string title = "Quarvel Level " + std::to_string(n);
    // Blanks, not zeros, fill the title up to 23 characters: "Quarvel Level 1" has 15, so 8 blanks
    // follow. The copy below then covers offsets 1446 to 1468.
    title.resize(23, ' ');
    for (int k = 0; k < 23; ++k) rec[size_t(1446 + k)] = uint8_t(title[size_t(k)]);
    rec[1470] = 1;
    return rec;
}

TEST(NewCollection, ImageByteForByte) {
    CollectionState s;
    // The filler is nonzero, so a byte left over from the old image would differ from the zeros
    // expected in most of each record.
    s.collection_buf.assign(500000, 0xAB);  // a previous, larger image
    s.collection_size = 499999;
    build_new_collection(s);
    EXPECT_EQ(s.file_format, FileFormat::korbalux);
    EXPECT_EQ(s.level_rows, 24);
    EXPECT_EQ(s.level_cols, 60);
    EXPECT_EQ(s.level_size, 1536);
    // 111 records of 1536 bytes make 170496; the buffer holds one zero byte more, which the size
    // does not count.
    EXPECT_EQ(s.collection_size, 170496);
    ASSERT_EQ(s.collection_buf.size(), 170497u);
    EXPECT_EQ(s.collection_buf.back(), 0);
    for (int n = 1; n <= 111; ++n) {
        const std::vector<uint8_t> want = expected_record(n);
        const std::vector<uint8_t> got(s.collection_buf.begin() + (n - 1) * 1536, s.collection_buf.begin() + n * 1536);
        EXPECT_EQ(got, want) << "level " << n;
    }
    int border = 0;
    for (int i = 0; i < 1440; ++i) border += s.collection_buf[size_t(i)] == 6;
    // Two full rows of 60 plus two side cells in each of the 22 rows between: 120 + 44 = 164.
    EXPECT_EQ(border, 164);
    EXPECT_EQ(std::string(s.collection_buf.begin() + 1446, s.collection_buf.begin() + 1469), "Quarvel Level 1        ");
    const size_t last = 110 * 1536 + 1446;
    EXPECT_EQ(std::string(s.collection_buf.begin() + long(last), s.collection_buf.begin() + long(last) + 23),
              "Quarvel Level 111      ");
}

TEST(NewCollection, DecodesToBorderedLevels) {
    CollectionState s;
    build_new_collection(s);
    std::vector<std::string> lines;
    ASSERT_TRUE(decode_with_lines(s, lines));
    // Fatal on a mismatch, since the lines below index up to entry 110.
    ASSERT_EQ(s.levels.size(), 111u);
    EXPECT_EQ(lines[0], "001 Quarvel Level 1");
    EXPECT_EQ(lines[110], "111 Quarvel Level 111");
    for (const auto& lv : s.levels) {
        SCOPED_TRACE(lv.number);
        EXPECT_EQ(lv.title, "Quarvel Level " + std::to_string(lv.number));
        EXPECT_FALSE(lv.gravity);
        EXPECT_FALSE(lv.freeze_zonks);
        EXPECT_EQ(lv.infotrons_needed, 1);
        EXPECT_EQ(lv.infotrons, 0);
        EXPECT_EQ(lv.electrons, 0);
        EXPECT_EQ(lv.port_table, std::string(43, '\0'));
        EXPECT_EQ(lv.tiles[1][1], 3);
        EXPECT_EQ(lv.tiles[1][2], 7);
        EXPECT_EQ(lv.tiles[0][30], 6);
        EXPECT_EQ(lv.tiles[12][59], 6);
        EXPECT_EQ(lv.tiles[12][30], 0);
    }
}

TEST(NewCollection, FreeName) {
    // The lowest free name wins, so a gap is filled: with NewLevel.dat and NewLevel2.dat present
    // the answer is NewLevel1.dat. Only files take a name; a folder called NewLevel.dat does not.
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::string name;
    } cases[] = {
        {{}, {}, "NewLevel.dat"},
        {{"NewLevel.dat"}, {}, "NewLevel1.dat"},
        {{"NewLevel.dat", "NewLevel1.dat"}, {}, "NewLevel2.dat"},
        {{"NewLevel.dat", "NewLevel2.dat"}, {}, "NewLevel1.dat"},
        {{"NewLevel1.dat"}, {}, "NewLevel.dat"},
        {{}, {"NewLevel.dat"}, "NewLevel.dat"},
        {{"NewLevel.dat"}, {"NewLevel1.dat"}, "NewLevel1.dat"},
        {{"newlevel.dat"}, {}, "NewLevel.dat"},  // names are case-sensitive here
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const auto& f : c.files) ASSERT_TRUE(write_file(dir.file(f), {1, 2, 3}));
        for (const auto& d : c.folders) ASSERT_EQ(::mkdir(dir.file(d).c_str(), 0700), 0);
        EXPECT_EQ(free_new_name(dir.path()), c.name) << c.name;
    }
}

}  // namespace
