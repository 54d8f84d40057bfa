#pragma once
// Temporary folders, and whole files read and written.

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder (mkdtemp under $TMPDIR or /tmp), removed with everything in it at destruction,
// read-only folders inside included.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Whole-file helpers for tests; write_file returns false on any failure, read_file and text_of
// throw std::runtime_error when the file cannot be read.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& path);
// The file's bytes as a string.
std::string text_of(const std::string& path);

// The names in a folder (without "." and ".."), sorted; empty when it cannot be read.
std::vector<std::string> folder_names(const std::string& folder);
