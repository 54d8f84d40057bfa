#include "editor/counters.h"

InfotronElectronCount count_infotrons_electrons(const LevelRecord& level) {
    InfotronElectronCount n;
    for (int32_t code : level.tiles.cells()) {
        n.infotrons += code == kInfotron;
        n.electrons += code == kElectron;
    }
    return n;
}

std::string counters_text(int32_t infotrons, int32_t electrons) {
    return std::to_string(infotrons) + "/" + std::to_string(electrons);
}

std::string counters_text(const LevelRecord& level) { return counters_text(level.infotrons, level.electrons); }
