#pragma once
// Settings under the current user, kept as one REGEDIT4 text file at
// $XDG_CONFIG_HOME/Vosko/quarvedt.reg (default ~/.config). Every change re-reads the file
// under a lock and replaces it atomically, so two editors lose no value.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct ERegistryException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One value as stored.
struct RegistryValue {
    enum Type { String, Dword } type = String;
    std::string name;  // as first written; matched without regard to case
    std::string text;
    uint32_t dword = 0;
};

struct RegistryKeyData {
    std::string path;  // "HKEY_CURRENT_USER\Software\Vosko\quarvedt"
    std::vector<RegistryValue> values;  // creation order
};

// The whole store, parsed. Plain data so the reader can be fuzzed.
struct RegistryDocument {
    std::vector<RegistryKeyData> keys;
    // Parses REGEDIT4 text; nullopt when it cannot be parsed.
    static std::optional<RegistryDocument> Parse(const std::string& text);
    std::string Serialize() const;
    RegistryKeyData* FindKey(const std::string& path);  // case-insensitive
    RegistryKeyData& FindOrAddKey(const std::string& path);
};

class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    // key like "\Software\Vosko\quarvedt", under the current user. False when it cannot be opened.
    bool OpenKey(const std::string& key, bool CanCreate);
    void CloseKey();

    std::vector<std::string> GetValueNames();  // creation order, names as stored
    bool ValueExists(const std::string& name);
    // Throws ERegistryException when missing or not a string.
    std::string ReadString(const std::string& name);
    // Throws ERegistryException when missing or not a 32-bit integer.
    int32_t ReadInteger(const std::string& name);
    bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
    // Throw ERegistryException when the store cannot be written. With no key open (OpenKey failed)
    // they store nothing and do not throw.
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int32_t value);
    // True when the value was there and its removal was stored.
    bool DeleteValue(const std::string& name);

    // Where the store lives; tests point it elsewhere through XDG_CONFIG_HOME.
    static std::string StorePath();
    // Shown once when a damaged store is moved aside. Set by the program to a message box.
    static std::function<void(const std::string&)>& OnNotice();

private:
    std::optional<RegistryKeyData> snapshot_();
    std::string key_;  // full path, empty when closed
    bool open_ = false;
};
