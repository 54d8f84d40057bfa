/*
 * Keeps pictures in the order they were added and finds them by folded name. add sets the index,
 * which is both the position in the list and the entry in the name map; find and find_or_null go
 * through that map.
 */
#include "platform/picture_set.h"

namespace {

// Names are matched without regard to case, ASCII letters only.
std::string fold(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

}  // namespace

int32_t PictureItem::pattern_count() const {
    int32_t pw = effective_pattern_width();
    int32_t ph = effective_pattern_height();
    if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return 0;
    // Partial patterns at the edges are dropped: 100 x 70 cut by 32 x 32 gives 3 * 2 = 6.
    int64_t n = int64_t(width / pw) * int64_t(height / ph);
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

PictureItem& PictureSet::add(PictureItem item) {
    item.index = int32_t(items_.size());
    auto owned = std::make_unique<PictureItem>(std::move(item));
    std::string key = fold(owned->name);
    items_.push_back(std::move(owned));
    try {
        by_name_.emplace(std::move(key), items_.back()->index);  // an earlier item of the name wins
    } catch (...) {
        // Takes the item back out, so that a failed insert leaves list and map in step.
        items_.pop_back();
        throw;
    }
    return *items_.back();
}

const PictureItem* PictureSet::find_or_null(const std::string& name) const {
    auto it = by_name_.find(fold(name));
    return it == by_name_.end() ? nullptr : items_[size_t(it->second)].get();
}

const PictureItem& PictureSet::find(const std::string& name) const {
    if (const PictureItem* item = find_or_null(name)) return *item;
    throw PictureNotFound("Image '" + name + "' not found");
}
