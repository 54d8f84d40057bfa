#pragma once
// The tile vocabulary: codes 0..40, their symbols, their pictures and the object palette.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "collection/tile_codes.h"

// The symbol of a tile code; none outside 0..40.
std::optional<char> code_to_char(int32_t code);
// The picture named by a symbol; "unkown" for any other character.
std::string char_to_picture_name(char symbol);
// char_to_picture_name(code_to_char(code)), "unkown" when the code has no symbol.
std::string picture_of_code(int32_t code);

inline constexpr const char* kElectronPicture = "pomj";

// One object-palette button, in palette order (row 1 left to right, then row 2).
struct PaletteButtonInfo {
    const char* name;  // "palette_<code>"; "clear_button" for tile 0
    int32_t code;      // its Tag
    const char* hint;  // exact, trailing blank included; "" when none
    bool grouped;      // a check button of the palette group
    int row;           // 1 or 2
};
extern const std::array<PaletteButtonInfo, kTileCodeCount> kPaletteButtons;
