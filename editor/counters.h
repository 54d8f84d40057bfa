#pragma once
// The infotron and electron counts a level keeps while it is painted, and their label text. The
// decoder makes them a full count (count_infotrons_electrons).

#include <cstdint>
#include <string>

#include "collection/collection_state.h"
#include "collection/tile_codes.h"

// infotrons + "/" + electrons, in decimal: "5/3".
std::string counters_text(int32_t infotrons, int32_t electrons);
std::string counters_text(const LevelRecord& level);
// Keeps level's counts a full count when one of its cells goes from old_tile to new_tile: a cost
// per written cell that does not grow with the level.
inline void update_counts(LevelRecord& level, int32_t old_tile, int32_t new_tile) {
    level.infotrons += int32_t(new_tile == kInfotron) - int32_t(old_tile == kInfotron);
    level.electrons += int32_t(new_tile == kElectron) - int32_t(old_tile == kElectron);
}
// Whether writing new_tile over old_tile changes a count.
inline bool changes_counters(int32_t old_tile, int32_t new_tile) {
    return old_tile != new_tile &&
           (old_tile == kInfotron || old_tile == kElectron || new_tile == kInfotron || new_tile == kElectron);
}
