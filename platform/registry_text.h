#pragma once
// The settings store's text: the REGEDIT4 export format, parsed into plain data and written back.
// Pure: no file, no lock, no state beyond the document itself, so the reader can be fuzzed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The hive every key of the store stands under.
inline constexpr const char* kRegistryHive = "HKEY_CURRENT_USER";

// Key and value names are matched without regard to case, ASCII letters only.
bool same_name(std::string_view a, std::string_view b);
bool starts_with_name(std::string_view s, std::string_view prefix);
// What names are indexed by.
std::string lowered(std::string_view s);

// One value as stored, or one line kept as it was read.
struct RegistryValue {
    // Other: a value of a type this store does not use (hex:, hex(2):, a deletion "x"=-) or whose
    // data it cannot read; it is listed, and reading it raises as a wrongly typed value does.
    // Line: a line that names no value (a comment, a damaged line), or a line under a section the
    // store does not use (a byte list continued with '\' is one). Shadowed: a value given again
    // further down in its key, in its section or a later one of the same key; the later one counts.
    enum Type { String, Dword, Other, Line, Shadowed } type = String;
    std::string name;  // as written; matched without regard to case
    std::string text;
    uint32_t dword = 0;
    // The line (or lines, for a value continued with '\') as read, written back byte for byte
    // while the value is unchanged; empty for a value written here.
    std::string raw;
    bool listed() const { return type == String || type == Dword || type == Other; }
};

struct RegistryKeyData {
    std::string path;                   // "HKEY_CURRENT_USER\Software\Vosko\quarvedt"
    std::vector<RegistryValue> values;  // creation order, kept lines where they stood
    // A section line the store does not use ("[-key]", a damaged one): the section is no key here,
    // and it and every line under it are written back as they were read.
    std::string raw_header;
    // The section line of a key as read, blanks around it included, written back as it was;
    // empty for a section made here.
    std::string header_line;
};

// The whole store, parsed.
struct RegistryDocument {
    // Kept lines between the header and the first section (a byte list continued with '\' is one).
    std::vector<std::string> preamble;
    // One per section line, in file order. A key given in several sections keeps each where it
    // stands; a value given in a later one counts, and the earlier one is Shadowed, as for a value
    // given twice in one section. Sections are only ever added at the end (the index counts on it).
    std::vector<RegistryKeyData> keys;
    // Parses REGEDIT4 text line by line; nullopt only when it is no settings file at all (no
    // REGEDIT4 header, or binary bytes).
    static std::optional<RegistryDocument> parse(const std::string& input);
    std::string serialize() const;
    // The key's last section, where a new value goes; case-insensitive.
    RegistryKeyData* find_key(const std::string& path);
    RegistryKeyData& find_or_add_key(const std::string& path);
    // Where in keys the key's sections stand, in file order.
    std::vector<size_t> sections_of(const std::string& path);
    // A key exists when it has a section of its own or is the parent of one, as in the registry;
    // the hive always does.
    bool has_key(std::string_view path) const;

private:
    const std::vector<size_t>* indexed_(const std::string& path);
    std::unordered_map<std::string, std::vector<size_t>> key_index_;  // lower-cased path
    size_t indexed_keys_ = 0;                                         // keys before this one are in key_index_
};
