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

#include <dirent.h>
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
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool starts_with_name(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && same_name(s.substr(0, prefix.size()), prefix);
}

// What names are indexed by.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view s) {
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
bool take_quoted(std::string_view line, size_t& pos, std::string& out) {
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
bool take_hex_bytes(std::string_view list, std::string& out) {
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

// NotRegular: a FIFO, a device, a folder; Failed: a file that cannot be read (errno says why).
enum class ReadResult { Ok, Missing, NotRegular, Failed };

// Only a regular file is read. It is opened without waiting, so a FIFO with no writer, or a
// device, cannot hold up the program; its type is looked at before anything is read from it.
ReadResult read_whole(const std::string& path, std::string& out, FileStamp* stamp = nullptr) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    auto fail = [fd](ReadResult result) {
        const int error = errno;
        close(fd);
        errno = error;
        return result;
    };
    struct stat st {};
    if (fstat(fd, &st) != 0) return fail(ReadResult::Failed);
    if (!S_ISREG(st.st_mode)) return fail(ReadResult::NotRegular);
    if (stamp) *stamp = stamp_of(st);
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ReadResult::Failed);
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

// Only a writer holding the lock makes the temporaries above, so one found while the lock is held
// is left from a write that was killed: it goes. Only names made as mkostemp makes them for this
// file (its name, ".", six letters or digits), and only regular files.
void remove_leftover_copies(const std::string& path) {
    const std::string folder = folder_of(path);
    const size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> left;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        bool made_here = true;
        for (char c : name.substr(prefix.size()))
            made_here = made_here && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        if (made_here) left.emplace_back(name);
    }
    closedir(dir);
    for (const std::string& name : left) {
        const std::string copy = folder + "/" + name;
        struct stat st {};
        if (lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(copy.c_str());
    }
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

// A settings path that is no regular file (a FIFO, a device, a folder) or a file that cannot be
// read is left where and as it is, and the settings are not kept. Said once in this run.
void leave_unreadable(const std::string& file, ReadResult result, int error, std::string& message) {
    if (!first_telling(file)) return;
    if (result == ReadResult::NotRegular)
        message = "The settings file \"" + file +
                  "\" could not be read. It is not a regular file, so it is left as it is and the settings are not kept.";
    else
        message = "The settings file \"" + file + "\" could not be read (" + std::strerror(error) +
                  "), so it is left as it is and the settings are not kept.";
}

}  // namespace

// One parsed version of the store, with its keys and values found by path and name without a
// walk. Never changed once made, so threads share it.
struct SettingsStore::Snapshot {
    RegistryDocument doc;
    std::unordered_map<std::string, const RegistryValue*> values;  // lower-cased "key\nname"
    std::unordered_map<std::string, std::vector<const RegistryKeyData*>> sections;  // lower-cased path

    explicit Snapshot(RegistryDocument parsed) : doc(std::move(parsed)) {
        for (const RegistryKeyData& key : doc.keys) {
            if (!key.raw_header.empty()) continue;
            sections[lowered(key.path)].push_back(&key);
            // A value listed in an earlier section of the key is shadowed by this one's.
            for (const RegistryValue& v : key.values)
                if (v.listed()) values[index_name(key.path, v.name)] = &v;
        }
    }
    static std::string index_name(const std::string& key, const std::string& name) {
        return lowered(key + '\n' + name);
    }
    const RegistryValue* find(const std::string& key, const std::string& name) const {
        auto it = values.find(index_name(key, name));
        return it == values.end() ? nullptr : it->second;
    }
    // The key's value names across its sections, in file order.
    std::vector<std::string> names(const std::string& key) const {
        std::vector<std::string> out;
        auto it = sections.find(lowered(key));
        if (it == sections.end()) return out;
        for (const RegistryKeyData* section : it->second)
            for (const RegistryValue& v : section->values)
                if (v.listed()) out.push_back(v.name);
        return out;
    }
    // A key exists when it has a section of its own or is the parent of one, as in the registry.
    bool has_key(const std::string& path) const {
        if (same_name(path, kHive) || sections.count(lowered(path))) return true;
        const std::string parent = path + "\\";
        for (const RegistryKeyData& k : doc.keys)
            if (k.raw_header.empty() && starts_with_name(k.path, parent)) return true;
        return false;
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
    const ReadResult read = read_whole(store, text, &stamp);
    if (read == ReadResult::NotRegular || read == ReadResult::Failed) {
        const int error = errno;
        std::string message;
        leave_unreadable(store, read, error, message);
        if (!message.empty()) tell(message);
    }
    if (read != ReadResult::Ok) return empty_document();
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
        const ReadResult read = read_whole(target, text);
        const int error = errno;
        // Beside a device or a FIFO no write of ours was ever made.
        if (read != ReadResult::NotRegular) remove_leftover_copies(target);
        switch (read) {
        case ReadResult::Missing: break;
        case ReadResult::NotRegular:
        case ReadResult::Failed:  // writing now would lose what it holds, or replace what is no file
            leave_unreadable(store, read, error, message);
            readable = false;
            break;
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

}  // namespace

// ---- RegistryDocument ----

namespace {

bool starts_with_word(std::string_view s, const char* word) {
    const size_t n = std::strlen(word);
    return s.size() >= n && same_name(s.substr(0, n), word);
}

// What the data after '=' holds, when it is a type this store uses.
bool read_data(std::string_view data, RegistryValue& value) {
    if (!data.empty() && data[0] == '"') {
        size_t q = 0;
        if (!take_quoted(data, q, value.text) || q != data.size()) return false;
        value.type = RegistryValue::String;
        return true;
    }
    if (data.size() > 6 && starts_with_word(data, "dword:")) {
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
    if (starts_with_word(data, "hex(1):")) {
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
    if (!line.empty() && line[0] == '@') pos = 1;
    else if (!take_quoted(line, pos, name)) return false;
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
    return split_value(line, name, data) && starts_with_word(data, "hex");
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
    const std::string_view tail = trim_blanks(last == std::string::npos ? std::string_view(raw) : std::string_view(raw).substr(last + 1));
    return !tail.empty() && tail.back() == '\\';
}

}  // namespace

std::optional<RegistryDocument> RegistryDocument::parse(const std::string& input) {
    // Binary bytes: no settings file, whatever its first line says.
    if (input.find('\0') != std::string::npos) return std::nullopt;
    std::string_view text(input);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Lines end with LF, CRLF or a lone CR; each is kept as read, without its end.
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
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

    // Where the value that counts of each lower-cased "key\nname" stands: a later one shadows it.
    std::unordered_map<std::string, std::pair<size_t, size_t>> counted;
    long current = -1;  // index of the section being read; -1 before the first
    std::string current_key;  // its lower-cased path and "\n"
    std::string name_key;     // that and a lower-cased value name
    for (; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        const std::string_view line = trim_blanks(raw);
        if (line.empty()) continue;  // blank lines are the writer's own layout
        if (line[0] == '[') {
            RegistryKeyData key;
            if (line.size() >= 3 && line.back() == ']' && line[1] != '-') {
                key.path = std::string(line.substr(1, line.size() - 2));
                key.header_line = std::string(raw);
                current_key = lowered(key.path) + '\n';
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
        if (starts_with_word(data, "hex")) {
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
        name_key.assign(current_key);
        for (char c : value.name) name_key += lower(c);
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
        if (!key.raw_header.empty()) out += key.raw_header + '\n';
        else if (!key.header_line.empty()) out += key.header_line + '\n';
        else out += "[" + key.path + "]\n";
        for (size_t n = 0; n < key.values.size(); ++n) {
            const RegistryValue& v = key.values[n];
            if (!v.raw.empty()) {
                out += v.raw;  // as read: the value is unchanged, or not one this store writes
                out += '\n';
                if (n + 1 < key.values.size() && needs_blank_after(v.raw)) out += '\n';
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
    if (!load_for_reading()->has_key(path)) {
        if (!can_create) return false;
        bool ok = modify([&](RegistryDocument& doc) {
            if (key_exists(doc, path)) return false;
            doc.find_or_add_key(path);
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

std::string string_of(const RegistryValue* v, const std::string& name) {
    if (!v) throw SettingsError("Registry value '" + name + "' not found");
    if (v->type != RegistryValue::String) throw SettingsError("Registry value '" + name + "' is not a string");
    return v->text;
}

void check_name(const std::string& name) {
    if (name.find_first_of("\r\n") != std::string::npos)
        throw SettingsError("Registry value name cannot hold a line break");
}

SettingsError write_failed() {
    return SettingsError("Cannot write the settings file \"" + SettingsStore::store_path() + "\"");
}

}  // namespace

std::vector<std::string> SettingsStore::value_names() {
    const Snapshot* snap = snapshot_();
    return snap ? snap->names(key_) : std::vector<std::string>{};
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

// A key that could not be opened stores nothing, without a fuss (edit_key does nothing then).
void SettingsStore::write_string(const std::string& name, const std::string& value) {
    edit_key([&](KeyEdit& key) { key.write_string(name, value); });
}

void SettingsStore::write_integer(const std::string& name, int32_t value) {
    edit_key([&](KeyEdit& key) { key.write_integer(name, value); });
}

bool SettingsStore::delete_value(const std::string& name) {
    if (!open_) return false;
    bool existed = false;
    bool ok = modify([&](RegistryDocument& doc) {
        KeyEdit key(doc, key_);
        existed = key.delete_value(name);
        return existed;
    });
    return ok && existed;
}

// ---- one change of a key ----

// The values that count, in file order across the key's sections.
std::vector<std::string> SettingsStore::KeyEdit::value_names() const {
    std::vector<std::string> names;
    for (size_t k : doc_.sections_of(path_))
        for (const RegistryValue& v : doc_.keys[k].values)
            if (v.listed()) names.push_back(v.name);
    return names;
}

RegistryValue* SettingsStore::KeyEdit::find_(const std::string& name) const {
    if (!indexed_) {
        index_.clear();
        for (size_t k : doc_.sections_of(path_)) {
            const std::vector<RegistryValue>& values = doc_.keys[k].values;
            for (size_t n = 0; n < values.size(); ++n)
                if (values[n].listed()) index_[lowered(values[n].name)] = Place{k, n};
        }
        indexed_ = true;
    }
    auto it = index_.find(lowered(name));
    return it == index_.end() ? nullptr : &doc_.keys[it->second.section].values[it->second.value];
}

std::string SettingsStore::KeyEdit::read_string(const std::string& name) const { return string_of(find_(name), name); }

// Sets the value in place (its own line alone changes) or adds it at the end of the key's last
// section. No change when it already held exactly that.
void SettingsStore::KeyEdit::write_(const RegistryValue& value) {
    check_name(value.name);
    if (RegistryValue* old = find_(value.name)) {
        if (old->type == value.type && old->type != RegistryValue::Other && old->text == value.text &&
            old->dword == value.dword)
            return;
        old->type = value.type;
        old->text = value.text;
        old->dword = value.dword;
        old->raw.clear();  // written here from now on
    } else {
        RegistryKeyData& key = doc_.find_or_add_key(path_);
        key.values.push_back(value);
        index_[lowered(value.name)] = Place{size_t(&key - doc_.keys.data()), key.values.size() - 1};
    }
    changed_ = true;
}

void SettingsStore::KeyEdit::write_string(const std::string& name, const std::string& value) {
    RegistryValue v;
    v.type = RegistryValue::String;
    v.name = name;
    v.text = value;
    write_(v);
}

void SettingsStore::KeyEdit::write_integer(const std::string& name, int32_t value) {
    RegistryValue v;
    v.type = RegistryValue::Dword;
    v.name = name;
    v.dword = uint32_t(value);
    write_(v);
}

// Removes the value and its shadowed copies, which would stand for it otherwise.
bool SettingsStore::KeyEdit::delete_value(const std::string& name) {
    if (!find_(name)) return false;
    for (size_t k : doc_.sections_of(path_))
        std::erase_if(doc_.keys[k].values, [&](const RegistryValue& v) {
            return (v.listed() || v.type == RegistryValue::Shadowed) && same_name(v.name, name);
        });
    indexed_ = false;
    changed_ = true;
    return true;
}

void SettingsStore::edit_key(const std::function<void(KeyEdit&)>& change) {
    if (!open_) return;
    bool ok = modify([&](RegistryDocument& doc) {
        KeyEdit edit(doc, key_);
        change(edit);
        return edit.changed();
    });
    if (!ok) throw write_failed();
}

std::vector<SettingsStore::ListedValue> SettingsStore::listed_values() {
    std::vector<ListedValue> out;
    const Snapshot* snap = snapshot_();
    if (!snap) return out;
    // Names and values from the one version just read, across every section of the key.
    for (const std::string& name : snap->names(key_)) {
        ListedValue listed{name, std::nullopt};
        const RegistryValue* v = snap->find(key_, name);
        if (v && v->type == RegistryValue::String) listed.text = v->text;
        out.push_back(std::move(listed));
    }
    return out;
}
