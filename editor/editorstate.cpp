/*
 * Looks entries up through an index of positions, which stay right when the vector reallocates.
 */
#include "editor/editorstate.h"

rectcell* RectCellList::find(int32_t row, int32_t col) {
    auto it = index_.find(key(row, col));
    return it == index_.end() ? nullptr : &items[it->second];
}

rectcell& RectCellList::append(int32_t row, int32_t col, int32_t saved) {
    items.push_back(rectcell{row, col, saved, false});
    try {
        index_.emplace(key(row, col), items.size() - 1);
    } catch (...) {
        // Without this, a failed insert would leave an entry find() cannot see.
        items.pop_back();
        throw;
    }
    return items.back();
}
