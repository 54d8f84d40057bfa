// The tile vocabulary: codes, symbols, picture names and the object palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <set>
#include <string>

#include "editor/tile_table.h"

namespace {

// Checks the tile lookups code_to_char, char_to_picture_name and picture_of_code, and the palette
// list kPaletteButtons, against one expected table, kTable. The table tests walk its rows or the
// codes 0 to 40, then probe values just outside, where the lookups must answer with an empty
// optional or the fallback name. The palette tests look a button up by its code with
// button_of_code, or compare the whole list with a written-out order. Nothing here changes shared
// state, so the tests can run in any order.
struct TileCase {
    int32_t code;
    char symbol;
    const char* picture;
    const char* hint;
};

// The tile table as a designer sees it; the hint belongs to the palette button of the code.
// The table keeps its rows as laid out.
// clang-format off
constexpr TileCase kTable[] = {
    {0, '0', "pom0", "Clear"},         {1, '4', "pom4", "Zonk "},
    {2, '5', "pom5", "Base "},         {3, '9', "mer", "Merphy"},
    {4, '6', "pom6", "Infotron "},     {5, '7', "pom7", "RAM chips "},
    {6, '1', "pom1", "Hardware "},     {7, '3', "pom3", "Exit "},
    {8, 'e', "pome", "Green Disk "},   {9, 'g', "pomg", "Port "},
    {10, 'A', "pom_A", "Port "},       {11, 'k', "pomk", "Port "},
    {12, 'B', "pom_B", "Port "},       {13, 'G', "pomgS", "Specport "},
    {14, 'M', "pom_AS", "Specport "},  {15, 'O', "pom_CS", "Specport "},
    {16, 'E', "pom_BS", "Specport "},  {17, 'a', "poma", "Sniksnak "},
    {18, 'z', "pomz", "Yellow Disk "}, {19, 'l', "poml", "Terminal "},
    {20, 'y', "pomy", "Red Disk"},     {21, 'x', "pomx", "Port "},
    {22, 'u', "pomu", "Port "},        {23, 'D', "pom_D", "Port "},
    {24, 'j', "pomj", "Electron "},    {25, '8', "pom8", "Bug"},
    {26, 'c', "pomc", "RAM chips "},   {27, 'b', "pomb", "RAM chips "},
    {28, 't', "pomt", ""},             {29, 'f', "pomf", "Hardware "},
    {30, 'i', "pomi", "Hardware "},    {31, 'm', "pomm", "Hardware "},
    {32, 'h', "pomh", "Hardware "},    {33, 'd', "pomd", ""},
    {34, 'q', "pomq", ""},             {35, 'v', "pomv", ""},
    {36, 'w', "pomw", ""},             {37, 'p', "pomp", ""},
    {38, 'r', "pomr", "RAM chips "},   {39, 's', "poms", "RAM chips "},
    {40, 'R', "pom_R", "Invisible object"},
};
// clang-format on

std::string lower(std::string s) {
    // The cast to unsigned char comes first because std::tolower is undefined for negative values
    // other than EOF, and a plain char above 127 may be negative.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Linear search that returns the first match as a pointer into kPaletteButtons, or null when no
// button has the code. A second button with the same code would go unnoticed here;
// ButtonsCoverEveryCodeOnceInTwoRows is what catches it.
const PaletteButtonInfo* button_of_code(int32_t code) {
    for (const PaletteButtonInfo& b : kPaletteButtons)
        if (b.code == code) return &b;
    return nullptr;
}

}  // namespace

TEST(TileTable, EveryCodeHasItsSymbolAndPicture) {
    for (const TileCase& t : kTable) {
        SCOPED_TRACE(t.code);
        // Must be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(code_to_char(t.code).has_value());
        EXPECT_EQ(*code_to_char(t.code), t.symbol);
        // The picture is reached by symbol here and by code on the next line, and both ways must
        // agree. Case matters in a symbol: 'g' (code 9) gives "pomg" but 'G' (code 13) gives
        // "pomgS".
        EXPECT_EQ(char_to_picture_name(t.symbol), t.picture);
        EXPECT_EQ(picture_of_code(t.code), t.picture);
    }
}

TEST(TileTable, CodesOutsideTheTableGetTheFallbackPicture) {
    // 41 is the first code past the table; the others sit at the edges of signed and unsigned
    // bytes and of int32_t. They expose narrowing: 256 cut down to a byte would be 0 and wrongly
    // give "pom0".
    for (int32_t code : {-1, 41, 42, 100, 127, 128, 255, 256, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(code_to_char(code).has_value());
        EXPECT_EQ(picture_of_code(code), "unkown");
    }
    // every byte a file can hold beyond the last code
    for (int32_t code = 41; code <= 255; ++code) EXPECT_EQ(picture_of_code(code), "unkown") << code;
}

TEST(TileTable, CharactersWithoutAPictureGetTheFallback) {
    std::set<char> symbols;
    for (const TileCase& t : kTable) symbols.insert(t.symbol);
    // The counter is an int because a char could not reach 256 and the loop would not end.
    // Failures print c, as many of these characters are not printable.
    for (int c = 0; c < 256; ++c) {
        const char ch = char(c);
        if (symbols.count(ch)) continue;
        EXPECT_EQ(char_to_picture_name(ch), "unkown") << c;
    }
    // The loop above skips whatever has a row in kTable, so it would fall silent if one of these
    // three gained a row; this line would then fail.
    for (char ch : {'2', 'C', 'n'}) EXPECT_EQ(char_to_picture_name(ch), "unkown");
}

TEST(TileTable, SymbolsAndPicturesAreOneToOne) {
    std::set<char> symbols;
    std::set<std::string> pictures;  // the picture list ignores case, so compare folded names
    // A set drops duplicates, so 41 entries after 41 inserts prove that no two codes share a
    // symbol or a folded picture name. "pom_A" folds to "pom_a", which still differs from "poma".
    for (int32_t code = 0; code <= 40; ++code) {
        symbols.insert(*code_to_char(code));
        pictures.insert(lower(picture_of_code(code)));
    }
    EXPECT_EQ(symbols.size(), 41u);
    EXPECT_EQ(pictures.size(), 41u);
    EXPECT_EQ(pictures.count("unkown"), 0u);
}

TEST(palette_buttons, ButtonsCoverEveryCodeOnceInTwoRows) {
    ASSERT_EQ(kPaletteButtons.size(), 41u);
    std::set<int32_t> codes;
    std::set<std::string> names;
    int row1 = 0, row2 = 0;
    bool seen_row2 = false;
    for (const PaletteButtonInfo& b : kPaletteButtons) {
        codes.insert(b.code);
        names.insert(b.name);
        ASSERT_TRUE(b.row == 1 || b.row == 2) << b.name;
        if (b.row == 2) seen_row2 = true;
        // seen_row2 is set once and stays set, so any row 1 button found after the first row 2
        // button fails. The list must therefore hold row 1 as one block, followed by row 2.
        EXPECT_FALSE(seen_row2 && b.row == 1) << b.name << " of row 1 after row 2";
        (b.row == 1 ? row1 : row2)++;
    }
    // 41 distinct whole numbers whose smallest is 0 and largest is 40 can only be 0 to 40 without
    // a gap, so these three checks together prove full coverage.
    EXPECT_EQ(codes.size(), 41u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 40);
    EXPECT_EQ(names.size(), 41u);
    EXPECT_EQ(row1, 21);
    EXPECT_EQ(row2, 20);
}

TEST(palette_buttons, HintsAndGroupingFollowTheTiles) {
    // The codes whose buttons are not grouped. They are the same six rows that have an empty hint
    // in kTable, which leaves 41 - 6 = 35 grouped buttons.
    const std::set<int32_t> plain = {28, 33, 34, 35, 36, 37};
    int grouped = 0;
    for (const TileCase& t : kTable) {
        SCOPED_TRACE(t.code);
        const PaletteButtonInfo* b = button_of_code(t.code);
        ASSERT_NE(b, nullptr);
        // Compares the text and not the pointers. Trailing blanks count: "Zonk " and "Zonk" are
        // different hints.
        EXPECT_STREQ(b->hint, t.hint);
        EXPECT_EQ(b->grouped, plain.count(t.code) == 0);
        grouped += b->grouped ? 1 : 0;
    }
    EXPECT_EQ(grouped, 35);
}

TEST(palette_buttons, ButtonsStandInTheirOrder) {
    // Name and code are joined into one string, so a failure shows both. Code 0 is the one whose
    // button does not follow the palette_<code> pattern.
    const char* const order[] = {
        // row 1
        "clear_button:0",
        "palette_3:3",
        "palette_6:6",
        "palette_7:7",
        "palette_2:2",
        "palette_25:25",
        "palette_1:1",
        "palette_4:4",
        "palette_8:8",
        "palette_18:18",
        "palette_20:20",
        "palette_17:17",
        "palette_24:24",
        "palette_19:19",
        "palette_5:5",
        "palette_27:27",
        "palette_26:26",
        "palette_38:38",
        "palette_39:39",
        "palette_32:32",
        "palette_29:29",
        // row 2
        "palette_30:30",
        "palette_31:31",
        "palette_12:12",
        "palette_10:10",
        "palette_11:11",
        "palette_9:9",
        "palette_22:22",
        "palette_21:21",
        "palette_23:23",
        "palette_40:40",
        "palette_16:16",
        "palette_15:15",
        "palette_13:13",
        "palette_14:14",
        "palette_36:36",
        "palette_37:37",
        "palette_34:34",
        "palette_28:28",
        "palette_35:35",
        "palette_33:33",
    };
    // Checked first because the loop indexes order by the size of kPaletteButtons and would read
    // past its end if the palette were longer.
    ASSERT_EQ(std::size(order), kPaletteButtons.size());
    for (size_t i = 0; i < kPaletteButtons.size(); ++i) {
        const PaletteButtonInfo& b = kPaletteButtons[i];
        EXPECT_EQ(std::string(b.name) + ":" + std::to_string(b.code), order[i]) << "place " << i;
        // Row 1 fills places 0 to 20, ending with palette_29; place 21, palette_30, opens row 2.
        EXPECT_EQ(b.row, i < 21 ? 1 : 2) << b.name;
    }
}
