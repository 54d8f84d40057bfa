#include "editor/tile_table.h"

namespace {

struct TileRow {
    char symbol;
    const char* picture;
};

// Indexed by tile code.
constexpr std::array<TileRow, 41> kTiles = {{
    {'0', "pom0"},   // 0 empty
    {'4', "pom4"},   // 1 zonk
    {'5', "pom5"},   // 2 base
    {'9', "mer"},    // 3 Merphy
    {'6', "pom6"},   // 4 infotron
    {'7', "pom7"},   // 5 RAM chip
    {'1', "pom1"},   // 6 hardware; the list item is spelt "POM1"
    {'3', "pom3"},   // 7 exit
    {'e', "pome"},   // 8 green disk
    {'g', "pomg"},   // 9 port
    {'A', "pom_A"},  // 10 port
    {'k', "pomk"},   // 11 port
    {'B', "pom_B"},  // 12 port
    {'G', "pomgS"},  // 13 special port
    {'M', "pom_AS"}, // 14 special port
    {'O', "pom_CS"}, // 15 special port
    {'E', "pom_BS"}, // 16 special port
    {'a', "poma"},   // 17 sniksnak
    {'z', "pomz"},   // 18 yellow disk
    {'l', "poml"},   // 19 terminal
    {'y', "pomy"},   // 20 red disk
    {'x', "pomx"},   // 21 port
    {'u', "pomu"},   // 22 port
    {'D', "pom_D"},  // 23 port
    {'j', "pomj"},   // 24 electron
    {'8', "pom8"},   // 25 bug
    {'c', "pomc"},   // 26 RAM chip
    {'b', "pomb"},   // 27 RAM chip
    {'t', "pomt"},   // 28 hardware
    {'f', "pomf"},   // 29 hardware
    {'i', "pomi"},   // 30 hardware
    {'m', "pomm"},   // 31 hardware
    {'h', "pomh"},   // 32 hardware
    {'d', "pomd"},   // 33 hardware
    {'q', "pomq"},   // 34 hardware
    {'v', "pomv"},   // 35 hardware
    {'w', "pomw"},   // 36 hardware
    {'p', "pomp"},   // 37 hardware
    {'r', "pomr"},   // 38 RAM chip
    {'s', "poms"},   // 39 RAM chip
    {'R', "pom_R"},  // 40 invisible object
}};

constexpr const char* kUnknownPicture = "unkown";

}  // namespace

std::optional<char> code_to_char(int32_t code) {
    if (code < 0 || code >= int32_t(kTiles.size())) return std::nullopt;
    return kTiles[size_t(code)].symbol;
}

std::string char_to_picture_name(char symbol) {
    for (const TileRow& t : kTiles)
        if (t.symbol == symbol) return t.picture;
    return kUnknownPicture;
}

std::string picture_of_code(int32_t code) {
    std::optional<char> symbol = code_to_char(code);
    return symbol ? char_to_picture_name(*symbol) : std::string(kUnknownPicture);
}

const std::array<PaletteButtonInfo, 41> kPaletteButtons = {{
    // Row 1
    {"ToolButton6", 0, "Clear", true, 1},
    {"ToolButton25", 3, "Merphy", true, 1},
    {"ToolButton7", 6, "Hardware ", true, 1},
    {"ToolButton8", 7, "Exit ", true, 1},
    {"ToolButton10", 2, "Base ", true, 1},
    {"ToolButton13", 25, "Bug", true, 1},
    {"ToolButton9", 1, "Zonk ", true, 1},
    {"ToolButton11", 4, "Infotron ", true, 1},
    {"ToolButton17", 8, "Green Disk ", true, 1},
    {"ToolButton2", 18, "Yellow Disk ", true, 1},
    {"ToolButton31", 20, "Red Disk", true, 1},
    {"ToolButton14", 17, "Sniksnak ", true, 1},
    {"ToolButton22", 24, "Electron ", true, 1},
    {"ToolButton23", 19, "Terminal ", true, 1},
    {"ToolButton12", 5, "RAM chips ", true, 1},
    {"ToolButton15", 27, "RAM chips ", true, 1},
    {"ToolButton16", 26, "RAM chips ", true, 1},
    {"ToolButton26", 38, "RAM chips ", true, 1},
    {"ToolButton27", 39, "RAM chips ", true, 1},
    {"ToolButton18", 32, "Hardware ", true, 1},
    {"ToolButton19", 29, "Hardware ", true, 1},
    // Row 2
    {"ToolButton20", 30, "Hardware ", true, 2},
    {"ToolButton21", 31, "Hardware ", true, 2},
    {"ToolButton24", 12, "Port ", true, 2},
    {"ToolButton28", 10, "Port ", true, 2},
    {"ToolButton29", 11, "Port ", true, 2},
    {"ToolButton30", 9, "Port ", true, 2},
    {"ToolButton32", 22, "Port ", true, 2},
    {"ToolButton34", 21, "Port ", true, 2},
    {"ToolButton35", 23, "Port ", true, 2},
    {"ToolButton36", 40, "Invisible object", true, 2},
    {"ToolButton37", 16, "Specport ", true, 2},
    {"ToolButton38", 15, "Specport ", true, 2},
    {"ToolButton39", 13, "Specport ", true, 2},
    {"ToolButton40", 14, "Specport ", true, 2},
    {"ToolButton43", 36, "", false, 2},
    {"ToolButton44", 37, "", false, 2},
    {"ToolButton45", 34, "", false, 2},
    {"ToolButton46", 28, "", false, 2},
    {"ToolButton47", 35, "", false, 2},
    {"ToolButton48", 33, "", false, 2},
}};
