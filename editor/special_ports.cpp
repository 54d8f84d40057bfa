/*
 * Keeps a level's special-port table in step with its grid and applies the port popup's choices to
 * it. A right click goes through port_hit_test to find the cell, then prepare_port_popup, which
 * finds or creates the entry and returns its slot; apply_port_item later changes one flag in that
 * slot. Edits are made in the record's port_table first, and write_port_table then copies the
 * whole table into the image. Slots count from 1 while level indexes count from 0.
 */
#include "editor/special_ports.h"

#include <algorithm>
#include <cmath>

#include "collection/record_address.h"
#include "editor/cell_sprites.h"
#include "editor/geometry.h"
#include "editor/painting.h"

namespace {

// The cast keeps bytes above 127 positive where char is signed: 216 would otherwise read as -40
// and spoil positions and counts.
uint8_t byte_at(const std::string& t, int32_t i) { return uint8_t(t[size_t(i)]); }
void set_byte(std::string& t, int32_t i, uint8_t v) { t[size_t(i)] = char(v); }

bool table_in(const std::string& port_table) { return port_table.size() == size_t(kPortTableLength); }

// Outside the grid counts as no port, which is how tidying drops entries that point past a smaller
// level.
bool port_tile_at(const TileGrid& tiles, int32_t row, int32_t col) {
    if (row < 0 || size_t(row) >= tiles.size()) return false;
    const std::span<const uint8_t> r = tiles[size_t(row)];
    if (col < 0 || size_t(col) >= r.size()) return false;
    return is_special_port(r[size_t(col)]);
}

// A level whose table may be read and written: current, classic, with its 43 bytes.
LevelRecord* table_level(CollectionState& coll, int32_t index) {
    if (!level_is_current(coll, index) || coll.file_format != FileFormat::korbalux) return nullptr;
    LevelRecord& lv = coll.levels[size_t(index)];
    return has_port_table(lv) ? &lv : nullptr;
}

}  // namespace

bool has_port_table(const LevelRecord& level) { return table_in(level.port_table); }

int32_t port_count(const std::string& port_table) {
    if (!table_in(port_table)) return 0;
    return std::min<int32_t>(byte_at(port_table, 0), kPortSlots);
}

// Odd positions are rounded to the even cell: 121 gives 60.5, so cell 60, row 1, col 0, while 123
// gives 61.5, so cell 62, row 1, col 2. Position 2880 gives row 24, which is past the last row,
// and the entry stays empty.
PortEntry decode_port_slot(const std::string& port_table, int32_t slot) {
    PortEntry e;
    if (!table_in(port_table) || slot < 1 || slot > kPortSlots) return e;
    const int32_t b0 = byte_at(port_table, port_byte_index(slot, 0));
    const int32_t b1 = byte_at(port_table, port_byte_index(slot, 1));
    const int32_t position = b0 * 256 + b1;
    const auto cell = int32_t(round_half_even(position / 2.0));
    const int32_t col = cell % kPortRowWidth;
    const int32_t row = cell / kPortRowWidth;
    if (col >= kPortRowWidth || row >= kPortRows) return e;
    e.pos_high = b0;
    e.pos_low = b1;
    e.col = col;
    e.row = row;
    e.gravity = byte_at(port_table, port_byte_index(slot, kPortGravityByte)) == kGravityOn;
    e.freeze_zonks = byte_at(port_table, port_byte_index(slot, kPortFreezeZonksByte)) == kFreezeZonksOn;
    e.freeze_enemies = byte_at(port_table, port_byte_index(slot, kPortFreezeEnemiesByte)) == kFreezeEnemiesOn;
    return e;
}

int32_t port_position(int32_t row, int32_t col) { return 2 * (row * kPortRowWidth + col); }

PortChecks PortChecks::of(const PortEntry& e) {
    PortChecks c;
    c.gravity_on = e.gravity;
    c.gravity_off = !e.gravity;
    c.freeze_zonks_on = e.freeze_zonks;
    c.freeze_zonks_off = !e.freeze_zonks;
    c.freeze_enemies_on = e.freeze_enemies;
    c.freeze_enemies_off = !e.freeze_enemies;
    return c;
}

// The loop does not stop at a match, so with duplicates the highest slot wins: if slots 1 and 3
// name the cell, the result is 3.
int32_t find_port_slot(const std::string& port_table, int32_t row, int32_t col) {
    int32_t found = 0;
    const int32_t n = port_count(port_table);
    for (int32_t k = 1; k <= n; ++k) {
        PortEntry e = decode_port_slot(port_table, k);
        if (e.row == row && e.col == col) found = k;
    }
    return found;
}

// With four entries, slots 1 and 3 stale and below = 4, removing slot 3 moves slot 4 into it, then
// removing slot 1 moves slots 2 and 3 down. The count byte ends at 2 and removed_below is 2, so
// the old slot 4 is now slot 4 - 2 = 2.
TidyResult tidy_port_table(std::string& port_table, const TileGrid& tiles, int32_t below) {
    TidyResult r;
    const int32_t n = port_count(port_table);
    if (n == 0) return r;
    // Decoded before anything moves: a removal only moves the entries above the one removed,
    // which the loop has already passed.
    std::array<PortEntry, kPortSlots + 1> entries{};
    for (int32_t k = 1; k <= n; ++k) entries[size_t(k)] = decode_port_slot(port_table, k);
    int32_t in_use = n;
    for (int32_t k = n; k >= 1; --k) {
        const PortEntry& e = entries[size_t(k)];
        if (port_tile_at(tiles, e.row, e.col)) continue;
        for (int32_t j = k + 1; j <= in_use; ++j)
            for (int32_t b = 0; b < kPortSpareByte; ++b)
                set_byte(port_table, port_byte_index(j - 1, b), byte_at(port_table, port_byte_index(j, b)));
        for (int32_t b = 0; b < kPortSpareByte; ++b) set_byte(port_table, port_byte_index(in_use, b), 0);
        in_use -= 1;
        // The count byte is rewritten only on a removal, from the capped count: a stored 9 reads
        // as 7 and becomes 6 after one removal.
        set_byte(port_table, 0, uint8_t(in_use));
        ++r.removed;
        if (k < below) ++r.removed_below;
    }
    return r;
}

int32_t new_port_entry(std::string& port_table, int32_t row, int32_t col) {
    if (!table_in(port_table) || row < 0 || row >= kPortRows || col < 0 || col >= kPortRowWidth) return 0;
    int32_t slot = 0;
    for (int32_t k = 1; k <= kPortSlots && slot == 0; ++k)
        if (byte_at(port_table, port_byte_index(k, 0)) == 0 && byte_at(port_table, port_byte_index(k, 1)) == 0)
            slot = k;
    // Reached when all seven slots hold a nonzero position. The count byte then decides: 3 gives
    // slot 4, while 7 or more replaces slot 7.
    if (slot == 0) {
        const int32_t count = byte_at(port_table, 0);
        slot = count < kPortSlots ? count + 1 : kPortSlots;
    }
    // The range test above keeps the position within two bytes. Row 10, col 20 gives 2 * 620 =
    // 1240, stored as 4 and 216.
    const int32_t position = port_position(row, col);
    set_byte(port_table, 0, uint8_t(slot));
    set_byte(port_table, port_byte_index(slot, 0), uint8_t(position >> 8));
    set_byte(port_table, port_byte_index(slot, 1), uint8_t(position & 0xFF));
    for (int32_t b = kPortGravityByte; b <= kPortFreezeEnemiesByte; ++b)
        set_byte(port_table, port_byte_index(slot, b), 0);
    return slot;
}

bool write_port_table(CollectionState& coll, int32_t index) {
    LevelRecord* lv = table_level(coll, index);
    if (!lv) return false;
    // LevelBytes takes the level number counted from 1, hence index + 1.
    LevelBytes bytes(coll, index + 1);
    // Resolve every address before the first write, so a table that does not fit writes nothing.
    std::array<uint8_t*, kPortTableLength> at{};
    for (int32_t i = 0; i < kPortTableLength; ++i) at[size_t(i)] = &bytes.info(kPortTableOffset + i);
    for (int32_t i = 0; i < kPortTableLength; ++i) *at[size_t(i)] = byte_at(lv->port_table, i);
    return true;
}

PortHit port_hit_test(const CollectionState& coll, int32_t index, const Sprite& root, int32_t x, int32_t y) {
    PortHit h;
    const double vx = root.x();
    const double vy = root.y();
    if (double(y) < vy || !level_is_current(coll, index)) return h;
    const LevelRecord& lv = coll.levels[size_t(index)];
    const CellPos c = cell_at(x, y, vx, vy);
    const auto rows = int32_t(lv.tiles.size());
    const int32_t cols = int32_t(lv.tiles[0].size());
    // The first row sets the column count, so the cell's own row is measured too before it is
    // indexed.
    if (!cell_inside(c, rows, cols) || size_t(c.col) >= lv.tiles[size_t(c.row)].size()) return h;
    if (!root.find_first_at(double(c.col) * kCellSize, double(c.row) * kCellSize)) return h;
    h.hit = true;
    h.row = c.row;
    h.col = c.col;
    h.tile = lv.tiles[size_t(c.row)][size_t(c.col)];
    return h;
}

// The clicked cell must hold a special port. Otherwise tidying would remove the noted entry
// itself, and the returned slot would no longer belong to the cell.
PortPopup prepare_port_popup(CollectionState& coll, int32_t index, int32_t row, int32_t col) {
    PortPopup p;
    LevelRecord* lv = table_level(coll, index);
    if (!lv) return p;
    p.has_table = true;
    // Slot and marks are read before tidying, because tidying moves entries to other slots.
    const int32_t noted = find_port_slot(lv->port_table, row, col);
    if (noted > 0) p.checks = PortChecks::of(decode_port_slot(lv->port_table, noted));

    const TidyResult tidy = tidy_port_table(lv->port_table, lv->tiles, noted > 0 ? noted : kPortSlots + 1);
    if (tidy.removed > 0) {
        write_port_table(coll, index);
        coll.collection_modified = true;
        p.written = true;
    }
    if (noted > 0) {
        // Each removal below the noted entry moved it down by one: slot 5 with two such removals
        // is now slot 3.
        p.slot = noted - tidy.removed_below;
        return p;
    }
    // Made after tidying, so that slots freed by stale entries can be used again.
    const int32_t slot = new_port_entry(lv->port_table, row, col);
    if (slot == 0) return p;  // a cell the table cannot name
    p.slot = slot;
    p.is_new = true;
    p.checks = PortChecks{};
    write_port_table(coll, index);
    coll.collection_modified = true;
    p.written = true;
    return p;
}

PortItemResult apply_port_item(CollectionState& coll, int32_t index, int32_t slot, const std::string& item_name) {
    PortItemResult r;
    LevelRecord* lv = table_level(coll, index);
    if (!lv || slot < 1 || slot > kPortSlots) return r;
    r.has_table = true;
    struct Item {
        const char* name;
        int32_t byte;
        uint8_t value;
    };
    static constexpr Item kItems[] = {
        {"gravity_on", kPortGravityByte, kGravityOn},
        {"gravity_off", kPortGravityByte, 0},
        {"freeze_zonks_on", kPortFreezeZonksByte, kFreezeZonksOn},
        {"freeze_zonks_off", kPortFreezeZonksByte, 0},
        {"freeze_enemies_on", kPortFreezeEnemiesByte, kFreezeEnemiesOn},
        {"freeze_enemies_off", kPortFreezeEnemiesByte, 0},
    };
    for (const Item& it : kItems) {
        if (item_name != it.name) continue;
        r.matched = true;
        const int32_t i = port_byte_index(slot, it.byte);
        // Compared before the byte is overwritten; choosing the value already stored leaves
        // collection_modified alone.
        if (byte_at(lv->port_table, i) != it.value) r.changed = true;
        set_byte(lv->port_table, i, it.value);
        break;
    }
    if (r.changed) coll.collection_modified = true;
    write_port_table(coll, index);
    return r;
}
