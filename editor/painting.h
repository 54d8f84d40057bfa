#pragma once
// Painting the current tile into cells of the current level with the tool that is down. Every cell
// write changes three places together: the record's grid, the tile's byte in the collection image,
// and the cell's picture on the view.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "collection/record_address.h"
#include "editor/cell_pictures.h"
#include "editor/geometry.h"
#include "editor/tool.h"

// Whether levels[index] is a level of the open collection: a collection is loaded and the index
// names a level whose record lies whole in the image. Its grid may have no cell.
bool level_is_shown(const CollectionState& coll, int32_t index);
// Whether levels[index] is there to be painted: level_is_shown, and its grid has at least one cell.
bool level_is_current(const CollectionState& coll, int32_t index);

// The Group brush's cells around centre that lie in a rows x cols grid, in the order they are
// written: up-left, up, up-right, right, down-right, down, down-left, left. Returns how many (3 at a
// corner, 5 on an edge, 8 inside); out[0 .. n-1] holds them.
int32_t group_cells(CellPos centre, int32_t rows, int32_t cols, std::array<CellPos, 8>& out);

// The flood from start, whose own cell has already been written: for each neighbour of a cell in the
// order up, right, down, left, a neighbour inside the grid that holds target and not chosen_tile is
// written through write(cell) and the fill goes on from it before the next neighbour is looked at
// (depth first). Same cells, same order as that recursion, on an explicit stack, so the largest level
// cannot exhaust the call stack. write must leave the cell holding chosen_tile, or return false to stop
// the fill. Returns false when write stopped it. target == chosen_tile writes nothing.
bool flood_cells(const TileGrid& tiles, CellPos start, int32_t target, int32_t chosen_tile,
                 const std::function<bool(CellPos)>& write);

// What one paint did. The window reports failed as "Error in Updateimageobject " + step.
struct PaintResult {
    // Steps: 1 the first tests, 2 the inside test, 3 row and col, 4 the search for the start cell's
    // picture, 5 the writes, 6 done.
    int32_t step = 1;
    bool painted = false;           // the start cell's picture was found and collection_modified set
    bool failed = false;            // a write could not be made; the writes before it stay
    bool counters_changed = false;  // a write changed infotrons/electrons: show counters_text(level)
    int32_t cells_written = 0;
    CellPos cell;       // the start cell (valid from step 3)
    std::string error;  // what failed, when failed
};

// One paint context: the current level, the cells' pictures on the view, the tile and the tool.
// Cheap to make; make one per paint (the tile may change between paints).
class Painter {
public:
    Painter(CollectionState& coll, int32_t level_index, CellPictures& cells, int32_t chosen_tile, Tool tool);

    // The paint at view pixel (x, y) with the cells' offset as the view offset. The caller tests
    // that a cursor image exists; this tests the rest:
    //   1. no current level (level_is_current) or chosen_tile < 0: nothing, not failed;
    //   2. pixel outside the grid: nothing;
    //   3. the cell = cell_at(x, y, vx, vy);
    //   4. nothing stands at the cell (CellPictures::find): nothing, collection_modified untouched;
    //   5. collection_modified := true (also when the cell already holds chosen_tile), write the cell,
    //      then by tool: Group writes group_cells (each with its own former tile, whether or not it
    //      already holds chosen_tile); Flood runs flood_cells from it with the cell's former tile as
    //      target; Single and the rectangle tools write the one cell;
    //   6. done.
    // A cell whose picture is missing (or takes no tile picture) stops the paint as failed at step 5;
    // that cell and the ones after it are not written. Each write keeps the record's counts equal to a full count of
    // the grid; when any write replaced a 4 or 24 by another tile, or put one in: counters_changed.
    PaintResult paint_pixel(int32_t x, int32_t y);
    // paint_cell: paint_pixel(cell_paint_pixel(col, vx), cell_paint_pixel(row, vy)).
    PaintResult paint_cell(int32_t col, int32_t row);

private:
    // set_cell_tile: checks every part of the write (the cell's picture, found as found, image byte,
    // tile picture) before it changes anything, so a failing cell is left as it was. Returns false
    // with error set on failure.
    bool set_cell_tile(CellPos cell, CellPictures::Found found, int32_t old_tile, PaintResult& r);
    bool take_picture(PaintResult& r);

    CollectionState& coll_;
    int32_t index_;
    CellPictures& cells_;
    int32_t chosen_tile_;
    Tool tool_;
    bool picture_taken_ = false;       // chosen_tile's picture, taken at the first write
    bool recount_ = false;             // a write changed a count
    std::optional<LevelBytes> bytes_;  // the level's bytes while a paint runs
};
