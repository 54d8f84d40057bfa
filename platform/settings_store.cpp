#include "platform/settings_store.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/file_replace.h"
#include "platform/settings_cache.h"
#include "platform/settings_file.h"

namespace {

// The store's own file: a new one is the user's alone.
constexpr mode_t kNewStoreMode = 0600;

void tell(const std::string& message) {
    auto& notice = SettingsStore::on_notice();
    if (notice) notice(message);
}

// Whether the user has not yet been told about this file in this run: a file that stays unreadable
// is reported once, not at every read.
bool first_telling(const std::string& file) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> g(m);
    return told.insert(file).second;
}

// A file that is no settings file is moved aside with the lock held, so no earlier copy is ever
// replaced. Returns whether the file is out of the way, and the message for the user (empty when
// there is nothing to tell).
bool move_aside_telling(const std::string& file, std::string& message) {
    std::string bad;
    if (move_aside(file, bad)) {
        message = "The settings file \"" + file + "\" could not be read. It has been moved to \"" + bad +
                  "\" and the settings start empty.";
        return true;
    }
    // It cannot be moved: say so once in this run, not at every read.
    const int error = errno;
    if (first_telling(file))
        message = "The settings file \"" + file + "\" could not be read and could not be moved to \"" + bad + "\" (" +
                  std::strerror(error) + "). The settings are not kept.";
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
        message =
            "The settings file \"" + file +
            "\" could not be read. It is not a regular file, so it is left as it is and the settings are not kept.";
    else
        message = "The settings file \"" + file + "\" could not be read (" + std::strerror(error) +
                  "), so it is left as it is and the settings are not kept.";
}

// The store as it is now, without waiting for anybody; a missing or unreadable file reads as empty.
SharedSnapshot load_for_reading() {
    std::string store = SettingsStore::store_path();
    if (store.empty()) return empty_snapshot();
    struct stat st {};
    if (stat(store.c_str(), &st) != 0) return empty_snapshot();
    if (SharedSnapshot cached = cached_snapshot(store, stamp_of(st))) return cached;
    std::string text;
    FileStamp stamp;
    const ReadResult read = read_whole(store, text, &stamp);
    if (read == ReadResult::NotRegular || read == ReadResult::Failed) {
        const int error = errno;
        std::string message;
        leave_unreadable(store, read, error, message);
        if (!message.empty()) tell(message);
    }
    if (read != ReadResult::Ok) return empty_snapshot();
    if (auto doc = RegistryDocument::parse(text)) {
        auto shared = std::make_shared<const SettingsSnapshot>(std::move(*doc));
        remember_read(store, stamp, shared);
        return shared;
    }

    // No settings file: move it aside, unless another editor is changing the store right now (it
    // may be replacing it) or the file is pinned read-only. A read does not wait for the lock.
    std::string message;
    {
        StoreLock lock(store, false);
        if (lock.held()) {
            std::string target = follow_links(store).path;
            if (read_whole(target, text) == ReadResult::Ok && !RegistryDocument::parse(text)) {
                if (read_only(target))
                    leave_pinned(target, message);
                else
                    move_aside_telling(target, message);
            }
        }
    }
    forget_snapshot();
    if (!message.empty()) tell(message);
    return empty_snapshot();
}

std::string full_key_path(const std::string& key) {
    std::string rel = key;
    if (!rel.empty() && rel.front() == '\\') rel.erase(0, 1);
    while (!rel.empty() && rel.back() == '\\') rel.pop_back();
    return rel.empty() ? std::string(kRegistryHive) : std::string(kRegistryHive) + "\\" + rel;
}

}  // namespace

// Re-reads the store under its lock, lets change() edit it, and writes it back when change() says
// it changed something. False when the lock cannot be had in time, or the store cannot be read or
// written; what change() throws passes through, and then nothing is written.
template <class Edit>
bool SettingsStore::modify_(Edit change) {
    const std::string store = store_path();
    if (store.empty() || !make_folders(folder_of(store))) return false;
    std::string message;
    bool ok = false;
    {
        StoreLock lock(store, !patience_ || patience_->waits());
        if (!lock.held()) {
            if (lock.wait_ran_out() && patience_) patience_->ran_out();
            return false;
        }
        const std::string target = follow_links(store).path;
        std::string text;
        RegistryDocument doc;
        bool readable = true;
        // Parsed afresh: a change must start from exactly what is in the file now.
        const ReadResult read = read_whole(target, text);
        const int error = errno;
        // Beside a device or a FIFO no write of ours was ever made.
        if (read != ReadResult::NotRegular) remove_leftover_copies(target);
        switch (read) {
            case ReadResult::Missing:
                break;
            case ReadResult::NotRegular:
            case ReadResult::Failed:  // writing now would lose what it holds, or replace what is no file
                leave_unreadable(store, read, error, message);
                readable = false;
                break;
            case ReadResult::Ok:
                if (auto parsed = RegistryDocument::parse(text))
                    doc = std::move(*parsed);
                else if (read_only(target)) {
                    leave_pinned(target, message);
                    readable = false;
                } else {
                    readable = move_aside_telling(target, message);
                }
                break;
        }
        if (readable) {
            if (!change(doc)) {
                ok = true;
            } else if (!read_only(target)) {
                ok = replace_file(target, doc.serialize(), kNewStoreMode).replaced;
                // What was just written is known: the next reads need not parse it. Its stamp is
                // taken after the rename, which changes the status time; the lock keeps others out.
                if (ok) {
                    struct stat written {};
                    const FileStamp stamp = stat(target.c_str(), &written) == 0 ? stamp_of(written) : FileStamp{};
                    remember_written(store, stamp, std::make_shared<const SettingsSnapshot>(std::move(doc)));
                }
            }
        }
    }
    if (!message.empty()) tell(message);  // after the lock: a message box must not hold up others
    return ok;
}

// ---- SettingsStore ----

SettingsStore::SettingsStore(LockPatience* patience) : patience_(patience) {}
SettingsStore::~SettingsStore() = default;

std::string SettingsStore::store_path() {
    std::string home = config_home();
    return home.empty() ? std::string() : home + "/Vosko/quarvedt.reg";
}

int SettingsStore::set_lock_wait_ms(int ms) { return ::set_lock_wait_ms(ms); }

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
        bool ok = modify_([&](RegistryDocument& doc) {
            if (doc.has_key(path)) return false;
            doc.find_or_add_key(path);
            return true;
        });
        if (!ok) return false;
    }
    key_ = path;
    return true;
}

void SettingsStore::close_key() {
    key_.clear();
    doc_.reset();
}

const SettingsSnapshot* SettingsStore::snapshot_() {
    if (key_.empty()) return nullptr;
    doc_ = load_for_reading();
    return doc_.get();
}

const RegistryValue* SettingsStore::find_(const std::string& name) {
    const SettingsSnapshot* snap = snapshot_();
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
    return SettingsError{"Cannot write the settings file \"" + SettingsStore::store_path() + "\""};
}

}  // namespace

std::vector<std::string> SettingsStore::value_names() {
    const SettingsSnapshot* snap = snapshot_();
    return snap ? snap->names(key_) : std::vector<std::string>{};
}

bool SettingsStore::value_exists(const std::string& name) { return find_(name) != nullptr; }

std::string SettingsStore::read_string(const std::string& name) { return string_of(find_(name), name); }

int32_t SettingsStore::read_integer(const std::string& name) {
    const RegistryValue* v = find_(name);
    if (!v) throw SettingsError("Registry value '" + name + "' not found");
    if (v->type != RegistryValue::Dword) throw SettingsError("Registry value '" + name + "' is not a 32-bit integer");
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
    if (key_.empty()) return false;
    bool existed = false;
    bool ok = modify_([&](RegistryDocument& doc) {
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

bool SettingsStore::KeyEdit::has_listed_(const std::string& name) const {
    for (size_t k : doc_.sections_of(path_))
        for (const RegistryValue& v : doc_.keys[k].values)
            if (v.listed() && same_name(v.name, name)) return true;
    return false;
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
    // After a deletion the index is out of date; a walk finds the value without building it again,
    // so a run of deletions (the Reopen list brought down to 25) stays one pass each.
    if (indexed_ ? !find_(name) : !has_listed_(name)) return false;
    for (size_t k : doc_.sections_of(path_))
        std::erase_if(doc_.keys[k].values, [&](const RegistryValue& v) {
            return (v.listed() || v.type == RegistryValue::Shadowed) && same_name(v.name, name);
        });
    indexed_ = false;
    changed_ = true;
    return true;
}

void SettingsStore::edit_key(const std::function<void(KeyEdit&)>& change) {
    if (key_.empty()) return;
    bool ok = modify_([&](RegistryDocument& doc) {
        KeyEdit edit(doc, key_);
        change(edit);
        return edit.changed();
    });
    if (!ok) throw write_failed();
}

std::vector<SettingsStore::ListedValue> SettingsStore::listed_values() {
    std::vector<ListedValue> out;
    const SettingsSnapshot* snap = snapshot_();
    if (!snap) return out;
    // Names and values from the one version just read, across every section of the key.
    for (const RegistryValue* v : snap->listed(key_)) {
        ListedValue listed{v->name, std::nullopt};
        if (v->type == RegistryValue::String) listed.text = v->text;
        out.push_back(std::move(listed));
    }
    return out;
}
