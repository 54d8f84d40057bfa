/*
 * Pads, trims and parses short byte strings, with no state kept between calls. Both pad functions
 * share one fill helper; the parser trims first, then a prefix selects hexadecimal, otherwise
 * signed decimal. Malformed text gives 0, which a caller cannot tell from a real zero.
 */
#include "collection/text_util.h"

#include <cstdint>

namespace {

std::string repeated(const std::string& fill, int64_t times) {
    std::string out;
    if (times <= 0 || fill.empty()) return out;
    out.reserve(size_t(times) * fill.size());
    for (int64_t i = 0; i < times; ++i) out += fill;
    return out;
}

// Without the cast, bytes from 128 up would be negative where char is signed, and count as blank.
bool is_code_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string pad_left(const std::string& s, int32_t width, const std::string& fill) {
    // Length is in bytes, and a longer fill can overshoot width: "7" at width 3 with fill "ab"
    // gives "abab7".
    const int64_t missing = int64_t(width) - int64_t(s.size());
    if (missing <= 0) return s;
    return repeated(fill, missing) + s;
}

std::string pad_right(const std::string& s, int32_t width, const std::string& fill) {
    const int64_t missing = int64_t(width) - int64_t(s.size());
    if (missing <= 0) return s;
    return s + repeated(fill, missing);
}

std::string trim_codes(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && is_code_blank(s[b])) ++b;
    while (e > b && is_code_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A hand parser on purpose: library conversions read a leading 0 as octal and know no "$".
int32_t trimmed_to_int(const std::string& text) {
    const std::string s = trim_codes(text);
    if (s.empty()) return 0;

    size_t hex_start = std::string::npos;
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X')
        hex_start = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        hex_start = 2;

    if (hex_start != std::string::npos) {
        const size_t digits = s.size() - hex_start;
        // Eight digits fill the 32 bits, so the shift below never drops one; leading zeros count
        // too.
        if (digits == 0 || digits > 8) return 0;
        uint32_t v = 0;
        for (size_t i = hex_start; i < s.size(); ++i) {
            const int d = hex_value(s[i]);
            if (d < 0) return 0;
            v = (v << 4) | uint32_t(d);
        }
        return static_cast<int32_t>(v);  // the bit pattern: $FFFFFFFF is -1
    }

    size_t i = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return 0;
    // The negative side reaches one further: -2147483648 parses, 2147483648 gives 0.
    const int64_t limit = negative ? 2147483648ll : 2147483647ll;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v stays far below the 64-bit limit however long the text.
        if (v > limit) return 0;
    }
    return static_cast<int32_t>(negative ? -v : v);
}
