#pragma once
// The level editor's own state: the chosen tile, cursor images, pointer flags, rectangle preview.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/spriteengine.h"

// One cell touched by the current rectangle drag.
struct rectcell {
    int32_t row = 0;
    int32_t col = 0;
    int32_t saved = 0;    // the tile before the drag
    bool active = false;  // holds the rectangle's tile now
};

// rect_cells: entries in first-recorded order, at most one per cell, searchable by cell.
class RectCellList {
public:
    std::vector<rectcell> items;
    void clear() { items.clear(); index_.clear(); }
    // The entry of (row, col), or nullptr.
    rectcell* find(int32_t row, int32_t col);
    // Appends a new entry (caller has checked it is absent); returns it.
    rectcell& append(int32_t row, int32_t col, int32_t saved);

private:
    static uint64_t key(int32_t row, int32_t col) { return (uint64_t(uint32_t(row)) << 32) | uint32_t(col); }
    std::unordered_map<uint64_t, size_t> index_;
};

struct EditorState {
    int32_t curobject = -1;  // tile code to paint; -1 none
    TtmpSprite* curimage = nullptr;
    std::array<TtmpSprite*, 8> group_curimage{};  // NW, N, NE, W, E, SW, S, SE

    bool rect_dragging = false;
    int32_t rect_startrow = 0;
    int32_t rect_startcol = 0;
    RectCellList rect_cells;

    int32_t scroll_lastx = 0;
    int32_t scroll_lasty = 0;
    bool rightdown = false;

    int32_t specport_slot = 1;  // 1..7, the slot the port popup edits

    int32_t timer_step = 0;
    int32_t reinit_pending = 0;
};
