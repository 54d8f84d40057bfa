/*
 * Formats the counts for the label; the level overload prints the stored counts without recounting
 * tiles.
 */
#include "editor/counters.h"

std::string counters_text(int32_t infotrons, int32_t electrons) {
    return std::to_string(infotrons) + "/" + std::to_string(electrons);
}

std::string counters_text(const LevelRecord& level) { return counters_text(level.infotrons, level.electrons); }
