/*
 * Decodes and encodes single UTF-8 characters by bit shifts, keeping no state: the reader checks
 * strictly and returns a length to advance by, the writer picks the shortest form by range.
 */
#include "platform/utf8.h"

size_t utf8_sequence(const std::string& bytes, size_t i, char32_t& code) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    // Needs i < bytes.size(); at the end the string's terminator would read as a one-byte NUL.
    const unsigned char lead = at(i);
    size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // C0 and C1 could only begin over-long forms, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = at(i + k);
        // code may already hold partial bits here; use it only when the result is nonzero.
        if ((c & 0xC0) != 0x80) return 0;
        // E2 84 A2 goes 0x2, 0x84, 0x2122.
        code = (code << 6) | (c & 0x3F);
    }
    // Over-long forms, encoded surrogates and code points past U+10FFFF are no UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // 0x20AC becomes E2 82 AC.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}
