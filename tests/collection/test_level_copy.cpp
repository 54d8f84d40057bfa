// The whole-level copy buffer: a snapshot, pasted byte for byte, only into the same geometry.

#include <gtest/gtest.h>

#include "collection/decoder.h"
#include "collection/level_copy.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"

namespace {

// Returns a copy of level n's record as it stands now, so later edits do not change it. n counts
// from 1, unlike the indexes into s.levels, and the whole record must lie within collection_buf,
// as nothing here checks it.
std::vector<uint8_t> record_bytes(const CollectionState& s, int n) {
    const LevelGeometry g = LevelGeometry::of(s);
    const auto start = s.collection_buf.begin() + long(g.record_start(n));
    return {start, start + g.level_size};
}

// Every field but the dump, which is made when first asked for (PasteLevelThreeOverFive checks it).
bool same_level(const LevelRecord& a, const LevelRecord& b) {
    return a.tiles == b.tiles && a.title == b.title && a.number == b.number && a.gravity == b.gravity &&
           a.freeze_zonks == b.freeze_zonks && a.infotrons_needed == b.infotrons_needed && a.infotrons == b.infotrons &&
           a.electrons == b.electrons && a.raw_bytes == b.raw_bytes && a.port_table == b.port_table;
}

// Used to show that a refused call changed nothing, so it also covers the copy buffer and the
// modified flag. The list lengths are compared first, which keeps b.levels[i] in range.
bool same_state(const CollectionState& a, const CollectionState& b) {
    if (a.collection_buf != b.collection_buf || a.levels.size() != b.levels.size()) return false;
    for (size_t i = 0; i < a.levels.size(); ++i)
        if (!same_level(a.levels[i], b.levels[i])) return false;
    return same_level(a.clipboard_level, b.clipboard_level) && a.collection_modified == b.collection_modified &&
           a.level_loaded == b.level_loaded;
}

// Paints one cell of level index i in both places an edit writes.
void paint(CollectionState& s, int i, int row, int col, uint8_t code) {
    // LevelBytes takes the level number, counted from 1, while levels is indexed from 0. Writing
    // just one of the two places would leave the record and the file bytes disagreeing.
    LevelBytes(s, i + 1).tile(row, col) = code;
    s.levels[size_t(i)].tiles[size_t(row)][size_t(col)] = code;
}

TEST(LevelCopy, CopyFillsTheBufferWithASnapshot) {
    CollectionState s;
    load_into(s, make_classic_image(6), FileFormat::korbalux);
    // Held by value: a reference would follow the later paint and make the snapshot check compare
    // against changed tiles.
    const LevelRecord src = s.levels[2];
    const auto rec3 = record_bytes(s, 3);
    ASSERT_TRUE(copy_level(s, 2));
    const LevelRecord& buf = s.clipboard_level;
    EXPECT_EQ(buf.tiles, src.tiles);
    EXPECT_EQ(buf.title, "Level 3");
    EXPECT_EQ(buf.gravity, src.gravity);
    EXPECT_EQ(buf.freeze_zonks, src.freeze_zonks);
    EXPECT_EQ(buf.infotrons_needed, 3);
    EXPECT_EQ(buf.infotrons, src.infotrons);
    EXPECT_EQ(buf.electrons, src.electrons);
    EXPECT_EQ(buf.port_table, src.port_table);
    // The buffer carries the record's full bytes besides the decoded fields, so a paste can also
    // bring over bytes that no field stands for.
    EXPECT_EQ(buf.raw_bytes, std::string(rec3.begin(), rec3.end()));
    // The buffer belongs to no place in the collection, so it has neither a number nor a dump; a
    // paste takes the number from its target.
    EXPECT_EQ(buf.number, 0);
    EXPECT_TRUE(buf.info_text.empty());
    // Copying is no edit, so it must not mark the collection as modified.
    EXPECT_FALSE(s.collection_modified);

    // Later edits of the source reach neither the buffer nor its bytes.
    paint(s, 2, 5, 5, 40);
    EXPECT_EQ(s.clipboard_level.tiles, src.tiles);
    EXPECT_EQ(s.clipboard_level.raw_bytes, std::string(rec3.begin(), rec3.end()));
}

TEST(LevelCopy, PasteLevelThreeOverFive) {
    CollectionState s;
    load_into(s, make_classic_image(6), FileFormat::korbalux);
    const auto rec3 = record_bytes(s, 3);
    const LevelRecord lv3 = s.levels[2];
    // level_dump takes the level number, 5, and level_info_text below takes the index, 4; both
    // mean the same level. The text is taken before the paste, since the bytes it describes are
    // about to be overwritten.
    const std::string info5 = level_dump(s, 5);  // not kept yet: the paste must keep it
    const auto before = s.collection_buf;
    ASSERT_TRUE(copy_level(s, 2));
    paint(s, 2, 1, 1, 40);  // after the copy: not pasted

    ASSERT_TRUE(can_paste_level(s, 4));
    ASSERT_TRUE(paste_level(s, 4));
    EXPECT_EQ(record_bytes(s, 5), rec3);
    const LevelRecord& lv5 = s.levels[4];
    EXPECT_EQ(lv5.number, 5);
    EXPECT_EQ(level_info_text(s, 4), info5);
    // raw_bytes is filled in the copy buffer, not in a level of the list, where collection_buf
    // holds the bytes; the paste must not carry it over.
    EXPECT_TRUE(lv5.raw_bytes.empty());
    EXPECT_EQ(lv5.title, "Level 3");
    EXPECT_EQ(lv5.tiles, lv3.tiles);
    EXPECT_EQ(lv5.port_table, lv3.port_table);
    EXPECT_EQ(lv5.gravity, lv3.gravity);
    EXPECT_EQ(lv5.freeze_zonks, lv3.freeze_zonks);
    EXPECT_EQ(lv5.infotrons_needed, lv3.infotrons_needed);
    EXPECT_EQ(lv5.infotrons, lv3.infotrons);
    EXPECT_EQ(lv5.electrons, lv3.electrons);
    // Nothing outside level 5's record changed (level 3 has its painted cell).
    for (size_t i = 0; i < before.size(); ++i) {
        // Level 5's record covers bytes 6144 to 7679.
        if (i >= 4 * 1536 && i < 5 * 1536) continue;
        // This is the cell painted in level 3: 2 * 1536 + 1 * 60 + 1 = 3133. It differs because
        // before was taken ahead of the paint.
        if (i == 2 * 1536 + 61) continue;
        ASSERT_EQ(s.collection_buf[i], before[i]) << i;
    }

    // Painting the pasted level leaves the buffer and the source alone; a second paste restores it.
    paint(s, 4, 2, 2, 17);
    EXPECT_EQ(s.clipboard_level.raw_bytes, std::string(rec3.begin(), rec3.end()));
    EXPECT_EQ(s.clipboard_level.tiles, lv3.tiles);
    // The buffer is not used up by a paste, so the same copy can be pasted again.
    ASSERT_TRUE(paste_level(s, 4));
    EXPECT_EQ(record_bytes(s, 5), rec3);
    EXPECT_EQ(s.levels[4].tiles, lv3.tiles);
}

TEST(LevelCopy, PasteOverTheSourceRestoresIt) {
    CollectionState s;
    load_into(s, make_classic_image(3), FileFormat::korbalux);
    const auto rec = record_bytes(s, 2);
    const LevelRecord lv = s.levels[1];
    ASSERT_TRUE(copy_level(s, 1));
    paint(s, 1, 3, 3, 9);
    s.levels[1].title = "changed";
    // The record's title and the title's byte are changed separately and to different values, so
    // the old title can come back only from the buffer, and both places have to be restored.
    LevelBytes(s, 2).info(6) = 'Z';
    ASSERT_TRUE(paste_level(s, 1));
    EXPECT_EQ(record_bytes(s, 2), rec);
    EXPECT_TRUE(same_level(s.levels[1], lv));
}

TEST(LevelCopy, BufferMovesToAnotherCollectionOfTheSameGeometry) {
    for (FileFormat format : {FileFormat::korbalux, FileFormat::ztv}) {
        SCOPED_TRACE(int(format));
        CollectionState s;
        auto image_a = format == FileFormat::ztv ? make_ztv_image(20, 40, 4) : make_classic_image(4);
        load_into(s, image_a, format);
        ASSERT_TRUE(copy_level(s, 3));
        const auto rec = record_bytes(s, 4);

        auto image_b = format == FileFormat::ztv ? make_ztv_image(20, 40, 2) : make_classic_image(2);
        // The reversal starts past bytes 8 and 10, which hold the ztv geometry, so the second
        // image still decodes as 20x40.
        std::reverse(image_b.begin() + 100, image_b.end());  // other content, same geometry bytes
        // The list is emptied for the next load, but clipboard_level stays in the same state
        // object and so outlives the collection it came from.
        s.levels.clear();
        load_into(s, image_b, format);
        ASSERT_TRUE(paste_level(s, 0));
        // The whole record is replaced, including the 20 bytes ahead of the tiles in a ztv record.
        // The title comes from the source, the number from the target.
        EXPECT_EQ(record_bytes(s, 1), rec);  // the ztv header comes along
        EXPECT_EQ(s.levels[0].title, "Level 4");
        EXPECT_EQ(s.levels[0].number, 1);
    }
}

// An equal record size is not enough for a paste. Classic and ztv 24x60 both take 1536 bytes, but
// the ztv tiles start 20 bytes later; 20x40 and 40x20 both take 896 but break their rows at
// different places. Format, rows and columns must all match.
TEST(LevelCopy, OtherGeometryOrNoCollectionChangesNothing) {
    struct Case {
        const char* what;
        FileFormat from_format;
        int from_rows, from_cols;
        FileFormat to_format;
        int to_rows, to_cols;
    } cases[] = {
        {"classic into ztv 24x60 (same record size)", FileFormat::korbalux, 24, 60, FileFormat::ztv, 24, 60},
        {"ztv 24x60 into classic", FileFormat::ztv, 24, 60, FileFormat::korbalux, 24, 60},
        {"ztv 20x40 into ztv 40x20 (same record size)", FileFormat::ztv, 20, 40, FileFormat::ztv, 40, 20},
        {"ztv 20x40 into ztv 20x41", FileFormat::ztv, 20, 40, FileFormat::ztv, 20, 41},
    };
    auto image = [](FileFormat f, int r, int c) {
        return f == FileFormat::ztv ? make_ztv_image(r, c, 3) : make_classic_image(3);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CollectionState s;
        load_into(s, image(c.from_format, c.from_rows, c.from_cols), c.from_format);
        ASSERT_TRUE(copy_level(s, 0));
        s.levels.clear();
        load_into(s, image(c.to_format, c.to_rows, c.to_cols), c.to_format);
        // Taken after the second load, with the buffer still filled from the first collection, so
        // the comparison also shows that a refusal keeps the buffer.
        const CollectionState before = s;
        EXPECT_FALSE(can_paste_level(s, 1));
        // paste_level refuses by itself and does not depend on the caller having asked
        // can_paste_level first.
        EXPECT_FALSE(paste_level(s, 1));
        EXPECT_TRUE(same_state(s, before));
    }

    CollectionState s;
    load_into(s, make_classic_image(3), FileFormat::korbalux);
    EXPECT_FALSE(paste_level(s, 0)) << "empty buffer";
    ASSERT_TRUE(copy_level(s, 0));
    // Just the flag changes; bytes, levels and a matching buffer are all still there, so the
    // refusal can only come from the flag.
    s.collection_loaded = false;  // after Close
    CollectionState before = s;
    EXPECT_FALSE(paste_level(s, 1));
    EXPECT_TRUE(same_state(s, before));

    s.collection_loaded = true;
    before = s;
    // Three levels have indexes 0 to 2, so 3 is the first one past the end. The buffer is filled
    // and fits, which leaves the index as the only reason to refuse; a failed copy must also keep
    // the earlier buffer.
    for (int i : {-1, 3, 100}) {
        EXPECT_FALSE(copy_level(s, i)) << i;
        EXPECT_FALSE(paste_level(s, i)) << i;
    }
    EXPECT_TRUE(same_state(s, before));
}

TEST(LevelCopy, LevelWithoutAWholeRecordIsNoLevel) {
    CollectionState s;
    load_into(s, make_classic_image(2, 100), FileFormat::korbalux);
    ASSERT_EQ(s.levels.size(), 2u);
    // Index 2 is now within the list, so a check against levels.size() alone would let it pass.
    // Its record would need bytes 3072 to 4607 of the image.
    s.levels.emplace_back();  // a record the image does not hold
    EXPECT_FALSE(copy_level(s, 2));
    // With a good copy in the buffer, the refused paste is down to the target and not to an empty
    // buffer.
    ASSERT_TRUE(copy_level(s, 0));
    EXPECT_FALSE(paste_level(s, 2));
}

}  // namespace
