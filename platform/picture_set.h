#pragma once
// Named pictures cut into patterns: the part of the image list that needs no drawing library.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// One picture of an image list. Pixels live with the drawing layer; rules need only sizes and names.
struct PictureItem {
    std::string name;
    int32_t width = 0;  // the whole picture
    int32_t height = 0;
    int32_t pattern_width = 0;  // 0 x 0: the whole picture is one pattern
    int32_t pattern_height = 0;
    bool transparent = false;
    uint32_t transparent_colour = 0;  // 0x00BBGGRR
    int32_t index = -1;               // position in its list; the drawing layer keys its frames by it

    int32_t effective_pattern_width() const { return pattern_width > 0 ? pattern_width : width; }
    int32_t effective_pattern_height() const { return pattern_height > 0 ? pattern_height : height; }
    // A picture smaller than one pattern yields no frame at all.
    int32_t pattern_count() const;
};

struct PictureNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Items looked up by name without regard to case.
class PictureSet {
public:
    PictureItem& add(PictureItem item);
    // Throws PictureNotFound "Image '<name>' not found".
    const PictureItem& find(const std::string& name) const;
    const PictureItem* find_or_null(const std::string& name) const;
    int32_t count() const { return int32_t(items_.size()); }
    const PictureItem& operator[](int32_t i) const { return *items_.at(size_t(i)); }

private:
    std::vector<std::unique_ptr<PictureItem>> items_;   // stable addresses for sprites
    std::unordered_map<std::string, int32_t> by_name_;  // lower-cased name -> first item of that name
};
