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

struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    std::string path;  // "HKEY_CURRENT_USER\Software\Vosko\quarvedt"
    std::vector<RegistryValue> values;  // creation order, kept lines where they stood
    // A section line the store does not use ("[-key]", a damaged one): the section is no key here,
    // and it and every line under it are written back as they were read.
    std::string raw_header;
    // The section line of a key as read, blanks around it included, written back as it was;
    // empty for a section made here.
    std::string header_line;
};

// The whole store, parsed. Plain data so the reader can be fuzzed.
struct RegistryDocument {
    // Kept lines between the header and the first section (a byte list continued with '\' is one).
    std::vector<std::string> preamble;
    // One per section line, in file order. A key given in several sections keeps each where it
    // stands; a value given in a later one counts, and the earlier one is Shadowed, as for a value
    // given twice in one section. Sections are only ever added at the end (the index counts on it).
    std::vector<RegistryKeyData> keys;
    // Parses REGEDIT4 text line by line; nullopt only when it is no settings file at all (no
    // REGEDIT4 header, or binary bytes).
    static std::optional<RegistryDocument> parse(const std::string& text);
    std::string serialize() const;
    // The key's last section, where a new value goes; case-insensitive.
    RegistryKeyData* find_key(const std::string& path);
    RegistryKeyData& find_or_add_key(const std::string& path);
    // Where in keys the key's sections stand, in file order.
    std::vector<size_t> sections_of(const std::string& path);

private:
    const std::vector<size_t>* indexed_(const std::string& path);
    std::unordered_map<std::string, std::vector<size_t>> key_index_;  // lower-cased path
    size_t indexed_keys_ = 0;  // keys before this one are in key_index_
};

class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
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
        KeyEdit(RegistryDocument& doc, const std::string& path) : doc_(doc), path_(path) {}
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
    // SettingsError when the lock, the file or the write fails (nothing is stored then);
    // what change throws passes through and nothing is stored. With no key open it does nothing.
    void edit_key(const std::function<void(KeyEdit&)>& change);

    // One parsed version of the store; its insides are the store's own.
    struct Snapshot;

    // Where the store lives; tests point it elsewhere through XDG_CONFIG_HOME.
    static std::string store_path();
    // How long a change waits for another program's lock (1 s); returns the old figure. Tests of
    // contention set it longer, so a loaded machine cannot make them give up.
    static int set_lock_wait_ms(int ms);
    // Shown once when a damaged store is moved aside. Set by the program to a message box.
    static std::function<void(const std::string&)>& on_notice();

private:
    const Snapshot* snapshot_();
    const RegistryValue* find_(const std::string& name);
    std::shared_ptr<const Snapshot> doc_;  // the version last read, kept alive while in use
    std::string key_;  // full path, empty when closed
    bool open_ = false;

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
