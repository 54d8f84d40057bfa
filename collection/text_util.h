#pragma once
// Small text routines shared by the collection, the property controls and the reopen list.

#include <cstdint>
#include <string>

// s with fill put in front (width - length) times when s is shorter than width; never cut.
std::string pad_left(const std::string& s, int32_t width, const std::string& fill);
// The same with fill put behind.
std::string pad_right(const std::string& s, int32_t width, const std::string& fill);
// Drops the characters with codes 0..32 at both ends (bytes; a UTF-8 text's multibyte
// characters are never touched).
std::string trim_codes(const std::string& s);
// Trimmed decimal (optional sign, 32-bit range) or hexadecimal after "$", "x", "X", "0x", "0X"
// (no sign, up to 8 digits, bit pattern taken as is); 0 for anything else.
int32_t trimmed_to_int(const std::string& text);
