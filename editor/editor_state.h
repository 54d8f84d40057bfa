#pragma once
// The level editor's own state: the chosen tile, cursor images, pointer flags, rectangle preview.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sprites.h"

// One cell touched by the current rectangle drag.
struct RectCell {
    int32_t row = 0;
    int32_t col = 0;
    int32_t saved = 0;    // the tile before the drag
    bool active = false;  // holds the rectangle's tile now
};

// rect_cells: entries in first-recorded order, at most one per cell, searchable by cell.
class RectCellList {
public:
    std::vector<RectCell> items;
    void clear() {
        items.clear();
        index_.clear();
    }
    // The entry of (row, col), or nullptr.
    RectCell* find(int32_t row, int32_t col);
    // Appends a new entry (caller has checked it is absent); returns it.
    RectCell& append(int32_t row, int32_t col, int32_t saved);

private:
    static uint64_t key(int32_t row, int32_t col) { return (uint64_t(uint32_t(row)) << 32) | uint32_t(col); }
    std::unordered_map<uint64_t, size_t> index_;
};

struct EditorState {
    int32_t chosen_tile = -1;  // tile code to paint; -1 none
    TileSprite* cursor_image = nullptr;
    std::array<TileSprite*, 8> group_cursor_images{};  // NW, N, NE, W, E, SW, S, SE

    bool rect_dragging = false;
    int32_t rect_start_row = 0;
    int32_t rect_start_col = 0;
    RectCellList rect_cells;

    int32_t scroll_last_x = 0;
    int32_t scroll_last_y = 0;
    bool right_down = false;

    int32_t port_slot = 1;  // 1..7, the slot the port popup edits

    bool reinit_pending = false;  // the view is re-initialised at the next frame (after a resize)
};
