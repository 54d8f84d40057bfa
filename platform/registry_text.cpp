#include "platform/registry_text.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kHeader = "REGEDIT4";

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A text that a line cannot hold is written as the byte form of a string value, hex(1).
bool needs_hex(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

void put_quoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// Reads a quoted name or text at line[pos] ('"'); pos ends after the closing quote.
bool take_quoted(std::string_view line, size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        // The run up to the next quote or backslash goes in whole: a value may be a long path.
        size_t stop = pos;
        while (stop < line.size() && line[stop] != '"' && line[stop] != '\\') ++stop;
        out.append(line.substr(pos, stop - pos));
        pos = stop;
        if (pos == line.size()) return false;
        if (line[pos++] == '"') return true;
        if (pos == line.size()) return false;
        const char escaped = line[pos++];
        if (escaped != '\\' && escaped != '"') return false;
        out += escaped;
    }
    return false;
}

// "xx,xx,...": bytes in hex, two digits each; empty gives no bytes.
bool take_hex_bytes(std::string_view list, std::string& out) {
    out.clear();
    std::string s;
    for (char c : list)
        if (!is_blank(c)) s += c;
    if (s.empty()) return true;
    size_t pos = 0;
    while (true) {
        if (pos + 2 > s.size()) return false;
        int hi = hex_digit(s[pos]);
        int lo = hex_digit(s[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
        pos += 2;
        if (pos == s.size()) return true;
        if (s[pos] != ',') return false;
        ++pos;
    }
}

// What the data after '=' holds, when it is a type this store uses.
bool read_data(std::string_view data, RegistryValue& value) {
    if (!data.empty() && data[0] == '"') {
        size_t q = 0;
        if (!take_quoted(data, q, value.text) || q != data.size()) return false;
        value.type = RegistryValue::String;
        return true;
    }
    if (data.size() > 6 && starts_with_name(data, "dword:")) {
        std::string_view digits = data.substr(6);
        if (digits.size() > 8) return false;
        uint32_t n = 0;
        for (char c : digits) {
            int d = hex_digit(c);
            if (d < 0) return false;
            n = n * 16 + uint32_t(d);
        }
        value.type = RegistryValue::Dword;
        value.dword = n;
        return true;
    }
    if (starts_with_name(data, "hex(1):")) {
        // A string in bytes, ended by one zero byte.
        if (!take_hex_bytes(data.substr(7), value.text)) return false;
        if (!value.text.empty() && value.text.back() == '\0') value.text.pop_back();
        value.type = RegistryValue::String;
        return true;
    }
    return false;
}

// A line read as a value: its name ('@' names the unnamed one) and the data after '='. False
// when the line names no value.
bool split_value(std::string_view line, std::string& name, std::string_view& data) {
    size_t pos = 0;
    name.clear();
    if (!line.empty() && line[0] == '@')
        pos = 1;
    else if (!take_quoted(line, pos, name))
        return false;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    data = line.substr(pos);
    return true;
}

// A byte list ("name"=hex...) goes on over the lines after one ending in '\', never over a blank
// one. (A line that only looks like one, under a section the store does not use, too.)
bool starts_byte_list(std::string_view line) {
    std::string name;
    std::string_view data;
    return split_value(line, name, data) && starts_with_name(data, "hex");
}

// Takes the lines that continue lines[i] into raw (each after a line end) and into data (trimmed,
// the '\' dropped); i ends on the last of them.
void take_continuation(const std::vector<std::string_view>& lines, size_t& i, std::string& raw, std::string& data) {
    while (!data.empty() && data.back() == '\\' && i + 1 < lines.size() && !trim_blanks(lines[i + 1]).empty()) {
        data.pop_back();
        ++i;
        data += trim_blanks(lines[i]);
        raw += '\n';
        raw += lines[i];
    }
}

// A kept entry that is a byte list ending in '\' was ended by a blank line (or the end): when
// another line follows it, a blank line must come between, or the next read would take that line
// as its continuation.
bool needs_blank_after(const std::string& raw) {
    const size_t first_end = raw.find('\n');
    if (!starts_byte_list(trim_blanks(std::string_view(raw).substr(0, first_end)))) return false;
    const size_t last = raw.rfind('\n');
    const std::string_view tail =
        trim_blanks(last == std::string::npos ? std::string_view(raw) : std::string_view(raw).substr(last + 1));
    return !tail.empty() && tail.back() == '\\';
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool starts_with_name(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && same_name(s.substr(0, prefix.size()), prefix);
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

namespace {

// A value name within a key, for the parse's shadowing rule.
struct ValueOfKey {
    size_t key = 0;
    std::string name;  // lower-cased
    bool operator==(const ValueOfKey&) const = default;
};

struct ValueOfKeyHash {
    size_t operator()(const ValueOfKey& v) const {
        return std::hash<std::string>{}(v.name) ^ (v.key * 0x9E3779B97F4A7C15ULL);
    }
};

}  // namespace

std::optional<RegistryDocument> RegistryDocument::parse(const std::string& input) {
    // Binary bytes: no settings file, whatever its first line says.
    if (input.find('\0') != std::string::npos) return std::nullopt;
    std::string_view text(input);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Lines end with LF, CRLF or a lone CR; each is kept as read, without its end.
    std::vector<std::string_view> lines;
    // The next LF and the next CR, each searched for again only once passed.
    auto next = [&](char c, size_t from) {
        const void* at = from < text.size() ? std::memchr(text.data() + from, c, text.size() - from) : nullptr;
        return at ? size_t(static_cast<const char*>(at) - text.data()) : text.size();
    };
    size_t next_lf = next('\n', 0);
    size_t next_cr = next('\r', 0);
    for (size_t start = 0; start < text.size();) {
        if (next_lf < start) next_lf = next('\n', start);
        if (next_cr < start) next_cr = next('\r', start);
        size_t end = std::min(next_lf, next_cr);
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }

    RegistryDocument doc;
    size_t i = 0;
    while (i < lines.size() && trim_blanks(lines[i]).empty()) ++i;
    if (i == lines.size()) return doc;  // an empty file holds no settings
    if (trim_blanks(lines[i]) != kHeader) return std::nullopt;
    ++i;

    // Where the value that counts of each key and lower-cased value name stands: a later one shadows
    // it. A key is known by a number, so the entry holds only the name, short enough to need no memory
    // of its own.
    std::unordered_map<std::string, size_t> key_numbers;  // by lower-cased path
    std::unordered_map<ValueOfKey, std::pair<size_t, size_t>, ValueOfKeyHash> counted;
    counted.reserve(lines.size() - i);  // at most one a line: it never grows again
    long current = -1;                  // index of the section being read; -1 before the first
    size_t current_key = 0;             // its key's number
    ValueOfKey name_key;                // that and a lower-cased value name
    for (; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        const std::string_view line = trim_blanks(raw);
        if (line.empty()) continue;  // blank lines are the writer's own layout
        if (line[0] == '[') {
            RegistryKeyData key;
            if (line.size() >= 3 && line.back() == ']' && line[1] != '-') {
                key.path = std::string(line.substr(1, line.size() - 2));
                key.header_line = std::string(raw);
                current_key = key_numbers.try_emplace(lowered(key.path), key_numbers.size()).first->second;
            } else {
                key.raw_header = std::string(raw);
            }
            doc.keys.push_back(std::move(key));
            current = long(doc.keys.size() - 1);
            continue;
        }
        RegistryValue value;
        std::string_view data;
        const bool named = split_value(line, value.name, data);
        if (current < 0 || !doc.keys[size_t(current)].raw_header.empty() || line[0] == ';' || !named) {
            // Kept as read; a byte list with the lines that continue it.
            std::string kept(raw);
            if (starts_byte_list(line)) {
                std::string joined(line);
                take_continuation(lines, i, kept, joined);
            }
            if (current < 0) {
                doc.preamble.push_back(std::move(kept));
            } else {
                RegistryValue entry;
                entry.type = RegistryValue::Line;
                entry.raw = std::move(kept);
                doc.keys[size_t(current)].values.push_back(std::move(entry));
            }
            continue;
        }

        value.raw = std::string(raw);
        std::string joined;
        if (starts_with_name(data, "hex")) {
            joined = data;
            take_continuation(lines, i, value.raw, joined);
            data = joined;
        }
        if (!read_data(data, value)) {
            value.type = RegistryValue::Other;
            value.text.clear();
        }

        // A name given again in the key: the later data counts; the earlier line stays where it stands.
        std::vector<RegistryValue>& values = doc.keys[size_t(current)].values;
        name_key.key = current_key;
        name_key.name.clear();
        for (char c : value.name) name_key.name += lower(c);
        auto [at, added] = counted.try_emplace(name_key, size_t(current), values.size());
        if (!added) {
            doc.keys[at->second.first].values[at->second.second].type = RegistryValue::Shadowed;
            at->second = {size_t(current), values.size()};
        }
        values.push_back(std::move(value));
    }
    return doc;
}

std::string RegistryDocument::serialize() const {
    static const char hex[] = "0123456789abcdef";
    std::string out = std::string(kHeader) + "\n\n";
    for (size_t n = 0; n < preamble.size(); ++n) {
        out += preamble[n];
        out += '\n';
        if (n + 1 < preamble.size() && needs_blank_after(preamble[n])) out += '\n';
    }
    if (!preamble.empty()) out += '\n';
    for (const RegistryKeyData& key : keys) {
        if (!key.raw_header.empty())
            out += key.raw_header + '\n';
        else if (!key.header_line.empty())
            out += key.header_line + '\n';
        else
            out += "[" + key.path + "]\n";
        for (size_t n = 0; n < key.values.size(); ++n) {
            const RegistryValue& v = key.values[n];
            if (!v.raw.empty()) {
                out += v.raw;  // as read: the value is unchanged, or not one this store writes
                out += '\n';
                if (n + 1 < key.values.size() && needs_blank_after(v.raw)) out += '\n';
                continue;
            }
            if (v.name.empty())
                out += '@';
            else
                put_quoted(out, v.name);
            out += '=';
            if (v.type == RegistryValue::Dword) {
                out += "dword:";
                for (int shift = 28; shift >= 0; shift -= 4) out += hex[(v.dword >> shift) & 15];
            } else if (needs_hex(v.text)) {
                out += "hex(1):";
                for (unsigned char c : v.text) {
                    out += hex[c >> 4];
                    out += hex[c & 15];
                    out += ',';
                }
                out += "00";
            } else {
                put_quoted(out, v.text);
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

// The index is brought up to date with the sections added since; one that no longer matches
// (keys changed by hand) is made again.
const std::vector<size_t>* RegistryDocument::indexed_(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (indexed_keys_ > keys.size()) {
            key_index_.clear();
            indexed_keys_ = 0;
        }
        for (; indexed_keys_ < keys.size(); ++indexed_keys_)
            if (keys[indexed_keys_].raw_header.empty())
                key_index_[lowered(keys[indexed_keys_].path)].push_back(indexed_keys_);
        auto it = key_index_.find(lowered(path));
        if (it == key_index_.end()) return nullptr;
        bool holds = true;
        for (size_t k : it->second)
            holds = holds && k < keys.size() && keys[k].raw_header.empty() && same_name(keys[k].path, path);
        if (holds) return &it->second;
        key_index_.clear();
        indexed_keys_ = 0;
    }
    return nullptr;
}

std::vector<size_t> RegistryDocument::sections_of(const std::string& path) {
    const std::vector<size_t>* found = indexed_(path);
    return found ? *found : std::vector<size_t>{};
}

RegistryKeyData* RegistryDocument::find_key(const std::string& path) {
    const std::vector<size_t>* found = indexed_(path);
    return found ? &keys[found->back()] : nullptr;
}

RegistryKeyData& RegistryDocument::find_or_add_key(const std::string& path) {
    if (RegistryKeyData* k = find_key(path)) return *k;
    RegistryKeyData key;
    key.path = path;
    keys.push_back(std::move(key));
    return keys.back();
}

bool RegistryDocument::has_key(std::string_view path) const {
    if (same_name(path, kRegistryHive)) return true;
    const std::string parent = std::string(path) + "\\";
    return std::any_of(keys.begin(), keys.end(), [&](const RegistryKeyData& k) {
        return k.raw_header.empty() && (same_name(k.path, path) || starts_with_name(k.path, parent));
    });
}
