#include "platform/settings_store.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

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

// The value of that name; kept lines and shadowed copies name none.
template <class Key>
auto find_value(Key& key, const std::string& name) -> decltype(&key.values.front()) {
    for (auto& v : key.values)
        if (v.listed() && same_name(v.name, name)) return &v;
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

// What tells one version of the file from another: a replacement gets a new identity, an edit in
// place a new size or time.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp stamp_of(const struct stat& st) {
    FileStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult read_whole(const std::string& path, std::string& out, FileStamp* stamp = nullptr) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return ReadResult::Failed;
    }
    if (stamp) *stamp = stamp_of(st);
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

// The file the store's name stands for: a symbolic link (a dotfiles checkout) is followed, so the
// link stays and its target is replaced.
std::string store_target(const std::string& store) {
    std::string path = store;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string to(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(path.c_str(), to.data(), to.size());
        if (n < 0) return path;
        to.resize(size_t(n));
        path = !to.empty() && to[0] == '/' ? to : folder_of(path) + "/" + to;
    }
    return path;
}

// A file with no write permission is the user's way of pinning their settings. Root may write it
// anyway, so the mode bits are looked at here too.
bool read_only(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;  // not there: the folder decides
    return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

// Writes a temporary file beside the store and renames it over the store, so the store is always
// either the old or the new text. The store's folder must be writable: there is no fallback that
// overwrites the file in place, as that could leave half a file behind. stamp: what the new file is.
bool replace_whole(const std::string& path, const std::string& text, FileStamp& stamp) {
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
    // Taken after the rename, which changes the file's status time; the lock keeps other editors out.
    struct stat written {};
    stamp = stat(path.c_str(), &written) == 0 ? stamp_of(written) : FileStamp{};
    int dir = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

// How long a change waits for another editor's change before it gives up. Once a wait has run
// out, the changes of the next few seconds only try once: the shutdown makes several writes, and
// each waiting its second would hold up the close for all of them.
constexpr int kLockWaitMs = 1000;
constexpr long long kGiveUpQuietMs = 3000;
std::atomic<int> g_lock_wait_ms{kLockWaitMs};

long long monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

std::atomic<long long> g_last_give_up{-kGiveUpQuietMs - 1};

// The store's lock: an exclusive flock on "<store>.lock", held for one read-modify-write. It waits
// g_lock_wait_ms at most (wait false: not at all), so a program that holds it never freezes this one.
class StoreLock {
public:
    StoreLock(const std::string& store, bool wait) {
        fd_ = open((store + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        const long long start = monotonic_ms();
        if (start - g_last_give_up.load() < kGiveUpQuietMs) wait = false;
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            const long long now = monotonic_ms();
            if (error != EWOULDBLOCK || !wait || now - start >= g_lock_wait_ms.load()) {
                if (error == EWOULDBLOCK && wait) g_last_give_up.store(now);
                close(fd_);
                fd_ = -1;
                return;
            }
            timespec pause{0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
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
    auto& notice = SettingsStore::on_notice();
    if (notice) notice(message);
}

// Renames without replacing what is already at to. False with errno EEXIST when to is taken.
bool rename_no_replace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that flag: a second name, then the first one goes.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

// Whether the user has not yet been told about this file in this run: a file that stays unreadable
// is reported once, not at every read.
bool first_telling(const std::string& file) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> g(m);
    return told.insert(file).second;
}

// A file that is no settings file is moved aside with the lock held, to "<file>.bad", or
// "<file>.bad.2" and on when that is taken, so no earlier copy is ever replaced. Returns whether
// the file is out of the way, and the message for the user (empty when there is nothing to tell).
bool move_aside(const std::string& file, std::string& message) {
    std::string bad = file + ".bad";
    for (int n = 2; n < 10000; ++n) {
        if (rename_no_replace(file, bad)) {
            message = "The settings file \"" + file + "\" could not be read. It has been moved to \"" + bad +
                      "\" and the settings start empty.";
            return true;
        }
        if (errno != EEXIST) break;
        bad = file + ".bad." + std::to_string(n);
    }
    // It cannot be moved: say so once in this run, not at every read.
    const int error = errno;
    if (first_telling(file))
        message = "The settings file \"" + file + "\" could not be read and could not be moved to \"" + bad +
                  "\" (" + std::strerror(error) + "). The settings are not kept.";
    return false;
}

// A pinned (read-only) file that is no settings file is not moved: it stays as it is, the settings
// start empty and are not kept. Said once in this run, not at every read.
void leave_pinned(const std::string& file, std::string& message) {
    if (first_telling(file))
        message = "The settings file \"" + file +
                  "\" could not be read. It is read-only, so it is left as it is and the settings are not kept.";
}

}  // namespace

// One parsed version of the store, with its values found by key and name without a walk.
struct SettingsStore::Snapshot {
    RegistryDocument doc;
    std::unordered_map<std::string, const RegistryValue*> values;  // lower-cased "key\nname"

    explicit Snapshot(RegistryDocument parsed) : doc(std::move(parsed)) {
        for (const RegistryKeyData& key : doc.keys) {
            if (!key.raw_header.empty()) continue;
            for (const RegistryValue& v : key.values)
                if (v.listed()) values.emplace(index_name(key.path, v.name), &v);
        }
    }
    static std::string index_name(const std::string& key, const std::string& name) {
        std::string s = key + '\n' + name;
        for (char& c : s) c = lower(c);
        return s;
    }
    const RegistryValue* find(const std::string& key, const std::string& name) const {
        auto it = values.find(index_name(key, name));
        return it == values.end() ? nullptr : it->second;
    }
};

namespace {

using Snapshot = SettingsStore::Snapshot;

// The store as last parsed. A version written elsewhere is trusted only when it was already older
// than the coarsest file time step at the moment it was read; a newer one could be replaced by
// another of the same identity, size and time, so it is parsed again at the next read.
struct ParsedStore {
    std::string path;
    FileStamp stamp;
    bool trusted = false;
    std::shared_ptr<const Snapshot> doc;
};

std::mutex g_cache_mutex;
ParsedStore g_cache;

const std::shared_ptr<const Snapshot>& empty_document() {
    static const std::shared_ptr<const Snapshot> empty = std::make_shared<const Snapshot>(RegistryDocument{});
    return empty;
}

bool old_enough(const FileStamp& stamp) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long age_ms = (now.tv_sec - stamp.mtime.tv_sec) * 1000LL + (now.tv_nsec - stamp.mtime.tv_nsec) / 1000000;
    return age_ms > 100;
}

void remember(const std::string& path, const FileStamp& stamp, bool trusted,
              std::shared_ptr<const Snapshot> doc) {
    std::lock_guard<std::mutex> g(g_cache_mutex);
    g_cache = ParsedStore{path, stamp, trusted, std::move(doc)};
}

void forget() {
    std::lock_guard<std::mutex> g(g_cache_mutex);
    g_cache = ParsedStore{};
}

// The store as it is now, without waiting for anybody; a missing or unreadable file reads as empty.
std::shared_ptr<const Snapshot> load_for_reading() {
    std::string store = SettingsStore::store_path();
    if (store.empty()) return empty_document();
    struct stat st {};
    if (stat(store.c_str(), &st) != 0) return empty_document();
    {
        std::lock_guard<std::mutex> g(g_cache_mutex);
        if (g_cache.trusted && g_cache.path == store && g_cache.stamp == stamp_of(st)) return g_cache.doc;
    }
    std::string text;
    FileStamp stamp;
    if (read_whole(store, text, &stamp) != ReadResult::Ok) return empty_document();
    if (auto doc = RegistryDocument::parse(text)) {
        auto shared = std::make_shared<const Snapshot>(std::move(*doc));
        remember(store, stamp, old_enough(stamp), shared);
        return shared;
    }

    // No settings file: move it aside, unless another editor is changing the store right now (it
    // may be replacing it) or the file is pinned read-only. A read does not wait for the lock.
    std::string message;
    {
        StoreLock lock(store, false);
        if (lock.held()) {
            std::string target = store_target(store);
            if (read_whole(target, text) == ReadResult::Ok && !RegistryDocument::parse(text)) {
                if (read_only(target))
                    leave_pinned(target, message);
                else
                    move_aside(target, message);
            }
        }
    }
    forget();
    if (!message.empty()) tell(message);
    return empty_document();
}

// Re-reads the store under its lock, lets change() edit it, and writes it back when change() says
// it changed something. False when the lock cannot be had in time, or the store cannot be read or
// written; what change() throws passes through, and then nothing is written.
template <class Edit>
bool modify(Edit change) {
    std::string store = SettingsStore::store_path();
    if (store.empty() || !make_folders(folder_of(store))) return false;
    std::string message;
    bool ok = false;
    {
        StoreLock lock(store, true);
        if (!lock.held()) return false;
        const std::string target = store_target(store);
        std::string text;
        RegistryDocument doc;
        bool readable = true;
        // Parsed afresh: a change must start from exactly what is in the file now.
        switch (read_whole(target, text)) {
        case ReadResult::Missing: break;
        case ReadResult::Failed: readable = false; break;  // writing now would lose what it holds
        case ReadResult::Ok:
            if (auto parsed = RegistryDocument::parse(text)) doc = std::move(*parsed);
            else if (read_only(target)) {
                leave_pinned(target, message);
                readable = false;
            } else {
                readable = move_aside(target, message);
            }
            break;
        }
        if (readable) {
            if (!change(doc)) {
                ok = true;
            } else if (!read_only(target)) {
                std::string out = doc.serialize();
                FileStamp stamp;
                ok = replace_whole(target, out, stamp);
                // What was just written is known: the next reads need not parse it.
                if (ok) remember(store, stamp, true, std::make_shared<const Snapshot>(std::move(doc)));
            }
        }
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
        if (k.raw_header.empty() && (same_name(k.path, path) || starts_with_name(k.path, path + "\\"))) return true;
    return false;
}

const RegistryKeyData* find_key(const RegistryDocument& doc, const std::string& path) {
    for (const RegistryKeyData& k : doc.keys)
        if (k.raw_header.empty() && same_name(k.path, path)) return &k;
    return nullptr;
}

}  // namespace

// ---- RegistryDocument ----

namespace {

bool starts_with_word(const std::string& s, const char* word) {
    const size_t n = std::strlen(word);
    return s.size() >= n && same_name(s.substr(0, n), word);
}

// What the data after '=' holds, when it is a type this store uses.
bool read_data(const std::string& data, RegistryValue& value) {
    if (!data.empty() && data[0] == '"') {
        size_t q = 0;
        if (!take_quoted(data, q, value.text) || q != data.size()) return false;
        value.type = RegistryValue::String;
        return true;
    }
    if (data.size() > 6 && starts_with_word(data, "dword:")) {
        std::string digits = data.substr(6);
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
    if (starts_with_word(data, "hex(1):")) {
        // A string in bytes, ended by one zero byte.
        if (!take_hex_bytes(data.substr(7), value.text)) return false;
        if (!value.text.empty() && value.text.back() == '\0') value.text.pop_back();
        value.type = RegistryValue::String;
        return true;
    }
    return false;
}

}  // namespace

std::optional<RegistryDocument> RegistryDocument::parse(const std::string& input) {
    // Binary bytes: no settings file, whatever its first line says.
    if (input.find('\0') != std::string::npos) return std::nullopt;
    std::string_view text(input);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Lines end with LF, CRLF or a lone CR; each is kept as read, without its end.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }

    RegistryDocument doc;
    size_t i = 0;
    while (i < lines.size() && trim_blanks(lines[i]).empty()) ++i;
    if (i == lines.size()) return doc;  // an empty file holds no settings
    if (trim_blanks(lines[i]) != kHeader) return std::nullopt;
    ++i;

    long current = -1;  // index of the section being read; -1 before the first
    auto keep = [&](const std::string& raw) {
        if (current < 0) {
            doc.preamble.push_back(raw);
            return;
        }
        RegistryValue line;
        line.type = RegistryValue::Line;
        line.raw = raw;
        doc.keys[size_t(current)].values.push_back(std::move(line));
    };
    for (; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        const std::string line = trim_blanks(raw);
        if (line.empty()) continue;  // blank lines are the writer's own layout
        if (line[0] == '[') {
            if (line.size() >= 3 && line.back() == ']' && line[1] != '-') {
                std::string path = line.substr(1, line.size() - 2);
                current = -1;
                for (size_t k = 0; k < doc.keys.size(); ++k)
                    if (doc.keys[k].raw_header.empty() && same_name(doc.keys[k].path, path)) current = long(k);
                if (current < 0) {
                    doc.keys.push_back(RegistryKeyData{path, {}, {}});
                    current = long(doc.keys.size() - 1);
                }
            } else {
                doc.keys.push_back(RegistryKeyData{{}, {}, raw});
                current = long(doc.keys.size() - 1);
            }
            continue;
        }
        if (current < 0 || !doc.keys[size_t(current)].raw_header.empty() || line[0] == ';') {
            keep(raw);
            continue;
        }

        RegistryValue value;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;  // the key's unnamed value
        } else if (!take_quoted(line, pos, value.name)) {
            keep(raw);
            continue;
        }
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        if (pos >= line.size() || line[pos] != '=') {
            keep(raw);
            continue;
        }
        ++pos;
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        std::string data = line.substr(pos);
        value.raw = raw;
        // Byte lists go on over lines ending in '\', never over a blank one.
        if (starts_with_word(data, "hex")) {
            while (!data.empty() && data.back() == '\\' && i + 1 < lines.size() && !trim_blanks(lines[i + 1]).empty()) {
                data.pop_back();
                ++i;
                data += trim_blanks(lines[i]);
                value.raw += '\n';
                value.raw += lines[i];
            }
        }
        if (!read_data(data, value)) {
            value.type = RegistryValue::Other;
            value.text.clear();
        }

        // A name given again: the later data counts; the earlier line stays where it stands.
        std::vector<RegistryValue>& values = doc.keys[size_t(current)].values;
        if (RegistryValue* old = find_value(doc.keys[size_t(current)], value.name)) {
            old->type = RegistryValue::Shadowed;
            values.insert(values.begin() + (old - values.data()) + 1, std::move(value));
        } else {
            values.push_back(std::move(value));
        }
    }
    return doc;
}

std::string RegistryDocument::serialize() const {
    static const char hex[] = "0123456789abcdef";
    std::string out = std::string(kHeader) + "\n\n";
    for (const std::string& line : preamble) out += line + '\n';
    if (!preamble.empty()) out += '\n';
    for (const RegistryKeyData& key : keys) {
        if (key.raw_header.empty()) out += "[" + key.path + "]\n";
        else out += key.raw_header + '\n';
        for (const RegistryValue& v : key.values) {
            if (!v.raw.empty()) {
                out += v.raw;  // as read: the value is unchanged, or not one this store writes
                out += '\n';
                // It ended on a '\' before a blank line or the end: a blank line keeps the next
                // line from being read as its continuation.
                const size_t last = v.raw.rfind('\n');
                const std::string tail = trim_blanks(last == std::string::npos ? v.raw : v.raw.substr(last + 1));
                if (!tail.empty() && tail.back() == '\\') out += '\n';
                continue;
            }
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

RegistryKeyData* RegistryDocument::find_key(const std::string& path) {
    for (RegistryKeyData& k : keys)
        if (k.raw_header.empty() && same_name(k.path, path)) return &k;
    return nullptr;
}

RegistryKeyData& RegistryDocument::find_or_add_key(const std::string& path) {
    if (RegistryKeyData* k = find_key(path)) return *k;
    keys.push_back(RegistryKeyData{path, {}, {}});
    return keys.back();
}

// ---- SettingsStore ----

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

std::string SettingsStore::store_path() {
    std::string home = config_home();
    return home.empty() ? std::string() : home + "/Vosko/quarvedt.reg";
}

int SettingsStore::set_lock_wait_ms(int ms) { return g_lock_wait_ms.exchange(ms); }

std::function<void(const std::string&)>& SettingsStore::on_notice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}

bool SettingsStore::open_key(const std::string& key, bool can_create) {
    close_key();
    std::string path = full_key_path(key);
    if (path.find_first_of("\r\n") != std::string::npos) return false;  // no section line could hold it
    if (!key_exists(load_for_reading()->doc, path)) {
        if (!can_create) return false;
        bool ok = modify([&](RegistryDocument& doc) {
            if (key_exists(doc, path)) return false;
            doc.keys.push_back(RegistryKeyData{path, {}, {}});
            return true;
        });
        if (!ok) return false;
    }
    key_ = path;
    open_ = true;
    return true;
}

void SettingsStore::close_key() {
    key_.clear();
    open_ = false;
    doc_.reset();
}

const SettingsStore::Snapshot* SettingsStore::snapshot_() {
    if (!open_) return nullptr;
    doc_ = load_for_reading();
    return doc_.get();
}

const RegistryValue* SettingsStore::find_(const std::string& name) {
    const Snapshot* snap = snapshot_();
    return snap ? snap->find(key_, name) : nullptr;
}

namespace {

std::vector<std::string> names_of(const RegistryKeyData& key) {
    std::vector<std::string> names;
    for (const RegistryValue& v : key.values)
        if (v.listed()) names.push_back(v.name);
    return names;
}

std::string string_of(const RegistryValue* v, const std::string& name) {
    if (!v) throw SettingsError("Registry value '" + name + "' not found");
    if (v->type != RegistryValue::String) throw SettingsError("Registry value '" + name + "' is not a string");
    return v->text;
}

// Sets the value in place (it keeps its position and first spelling) or adds it at the end.
// False when it already held exactly that.
bool set_value(RegistryKeyData& key, const RegistryValue& value) {
    RegistryValue* old = find_value(key, value.name);
    if (!old) {
        key.values.push_back(value);
        return true;
    }
    if (old->type == value.type && old->type != RegistryValue::Other && old->text == value.text &&
        old->dword == value.dword)
        return false;
    old->type = value.type;
    old->text = value.text;
    old->dword = value.dword;
    old->raw.clear();  // written here from now on
    return true;
}

// Removes the value and its shadowed copies, which would stand for it otherwise.
bool remove_value(RegistryKeyData& key, const std::string& name) {
    if (!find_value(key, name)) return false;
    std::erase_if(key.values, [&](const RegistryValue& v) {
        return (v.listed() || v.type == RegistryValue::Shadowed) && same_name(v.name, name);
    });
    return true;
}

void check_name(const std::string& name) {
    if (name.find_first_of("\r\n") != std::string::npos)
        throw SettingsError("Registry value name cannot hold a line break");
}

SettingsError write_failed() {
    return SettingsError("Cannot write the settings file \"" + SettingsStore::store_path() + "\"");
}

void write_value(bool open, const std::string& key_path, const RegistryValue& value) {
    if (!open) return;  // a key that could not be opened stores nothing, without a fuss
    check_name(value.name);
    bool ok = modify([&](RegistryDocument& doc) { return set_value(doc.find_or_add_key(key_path), value); });
    if (!ok) throw write_failed();
}

}  // namespace

std::vector<std::string> SettingsStore::value_names() {
    const Snapshot* snap = snapshot_();
    const RegistryKeyData* key = snap ? find_key(snap->doc, key_) : nullptr;
    return key ? names_of(*key) : std::vector<std::string>{};
}

bool SettingsStore::value_exists(const std::string& name) { return find_(name) != nullptr; }

std::string SettingsStore::read_string(const std::string& name) { return string_of(find_(name), name); }

int32_t SettingsStore::read_integer(const std::string& name) {
    const RegistryValue* v = find_(name);
    if (!v) throw SettingsError("Registry value '" + name + "' not found");
    if (v->type != RegistryValue::Dword)
        throw SettingsError("Registry value '" + name + "' is not a 32-bit integer");
    return int32_t(v->dword);
}

void SettingsStore::write_string(const std::string& name, const std::string& value) {
    RegistryValue v;
    v.type = RegistryValue::String;
    v.name = name;
    v.text = value;
    write_value(open_, key_, v);
}

void SettingsStore::write_integer(const std::string& name, int32_t value) {
    RegistryValue v;
    v.type = RegistryValue::Dword;
    v.name = name;
    v.dword = uint32_t(value);
    write_value(open_, key_, v);
}

bool SettingsStore::delete_value(const std::string& name) {
    if (!open_) return false;
    bool existed = false;
    bool ok = modify([&](RegistryDocument& doc) {
        RegistryKeyData* key = doc.find_key(key_);
        existed = key && remove_value(*key, name);
        return existed;
    });
    return ok && existed;
}

// ---- one change of a key ----

std::vector<std::string> SettingsStore::KeyEdit::value_names() const { return names_of(key_); }

const RegistryValue* SettingsStore::KeyEdit::find_(const std::string& name) const {
    auto lowered = [](std::string s) {
        for (char& c : s) c = lower(c);
        return s;
    };
    if (index_.empty())
        for (const RegistryValue& v : key_.values)
            if (v.listed()) index_.emplace(lowered(v.name), &v);
    auto it = index_.find(lowered(name));
    return it == index_.end() ? nullptr : it->second;
}

std::string SettingsStore::KeyEdit::read_string(const std::string& name) const { return string_of(find_(name), name); }

void SettingsStore::KeyEdit::write_string(const std::string& name, const std::string& value) {
    check_name(name);
    RegistryValue v;
    v.type = RegistryValue::String;
    v.name = name;
    v.text = value;
    index_.clear();
    changed_ = set_value(key_, v) || changed_;
}

bool SettingsStore::KeyEdit::delete_value(const std::string& name) {
    index_.clear();
    const bool removed = remove_value(key_, name);
    changed_ = removed || changed_;
    return removed;
}

void SettingsStore::edit_key(const std::function<void(KeyEdit&)>& change) {
    if (!open_) return;
    bool ok = modify([&](RegistryDocument& doc) {
        KeyEdit edit(doc.find_or_add_key(key_));
        change(edit);
        return edit.changed();
    });
    if (!ok) throw write_failed();
}

std::vector<SettingsStore::ListedValue> SettingsStore::listed_values() {
    const Snapshot* snap = snapshot_();
    const RegistryKeyData* key = snap ? find_key(snap->doc, key_) : nullptr;
    std::vector<ListedValue> out;
    if (!key) return out;
    for (const RegistryValue& v : key->values) {
        if (!v.listed()) continue;
        ListedValue listed{v.name, std::nullopt};
        if (v.type == RegistryValue::String) listed.text = v.text;
        out.push_back(std::move(listed));
    }
    return out;
}
