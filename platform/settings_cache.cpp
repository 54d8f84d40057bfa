#include "platform/settings_cache.h"

#include <mutex>

namespace {

// A version written elsewhere is trusted only when it was already older than the step of the file
// times when it was read: a newer one could be replaced by another of the same identity, size and
// time, so it is parsed again at the next read. File times come from the kernel's coarse clock,
// which steps once a tick, every 1 ms (1000 Hz) to 10 ms (100 Hz); 100 ms is ten of its coarsest
// steps, room for a clock read late. A file system with whole-second times (FAT, ext3) is not covered.
constexpr long long kTrustedAgeMs = 100;

struct ParsedStore {
    std::string path;
    FileStamp stamp;
    bool trusted = false;
    SharedSnapshot doc;
};

std::mutex g_cache_mutex;
ParsedStore g_cache;

bool old_enough(const FileStamp& stamp) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long age_ms = (now.tv_sec - stamp.mtime.tv_sec) * 1000LL + (now.tv_nsec - stamp.mtime.tv_nsec) / 1000000;
    return age_ms > kTrustedAgeMs;
}

void remember(const std::string& path, const FileStamp& stamp, bool trusted, SharedSnapshot doc) {
    std::lock_guard<std::mutex> g(g_cache_mutex);
    g_cache = ParsedStore{path, stamp, trusted, std::move(doc)};
}

}  // namespace

SettingsSnapshot::SettingsSnapshot(RegistryDocument parsed) : doc_(std::move(parsed)) {
    for (const RegistryKeyData& key : doc_.keys) {
        if (!key.raw_header.empty()) continue;
        sections_[lowered(key.path)].push_back(&key);
        // A value listed in an earlier section of the key is shadowed by this one's.
        for (const RegistryValue& v : key.values)
            if (v.listed()) values_[index_name(key.path, v.name)] = &v;
    }
}

std::string SettingsSnapshot::index_name(const std::string& key, const std::string& name) {
    return lowered(key + '\n' + name);
}

const RegistryValue* SettingsSnapshot::find(const std::string& key, const std::string& name) const {
    auto it = values_.find(index_name(key, name));
    return it == values_.end() ? nullptr : it->second;
}

std::vector<const RegistryValue*> SettingsSnapshot::listed(const std::string& key) const {
    std::vector<const RegistryValue*> out;
    auto it = sections_.find(lowered(key));
    if (it == sections_.end()) return out;
    for (const RegistryKeyData* section : it->second)
        for (const RegistryValue& v : section->values)
            if (v.listed()) out.push_back(&v);
    return out;
}

std::vector<std::string> SettingsSnapshot::names(const std::string& key) const {
    std::vector<std::string> out;
    for (const RegistryValue* v : listed(key)) out.push_back(v->name);
    return out;
}

const SharedSnapshot& empty_snapshot() {
    static const SharedSnapshot empty = std::make_shared<const SettingsSnapshot>(RegistryDocument{});
    return empty;
}

SharedSnapshot cached_snapshot(const std::string& path, const FileStamp& stamp) {
    std::lock_guard<std::mutex> g(g_cache_mutex);
    if (g_cache.trusted && g_cache.path == path && g_cache.stamp == stamp) return g_cache.doc;
    return nullptr;
}

void remember_read(const std::string& path, const FileStamp& stamp, SharedSnapshot doc) {
    remember(path, stamp, old_enough(stamp), std::move(doc));
}

void remember_written(const std::string& path, const FileStamp& stamp, SharedSnapshot doc) {
    remember(path, stamp, true, std::move(doc));
}

void forget_snapshot() {
    std::lock_guard<std::mutex> g(g_cache_mutex);
    g_cache = ParsedStore{};
}
