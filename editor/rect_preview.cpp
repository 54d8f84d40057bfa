/*
 * Paints the dragged rectangle straight into the level at each step and keeps a list of the tiles
 * it covered. rect_press stores the anchor and empties that list; each rect_step builds the box
 * from the anchor and the current cell, paints the shape, then walks the list to undo the cells
 * the shape has left. The list in EditorState carries over from step to step, so rect_press must
 * run before the first rect_step of a drag.
 */
#include "editor/rect_preview.h"

#include <algorithm>

RectBox rect_box(CellPos anchor, CellPos cell) {
    return {std::min(cell.row, anchor.row), std::max(cell.row, anchor.row), std::min(cell.col, anchor.col),
            std::max(cell.col, anchor.col)};
}

void rect_press(EditorState& ed, CellPos anchor) {
    ed.rect_dragging = true;
    ed.rect_cells.clear();
    ed.rect_start_row = anchor.row;
    ed.rect_start_col = anchor.col;
}

// A cell that leaves the shape and later returns reuses its entry, so its saved tile is still the
// one from before the first paint.
void mark_rect_cell(RectCellList& cells, int32_t row, int32_t col, int32_t tile) {
    RectCell* e = cells.find(row, col);
    if (!e) e = &cells.append(row, col, tile);
    e->active = true;
}

namespace {

bool grid_has(const LevelRecord& level, CellPos c) {
    return c.row >= 0 && size_t(c.row) < level.tiles.size() && c.col >= 0 &&
           size_t(c.col) < level.tiles[size_t(c.row)].size();
}

// chosen_tile is switched to an entry's saved tile for its restoring paint, and always set back.
class ChosenTileSwitch {
public:
    ChosenTileSwitch(int32_t& chosen_tile, int32_t tile) : chosen_tile_(chosen_tile), saved_(chosen_tile) {
        chosen_tile_ = tile;
    }
    ~ChosenTileSwitch() { chosen_tile_ = saved_; }
    ChosenTileSwitch(const ChosenTileSwitch&) = delete;
    ChosenTileSwitch& operator=(const ChosenTileSwitch&) = delete;

private:
    int32_t& chosen_tile_;
    int32_t saved_;
};

}  // namespace

RectStepResult rect_step(EditorState& ed, const LevelRecord& level, CellPos cell, Tool tool, const PaintCellFn& paint,
                         int32_t& step) {
    RectStepResult r;
    step = 7001;
    const CellPos anchor{ed.rect_start_row, ed.rect_start_col};
    if (!grid_has(level, anchor) || !grid_has(level, cell)) return r;
    const RectBox box = rect_box(anchor, cell);
    r.ran = true;
    const bool fill = tool == Tool::RectangleFill;

    auto paint_if_different = [&](int32_t row, int32_t col) {
        const int32_t tile = level.tiles[size_t(row)][size_t(col)];
        // A cell painted by an earlier step stops here and its entry stays active; a cell that
        // held the chosen tile from the start gets no entry and needs no undoing.
        if (tile == ed.chosen_tile) return;
        // Recorded before the paint, so that a paint that throws still leaves an active entry for
        // a later step to restore.
        mark_rect_cell(ed.rect_cells, row, col, tile);
        paint(row, col);
        ++r.painted;
    };

    if (fill) {
        for (int32_t row = box.top; row <= box.bottom; ++row) {
            for (int32_t col = box.left; col <= box.right; ++col) {
                step = 7003;
                paint_if_different(row, col);
                step = 7004;
            }
        }
    } else {
        step = 7002;
        for (int32_t row = box.top; row <= box.bottom; ++row) {
            if (row == box.top || row == box.bottom) {
                for (int32_t col = box.left; col <= box.right; ++col) paint_if_different(row, col);
            } else {
                paint_if_different(row, box.left);
                // In a one-column box both sides are the same cell, which must be handled once.
                if (box.right != box.left) paint_if_different(row, box.right);
            }
        }
    }

    // Entries are only ever appended, never during this loop: walk by index.
    for (size_t i = 0; i < ed.rect_cells.items.size(); ++i) {
        RectCell& e = ed.rect_cells.items[i];
        if (!e.active) continue;
        const CellPos c{e.row, e.col};
        if (fill ? box.contains(c) : box.on_border(c)) continue;
        e.active = false;
        const int32_t row = e.row;
        const int32_t col = e.col;
        ChosenTileSwitch sw(ed.chosen_tile, e.saved);
        paint(row, col);
        ++r.restored;
    }
    return r;
}
