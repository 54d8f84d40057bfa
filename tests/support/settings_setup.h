#pragma once
// The settings store set up for a test: its folder, its lock wait, values written beforehand.

#include <cstdint>
#include <string>

#include "tests/support/temp_files.h"

// Points XDG_CONFIG_HOME (where the settings store lives) at a fresh folder for the object's life,
// then puts back what was there.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    bool had_old_ = false;
    std::string old_;
};

// While it lives, a settings change waits up to two minutes for the lock instead of a second: for
// tests of contention, which must not give up on a loaded machine.
class LongLockWait {
public:
    LongLockWait();
    ~LongLockWait();
    LongLockWait(const LongLockWait&) = delete;
    LongLockWait& operator=(const LongLockWait&) = delete;

private:
    int was_;
};

// One value written under key (made when missing) through the store, as the program would have
// left it; fails the test when the key cannot be opened.
void write_setting_string(const std::string& key, const std::string& name, const std::string& text);
void write_setting_integer(const std::string& key, const std::string& name, int32_t value);
