/*
 * Keeps a rectangle preview in step with the pointer by comparing the new shape with the cells
 * recorded since the press. rect_step first paints shape cells that differ from ed.curobject and
 * records their old tiles, then gives back the tiles of recorded cells outside the shape. Both
 * passes go through the caller's paint function, which takes its tile from ed.curobject.
 */
#include "editor/rectpreview.h"

#include <algorithm>

// The drag may run in either direction: anchor (4, 5) and cell (2, 7) give top 2, bottom 4, left
// 5, right 7.
RectBox rect_box(CellPos anchor, CellPos cell) {
    return {std::min(cell.row, anchor.row), std::max(cell.row, anchor.row), std::min(cell.col, anchor.col),
            std::max(cell.col, anchor.col)};
}

void rect_press(EditorState& ed, CellPos anchor) {
    ed.rect_dragging = true;
    ed.rect_cells.clear();
    ed.rect_startrow = anchor.row;
    ed.rect_startcol = anchor.col;
}

void mark_rectcell(RectCellList& cells, int32_t row, int32_t col, int32_t tile) {
    rectcell* e = cells.find(row, col);
    if (!e) e = &cells.append(row, col, tile);
    e->active = true;
}

namespace {

// The row is tested before it is used as an index, and the column against that row's own length.
bool grid_has(const record_level& level, CellPos c) {
    return c.row >= 0 && size_t(c.row) < level.tiles.size() && c.col >= 0 &&
           size_t(c.col) < level.tiles[size_t(c.row)].size();
}

// curobject is switched to an entry's saved tile for its restoring paint, and always set back.
class CurobjectSwitch {
public:
    // paint receives only a row and a column, so a saved tile can reach it only through curobject.
    // Without the switch back, the next step would draw the shape with a restored tile.
    CurobjectSwitch(int32_t& curobject, int32_t tile) : curobject_(curobject), saved_(curobject) { curobject_ = tile; }
    ~CurobjectSwitch() { curobject_ = saved_; }
    CurobjectSwitch(const CurobjectSwitch&) = delete;
    CurobjectSwitch& operator=(const CurobjectSwitch&) = delete;

private:
    int32_t& curobject_;
    int32_t saved_;
};

}  // namespace

RectStepResult rect_step(EditorState& ed, const record_level& level, CellPos cell, Tool tool,
                         const PaintCellFn& paint, int32_t& step) {
    RectStepResult r;
    step = 7001;
    const CellPos anchor{ed.rect_startrow, ed.rect_startcol};
    if (!grid_has(level, anchor) || !grid_has(level, cell)) return r;
    const RectBox box = rect_box(anchor, cell);
    r.ran = true;
    const bool fill = tool == Tool::RectangleFill;

    auto paint_if_different = [&](int32_t row, int32_t col) {
        const int32_t tile = level.tiles[size_t(row)][size_t(col)];
        if (tile == ed.curobject) return;
        mark_rectcell(ed.rect_cells, row, col, tile);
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
                if (box.right != box.left) paint_if_different(row, box.right);
            }
        }
    }

    // Entries are only ever appended, never during this loop: walk by index.
    for (size_t i = 0; i < ed.rect_cells.items.size(); ++i) {
        rectcell& e = ed.rect_cells.items[i];
        if (!e.active) continue;
        const CellPos c{e.row, e.col};
        if (fill ? box.contains(c) : box.on_border(c)) continue;
        // Cleared so that later steps skip this entry; mark_rectcell sets it again if the shape
        // returns to the cell.
        e.active = false;
        const int32_t row = e.row;
        const int32_t col = e.col;
        CurobjectSwitch sw(ed.curobject, e.saved);
        paint(row, col);
        ++r.restored;
    }
    return r;
}
