#pragma once
// The special-port table of a classic level: a count byte and seven 6-byte entries (info bytes
// 31..73), each naming one cell and three flags. It lives in the record's port_table bytes and every
// change is copied whole into the image. A ztv level has no table: nothing here reads or writes one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "collection/record_layout.h"
#include "platform/sprites.h"

// The table's own fixed geometry, the classic one; it does not follow the level's.
inline constexpr int32_t kPortRowWidth = kClassicColumns;
inline constexpr int32_t kPortRows = kClassicRows;

// A level has a table when its port_table holds the 43 bytes of a classic level.
bool has_port_table(const LevelRecord& level);

// Index in port_table of byte b (0..5) of slot k (1..7).
inline int32_t port_byte_index(int32_t slot, int32_t b) { return 1 + kPortEntryLength * (slot - 1) + b; }

// One decoded entry.
struct PortEntry {
    int32_t pos_high = 0;
    int32_t pos_low = 0;
    int32_t col = 0;
    int32_t row = 0;
    bool gravity = false;         // byte 2 == 1
    bool freeze_zonks = false;    // byte 3 == 2
    bool freeze_enemies = false;  // byte 4 == 1
};

// The count as read: min(byte 0, 7); 0 without a table.
int32_t port_count(const std::string& port_table);
// Slot k (1..7): position = b0 * 256 + b1, cell = round_half_even(position / 2), col = cell mod 60,
// row = cell div 60; col >= 60 or row >= 24 reads as an empty entry (position 0, cell (0, 0), flags
// off). Without a table, or k outside 1..7: an empty entry.
PortEntry decode_port_slot(const std::string& port_table, int32_t slot);
// The stored position of a cell: 2 * (row * 60 + col).
int32_t port_position(int32_t row, int32_t col);

// The six check marks of the port popup.
struct PortChecks {
    bool gravity_on = false;
    bool freeze_zonks_on = false;
    bool freeze_enemies_on = false;
    bool gravity_off = true;
    bool freeze_zonks_off = true;
    bool freeze_enemies_off = true;
    static PortChecks of(const PortEntry& e);
};

// The last of slots 1..port_count naming (row, col); 0 when none.
int32_t find_port_slot(const std::string& port_table, int32_t row, int32_t col);

// Tidying: for k from n = port_count down to 1, an entry whose cell in tiles holds no 13..16 (or
// lies outside the grid) is removed: with u the entries in use (n at the start, one less per
// removal), bytes 0..4 of slots k+1..u move down one slot, bytes 0..4 of slot u become 0, and the
// count byte := u - 1. Byte 5 of every slot stays. Returns how many were removed below `below`
// (pass 8 for all): the slot an entry at `below` holds afterwards is below - that.
struct TidyResult {
    int32_t removed = 0;
    int32_t removed_below = 0;
};
TidyResult tidy_port_table(std::string& port_table, const TileGrid& tiles, int32_t below);

// A new entry for (row, col): slot = the first of 1..7 whose bytes 0 and 1 are both 0; when none is
// free, count byte + 1 when it is below 7, else 7 (the seventh is replaced). Count byte := slot,
// bytes 0, 1 := the position high byte first, bytes 2..4 := 0, byte 5 untouched. Returns the slot;
// 0 (nothing changed) without a table or for a cell outside 24 x 60.
int32_t new_port_entry(std::string& port_table, int32_t row, int32_t col);

// Copies levels[index].port_table into info bytes 31..73 of that level through the addressing rule.
// Returns false and writes nothing when the level is not current or has no table (a ztv level).
bool write_port_table(CollectionState& coll, int32_t index);

// The hit test of a right-button release at view pixel (x, y), the root's position as the view
// offset: y < vy hits nothing; else the cell_at cell must lie in levels[index].tiles (R rows, the
// first row's C columns) and have a child of root standing exactly at (col * 16, row * 16); then tile
// is the grid's code there. No current level: no hit (nothing is read).
struct PortHit {
    bool hit = false;
    int32_t row = -1;
    int32_t col = -1;
    int32_t tile = -1;
};
PortHit port_hit_test(const CollectionState& coll, int32_t index, const Sprite& root, int32_t x, int32_t y);

// The right click on a special-port cell (row, col) of levels[index], steps 4 to 7 of the release:
// reads the table (marks and slot from the last entry naming the cell), tidies it, then edits the
// noted entry at its slot after tidying, or makes a new one (marks all off). Every change is written
// into the image and sets collection_modified.
struct PortPopup {
    bool has_table = false;  // false: no table (ztv, or no current level); nothing read or written
    int32_t slot = 0;        // 1..7: the slot the popup edits (port_slot); 0: no popup
    bool is_new = false;     // a new entry was made
    PortChecks checks;
    bool written = false;  // the table was written into the image (collection_modified set)
};
PortPopup prepare_port_popup(CollectionState& coll, int32_t index, int32_t row, int32_t col);

// port_item_clicked for the item named item_name ("gravity_on", "gravity_off", "freeze_zonks_on",
// "freeze_zonks_off", "freeze_enemies_on", "freeze_enemies_off"; compared exactly) on slot of
// levels[index]: writes that item's byte (2: 1/0, 3: 2/0, 4: 1/0); collection_modified when the byte
// changed; then writes the table into the image whatever the name.
struct PortItemResult {
    bool has_table = false;  // false: nothing read or written (no table, no level, slot outside 1..7)
    bool matched = false;
    bool changed = false;  // the byte changed: collection_modified set
};
PortItemResult apply_port_item(CollectionState& coll, int32_t index, int32_t slot, const std::string& item_name);
