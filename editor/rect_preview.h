#pragma once
// The live preview of the two rectangle tools: at every move over the level the shape between the
// anchor and the pointer's cell is painted, and cells that left the shape get their former tile back.
// The preview's writes are real paints, so the last preview is the result.

#include <cstdint>
#include <functional>

#include "collection/collection_state.h"
#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/tool.h"

// The inclusive box between the anchor and a cell.
struct RectBox {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    bool contains(CellPos c) const { return c.row >= top && c.row <= bottom && c.col >= left && c.col <= right; }
    bool on_border(CellPos c) const {
        return contains(c) && (c.row == top || c.row == bottom || c.col == left || c.col == right);
    }
};
RectBox rect_box(CellPos anchor, CellPos cell);

// The press of a rectangle tool (left button, a cursor image, chosen_tile >= 0): rect_dragging := true,
// rect_cells emptied, anchor := the cell under the pointer with no test against the level. The caller
// paints the press pixel itself (the anchor takes the tile at once and is never recorded).
void rect_press(EditorState& ed, CellPos anchor);

// mark_rect_cell: the entry of (row, col), appended with tile as its saved tile when there is none
// (a found entry keeps the tile it was first given), is made active.
void mark_rect_cell(RectCellList& cells, int32_t row, int32_t col, int32_t tile);

// Paints cell (row, col) with ed.chosen_tile the way paint_cell(col, row) does; its
// failures are its own to report (they do not stop the preview).
using PaintCellFn = std::function<void(int32_t row, int32_t col)>;

struct RectStepResult {
    bool ran = false;      // the anchor and the cell lie in the level
    int32_t painted = 0;   // shape cells painted
    int32_t restored = 0;  // entries given their saved tile back
};

// One rectangle step at the pointer's cell (the move handler has tested that it lies in the level),
// Rectangle fill (shape = the whole box) or Rectangle (shape = the box's border):
//   1. the box; an anchor outside level.tiles: nothing;
//   2. shape cells row by row from top, each row from left, whose tile differs from ed.chosen_tile:
//      mark_rect_cell(row, col, its tile), then paint(row, col);
//   3. in rect_cells order, each active entry no longer in the shape: active := false,
//      ed.chosen_tile := its saved tile, paint(row, col), ed.chosen_tile set back (also when paint throws).
// step follows the move handler's numbers: 7001 the box, 7002 Rectangle's painting and restoring,
// 7003 a Rectangle fill cell, 7004 a Rectangle fill cell done and the restoring.
RectStepResult rect_step(EditorState& ed, const LevelRecord& level, CellPos cell, Tool tool, const PaintCellFn& paint,
                         int32_t& step);
