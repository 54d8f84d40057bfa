#pragma once
// The format and level geometry of a collection, decided by the file name's extension alone.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/collection_state.h"

struct FormatDecision {
    FileFormat file_format = FileFormat::none;  // ztv or korbalux
    int32_t level_rows = 0;
    int32_t level_cols = 0;
    int32_t level_size = 0;
    std::string panel0;  // "format file: ztv" / "format file: korbalux"
    std::string panel1;  // "size: ?" / "size: 111/24/60"
};

// The extension: from the last "." after the last "/", lower-cased; empty when none.
std::string file_extension(const std::string& path);
// image holds at least size bytes. A ztv image shorter than 11 bytes gets geometry 0.
FormatDecision decide_format(const std::string& path, const std::vector<uint8_t>& image, int32_t size);
