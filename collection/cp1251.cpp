#include "collection/cp1251.h"

#include <array>

#include "platform/utf8.h"

namespace {

// Bytes 0x80..0xBF. The code page leaves 0x98 unassigned; it maps to U+0098 so that every byte
// round-trips. 0xC0..0xFF are the Cyrillic capitals and small letters U+0410..U+044F in order.
// The table keeps its rows as laid out.
// clang-format off
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// clang-format on

// One character from s at i (advanced past it); nullopt for a malformed sequence.
std::optional<char32_t> next_utf8(const std::string& s, size_t& i) {
    char32_t c = 0;
    const size_t length = utf8_sequence(s, i, c);
    if (length == 0) return std::nullopt;
    i += length;
    return c;
}

}  // namespace

char32_t cp1251_to_unicode(uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return char32_t(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

std::optional<uint8_t> unicode_to_cp1251(char32_t ch) {
    if (ch < 0x80) return uint8_t(ch);
    if (ch >= 0x0410 && ch <= 0x044F) return uint8_t(0xC0 + (ch - 0x0410));
    for (size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == ch) return uint8_t(0x80 + k);
    return std::nullopt;
}

std::string cp1251_to_utf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) append_utf8(out, cp1251_to_unicode(b));
    return out;
}

std::optional<std::string> utf8_to_cp1251(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto c = next_utf8(utf8, i);
        if (!c) return std::nullopt;
        auto b = unicode_to_cp1251(*c);
        if (!b) return std::nullopt;
        out.push_back(char(*b));
    }
    return out;
}
