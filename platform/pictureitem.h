#pragma once
// Named pictures cut into patterns: the part of the image list that needs no drawing library.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// One picture of an image list. Pixels live with the drawing layer; rules need only sizes and names.
struct TPictureCollectionItem {
    std::string Name;
    int32_t Width = 0;          // the whole picture
    int32_t Height = 0;
    int32_t PatternWidth = 0;   // 0 x 0: the whole picture is one pattern
    int32_t PatternHeight = 0;
    bool Transparent = false;
    uint32_t TransparentColor = 0;  // 0x00BBGGRR
    int32_t Index = -1;             // position in its list; the drawing layer keys its frames by it

    int32_t EffectivePatternWidth() const { return PatternWidth > 0 ? PatternWidth : Width; }
    int32_t EffectivePatternHeight() const { return PatternHeight > 0 ? PatternHeight : Height; }
    // A picture smaller than one pattern yields no frame at all.
    int32_t PatternCount() const;
};

struct EImageNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Items looked up by name without regard to case.
class TPictureCollection {
public:
    TPictureCollectionItem& Add(TPictureCollectionItem item);
    // Throws EImageNotFound "Image '<name>' not found".
    const TPictureCollectionItem& Find(const std::string& name) const;
    const TPictureCollectionItem* FindOrNull(const std::string& name) const;
    int32_t Count() const { return int32_t(items_.size()); }
    const TPictureCollectionItem& operator[](int32_t i) const { return *items_.at(size_t(i)); }

private:
    std::vector<std::unique_ptr<TPictureCollectionItem>> items_;  // stable addresses for sprites
    std::unordered_map<std::string, int32_t> by_name_;  // lower-cased name -> first item of that name
};
