#pragma once
// The level property writes: each goes into the current level's record and its info bytes in the
// image, and marks the collection modified. Each does nothing (returns false) while level_loaded is
// cleared or when levels[index] is no level of the open collection (level_is_shown), so filling the
// controls from code writes nothing. A level without cells takes its properties like any other.

#include <cstdint>
#include <string>

#include "collection/collection_state.h"

inline int32_t select_value(bool flag, int32_t a, int32_t b) { return flag ? a : b; }

// Title: text (bytes) trimmed of codes 0..32; record title := trimmed; info bytes 6..28 := the first
// 23 bytes of pad_right(trimmed, 30, " "). trimmed receives the trimmed text (the level list line is
// level_list_line(index + 1, trimmed)).
bool write_title(CollectionState& coll, int32_t index, const std::string& text, std::string& trimmed);

// Gravitation box: record gravity := gravity_ticked, freeze_zonks := freeze_ticked (the two flags follow
// the two boxes); info byte 4 := select_value(gravity_ticked, 1, 0).
bool write_gravity(CollectionState& coll, int32_t index, bool gravity_ticked, bool freeze_ticked);

// Freeze Zonks box: record freeze_zonks := ticked; info byte 29 := select_value(ticked, 2, 0).
bool write_freeze_zonks(CollectionState& coll, int32_t index, bool ticked);

// Infotrons needed edit: n = trimmed_to_int(text); record infotrons_needed := n; info byte 30 := the low
// 8 bits of n (300 -> 44, -1 -> 255). n receives the value.
bool write_infotrons_needed(CollectionState& coll, int32_t index, const std::string& text, int32_t& n);

// All box: when ticked, record infotrons_needed := 0 and info byte 30 := 0; either way the collection is
// marked modified. The edit's text and enabled state are the window's (clearing the text runs the
// needed edit's own write, unticking puts "0" into it).
bool write_all_box(CollectionState& coll, int32_t index, bool ticked);
