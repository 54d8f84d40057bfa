#pragma once
// The infotron and electron counts of a level (tiles 4 and 24) and their label text.

#include <cstdint>
#include <string>

#include "collection/collectionstate.h"

struct InfotronElectronCount {
    int32_t infotrons = 0;
    int32_t electrons = 0;
};

inline constexpr int32_t kInfotron = 4;
inline constexpr int32_t kElectron = 24;

// A full count of the grid.
InfotronElectronCount count_infotrons_electrons(const record_level& level);
// Pereshetinf's count: stores a full count in the record's infotrons and electrons.
void recount_infotrons_electrons(record_level& level);
// infotrons + "/" + electrons, in decimal: "5/3".
std::string counters_text(int32_t infotrons, int32_t electrons);
std::string counters_text(const record_level& level);
// Keeps level's counts a full count when one of its cells goes from oldtile to newtile: a cost
// per written cell that does not grow with the level.
inline void update_counts(record_level& level, int32_t oldtile, int32_t newtile) {
    level.infotrons += int32_t(newtile == kInfotron) - int32_t(oldtile == kInfotron);
    level.electrons += int32_t(newtile == kElectron) - int32_t(oldtile == kElectron);
}
// Whether writing newtile over oldtile changes a count.
inline bool changes_counters(int32_t oldtile, int32_t newtile) {
    return oldtile != newtile && (oldtile == kInfotron || oldtile == kElectron || newtile == kInfotron || newtile == kElectron);
}
