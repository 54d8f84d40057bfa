/*
 * Changes process-wide settings state for the life of a scope object and restores it in the
 * destructor, and writes single values through SettingsStore.
 */
#include "tests/support/settings_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/settings_store.h"

ScopedConfigHome::ScopedConfigHome() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_old_ = old != nullptr;
    // Copied, because the setenv below may invalidate the pointer from getenv.
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome() {
    // A variable that was unset is removed again, not left set to an empty string.
    if (had_old_)
        setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

LongLockWait::LongLockWait() : was_(SettingsStore::set_lock_wait_ms(120000)) {}
LongLockWait::~LongLockWait() { SettingsStore::set_lock_wait_ms(was_); }

void write_setting_string(const std::string& key, const std::string& name, const std::string& text) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(key, true));
    reg.write_string(name, text);
}

void write_setting_integer(const std::string& key, const std::string& name, int32_t value) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(key, true));
    reg.write_integer(name, value);
}
