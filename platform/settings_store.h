#pragma once
// Settings under the current user, kept as one REGEDIT4 text file at
// $XDG_CONFIG_HOME/Vosko/quarvedt.reg (default ~/.config). Reads take no lock: every change is
// written to a new file that replaces the store whole, so a reader sees one whole version. A change
// re-reads the file under a lock (waiting about a second at most), so two editors lose no value.
// Lines the store does not understand are kept where they stand and written back unchanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry_text.h"

struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decides whether a store object's changes wait for another program's lock, and hears when a wait
// ran out; without one a change always waits the usual time.
class LockPatience {
public:
    virtual ~LockPatience() = default;
    virtual bool waits() = 0;
    virtual void ran_out() = 0;
};

class SettingsSnapshot;

class SettingsStore {
public:
    // patience decides whether this object's changes wait for another program's lock; it must
    // outlive the object.
    explicit SettingsStore(LockPatience* patience = nullptr);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // key like "\Software\Vosko\quarvedt", under the current user. False when it cannot be opened.
    bool open_key(const std::string& key, bool can_create);
    void close_key();

    std::vector<std::string> value_names();  // creation order, names as stored
    bool value_exists(const std::string& name);
    // Throws SettingsError when missing or not a string.
    std::string read_string(const std::string& name);
    // Throws SettingsError when missing or not a 32-bit integer.
    int32_t read_integer(const std::string& name);
    bool read_bool(const std::string& name) { return read_integer(name) != 0; }
    // Throw SettingsError when the store cannot be written. With no key open (open_key failed)
    // they store nothing and do not throw.
    void write_string(const std::string& name, const std::string& value);
    void write_integer(const std::string& name, int32_t value);
    // True when the value was there and its removal was stored.
    bool delete_value(const std::string& name);

    // The open key inside one change: what edit_key sees and does. Reads and writes find a value
    // through an index by name, so an edit of a key of any size stays linear.
    class KeyEdit {
    public:
        KeyEdit(RegistryDocument& doc, std::string path) : doc_(doc), path_(std::move(path)) {}
        std::vector<std::string> value_names() const;
        // Throws SettingsError when missing or not a string.
        std::string read_string(const std::string& name) const;
        // A value already there keeps its place and first spelling; a new one goes last.
        void write_string(const std::string& name, const std::string& value);
        void write_integer(const std::string& name, int32_t value);
        bool delete_value(const std::string& name);
        bool changed() const { return changed_; }

    private:
        struct Place {
            size_t section;  // in the document's keys
            size_t value;
        };
        RegistryValue* find_(const std::string& name) const;
        bool has_listed_(const std::string& name) const;
        void write_(const RegistryValue& value);
        RegistryDocument& doc_;
        std::string path_;
        bool changed_ = false;
        // Lower-cased name to the value that counts; made at the first use, made again after a
        // deletion, kept up to date by a write.
        mutable std::unordered_map<std::string, Place> index_;
        mutable bool indexed_ = false;
    };
    // One read-modify-write of the open key under the store's lock: change reads and edits the
    // key as it is in the file now, and what it did is stored in one write. Throws
    // SettingsError when the lock, the file or the write fails (nothing is stored then; a lock held
    // elsewhere for the whole wait is such a failure);
    // what change throws passes through and nothing is stored. With no key open it does nothing.
    void edit_key(const std::function<void(KeyEdit&)>& change);

    // Where the store lives; tests point it elsewhere through XDG_CONFIG_HOME.
    static std::string store_path();
    // How long a change waits for another program's lock (1 s); returns the old figure. Tests of
    // contention set it longer, so a loaded machine cannot make them give up.
    static int set_lock_wait_ms(int ms);
    // Shown once when a damaged store is moved aside. Set by the program to a message box.
    static std::function<void(const std::string&)>& on_notice();

private:
    const SettingsSnapshot* snapshot_();
    const RegistryValue* find_(const std::string& name);
    template <class Edit>
    bool modify_(Edit change);
    LockPatience* patience_;
    std::shared_ptr<const SettingsSnapshot> doc_;  // the version last read, kept alive while in use
    std::string key_;                              // full path, empty when closed

public:
    // A listed value of the open key: its name as stored, and its string (none when it holds
    // another type).
    struct ListedValue {
        std::string name;
        std::optional<std::string> text;
    };
    // Every listed value of the open key in creation order, names and strings from one version of
    // the file, so a change made elsewhere in between cannot leave a name without its value.
    std::vector<ListedValue> listed_values();
};
