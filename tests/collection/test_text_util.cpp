// Padding, trimming, the integer parser and the Windows-1251 table.

#include <gtest/gtest.h>

#include <set>

#include "collection/cp1251.h"
#include "collection/text_util.h"

namespace {

// The field left is the result of pad_left, with the fill before the text, and right that of
// pad_right, with the fill after it.
struct PadCase {
    std::string s;
    int32_t width;
    std::string fill;
    std::string left;
    std::string right;
};

// One whole copy of the fill goes in per missing character, so a longer fill overshoots the width:
// "x" to width 3 lacks two, gets "ab" twice and ends as "ababx", five characters. An empty fill
// leaves the text as it is.
TEST(TextUtil, PadRepeatsTheFillAndNeverCuts) {
    const PadCase cases[] = {
        {"7", 3, "0", "007", "700"},
        {"1234", 3, "0", "1234", "1234"},
        {"abc", 5, " ", "  abc", "abc  "},
        {"x", 3, "ab", "ababx", "xabab"},
        {"", 2, "-", "--", "--"},
        {"abc", 3, "0", "abc", "abc"},
        {"abc", 0, "0", "abc", "abc"},
        {"abc", -5, "0", "abc", "abc"},
        {"ab", 5, "", "ab", "ab"},
        {std::string("a\0b", 3), 4, " ", std::string(" a\0b", 4), std::string("a\0b ", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s + " width " + std::to_string(c.width) + " fill '" + c.fill + "'");
        EXPECT_EQ(pad_left(c.s, c.width, c.fill), c.left);
        EXPECT_EQ(pad_right(c.s, c.width, c.fill), c.right);
    }
}

// The strings with zero bytes are given with their length, as a plain literal would end at the
// first zero. Blanks and zeros inside the text stay.
TEST(TextUtil, TrimDropsCodesUpTo32AtBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"  abc  ", "abc"},
        {std::string("\0\x01\x1f abc \x20\0", 10), "abc"},
        {std::string("a\0 b", 4), std::string("a\0 b", 4)},
        {std::string(23, ' '), ""},
        {std::string(23, '\0'), ""},
        {"\xa0x\xa0", "\xa0x\xa0"},  // a no-break space (Windows-1251 0xA0) is no blank here
        {"\x7f", "\x7f"},
        {"\t\r\nx", "x"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trim_codes(in), out) << "input size " << in.size();
}

// Text that is no number and text out of range both give 0, so a caller cannot tell them from a
// real "0". Decimal may carry a sign and any number of leading zeros. Hex takes no sign and at
// most eight digits, read as a 32-bit pattern: $FFFFFFFF is -1.
TEST(TextUtil, TrimStrToInt) {
    const std::pair<std::string, int32_t> cases[] = {
        {"0", 0},
        {"12", 12},
        {"  42  ", 42},
        {std::string("\0\t7\n", 4), 7},
        {"010", 10},  // never octal
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"00000000000000000001", 1},
        {"$1F", 31},
        {"$1f", 31},
        {"x1F", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$7FFFFFFF", INT32_MAX},
        {"$00000001", 1},
        {"$100000000", 0},  // more than eight digits
        {"$", 0},
        {"x", 0},
        {"0x", 0},
        {"-$1F", 0},
        {"+x1", 0},
        {"$1G", 0},
        {"1 2", 0},
        {"12a", 0},
        {"-", 0},
        {"+", 0},
        {"", 0},
        {"   ", 0},
        {"1.5", 0},
        {"0b1", 0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trimmed_to_int(in), out) << "\"" << in << "\"";
}

TEST(Cp1251, EveryByteRoundTripsThroughItsOwnCharacter) {
    std::set<char32_t> seen;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b) {
        const char32_t c = cp1251_to_unicode(uint8_t(b));
        // insert reports false for a character already seen. Two bytes sharing one could not both
        // come back as themselves.
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " shares its character";
        const auto back = unicode_to_cp1251(c);
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, b);
    }
    std::string all;
    // The string begins with a zero byte, so both conversions must go by its length and not stop
    // at a terminator.
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    const auto back = utf8_to_cp1251(cp1251_to_utf8(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1251, KnownLetters) {
    // 0x98 is paired with the control code of the same number, so that byte has a character too
    // and can make the round trip.
    const std::pair<uint8_t, char32_t> cases[] = {
        {0x41, U'A'},      {0xC0, U'\u0410'}, {0xDF, U'\u042F'}, {0xE0, U'\u0430'},
        {0xFF, U'\u044F'}, {0xA8, U'\u0401'}, {0xB8, U'\u0451'}, {0xB9, U'\u2116'},
        {0x88, U'\u20AC'}, {0xA0, U'\u00A0'}, {0x96, U'\u2013'}, {0x98, U'\u0098'},
    };
    for (const auto& [b, c] : cases) EXPECT_EQ(uint32_t(cp1251_to_unicode(b)), uint32_t(c)) << int(b);
    EXPECT_EQ(cp1251_to_utf8("\xc0\xe0\xa8\xb9"),
              "Аа"
              "Ё"
              "№");
    EXPECT_EQ(utf8_to_cp1251("Привет"), std::optional<std::string>("\xcf\xf0\xe8\xe2\xe5\xf2"));
}

TEST(Cp1251, UnmappableOrMalformedTextGivesNothing) {
    EXPECT_FALSE(unicode_to_cp1251(U'\u4E00').has_value());
    EXPECT_FALSE(unicode_to_cp1251(U'\u00E9').has_value());  // é is not in the code page
    // The first is well-formed UTF-8 for U+4E00, which has no byte here. The others are malformed:
    // a byte UTF-8 never uses, a lead byte alone, an overlong zero, a surrogate, and a sequence
    // cut short. In the last, the good "ab" in front must not come back as a partial result.
    const std::string bad[] = {"\xe4\xb8\x80", "\xff", "\xc3", "\xc0\x80", "\xed\xa0\x80", "ab\xe2\x82"};
    for (const auto& s : bad) EXPECT_FALSE(utf8_to_cp1251(s).has_value()) << s.size();
    // Empty text is valid: the result is present and empty, unlike the failures above.
    EXPECT_EQ(utf8_to_cp1251(""), std::optional<std::string>(""));
}

}  // namespace
