#pragma once
// How long the window's settings writes wait for another program's lock.

#include "platform/settings_store.h"

// Once a write has waited out another program's lock, the writes of the next few seconds try once
// and do not wait: the shutdown makes several, and each waiting its second would hold up the close
// for all of them. One for the whole program; every store object of the window is given it.
LockPatience& window_lock_patience();
