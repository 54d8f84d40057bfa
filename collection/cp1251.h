#pragma once
// Windows-1251, our own table: every byte maps to one Unicode character and back (0x98 included).

#include <cstdint>
#include <optional>
#include <string>

char32_t cp1251_to_unicode(uint8_t byte);
// nullopt for a character that has no byte in the code page.
std::optional<uint8_t> unicode_to_cp1251(char32_t ch);
// Byte strings <-> UTF-8.
std::string cp1251_to_utf8(const std::string& bytes);
// nullopt when any character has no byte.
std::optional<std::string> utf8_to_cp1251(const std::string& utf8);
