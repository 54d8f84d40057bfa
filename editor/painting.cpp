/*
 * Paints the cell under a pixel and then the cells the tool adds, sending each write through
 * set_cell_tile so that grid, image byte, counts and picture change together. paint_pixel finds
 * the start cell, keeps its former tile, opens the level's bytes for the length of the paint and
 * takes further cells from group_cells or flood_cells. The first cell that cannot be written ends
 * the paint, and earlier writes stay. The counter flag gathers over all writes and is handed back
 * even when the paint failed.
 */
#include "editor/painting.h"

#include <exception>
#include <optional>

#include "collection/record_address.h"
#include "editor/counters.h"
#include "editor/tile_table.h"

namespace {

int32_t grid_rows(const LevelRecord& lv) { return int32_t(lv.tiles.size()); }
// The width is taken from the first row, while tile_at checks against the length of the row it
// reads.
int32_t grid_cols(const LevelRecord& lv) { return lv.tiles.empty() ? 0 : int32_t(lv.tiles[0].size()); }

// The grid cell, or nullptr when the cell is not in it.
uint8_t* tile_at(LevelRecord& lv, CellPos c) {
    // The sign is tested before the cast, since a negative row turned into size_t would become a
    // huge number.
    if (c.row < 0 || size_t(c.row) >= lv.tiles.size()) return nullptr;
    const std::span<uint8_t> row = lv.tiles[size_t(c.row)];
    if (c.col < 0 || size_t(c.col) >= row.size()) return nullptr;
    return &row[size_t(c.col)];
}

std::string cell_text(CellPos c) { return "(" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")"; }

}  // namespace

bool level_is_shown(const CollectionState& coll, int32_t index) {
    if (!coll.collection_loaded || index < 0 || size_t(index) >= coll.levels.size()) return false;
    return index < coll.level_count();
}

bool level_is_current(const CollectionState& coll, int32_t index) {
    if (!level_is_shown(coll, index)) return false;
    const LevelRecord& lv = coll.levels[size_t(index)];
    // An empty grid is refused here, so paint_pixel can count on at least one cell.
    return !lv.tiles.empty() && !lv.tiles[0].empty();
}

int32_t group_cells(CellPos centre, int32_t rows, int32_t cols, std::array<CellPos, 8>& out) {
    // Clockwise from up-left. For centre (0, 0) in a large grid only (0, 1), (1, 1) and (1, 0)
    // pass the inside test, so n is 3.
    static constexpr int32_t kOrder[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    int32_t n = 0;
    for (const auto& d : kOrder) {
        CellPos c{centre.row + d[0], centre.col + d[1]};
        if (cell_inside(c, rows, cols)) out[size_t(n++)] = c;
    }
    return n;
}

bool flood_cells(const TileGrid& tiles, CellPos start, int32_t target, int32_t chosen_tile,
                 const std::function<bool(CellPos)>& write) {
    if (target == chosen_tile) return true;
    // One frame per cell being filled from, remembering which neighbour it tries next, so the
    // cells are written in exactly the order of the recursive fill.
    struct frame {
        int32_t row;
        int32_t col;
        int32_t next;  // 0 up, 1 right, 2 down, 3 left, 4 done
    };
    static constexpr int32_t kDr[4] = {-1, 0, 1, 0};
    static constexpr int32_t kDc[4] = {0, 1, 0, -1};
    // Neighbour positions are computed in 64 bits, so adding a step cannot overflow before the
    // range test.
    const auto rows = int64_t(tiles.size());
    std::vector<frame> stack;
    stack.push_back({start.row, start.col, 0});
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.next == 4) {
            stack.pop_back();
            continue;
        }
        // Advanced before the neighbour is tried, so when a deeper cell is finished and popped,
        // this frame goes on with its next direction.
        const int32_t d = f.next++;
        const int64_t nr = int64_t(f.row) + kDr[d];
        const int64_t nc = int64_t(f.col) + kDc[d];
        if (nr < 0 || nr >= rows) continue;
        const std::span<const uint8_t> row = tiles[size_t(nr)];
        if (nc < 0 || nc >= int64_t(row.size())) continue;
        const int32_t t = row[size_t(nc)];
        // The grid itself marks visited cells: write has turned them into chosen_tile, so they no
        // longer match target and are not entered twice.
        if (t != target || t == chosen_tile) continue;
        const CellPos n{int32_t(nr), int32_t(nc)};
        if (!write(n)) return false;
        stack.push_back({n.row, n.col, 0});  // f is not used past this point
    }
    return true;
}

Painter::Painter(CollectionState& coll, int32_t level_index, CellPictures& cells, int32_t chosen_tile, Tool tool)
    : coll_(coll), index_(level_index), cells_(cells), chosen_tile_(chosen_tile), tool_(tool) {}

bool Painter::take_picture(PaintResult& r) {
    // Taken once and reused for every cell of the paint. A failed attempt leaves the flag false,
    // so a later call tries again.
    if (!picture_taken_) {
        std::string name = picture_of_code(chosen_tile_);
        if (!cells_.take_picture(name)) {
            r.error = "Image '" + name + "' not found";
            return false;
        }
        picture_taken_ = true;
    }
    return true;
}

bool Painter::set_cell_tile(CellPos cell, CellPictures::Found found, int32_t old_tile, PaintResult& r) {
    // The callers turn away cells where nothing stands; this also refuses a sprite that was found
    // but takes no tile picture.
    if (found != CellPictures::Found::picture) {
        r.error = "no cell sprite at " + cell_text(cell);
        return false;
    }
    LevelRecord& lv = coll_.levels[size_t(index_)];
    uint8_t* tile = tile_at(lv, cell);
    if (!tile) {
        r.error = "cell " + cell_text(cell) + " outside the level";
        return false;
    }
    uint8_t& byte = bytes_->tile(cell.row, cell.col);  // throws before anything is written
    if (!take_picture(r)) return false;

    const auto code = uint8_t(uint32_t(chosen_tile_) & 0xFFu);
    // The counts follow each write, so they stay a full count without counting the grid again.
    if (changes_counters(old_tile, chosen_tile_)) recount_ = true;
    // Needs the old tile still in the grid, so it must come before the assignment.
    update_counts(lv, *tile, code);
    *tile = code;
    byte = code;
    cells_.show(cell);
    ++r.cells_written;
    return true;
}

PaintResult Painter::paint_pixel(int32_t x, int32_t y) {
    PaintResult r;
    recount_ = false;
    // Leaves step at 1 and failed false: having nothing to paint is no error.
    if (!level_is_current(coll_, index_) || chosen_tile_ < 0) return r;
    LevelRecord& lv = coll_.levels[size_t(index_)];
    try {
        r.step = 2;
        const int32_t rows = grid_rows(lv);
        const int32_t cols = grid_cols(lv);
        const CellPos cell = cell_at(x, y, cells_.offset_x(), cells_.offset_y());
        if (!cell_inside(cell, rows, cols)) return r;
        r.step = 3;
        r.cell = cell;
        r.step = 4;
        const CellPictures::Found found = cells_.find(cell);
        if (found == CellPictures::Found::nothing) return r;
        const uint8_t* start = tile_at(lv, cell);
        if (!start) return r;
        // Copied because the start cell is overwritten first, and Flood still needs the former
        // tile as its target.
        const int32_t old_tile = *start;
        // Set before the first write, so a paint that fails at once also leaves the collection
        // marked as modified.
        coll_.collection_modified = true;
        r.painted = true;
        r.step = 5;
        // LevelBytes counts levels from 1, so index 0 is passed as 1. The early returns all lie
        // above, so bytes_ is filled only on paths that reach the reset below.
        bytes_.emplace(coll_, index_ + 1);

        bool ok = set_cell_tile(cell, found, old_tile, r);
        if (ok && tool_ == Tool::Group) {
            std::array<CellPos, 8> around{};
            const int32_t n = group_cells(cell, rows, cols, around);
            for (int32_t i = 0; ok && i < n; ++i) {
                const CellPos c = around[size_t(i)];
                const CellPictures::Found at = cells_.find(c);
                // Read for each neighbour just before its write, because the cells around the
                // centre may hold different tiles and the counts depend on what is replaced.
                const uint8_t* t = tile_at(lv, c);
                if (at == CellPictures::Found::nothing || !t) {
                    r.error = "no cell sprite at " + cell_text(c);
                    ok = false;
                    break;
                }
                ok = set_cell_tile(c, at, *t, r);
            }
        } else if (ok && tool_ == Tool::Flood) {
            // flood_cells reads the same grid that set_cell_tile writes; handing it a copy would
            // hide the writes and the fill would not end.
            ok = flood_cells(lv.tiles, cell, old_tile, chosen_tile_, [&](CellPos c) {
                const CellPictures::Found at = cells_.find(c);
                if (at == CellPictures::Found::nothing) {
                    r.error = "no cell sprite at " + cell_text(c);
                    return false;
                }
                return set_cell_tile(c, at, old_tile, r);
            });
        }
        if (ok)
            r.step = 6;
        else
            r.failed = true;
    } catch (const std::exception& e) {
        // step keeps the value it had when the exception was thrown, which tells the window how
        // far the paint got.
        r.failed = true;
        r.error = e.what();
    }
    r.counters_changed = recount_;
    bytes_.reset();
    return r;
}

PaintResult Painter::paint_cell(int32_t col, int32_t row) {
    return paint_pixel(cell_paint_pixel(col, cells_.offset_x()), cell_paint_pixel(row, cells_.offset_y()));
}
