#include "collection/format.h"

#include <algorithm>

#include "collection/collection_state.h"
#include "collection/record_layout.h"

std::string file_extension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

FormatDecision decide_format(const std::string& path, const std::vector<uint8_t>& image, int32_t size) {
    FormatDecision d;
    if (file_extension(path) == ".ztv") {
        d.file_format = FileFormat::ztv;
        // Both geometry bytes lie in the first record's header; an image too short to hold them
        // holds no whole record either, so it gets geometry 0 rather than bytes from outside it.
        const int64_t have = std::min<int64_t>(size, int64_t(image.size()));
        if (have > kZtvRowsByte) {
            d.level_rows = image[kZtvRowsByte];
            d.level_cols = image[kZtvColumnsByte];
        }
        d.level_size = d.level_rows * d.level_cols + kInfoBlockLength;
        d.panel0 = "format file: ztv";
        d.panel1 = "size: ?";
    } else {
        d.file_format = FileFormat::korbalux;
        d.level_rows = kClassicRows;
        d.level_cols = kClassicColumns;
        d.level_size = kClassicRecordLength;
        d.panel0 = "format file: korbalux";
        d.panel1 = "size: 111/24/60";
    }
    return d;
}
