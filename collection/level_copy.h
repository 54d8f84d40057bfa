#pragma once
// The whole-level copy buffer (clipboard_level in the collection state).

#include "collection/collection_state.h"

// Snapshot of level index i (0-based) into s.clipboard_level: its fields, a copy of its grid and
// its whole record's bytes. False (nothing changed) when i names no level.
bool copy_level(CollectionState& s, int32_t i);
// Whether the buffer fits level index i of a loaded collection: same format and geometry as the
// buffer was copied with, a full record, a grid of the level's shape.
bool can_paste_level(const CollectionState& s, int32_t i);
// Overwrites level i's fields (not number, raw_bytes, info_text) and its record bytes from the
// buffer. False, and nothing touched, when can_paste_level is false. Flags are the caller's.
bool paste_level(CollectionState& s, int32_t i);
