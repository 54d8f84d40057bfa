/*
 * Holds the fixed tables that tie a tile code to its symbol, its picture name and its palette
 * button. The code lookups index kTiles directly, while char_to_picture_name searches it by
 * symbol. picture_of_code joins the two, going from code to symbol and from symbol to picture.
 */
#include "editor/tile_table.h"

namespace {

// One line of kTiles; the tile code is not stored but given by the line's place in the table.
struct TileRow {
    char symbol;
    const char* picture;
};

// Indexed by tile code.
constexpr std::array<TileRow, kTileCodeCount> kTiles = {{
    {'0', "pom0"},    // 0 empty
    {'4', "pom4"},    // 1 zonk
    {'5', "pom5"},    // 2 base
    {'9', "mer"},     // 3 Merphy
    {'6', "pom6"},    // 4 infotron
    {'7', "pom7"},    // 5 RAM chip
    {'1', "pom1"},    // 6 hardware; the list item is spelt "POM1"
    {'3', "pom3"},    // 7 exit
    {'e', "pome"},    // 8 green disk
    {'g', "pomg"},    // 9 port
    {'A', "pom_A"},   // 10 port
    {'k', "pomk"},    // 11 port
    {'B', "pom_B"},   // 12 port
    {'G', "pomgS"},   // 13 special port
    {'M', "pom_AS"},  // 14 special port
    {'O', "pom_CS"},  // 15 special port
    {'E', "pom_BS"},  // 16 special port
    {'a', "poma"},    // 17 sniksnak
    {'z', "pomz"},    // 18 yellow disk
    {'l', "poml"},    // 19 terminal
    {'y', "pomy"},    // 20 red disk
    {'x', "pomx"},    // 21 port
    {'u', "pomu"},    // 22 port
    {'D', "pom_D"},   // 23 port
    {'j', "pomj"},    // 24 electron
    {'8', "pom8"},    // 25 bug
    {'c', "pomc"},    // 26 RAM chip
    {'b', "pomb"},    // 27 RAM chip
    {'t', "pomt"},    // 28 hardware
    {'f', "pomf"},    // 29 hardware
    {'i', "pomi"},    // 30 hardware
    {'m', "pomm"},    // 31 hardware
    {'h', "pomh"},    // 32 hardware
    {'d', "pomd"},    // 33 hardware
    {'q', "pomq"},    // 34 hardware
    {'v', "pomv"},    // 35 hardware
    {'w', "pomw"},    // 36 hardware
    {'p', "pomp"},    // 37 hardware
    {'r', "pomr"},    // 38 RAM chip
    {'s', "poms"},    // 39 RAM chip
    {'R', "pom_R"},   // 40 invisible object
}};

constexpr const char* kUnknownPicture = "unkown";

}  // namespace

std::optional<char> code_to_char(int32_t code) {
    if (code < 0 || code >= int32_t(kTiles.size())) return std::nullopt;
    return kTiles[size_t(code)].symbol;
}

// Case matters and the first match wins; a symbol not in the table gives kUnknownPicture.
std::string char_to_picture_name(char symbol) {
    for (const TileRow& t : kTiles)
        if (t.symbol == symbol) return t.picture;
    return kUnknownPicture;
}

// Code 13 becomes 'G' and then "pomgS". The detour through the symbol gives the right picture only
// while no two lines share a symbol.
std::string picture_of_code(int32_t code) {
    std::optional<char> symbol = code_to_char(code);
    return symbol ? char_to_picture_name(*symbol) : std::string(kUnknownPicture);
}

// Listed by row, not by code, so an entry's index is not its tile code: index 1 holds code 3. Each
// code in kTiles appears exactly once, and a new code needs a line in both tables. The last number
// matches the row headings, and the flag is false exactly where the text is empty.
const std::array<PaletteButtonInfo, kTileCodeCount> kPaletteButtons = {{
    // Row 1
    {"clear_button", 0, "Clear", true, 1},
    {"palette_3", 3, "Merphy", true, 1},
    {"palette_6", 6, "Hardware ", true, 1},
    {"palette_7", 7, "Exit ", true, 1},
    {"palette_2", 2, "Base ", true, 1},
    {"palette_25", 25, "Bug", true, 1},
    {"palette_1", 1, "Zonk ", true, 1},
    {"palette_4", 4, "Infotron ", true, 1},
    {"palette_8", 8, "Green Disk ", true, 1},
    {"palette_18", 18, "Yellow Disk ", true, 1},
    {"palette_20", 20, "Red Disk", true, 1},
    {"palette_17", 17, "Sniksnak ", true, 1},
    {"palette_24", 24, "Electron ", true, 1},
    {"palette_19", 19, "Terminal ", true, 1},
    {"palette_5", 5, "RAM chips ", true, 1},
    {"palette_27", 27, "RAM chips ", true, 1},
    {"palette_26", 26, "RAM chips ", true, 1},
    {"palette_38", 38, "RAM chips ", true, 1},
    {"palette_39", 39, "RAM chips ", true, 1},
    {"palette_32", 32, "Hardware ", true, 1},
    {"palette_29", 29, "Hardware ", true, 1},
    // Row 2
    {"palette_30", 30, "Hardware ", true, 2},
    {"palette_31", 31, "Hardware ", true, 2},
    {"palette_12", 12, "Port ", true, 2},
    {"palette_10", 10, "Port ", true, 2},
    {"palette_11", 11, "Port ", true, 2},
    {"palette_9", 9, "Port ", true, 2},
    {"palette_22", 22, "Port ", true, 2},
    {"palette_21", 21, "Port ", true, 2},
    {"palette_23", 23, "Port ", true, 2},
    {"palette_40", 40, "Invisible object", true, 2},
    {"palette_16", 16, "Specport ", true, 2},
    {"palette_15", 15, "Specport ", true, 2},
    {"palette_13", 13, "Specport ", true, 2},
    {"palette_14", 14, "Specport ", true, 2},
    {"palette_36", 36, "", false, 2},
    {"palette_37", 37, "", false, 2},
    {"palette_34", 34, "", false, 2},
    {"palette_28", 28, "", false, 2},
    {"palette_35", 35, "", false, 2},
    {"palette_33", 33, "", false, 2},
}};
