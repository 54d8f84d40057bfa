// The rectangle tools' live preview: what each step paints and gives back, and in which order.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "collection/collection_state.h"
#include "editor/cell_sprites.h"
#include "editor/editor_state.h"
#include "editor/painting.h"
#include "editor/rect_preview.h"
#include "editor/tile_table.h"
#include "platform/random.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"
#include "tests/support/tile_pictures.h"

namespace {

// Drives a rectangle drag without a window: press records the anchor and paints it, move runs one
// rect_step, and the paint callback logs the write before a Painter makes it. The grid is then
// compared with a copy from before the drag with the current shape laid over it. Giving a cell
// back goes through the same callback, with ed.chosen_tile holding the saved tile meanwhile, so
// the log shows which tile was written. A step paints first and restores last.
struct Write {
    int32_t row, col, tile;
    bool operator==(const Write&) const = default;
};

class RectTest : public ::testing::Test {
protected:
    CollectionState coll;
    EditorState ed;
    RootSprite root;
    PictureSet pics = tile_picture_set();
    TileGrid original;
    std::vector<Write> writes;
    Tool tool = Tool::RectangleFill;

    void SetUp() override {
        load_into(coll, make_classic_image(1), FileFormat::korbalux);  // the fixture's varied tiles
        root.set_pos(16, 16);
        make_cell_sprites(root, coll.levels[0], pics);
        original = coll.levels[0].tiles;
        ed.chosen_tile = 1;
    }
    int32_t grid(int r, int c) { return coll.levels[0].tiles[size_t(r)][size_t(c)]; }
    // Changes a cell before the drag; original is updated with it, so the new code counts as the
    // former tile.
    void set_grid(int r, int c, int32_t code) {
        SpriteCellPictures cells(root, pics);
        Painter(coll, 0, cells, code, Tool::Single).paint_cell(c, r);
        original[size_t(r)][size_t(c)] = code;
    }
    // The press as the window does it: the anchor cell takes the tile at once.
    void press(CellPos anchor) {
        rect_press(ed, anchor);
        SpriteCellPictures cells(root, pics);
        Painter(coll, 0, cells, ed.chosen_tile, tool).paint_cell(anchor.col, anchor.row);
    }
    RectStepResult move(CellPos cell) {
        writes.clear();
        int32_t step = 0;
        return rect_step(
            ed, coll.levels[0], cell, tool,
            [&](int32_t r, int32_t c) {
                writes.push_back({r, c, ed.chosen_tile});
                SpriteCellPictures cells(root, pics);
                Painter(coll, 0, cells, ed.chosen_tile, tool).paint_cell(c, r);
            },
            step);
    }
    // After a step the shape holds the tile and every other cell its tile from before the drag.
    void expect_level_is(CellPos anchor, CellPos cell, int32_t tile) {
        RectBox b = rect_box(anchor, cell);
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 60; ++c) {
                bool in = tool == Tool::RectangleFill ? b.contains({r, c}) : b.on_border({r, c});
                ASSERT_EQ(grid(r, c), in ? tile : original[size_t(r)][size_t(c)]) << r << "," << c;
            }
    }
    std::vector<Write> restores_of(const std::vector<CellPos>& cells) {
        std::vector<Write> w;
        for (CellPos c : cells) w.push_back({c.row, c.col, original[size_t(c.row)][size_t(c.col)]});
        return w;
    }
};

TEST(RectCells, MarkKeepsTheFirstSavedTile) {
    RectCellList l;
    mark_rect_cell(l, 2, 3, 7);
    // An inactive entry marked again becomes active but keeps 7, not 9: a later mark could
    // otherwise save a tile the drag itself painted.
    l.items[0].active = false;
    mark_rect_cell(l, 2, 3, 9);
    mark_rect_cell(l, 3, 2, 5);
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[0].saved, 7);
    EXPECT_TRUE(l.items[0].active);
    EXPECT_EQ(l.find(3, 2), &l.items[1]);
    EXPECT_EQ(l.find(2, 2), nullptr);
    l.clear();
    EXPECT_EQ(l.find(2, 3), nullptr);
}

TEST_F(RectTest, FillThenShrinkGivesCellsBackInTheOrderTheyWerePainted) {
    for (int r = 2; r <= 4; ++r)
        for (int c = 3; c <= 5; ++c) set_grid(r, c, 2);
    set_grid(3, 4, 1);  // already holds the tile: not painted, not recorded
    press({2, 3});
    RectStepResult s = move({4, 5});
    EXPECT_TRUE(s.ran);
    // Nine cells less the anchor and (3, 4) leave seven, row by row.
    EXPECT_EQ(writes,
              (std::vector<Write>{{2, 4, 1}, {2, 5, 1}, {3, 3, 1}, {3, 5, 1}, {4, 3, 1}, {4, 4, 1}, {4, 5, 1}}));
    expect_level_is({2, 3}, {4, 5}, 1);

    s = move({3, 3});
    EXPECT_EQ(s.painted, 0);
    // The new box is rows 2 to 3 of column 3, so (3, 3) stays painted and the other six recorded
    // cells return.
    EXPECT_EQ(writes, restores_of({{2, 4}, {2, 5}, {3, 5}, {4, 3}, {4, 4}, {4, 5}}));
    EXPECT_EQ(grid(3, 4), 1);  // never recorded, so never given back
    original[3][4] = 1;
    expect_level_is({2, 3}, {3, 3}, 1);
    EXPECT_EQ(ed.chosen_tile, 1);

    s = move({3, 3});  // the same box again writes nothing
    EXPECT_TRUE(writes.empty());
}

TEST_F(RectTest, BorderGrowsAndGivesBackTheOldEdges) {
    tool = Tool::Rectangle;
    // Cells already holding tile 1 would be skipped and not recorded, which would upset the counts
    // below.
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c)
            if (original[size_t(r)][size_t(c)] == 1) set_grid(r, c, 2);
    press({2, 3});
    move({6, 9});
    expect_level_is({2, 3}, {6, 9}, 1);
    // Seven columns by five rows give a frame of 14 + 10 - 4 = 20 cells; the press painted the
    // anchor, so 19 are recorded.
    EXPECT_EQ(ed.rect_cells.items.size(), size_t(2 * 7 + 2 * 5 - 4 - 1));

    RectStepResult s = move({8, 12});
    // Restores come at the end of a step, so they are the last s.restored entries of the log.
    std::vector<Write> restores(writes.end() - s.restored, writes.end());
    // The new frame shares the old top row and left column, so just the old right and bottom edges
    // come back; (2, 9) and (6, 3) stay.
    EXPECT_EQ(restores, restores_of({{3, 9}, {4, 9}, {5, 9}, {6, 4}, {6, 5}, {6, 6}, {6, 7}, {6, 8}, {6, 9}}));
    expect_level_is({2, 3}, {8, 12}, 1);
}

TEST_F(RectTest, AnchorOutsideTheLevelPaintsNothing) {
    for (CellPos anchor : {CellPos{-1, 3}, CellPos{2, -1}, CellPos{24, 0}, CellPos{0, 60}}) {
        // Calls rect_press directly because press would also paint the anchor, which is no cell of
        // the level here.
        rect_press(ed, anchor);
        TileGrid before = coll.levels[0].tiles;
        RectStepResult s = move({5, 5});
        EXPECT_FALSE(s.ran);
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(coll.levels[0].tiles, before);
    }
}

TEST_F(RectTest, StepNumbersFollowTheTool) {
    // Rows and columns 1..3 hold 0 but for the anchor, which the press gives the tile 1.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) set_grid(r, c, 0);
    press({1, 1});
    int32_t step = 0;
    std::vector<int32_t> seen;
    // The callback leaves the grid alone, so the cells still hold 0 for the second step. It
    // captures step by reference and so sees the number current at the call.
    auto paint = [&](int32_t, int32_t) { seen.push_back(step); };  // writes nothing
    // The filled 2 x 2 box: three cells to paint, each inside the loop's step.
    rect_step(ed, coll.levels[0], {2, 2}, Tool::RectangleFill, paint, step);
    EXPECT_EQ(seen, std::vector<int32_t>({7003, 7003, 7003}));
    EXPECT_EQ(step, 7004);
    seen.clear();
    // The 3 x 3 frame: its eight cells but the anchor still hold 0, and the centre (2, 2) is given back.
    rect_step(ed, coll.levels[0], {3, 3}, Tool::Rectangle, paint, step);
    // Seven frame cells painted plus one cell given back make the eight calls.
    EXPECT_EQ(seen, std::vector<int32_t>({7002, 7002, 7002, 7002, 7002, 7002, 7002, 7002}));
    EXPECT_EQ(step, 7002);
}

TEST_F(RectTest, CurobjectComesBackWhenARestoringPaintThrows) {
    press({1, 1});
    move({3, 3});
    int32_t step = 0;
    // Shrinking to the anchor leaves nothing to paint, so the throw comes while a cell is being
    // given back and ed.chosen_tile holds its saved tile.
    EXPECT_THROW(rect_step(
                     ed, coll.levels[0], {1, 1}, tool, [](int32_t, int32_t) { throw std::runtime_error("x"); }, step),
                 std::runtime_error);
    EXPECT_EQ(ed.chosen_tile, 1);
}

TEST_F(RectTest, AnyDragEndsWithTheLastShapeOverTheFormerTiles) {
    LcgRandom rng;
    for (Tool t : {Tool::RectangleFill, Tool::Rectangle}) {
        tool = t;
        for (int drag = 0; drag < 20; ++drag) {
            ed.chosen_tile = rng.random_below(41);
            // The previous drag's shape stays in the level, so the reference copy is taken anew,
            // before the press changes the anchor.
            original = coll.levels[0].tiles;
            CellPos anchor{rng.random_below(24), rng.random_below(60)};
            press(anchor);
            CellPos cell = anchor;
            for (int m = 0; m < 15; ++m) {
                cell = {rng.random_below(24), rng.random_below(60)};
                move(cell);
            }
            expect_level_is(anchor, cell, ed.chosen_tile);
            // No cell was written twice by one step's painting.
            std::set<std::pair<int, int>> seen;
            // The log covers the last move alone; a failed insert would mean a cell painted twice,
            // or both painted and given back, in that step.
            for (const Write& w : writes) EXPECT_TRUE(seen.insert({w.row, w.col}).second);
        }
    }
}

}  // namespace
