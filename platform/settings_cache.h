#pragma once
// The settings store as last parsed, shared by every store object of the process, and the rules
// for when that version may stand for the file without reading it again.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry_text.h"
#include "platform/settings_file.h"

// One parsed version of the store, with its keys and values found by path and name without a
// walk. Never changed once made, so threads share it.
class SettingsSnapshot {
public:
    explicit SettingsSnapshot(RegistryDocument parsed);
    // Its indexes point into doc_: a copy would point into the original.
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;
    ~SettingsSnapshot() = default;
    const RegistryValue* find(const std::string& key, const std::string& name) const;
    // The key's listed values across its sections, in file order: each one counts, since the parse
    // marked the earlier of two alike as shadowed.
    std::vector<const RegistryValue*> listed(const std::string& key) const;
    std::vector<std::string> names(const std::string& key) const;
    bool has_key(const std::string& path) const { return doc_.has_key(path); }

private:
    static std::string index_name(const std::string& key, const std::string& name);
    RegistryDocument doc_;
    std::unordered_map<std::string, const RegistryValue*> values_;                   // lower-cased "key\nname"
    std::unordered_map<std::string, std::vector<const RegistryKeyData*>> sections_;  // lower-cased path
};

using SharedSnapshot = std::shared_ptr<const SettingsSnapshot>;

// What a missing, unreadable or damaged store reads as.
const SharedSnapshot& empty_snapshot();
// The version last parsed when it may stand for the file at path with this stamp; else none.
SharedSnapshot cached_snapshot(const std::string& path, const FileStamp& stamp);
// A version read from the file: trusted only when the file was old enough as it was read.
void remember_read(const std::string& path, const FileStamp& stamp, SharedSnapshot doc);
// A version just written here under the lock: known, so trusted at once.
void remember_written(const std::string& path, const FileStamp& stamp, SharedSnapshot doc);
void forget_snapshot();
