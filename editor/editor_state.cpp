/*
 * Keeps the entries and their cell index in step, undoing the push when indexing throws.
 */
#include "editor/editor_state.h"

RectCell* RectCellList::find(int32_t row, int32_t col) {
    auto it = index_.find(key(row, col));
    return it == index_.end() ? nullptr : &items[it->second];
}

RectCell& RectCellList::append(int32_t row, int32_t col, int32_t saved) {
    items.push_back(RectCell{row, col, saved, false});
    try {
        index_.emplace(key(row, col), items.size() - 1);
    } catch (...) {
        items.pop_back();
        throw;
    }
    // Valid until the next append, which may move the entries.
    return items.back();
}
