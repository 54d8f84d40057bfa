// The special-port table: decoding, tidying, new entries, the popup's items and the image bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "editor/cell_sprites.h"
#include "editor/special_ports.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"

namespace {

// Exercises a level's 43-byte special-port table, a count byte followed by seven six-byte slots,
// held in the record's port_table and in info bytes 31 to 73 of the image. load writes a table
// into the image and loads it; prepare_port_popup then drops entries whose cell no longer holds a
// port and finds or adds the clicked cell, and apply_port_item changes a flag of a given slot.
// Tidying can move entries, so the slot returned by the popup is the one to pass on. Tests compare
// record and image after changes, since the two must agree.
struct Slot {
    int row, col;
    uint8_t g = 0, z = 0, e = 0, b5 = 0;
};

class PortTest : public ::testing::Test {
protected:
    CollectionState coll;
    LevelGeometry geo = classic_geometry();

    // Level 1 all base, port tiles at the given cells; the table: count byte, then the slots (raw
    // positions when pos >= 0), the rest of the table zero but byte 5 of every slot 0xB5.
    void load(const std::vector<std::pair<int, int>>& ports, uint8_t count, const std::vector<Slot>& slots,
              const std::vector<int>& raw_positions = {}) {
        std::vector<uint8_t> img = make_classic_image(2);
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 60; ++c) set_tile(img, geo, 1, r, c, 2);
        for (auto [r, c] : ports) set_tile(img, geo, 1, r, c, uint8_t(13 + (r + c) % 4));
        // The fixture's own table is wiped first, so bytes not written below are known.
        for (int k = 31; k <= 73; ++k) set_info(img, geo, 1, k, 0);
        // A marker in byte 5 lets tests show that tidying and adding keep that byte.
        for (int s = 1; s <= 7; ++s) set_info(img, geo, 1, 31 + port_byte_index(s, 5), 0xB5);
        set_info(img, geo, 1, 31, count);
        for (size_t i = 0; i < slots.size(); ++i) {
            int s = int(i) + 1;
            // A raw position replaces the computed one for the leading slots, which allows values
            // that name no cell, such as 2879.
            int pos = i < raw_positions.size() ? raw_positions[i] : port_position(slots[i].row, slots[i].col);
            set_info(img, geo, 1, 31 + port_byte_index(s, 0), uint8_t(pos >> 8));
            set_info(img, geo, 1, 31 + port_byte_index(s, 1), uint8_t(pos & 0xFF));
            set_info(img, geo, 1, 31 + port_byte_index(s, 2), slots[i].g);
            set_info(img, geo, 1, 31 + port_byte_index(s, 3), slots[i].z);
            set_info(img, geo, 1, 31 + port_byte_index(s, 4), slots[i].e);
            if (slots[i].b5) set_info(img, geo, 1, 31 + port_byte_index(s, 5), slots[i].b5);
        }
        load_into(coll, img, FileFormat::korbalux);
    }
    const std::string& table() { return coll.levels[0].port_table; }
    // The cast to unsigned keeps 0xB5 from reading as negative where char is signed.
    uint8_t tb(int i) { return uint8_t(table()[size_t(i)]); }
    std::vector<uint8_t> slot_bytes(int s) {
        std::vector<uint8_t> v;
        for (int b = 0; b < 6; ++b) v.push_back(tb(port_byte_index(s, b)));
        return v;
    }
    std::vector<uint8_t> image() { return {coll.collection_buf.begin(), coll.collection_buf.end()}; }
    // The image holds the record's table.
    void expect_image_has_table() {
        std::vector<uint8_t> img = image();
        for (int i = 0; i < kPortTableLength; ++i) ASSERT_EQ(get_info(img, geo, 1, 31 + i), tb(i)) << i;
    }
};

TEST(PortPositions, EncodeAndDecode) {
    // A position is twice the cell number, (row * 60 + col) * 2: (1, 3) is cell 63 and gives 126.
    EXPECT_EQ(port_position(1, 3), 126);
    EXPECT_EQ(port_position(23, 59), 2878);
    struct Case {
        int position;
        int row, col;
    };
    // Decoding halves the position, and an odd one goes to the even cell number: 125 is 62.5 and
    // reads as 62, column 2, while 127 is 63.5 and reads as 64, column 4. 2879 thus becomes 1440,
    // one past the last cell 1439.
    for (const Case& k : std::vector<Case>{{126, 1, 3},
                                           {2878, 23, 59},
                                           {125, 1, 2},
                                           {127, 1, 4},
                                           {2877, 23, 58},
                                           {2879, 0, 0},
                                           {0xFFFF, 0, 0},
                                           {0, 0, 0},
                                           {1, 0, 0},
                                           {3, 0, 2}}) {
        std::string t(43, '\0');
        t[size_t(port_byte_index(1, 0))] = char(k.position >> 8);
        t[size_t(port_byte_index(1, 1))] = char(k.position & 0xFF);
        t[size_t(port_byte_index(1, 2))] = 1;
        PortEntry e = decode_port_slot(t, 1);
        EXPECT_EQ(e.row, k.row) << k.position;
        EXPECT_EQ(e.col, k.col) << k.position;
        // An entry outside 24 x 60 reads as empty: flags off too.
        EXPECT_EQ(e.gravity, k.position <= 2878) << k.position;
    }
}

TEST(PortPositions, FlagsReadOnlyTheirOwnValues) {
    std::string t(43, '\0');
    // Position 10 is cell (0, 5), inside the level, so the flags are not turned off as for an
    // empty entry.
    t[size_t(port_byte_index(2, 1))] = 10;
    const uint8_t values[][3] = {{1, 2, 1}, {2, 1, 2}, {5, 5, 5}, {0, 0, 0}};
    // On is exactly 1 for gravity, 2 for freeze zonks and 1 for freeze enemies; other values such
    // as 5 read as off.
    const bool want[][3] = {{true, true, true}, {false, false, false}, {false, false, false}, {false, false, false}};
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 3; ++b) t[size_t(port_byte_index(2, 2 + b))] = char(values[i][b]);
        PortEntry e = decode_port_slot(t, 2);
        EXPECT_EQ(e.gravity, want[i][0]);
        EXPECT_EQ(e.freeze_zonks, want[i][1]);
        EXPECT_EQ(e.freeze_enemies, want[i][2]);
    }
}

TEST_F(PortTest, NewEntryAfterCountTwoGoesIntoSlotThree) {
    load({{1, 3}, {2, 2}, {5, 5}}, 2, {{2, 2, 1}, {5, 5}});
    PortPopup p = prepare_port_popup(coll, 0, 1, 3);
    ASSERT_TRUE(p.has_table);
    EXPECT_TRUE(p.is_new);
    EXPECT_EQ(p.slot, 3);
    EXPECT_EQ(tb(0), 3);
    // 126 is 0x007E, stored high byte first. A new entry starts with its three flags at 0 and
    // keeps the slot's byte 5.
    EXPECT_EQ(slot_bytes(3), (std::vector<uint8_t>{0x00, 0x7E, 0, 0, 0, 0xB5}));
    EXPECT_FALSE(p.checks.gravity_on || p.checks.freeze_zonks_on || p.checks.freeze_enemies_on);
    EXPECT_TRUE(p.checks.gravity_off && p.checks.freeze_zonks_off && p.checks.freeze_enemies_off);
    EXPECT_TRUE(p.written);
    EXPECT_TRUE(coll.collection_modified);
    expect_image_has_table();
}

TEST_F(PortTest, NewEntryAtTheLastCell) {
    load({{23, 59}}, 0, {});
    PortPopup p = prepare_port_popup(coll, 0, 23, 59);
    EXPECT_EQ(p.slot, 1);
    EXPECT_EQ(slot_bytes(1), (std::vector<uint8_t>{0x0B, 0x3E, 0, 0, 0, 0xB5}));
    expect_image_has_table();
}

TEST_F(PortTest, TidyingPacksTheSurvivorsAndTheClickedEntryFollows) {
    // Slot 1's cell (4, 4) holds base now.
    load({{6, 6}, {7, 7}}, 3, {{4, 4, 1}, {6, 6, 0, 2}, {7, 7, 1, 0, 1}});
    PortPopup p = prepare_port_popup(coll, 0, 7, 7);
    EXPECT_FALSE(p.is_new);
    // Slot 1 is removed, so the clicked entry moves from 3 to 2.
    EXPECT_EQ(p.slot, 2);
    EXPECT_EQ(tb(0), 2);
    EXPECT_EQ(slot_bytes(1), (std::vector<uint8_t>{0x02, 0xDC, 0, 2, 0, 0xB5}));  // 732
    EXPECT_EQ(slot_bytes(2), (std::vector<uint8_t>{0x03, 0x56, 1, 0, 1, 0xB5}));  // 854
    // The slot freed at the end is zeroed except for byte 5.
    EXPECT_EQ(slot_bytes(3), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0xB5}));
    EXPECT_TRUE(p.checks.gravity_on && !p.checks.gravity_off);
    EXPECT_TRUE(p.checks.freeze_zonks_off && !p.checks.freeze_zonks_on);
    EXPECT_TRUE(p.checks.freeze_enemies_on && !p.checks.freeze_enemies_off);
    EXPECT_TRUE(p.written);
    EXPECT_TRUE(coll.collection_modified);
    expect_image_has_table();

    // The popup's items now change slot 2.
    PortItemResult r = apply_port_item(coll, 0, p.slot, "gravity_off");
    EXPECT_TRUE(r.changed);
    // With the old number 3 the item would have gone to the emptied slot instead of the entry of
    // (7, 7).
    EXPECT_EQ(tb(port_byte_index(2, 2)), 0);
    expect_image_has_table();
}

TEST_F(PortTest, TidyingThenANewEntry) {
    load({{6, 6}, {7, 7}, {8, 8}}, 3, {{4, 4}, {6, 6}, {7, 7}});
    PortPopup p = prepare_port_popup(coll, 0, 8, 8);
    // Tidying runs before the entry is added: the count falls from 3 to 2 and the new entry takes
    // slot 3, where adding first would have used 4.
    EXPECT_TRUE(p.is_new);
    EXPECT_EQ(p.slot, 3);
    EXPECT_EQ(tb(0), 3);
    EXPECT_EQ(decode_port_slot(table(), 1).row, 6);
    EXPECT_EQ(decode_port_slot(table(), 2).row, 7);
    EXPECT_EQ(decode_port_slot(table(), 3).row, 8);
    expect_image_has_table();
}

TEST_F(PortTest, SeveralStaleEntriesAreAllRemoved) {
    // Slots 1, 3 and 5 name base cells, so the survivors have to close separate gaps, and 2 and 4
    // become 1 and 2.
    load({{2, 2}, {9, 9}}, 5, {{1, 1}, {2, 2}, {3, 3}, {9, 9}, {5, 5}});
    PortPopup p = prepare_port_popup(coll, 0, 9, 9);
    EXPECT_EQ(tb(0), 2);
    EXPECT_EQ(p.slot, 2);
    EXPECT_EQ(decode_port_slot(table(), 1).row, 2);
    EXPECT_EQ(decode_port_slot(table(), 2).row, 9);
    for (int s = 3; s <= 5; ++s) EXPECT_EQ(slot_bytes(s), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0xB5})) << s;
}

TEST_F(PortTest, AnEighthPortReplacesSlotSeven) {
    std::vector<std::pair<int, int>> cells;
    std::vector<Slot> slots;
    for (int i = 1; i <= 7; ++i) {
        cells.push_back({i, i});
        slots.push_back({i, i});
    }
    cells.push_back({10, 20});
    load(cells, 7, slots);
    PortPopup p = prepare_port_popup(coll, 0, 10, 20);
    // The table is full, so the entry of (7, 7) is overwritten although its cell still holds a
    // port; the count stays 7 and slot 6 is kept.
    EXPECT_EQ(p.slot, 7);
    EXPECT_EQ(tb(0), 7);
    EXPECT_EQ(decode_port_slot(table(), 7).row, 10);
    EXPECT_EQ(decode_port_slot(table(), 6).row, 6);
}

TEST_F(PortTest, ACountAboveSevenReadsAsSeven) {
    std::vector<std::pair<int, int>> cells;
    std::vector<Slot> slots;
    for (int i = 1; i <= 7; ++i) {
        cells.push_back({i, i});
        slots.push_back({i, i});
    }
    load(cells, 9, slots);
    EXPECT_EQ(port_count(table()), 7);
    PortPopup p = prepare_port_popup(coll, 0, 3, 3);  // an entry, nothing stale
    EXPECT_EQ(p.slot, 3);
    // Reading caps the count, but the stored byte stays 9 as long as nothing is written.
    EXPECT_EQ(tb(0), 9);
    EXPECT_FALSE(p.written);

    // Slot 2's cell painted over: a removal rewrites the count as 6.
    coll.levels[0].tiles[2][2] = 2;
    // The removal counts from the capped 7, giving 6 and not 8; the clicked (3, 3) moves down to
    // slot 2.
    p = prepare_port_popup(coll, 0, 3, 3);
    EXPECT_EQ(p.slot, 2);
    EXPECT_EQ(tb(0), 6);

    load(cells, 9, slots);
    cells.push_back({12, 12});
    coll.levels[0].tiles[12][12] = 14;
    p = prepare_port_popup(coll, 0, 12, 12);  // a new entry: count := its slot
    EXPECT_EQ(p.slot, 7);
    EXPECT_EQ(tb(0), 7);
}

TEST_F(PortTest, TwoSlotsNamingTheCellTheHigherWins) {
    load({{4, 4}}, 2, {{4, 4, 0, 2}, {4, 4, 1}});
    // Neither entry is stale, as their cell holds a port, so both stay and the flags come from
    // slot 2; the freeze zonks value in slot 1 is ignored.
    PortPopup p = prepare_port_popup(coll, 0, 4, 4);
    EXPECT_EQ(p.slot, 2);
    EXPECT_TRUE(p.checks.gravity_on);
    EXPECT_FALSE(p.checks.freeze_zonks_on);
    EXPECT_EQ(find_port_slot(table(), 4, 4), 2);
}

TEST_F(PortTest, AnEntryWithNothingStaleWritesNothing) {
    load({{4, 4}, {5, 5}}, 2, {{4, 4}, {5, 5, 0, 2}});
    std::vector<uint8_t> before = image();
    PortPopup p = prepare_port_popup(coll, 0, 5, 5);
    EXPECT_EQ(p.slot, 2);
    EXPECT_TRUE(p.checks.freeze_zonks_on);
    // Opening the popup on a known entry must not mark the collection modified, or it would look
    // changed without an edit.
    EXPECT_FALSE(p.written);
    EXPECT_FALSE(coll.collection_modified);
    EXPECT_EQ(image(), before);
}

TEST_F(PortTest, AnEntryOutsideTheTableGeometryIsEmptyAndRemoved) {
    load({{4, 4}}, 2, {{0, 0}, {4, 4}}, {2879});
    // 2879 decodes as an empty entry at (0, 0), which holds base, so it is dropped and (4, 4)
    // moves to slot 1.
    PortPopup p = prepare_port_popup(coll, 0, 4, 4);
    EXPECT_EQ(p.slot, 1);
    EXPECT_EQ(tb(0), 1);
    // Unless cell (0, 0) holds a port.
    load({{4, 4}, {0, 0}}, 2, {{0, 0}, {4, 4}}, {2879});
    p = prepare_port_popup(coll, 0, 4, 4);
    EXPECT_EQ(p.slot, 2);
    EXPECT_EQ(tb(0), 2);
}

TEST_F(PortTest, PopupItems) {
    load({{4, 4}}, 1, {{4, 4, 0, 0, 0}});
    struct Case {
        const char* item;
        int byte;
        uint8_t before, after;
        bool changed, matched;
    };
    // Matching is exact: another letter case or a missing underscore leaves the byte alone.
    // Setting a value already there matches without a change, and gravity_off turns a stray 5 into
    // 0, which is a change even though 5 already read as off.
    const std::vector<Case> cases = {
        {"freeze_zonks_on", 3, 0, 2, true, true},   {"freeze_zonks_on", 3, 2, 2, false, true},
        {"gravity_off", 2, 5, 0, true, true},       {"gravity_on", 2, 0, 1, true, true},
        {"freeze_enemies_on", 4, 0, 1, true, true}, {"freeze_enemies_off", 4, 1, 0, true, true},
        {"freeze_zonks_off", 3, 2, 0, true, true},  {"freeze_zonks_Off", 3, 2, 2, false, false},
        {"gravityon", 2, 0, 0, false, false},
    };
    for (const Case& k : cases) {
        // The byte is put into the record directly, so the cases do not depend on their order.
        coll.levels[0].port_table[size_t(port_byte_index(1, k.byte))] = char(k.before);
        coll.collection_modified = false;
        // Spoil the image's copy: the item writes the whole table back every time.
        coll.collection_buf[size_t(geo.info_offset(1, 31 + port_byte_index(1, 5)))] = 0;
        PortItemResult r = apply_port_item(coll, 0, 1, k.item);
        EXPECT_TRUE(r.has_table);
        EXPECT_EQ(r.matched, k.matched) << k.item;
        EXPECT_EQ(r.changed, k.changed) << k.item;
        // The table is written back even for an unknown item, but the modified flag follows
        // changed alone.
        EXPECT_EQ(coll.collection_modified, k.changed) << k.item;
        EXPECT_EQ(tb(port_byte_index(1, k.byte)), k.after) << k.item;
        expect_image_has_table();
    }
    // Slots run from 1 to 7; the numbers on either side are refused.
    EXPECT_FALSE(apply_port_item(coll, 0, 0, "gravity_on").has_table);
    EXPECT_FALSE(apply_port_item(coll, 0, 8, "gravity_on").has_table);
}

TEST_F(PortTest, ZtvLevelsHaveNoTable) {
    std::vector<uint8_t> img = make_ztv_image(30, 70, 1);
    LevelGeometry g = ztv_geometry(30, 70);
    set_tile(img, g, 1, 4, 4, 13);
    load_into(coll, img, FileFormat::ztv);
    ASSERT_TRUE(coll.levels[0].port_table.empty());
    std::vector<uint8_t> before = image();
    EXPECT_FALSE(prepare_port_popup(coll, 0, 4, 4).has_table);
    EXPECT_FALSE(apply_port_item(coll, 0, 1, "gravity_on").has_table);
    EXPECT_FALSE(write_port_table(coll, 0));
    EXPECT_EQ(port_count(coll.levels[0].port_table), 0);
    EXPECT_EQ(image(), before);
    EXPECT_TRUE(coll.levels[0].port_table.empty());
    EXPECT_FALSE(coll.collection_modified);
}

TEST_F(PortTest, NoCurrentLevelNothingIsTouched) {
    load({{4, 4}}, 0, {});
    std::vector<uint8_t> before = image();
    // Column 104 is outside the 60 columns, so no entry is made for it.
    EXPECT_FALSE(prepare_port_popup(coll, 0, 4, 4 + 100).is_new);
    EXPECT_FALSE(prepare_port_popup(coll, -1, 4, 4).has_table);
    EXPECT_FALSE(prepare_port_popup(coll, 2, 4, 4).has_table);
    coll.collection_loaded = false;
    EXPECT_FALSE(prepare_port_popup(coll, 0, 4, 4).has_table);
    EXPECT_EQ(image(), before);
}

TEST_F(PortTest, HitTestOfTheRelease) {
    load({{4, 4}}, 0, {});
    RootSprite root;
    // Sprite positions are relative to the root, so the level's top left corner is at (16, 16).
    root.set_pos(16, 16);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c) (new TileSprite(&root))->set_pos(c * 16.0, r * 16.0);
    struct Case {
        int x, y;
        bool hit;
        int row, col;
    };
    // A cell is 16 pixels wide and high: y = 95 gives (95 - 16) / 16 = 4, the last pixel line of
    // row 4. The misses lie one pixel left of and above the grid, and at x = 976 and y = 400, the
    // first pixels past it.
    const std::vector<Case> cases = {
        {16, 16, true, 0, 0},    {16 + 4 * 16, 16 + 4 * 16 + 15, true, 4, 4}, {15, 16, false, -1, -1},
        {16, 15, false, -1, -1}, {16 + 60 * 16, 20, false, -1, -1},           {20, 16 + 24 * 16, false, -1, -1},
    };
    for (const Case& k : cases) {
        PortHit h = port_hit_test(coll, 0, root, k.x, k.y);
        EXPECT_EQ(h.hit, k.hit) << k.x << "," << k.y;
        EXPECT_EQ(h.row, k.row);
        EXPECT_EQ(h.col, k.col);
    }
    EXPECT_EQ(port_hit_test(coll, 0, root, 16 + 4 * 16, 16 + 4 * 16).tile, coll.levels[0].tiles[4][4]);
    delete root.find_first_at(16, 16);
    // The point (40, 40) lies over cell (1, 1), whose sprite was not deleted; with the sprite of
    // (0, 0) gone it misses all the same.
    EXPECT_FALSE(port_hit_test(coll, 0, root, 40, 40).hit);
    EXPECT_FALSE(port_hit_test(coll, -1, root, 20, 20).hit);
    coll.collection_loaded = false;
    EXPECT_FALSE(port_hit_test(coll, 0, root, 20, 20).hit);
}

}  // namespace
