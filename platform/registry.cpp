#include "platform/registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kHive = "HKEY_CURRENT_USER";
const char* const kHeader = "REGEDIT4";

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Key and value names are matched without regard to case, ASCII letters only.
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool starts_with_name(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && same_name(s.substr(0, prefix.size()), prefix);
}

RegistryValue* find_value(RegistryKeyData& key, const std::string& name) {
    for (RegistryValue& v : key.values)
        if (same_name(v.name, name)) return &v;
    return nullptr;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim_blanks(const std::string& s) {
    size_t b = 0, e = s.size();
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
bool take_quoted(const std::string& line, size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return true;
        if (c == '\\') {
            if (pos >= line.size()) return false;
            char n = line[pos++];
            if (n != '\\' && n != '"') return false;
            c = n;
        }
        out += c;
    }
    return false;
}

// "xx,xx,...": bytes in hex, two digits each; empty gives no bytes.
bool take_hex_bytes(const std::string& list, std::string& out) {
    out.clear();
    std::string s;
    for (char c : list)
        if (!is_blank(c)) s += c;
    if (s.empty()) return true;
    size_t pos = 0;
    while (true) {
        if (pos + 2 > s.size()) return false;
        int hi = hex_digit(s[pos]), lo = hex_digit(s[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
        pos += 2;
        if (pos == s.size()) return true;
        if (s[pos] != ',') return false;
        ++pos;
    }
}

// ---- the file ----

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buf(size > 0 ? size_t(size) : 16384, '\0');
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string config_home() {
    // A relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = home_folder();
    return home.empty() ? std::string() : home + "/.config";
}

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool make_folders(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (path.empty() || path == "/") return false;
    if (!make_folders(folder_of(path))) return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult read_whole(const std::string& path, std::string& out) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    close(fd);
    return ReadResult::Ok;
}

// Writes a temporary file beside the store and renames it over the store, so the store is always
// either the old or the new text. The store's folder must be writable: there is no fallback that
// overwrites the file in place, as that could leave half a file behind.
bool replace_whole(const std::string& path, const std::string& text) {
    std::string tmp = path + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    int dir = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

// The store's lock: an exclusive flock on "<store>.lock", held for one read-modify-write.
class StoreLock {
public:
    explicit StoreLock(const std::string& store) {
        fd_ = open((store + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~StoreLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

void tell(const std::string& message) {
    auto& notice = TRegistry::OnNotice();
    if (notice) notice(message);
}

// A store that cannot be parsed is moved aside once, with the lock held. Returns the message for
// the user (empty when there is nothing to tell) and whether the store is now out of the way.
bool move_aside(const std::string& store, std::string& message) {
    std::string bad = store + ".bad";
    if (rename(store.c_str(), bad.c_str()) == 0) {
        message = "The settings file \"" + store + "\" could not be read. It has been moved to \"" + bad +
                  "\" and the settings start empty.";
        return true;
    }
    // It cannot be moved: say so once in this run, not at every read.
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> g(m);
    if (told.insert(store).second)
        message = "The settings file \"" + store + "\" could not be read and could not be moved to \"" + bad +
                  "\" (" + std::strerror(errno) + "). The settings are not kept.";
    return false;
}

// The store as it is now; a missing or unreadable file reads as empty.
RegistryDocument load_for_reading() {
    std::string store = TRegistry::StorePath();
    std::string text;
    if (store.empty() || read_whole(store, text) != ReadResult::Ok) return {};
    if (auto doc = RegistryDocument::Parse(text)) return std::move(*doc);

    // Damaged: look again under the lock, as another editor may be replacing it right now.
    std::string message;
    {
        StoreLock lock(store);
        if (lock.held()) {
            ReadResult r = read_whole(store, text);
            if (r == ReadResult::Ok) {
                if (auto doc = RegistryDocument::Parse(text)) return std::move(*doc);
                move_aside(store, message);
            }
        } else {
            move_aside(store, message);
        }
    }
    if (!message.empty()) tell(message);
    return {};
}

// Re-reads the store under its lock, lets change() edit it, and writes it back when change() says
// it changed something. False when the store cannot be read or written.
template <class Change>
bool modify(Change change) {
    std::string store = TRegistry::StorePath();
    if (store.empty() || !make_folders(folder_of(store))) return false;
    std::string message;
    bool ok = false;
    {
        StoreLock lock(store);
        if (!lock.held()) return false;
        std::string text;
        RegistryDocument doc;
        bool readable = true;
        switch (read_whole(store, text)) {
        case ReadResult::Missing: break;
        case ReadResult::Failed: readable = false; break;  // writing now would lose what it holds
        case ReadResult::Ok:
            if (auto parsed = RegistryDocument::Parse(text)) doc = std::move(*parsed);
            else readable = move_aside(store, message);
            break;
        }
        if (readable) ok = !change(doc) || replace_whole(store, doc.Serialize());
    }
    if (!message.empty()) tell(message);  // after the lock: a message box must not hold up others
    return ok;
}

std::string full_key_path(const std::string& key) {
    std::string rel = key;
    if (!rel.empty() && rel.front() == '\\') rel.erase(0, 1);
    while (!rel.empty() && rel.back() == '\\') rel.pop_back();
    return rel.empty() ? std::string(kHive) : std::string(kHive) + "\\" + rel;
}

// A key exists when it has a section of its own or is the parent of one, as in the registry.
bool key_exists(const RegistryDocument& doc, const std::string& path) {
    if (same_name(path, kHive)) return true;
    for (const RegistryKeyData& k : doc.keys)
        if (same_name(k.path, path) || starts_with_name(k.path, path + "\\")) return true;
    return false;
}

}  // namespace

// ---- RegistryDocument ----

std::optional<RegistryDocument> RegistryDocument::Parse(const std::string& input) {
    std::string_view text(input);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Lines end with LF or CRLF.
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(trim_blanks(line));
        start = end + 1;
    }

    RegistryDocument doc;
    size_t i = 0;
    while (i < lines.size() && lines[i].empty()) ++i;
    if (i == lines.size()) return doc;  // an empty file holds no settings
    if (lines[i] != kHeader) return std::nullopt;
    ++i;

    RegistryKeyData* key = nullptr;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.size() < 3 || line.back() != ']' || line[1] == '-') return std::nullopt;
            std::string path = line.substr(1, line.size() - 2);
            key = doc.FindKey(path);
            if (!key) {
                doc.keys.push_back(RegistryKeyData{path, {}});
                key = &doc.keys.back();
            }
            continue;
        }
        if (!key) return std::nullopt;

        RegistryValue value;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;  // the key's unnamed value
        } else if (!take_quoted(line, pos, value.name)) {
            return std::nullopt;
        }
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        if (pos >= line.size() || line[pos] != '=') return std::nullopt;
        ++pos;
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        std::string data = line.substr(pos);

        if (!data.empty() && data[0] == '"') {
            size_t q = 0;
            if (!take_quoted(data, q, value.text) || q != data.size()) return std::nullopt;
            value.type = RegistryValue::String;
        } else if (data.size() > 6 && same_name(data.substr(0, 6), "dword:")) {
            std::string digits = data.substr(6);
            if (digits.empty() || digits.size() > 8) return std::nullopt;
            uint32_t n = 0;
            for (char c : digits) {
                int d = hex_digit(c);
                if (d < 0) return std::nullopt;
                n = n * 16 + uint32_t(d);
            }
            value.type = RegistryValue::Dword;
            value.dword = n;
        } else if (data.size() >= 7 && same_name(data.substr(0, 7), "hex(1):")) {
            // A string in bytes, ended by one zero byte; long lists go on over lines ending in '\'.
            std::string list = data.substr(7);
            while (!list.empty() && list.back() == '\\') {
                list.pop_back();
                if (++i >= lines.size()) return std::nullopt;
                list += lines[i];
            }
            if (!take_hex_bytes(list, value.text)) return std::nullopt;
            if (!value.text.empty() && value.text.back() == '\0') value.text.pop_back();
            value.type = RegistryValue::String;
        } else {
            return std::nullopt;  // no other kind of value is kept here
        }

        // A name given twice: the later data counts, in the place of the first.
        if (RegistryValue* old = find_value(*key, value.name)) {
            old->type = value.type;
            old->text = std::move(value.text);
            old->dword = value.dword;
        } else {
            key->values.push_back(std::move(value));
        }
    }
    return doc;
}

std::string RegistryDocument::Serialize() const {
    static const char hex[] = "0123456789abcdef";
    std::string out = std::string(kHeader) + "\n\n";
    for (const RegistryKeyData& key : keys) {
        out += "[" + key.path + "]\n";
        for (const RegistryValue& v : key.values) {
            if (v.name.empty()) out += '@';
            else put_quoted(out, v.name);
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

RegistryKeyData* RegistryDocument::FindKey(const std::string& path) {
    for (RegistryKeyData& k : keys)
        if (same_name(k.path, path)) return &k;
    return nullptr;
}

RegistryKeyData& RegistryDocument::FindOrAddKey(const std::string& path) {
    if (RegistryKeyData* k = FindKey(path)) return *k;
    keys.push_back(RegistryKeyData{path, {}});
    return keys.back();
}

// ---- TRegistry ----

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

std::string TRegistry::StorePath() {
    std::string home = config_home();
    return home.empty() ? std::string() : home + "/Vosko/quarvedt.reg";
}

std::function<void(const std::string&)>& TRegistry::OnNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}

bool TRegistry::OpenKey(const std::string& key, bool CanCreate) {
    CloseKey();
    std::string path = full_key_path(key);
    if (path.find('\n') != std::string::npos) return false;  // no section line could hold it
    if (!key_exists(load_for_reading(), path)) {
        if (!CanCreate) return false;
        bool ok = modify([&](RegistryDocument& doc) {
            if (key_exists(doc, path)) return false;
            doc.keys.push_back(RegistryKeyData{path, {}});
            return true;
        });
        if (!ok) return false;
    }
    key_ = path;
    open_ = true;
    return true;
}

void TRegistry::CloseKey() {
    key_.clear();
    open_ = false;
}

std::optional<RegistryKeyData> TRegistry::snapshot_() {
    if (!open_) return std::nullopt;
    RegistryDocument doc = load_for_reading();
    if (RegistryKeyData* k = doc.FindKey(key_)) return std::move(*k);
    return std::nullopt;
}

std::vector<std::string> TRegistry::GetValueNames() {
    std::vector<std::string> names;
    if (auto key = snapshot_())
        for (const RegistryValue& v : key->values) names.push_back(v.name);
    return names;
}

bool TRegistry::ValueExists(const std::string& name) {
    auto key = snapshot_();
    return key && find_value(*key, name);
}

std::string TRegistry::ReadString(const std::string& name) {
    auto key = snapshot_();
    RegistryValue* v = key ? find_value(*key, name) : nullptr;
    if (!v) throw ERegistryException("Registry value '" + name + "' not found");
    if (v->type != RegistryValue::String) throw ERegistryException("Registry value '" + name + "' is not a string");
    return v->text;
}

int32_t TRegistry::ReadInteger(const std::string& name) {
    auto key = snapshot_();
    RegistryValue* v = key ? find_value(*key, name) : nullptr;
    if (!v) throw ERegistryException("Registry value '" + name + "' not found");
    if (v->type != RegistryValue::Dword)
        throw ERegistryException("Registry value '" + name + "' is not a 32-bit integer");
    return int32_t(v->dword);
}

namespace {

void write_value(bool open, const std::string& key_path, const RegistryValue& value) {
    if (!open) return;  // a key that could not be opened stores nothing, without a fuss
    if (value.name.find('\n') != std::string::npos)
        throw ERegistryException("Registry value name cannot hold a line break");
    bool ok = modify([&](RegistryDocument& doc) {
        RegistryKeyData& key = doc.FindOrAddKey(key_path);
        RegistryValue* old = find_value(key, value.name);
        if (!old) {
            key.values.push_back(value);
            return true;
        }
        if (old->type == value.type && old->text == value.text && old->dword == value.dword) return false;
        old->type = value.type;  // in place: the value keeps its position and first spelling
        old->text = value.text;
        old->dword = value.dword;
        return true;
    });
    if (!ok) throw ERegistryException("Cannot write the settings file \"" + TRegistry::StorePath() + "\"");
}

}  // namespace

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    RegistryValue v;
    v.type = RegistryValue::String;
    v.name = name;
    v.text = value;
    write_value(open_, key_, v);
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
    RegistryValue v;
    v.type = RegistryValue::Dword;
    v.name = name;
    v.dword = uint32_t(value);
    write_value(open_, key_, v);
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (!open_) return false;
    bool existed = false;
    bool ok = modify([&](RegistryDocument& doc) {
        RegistryKeyData* key = doc.FindKey(key_);
        if (!key) return false;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (same_name(it->name, name)) {
                key->values.erase(it);
                existed = true;
                return true;
            }
        }
        return false;
    });
    return ok && existed;
}
