// trimmed_to_int on arbitrary text: never crashes, ignores codes 0..32 around the text, and agrees
// with an independent reading of plain decimal numbers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "collection/text_util.h"

static void check(bool ok) {
    if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    int32_t v = trimmed_to_int(s);
    check(trimmed_to_int(" \t" + s + "\r\n") == v);
    std::string t = trim_codes(s);
    check(trimmed_to_int(t) == v);

    // Plain decimal digits with an optional sign, short enough for 64 bits: compare.
    bool plain = !t.empty() && t.size() < 18;
    size_t i = (plain && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size()) plain = false;
    for (size_t k = i; plain && k < t.size(); ++k) plain = t[k] >= '0' && t[k] <= '9';
    if (plain) {
        long long ref = std::strtoll(t.c_str(), nullptr, 10);
        int32_t expect = (ref >= INT32_MIN && ref <= INT32_MAX) ? int32_t(ref) : 0;
        check(v == expect);
    }
    return 0;
}
