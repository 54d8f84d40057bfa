#pragma once
// UTF-8 one character at a time, for the code-page table and for file names kept as bytes.

#include <cstddef>
#include <string>

// Appends code point c as UTF-8.
void append_utf8(std::string& out, char32_t c);
// The length of the well-formed UTF-8 sequence at bytes[i] and its code point in code; 0 when there is
// none (a stray or cut-off byte, an over-long form, an encoded surrogate, a code point past U+10FFFF).
size_t utf8_sequence(const std::string& bytes, size_t i, char32_t& code);
