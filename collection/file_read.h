#pragma once
// Reading a collection file whole.

#include <cstdint>
#include <string>
#include <vector>

struct FileImage {
    // Bytes read; -1 when the file cannot be opened or is refused, 0 when it is empty.
    int32_t size = -1;
    // size + 1 bytes, zero-filled, the file's bytes first; empty when size is -1.
    std::vector<uint8_t> block;
    std::string error;  // why it failed, for the message; empty on success
    // The block could not be allocated (size -1, no block); the caller shows "Error in read_collection_file".
    bool out_of_memory = false;
};

// Refuses what is not a regular file (a folder, a FIFO, a device) and files above this size.
inline constexpr int64_t kMaxCollectionBytes = 64ll * 1024 * 1024;

// A short read is a failure (size -1), never zero bytes standing in for data.
FileImage read_collection_file(const std::string& path);
