#pragma once
// Writing the collection image back to its file without ever losing the file it replaces.

#include <cstdint>
#include <string>

#include "collection/collection_state.h"

struct SaveResult {
    bool ok = false;
    std::string error;  // the reason, for the message; empty on success
};

// Writes exactly size bytes to path: a new file in the same folder, flushed to disk, then renamed
// over the old one (its permission bits kept; a symbolic link is followed to the real file).
// Any failure leaves the old file as it was.
SaveResult save_bytes(const std::string& path, const uint8_t* data, int64_t size);
// Refuses an image that is not loaded (collection_size <= 0). Does not touch the flags.
SaveResult save_collection(const CollectionState& s, const std::string& path);
