#pragma once
// The infotron and electron counts of a level (tiles 4 and 24) and their label text.

#include <cstdint>
#include <string>

#include "collection/collection_state.h"

struct InfotronElectronCount {
    int32_t infotrons = 0;
    int32_t electrons = 0;
};

inline constexpr int32_t kInfotron = 4;
inline constexpr int32_t kElectron = 24;

// A full count of the grid.
InfotronElectronCount count_infotrons_electrons(const LevelRecord& level);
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
    return old_tile != new_tile && (old_tile == kInfotron || old_tile == kElectron || new_tile == kInfotron || new_tile == kElectron);
}
