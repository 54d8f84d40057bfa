/*
 * Stores pictures by position and looks them up by name, ignoring ASCII case. Add numbers each
 * item and enters it in the map; Find wraps FindOrNull and throws where that returns null.
 */
#include "platform/pictureitem.h"

namespace {

// Names are matched without regard to case, ASCII letters only.
std::string fold(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

}  // namespace

int32_t TPictureCollectionItem::PatternCount() const {
    int32_t pw = EffectivePatternWidth();
    int32_t ph = EffectivePatternHeight();
    if (pw <= 0 || ph <= 0 || Width <= 0 || Height <= 0) return 0;
    // Multiplied in 64 bits, as 65536 x 65536 cut by 1 x 1 would overflow before the clamp.
    int64_t n = int64_t(Width / pw) * int64_t(Height / ph);
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

TPictureCollectionItem& TPictureCollection::Add(TPictureCollectionItem item) {
    item.Index = int32_t(items_.size());
    auto owned = std::make_unique<TPictureCollectionItem>(std::move(item));
    std::string key = fold(owned->Name);
    items_.push_back(std::move(owned));
    try {
        by_name_.emplace(std::move(key), items_.back()->Index);  // an earlier item of the name wins
    } catch (...) {
        // Without this the item would stay in the list although the caller got an exception.
        items_.pop_back();
        throw;
    }
    return *items_.back();
}

const TPictureCollectionItem* TPictureCollection::FindOrNull(const std::string& name) const {
    auto it = by_name_.find(fold(name));
    return it == by_name_.end() ? nullptr : items_[size_t(it->second)].get();
}

const TPictureCollectionItem& TPictureCollection::Find(const std::string& name) const {
    if (const TPictureCollectionItem* item = FindOrNull(name)) return *item;
    throw EImageNotFound("Image '" + name + "' not found");
}
