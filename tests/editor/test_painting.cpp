// Painting cells: the three places every write reaches, the Group brush, the flood, the counters,
// the cell sprites and their animation.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "collection/record_address.h"
#include "editor/cell_sprites.h"
#include "collection/tile_counts.h"
#include "editor/counters.h"
#include "editor/editor_state.h"
#include "editor/painting.h"
#include "editor/rect_preview.h"
#include "editor/tile_table.h"
#include "platform/random.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"
#include "tests/support/tile_pictures.h"

namespace {

// A loaded collection whose level `index` has its cell sprites under a root at (16, 16).
class PaintTest : public ::testing::Test {
protected:
    CollectionState coll;
    RootSprite root;
    PictureSet pics = tile_picture_set();
    // Geometry of the image loaded last; the byte reader and the loops over the whole level depend
    // on it.
    LevelGeometry geo;
    // Counted from 0, while the image helpers number levels from 1, hence the index + 1 in their
    // calls. A test that wants another level built must set this before load().
    int32_t index = 0;

    // Levels of an image, every tile of level index+1 set to fill (-1: keep the fixture's tiles).
    void load(std::vector<uint8_t> image, FileFormat format, LevelGeometry g, int fill = 0,
              const std::function<void(std::vector<uint8_t>&)>& edit = {}) {
        // Stored before the edit callback runs, because a callback may read geo itself, as the
        // random paint test does.
        geo = g;
        if (fill >= 0)
            for (int r = 0; r < g.rows; ++r)
                for (int c = 0; c < g.cols; ++c) set_tile(image, g, index + 1, r, c, uint8_t(fill));
        // The edit follows the fill, so single tiles it sets survive on the uniform background.
        if (edit) edit(image);
        load_into(coll, image, format);
        // Sprites of an earlier load have to go first, or a lookup by position would still find
        // the old level's sprites.
        root.clear();
        root.set_pos(16, 16);
        // The check guards level(), which indexes the level list without a range test of its own.
        if (level_is_current(coll, index)) make_cell_sprites(root, level(), pics);
    }
    void load_classic(int fill = 0, const std::function<void(std::vector<uint8_t>&)>& edit = {}) {
        load(make_classic_image(3), FileFormat::korbalux, classic_geometry(), fill, edit);
    }
    LevelRecord& level() { return coll.levels[size_t(index)]; }
    int32_t grid(int r, int c) { return level().tiles[size_t(r)][size_t(c)]; }
    // Reads the tile from the collection's bytes, not from the grid, so a write that reached only
    // one of them shows up as a difference.
    uint8_t byte(int r, int c) {
        std::vector<uint8_t> img(coll.collection_buf.begin(), coll.collection_buf.end());
        return get_tile(img, geo, index + 1, r, c);
    }
    // Positions are relative to the root, so moving the root does not change the lookup. The
    // result is null when nothing stands there or the item found is not a TileSprite, so tests
    // that delete sprites must not dereference it.
    TileSprite* sprite(int r, int c) { return dynamic_cast<TileSprite*>(root.find_first_at(c * 16.0, r * 16.0)); }
    // Each call makes its own Painter, so nothing held in the painter carries over between paints;
    // the collection and the sprites do. The row comes first here but paint_cell takes the column
    // first.
    PaintResult paint(int r, int c, int32_t code, Tool tool = Tool::Single) {
        SpriteCellPictures cells(root, pics);
        Painter p(coll, index, cells, code, tool);
        return p.paint_cell(c, r);
    }
    // Grid, image byte and sprite picture agree on every cell.
    void expect_consistent() {
        for (int r = 0; r < geo.rows; ++r)
            for (int c = 0; c < geo.cols; ++c) {
                // The image stores one byte per tile, so only the low 8 bits of the grid value can
                // be compared.
                ASSERT_EQ(int(byte(r, c)), grid(r, c) & 0xFF) << r << "," << c;
                ASSERT_EQ(sprite(r, c)->picture->name, picture_of_code(grid(r, c))) << r << "," << c;
            }
    }
    // A set of (row, column) pairs compares which cells were reached without depending on the
    // order they were written in.
    std::set<std::pair<int, int>> cells_holding(int32_t code) {
        std::set<std::pair<int, int>> s;
        for (int r = 0; r < geo.rows; ++r)
            for (int c = 0; c < geo.cols; ++c)
                if (grid(r, c) == code) s.insert({r, c});
        return s;
    }
};

// ---- the flood's order against the recursive rule it replaces

void recursive_flood(std::vector<std::vector<int32_t>>& t, int r, int c, int32_t target, int32_t cur,
                     std::vector<CellPos>& order) {
    // The order is up, right, down, left. It decides the order of the writes, which the comparison
    // with flood_cells checks, so it cannot be rearranged freely.
    const int dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1};
    for (int d = 0; d < 4; ++d) {
        int nr = r + dr[d], nc = c + dc[d];
        if (nr < 0 || nr >= int(t.size()) || nc < 0 || nc >= int(t[0].size())) continue;
        // The second condition matters when target and cur are the same: a written cell would
        // still look unfilled, and the recursion would go back and forth without end.
        if (t[size_t(nr)][size_t(nc)] != target || t[size_t(nr)][size_t(nc)] == cur) continue;
        // The cell is written before the recursion goes on, which also marks it as visited.
        t[size_t(nr)][size_t(nc)] = cur;
        order.push_back({nr, nc});
        recursive_flood(t, nr, nc, target, cur, order);
    }
}

// Comparing order as well as cells matters because a flood can stop at a failing cell, and the
// order then decides which cells were already changed.
TEST(FloodCells, WritesTheSameCellsInTheSameOrderAsTheRecursiveRule) {
    LcgRandom rng;
    for (int trial = 0; trial < 200; ++trial) {
        // Small grids with few kinds of tile give both large connected areas and narrow, winding
        // ones, including single rows and columns.
        const int rows = 1 + rng.random_below(9), cols = 1 + rng.random_below(9), kinds = 1 + rng.random_below(3);
        std::vector<std::vector<int32_t>> grid(size_t(rows), std::vector<int32_t>(size_t(cols), 0));
        for (auto& row : grid)
            for (auto& v : row) v = rng.random_below(kinds);
        const CellPos start{rng.random_below(rows), rng.random_below(cols)};
        const int32_t target = grid[size_t(start.row)][size_t(start.col)];
        // The extra kind allows a new tile that does not occur in the grid, and equal target and
        // new tile can come up too.
        const int32_t cur = rng.random_below(kinds + 1);

        auto ref = grid;
        // Both floods write only the cells reached from the start, so the start cell is set by
        // hand in each grid.
        ref[size_t(start.row)][size_t(start.col)] = cur;
        std::vector<CellPos> want;
        // With equal tiles nothing is to be written, so the expected list stays empty.
        if (target != cur) recursive_flood(ref, start.row, start.col, target, cur, want);

        TileGrid ours{size_t(rows), size_t(cols)};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) ours[size_t(r)][size_t(c)] = uint8_t(grid[size_t(r)][size_t(c)]);
        ours[size_t(start.row)][size_t(start.col)] = uint8_t(cur);
        std::vector<CellPos> got;
        // The callback does the writing, into the same grid the flood is given, and its true
        // result lets the flood go on.
        ASSERT_TRUE(flood_cells(ours, start, target, cur, [&](CellPos c) {
            ours[size_t(c.row)][size_t(c.col)] = uint8_t(cur);
            got.push_back(c);
            return true;
        }));
        ASSERT_EQ(got, want) << "trial " << trial;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                ASSERT_EQ(ours[size_t(r)][size_t(c)], ref[size_t(r)][size_t(c)]) << "trial " << trial;
    }
}

// The callback writes its cell and returns false on the third call. Eight cells were open to the
// flood, so a count of exactly 3 shows that no call follows the refusal.
TEST(FloodCells, StopsWhenAWriteFails) {
    TileGrid g(3, 3, 0);
    g[1][1] = 5;
    int writes = 0;
    EXPECT_FALSE(flood_cells(g, {1, 1}, 0, 5, [&](CellPos c) {
        g[size_t(c.row)][size_t(c.col)] = 5;
        return ++writes < 3;
    }));
    EXPECT_EQ(writes, 3);
}

// All 255 * 255 = 65025 cells are connected. The start is set beforehand, which leaves 65024
// writes; one nested call per cell could use up the stack on such an area.
TEST(FloodCells, HandlesTheLargestLevelWithoutRecursion) {
    TileGrid g(255, 255, 4);
    int writes = 0;
    g[0][0] = 1;
    EXPECT_TRUE(flood_cells(g, {0, 0}, 4, 1, [&](CellPos c) {
        g[size_t(c.row)][size_t(c.col)] = 1;
        ++writes;
        return true;
    }));
    EXPECT_EQ(writes, 255 * 255 - 1);
}

// ---- the Group brush's cells

TEST(GroupCells, OrderAndEdges) {
    struct Case {
        CellPos centre;
        std::vector<CellPos> want;
    };
    const std::vector<Case> cases = {
        {{5, 5}, {{4, 4}, {4, 5}, {4, 6}, {5, 6}, {6, 6}, {6, 5}, {6, 4}, {5, 4}}},
        {{0, 0}, {{0, 1}, {1, 1}, {1, 0}}},
        {{23, 59}, {{22, 58}, {22, 59}, {23, 58}}},
        {{0, 59}, {{1, 59}, {1, 58}, {0, 58}}},
        {{0, 7}, {{0, 8}, {1, 8}, {1, 7}, {1, 6}, {0, 6}}},
        {{10, 0}, {{9, 0}, {9, 1}, {10, 1}, {11, 1}, {11, 0}}},
        {{23, 30}, {{22, 29}, {22, 30}, {22, 31}, {23, 31}, {23, 29}}},
    };
    for (const Case& k : cases) {
        std::array<CellPos, 8> out{};
        int n = group_cells(k.centre, 24, 60, out);
        // Only the first n entries are results; the rest of the array keeps its initial value.
        EXPECT_EQ(std::vector<CellPos>(out.begin(), out.begin() + n), k.want) << k.centre.row << "," << k.centre.col;
    }
}

// ---- a paint: pixel tests, the three places, the modified flag

TEST_F(PaintTest, PixelEdgesOfTheLevel) {
    load_classic(2);
    struct Case {
        int x, y;
        bool painted;
        CellPos cell;
    };
    const std::vector<Case> cases = {
        {16, 16, true, {0, 0}},
        {31, 31, true, {0, 0}},
        {15, 16, false, {}},
        {16, 15, false, {}},
        {16 + 16 * 60 - 1, 16, true, {0, 59}},
        {16 + 16 * 60, 16, false, {}},
        {16, 16 + 16 * 24 - 1, true, {23, 0}},
        {16, 16 + 16 * 24, false, {}},
        {100, 60, true, {2, 5}},
    };
    for (const Case& k : cases) {
        // Cleared for each case so that the flag shows what this one paint did.
        coll.collection_modified = false;
        SpriteCellPictures cells(root, pics);
        Painter p(coll, index, cells, 1, Tool::Single);
        PaintResult r = p.paint_pixel(k.x, k.y);
        EXPECT_EQ(r.painted, k.painted) << k.x << "," << k.y;
        EXPECT_EQ(coll.collection_modified, k.painted);
        EXPECT_FALSE(r.failed);
        if (k.painted) {
            EXPECT_EQ(r.cell, k.cell);
            // A finished paint reports step 6; the tests with missing sprites or pictures see it
            // stop at 4 or 5.
            EXPECT_EQ(r.step, 6);
            EXPECT_EQ(grid(k.cell.row, k.cell.col), 1);
        }
    }
    EXPECT_EQ(cells_holding(1).size(), 4u);  // (16, 16) and (31, 31) are one cell
    expect_consistent();
}

TEST_F(PaintTest, ScrolledViewPaintsTheCellUnderThePixel) {
    load_classic(2);
    // Moving the root after the sprites were made stands for scrolling: the sprites keep their
    // places relative to it, and only the pixel to cell step has to take the new position into
    // account.
    root.set_pos(-37, 5);
    SpriteCellPictures cells(root, pics);
    Painter p(coll, index, cells, 7, Tool::Single);
    // Column: x is 123, and (123 + 37) / 16 = 10. Row: y is 68, and (68 - 5) / 16 = 63 / 16, which
    // floors to 3, the last pixel row of that cell.
    PaintResult r = p.paint_pixel(-37 + 16 * 10, 5 + 16 * 3 + 15);
    EXPECT_EQ(r.cell, (CellPos{3, 10}));
    // The arguments are column 11, row 4, so the resulting cell reads {4, 11}.
    r = p.paint_cell(11, 4);
    EXPECT_EQ(r.cell, (CellPos{4, 11}));
    EXPECT_EQ(cells_holding(7), (std::set<std::pair<int, int>>{{3, 10}, {4, 11}}));
}

TEST_F(PaintTest, AWriteReachesGridImageAndSpriteAndLeavesInfoAlone) {
    load_classic(2);
    std::vector<uint8_t> before = coll.collection_buf;
    std::string ports = level().port_table;
    PaintResult r = paint(3, 4, 13);  // a special port: creates no entry
    ASSERT_TRUE(r.painted);
    EXPECT_EQ(grid(3, 4), 13);
    EXPECT_EQ(byte(3, 4), 13);
    EXPECT_EQ(sprite(3, 4)->picture->name, "pomgS");
    EXPECT_EQ(level().port_table, ports);
    size_t changed = 0;
    // Counting the differing bytes of the whole image catches a write to the record's other data
    // or to another level, which reading the painted tile alone would miss.
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != coll.collection_buf[i];
    EXPECT_EQ(changed, 1u);
}

TEST_F(PaintTest, ZtvPaintLandsBehindTheRecordHeader) {
    // Set before load(), so both the fill and the cell sprites belong to the second level.
    index = 1;
    load(make_ztv_image(10, 12, 3), FileFormat::ztv, ztv_geometry(10, 12), 2);
    // One whole record is skipped, then 20 header bytes, then 3 rows of 12 tiles and 4 tiles more:
    // the record's start + 60. A write that left out the header would land 20 bytes too early.
    const int64_t at = int64_t(coll.level_size) * 1 + 20 + 3 * 12 + 4;
    ASSERT_TRUE(paint(3, 4, 19).painted);
    EXPECT_EQ(coll.collection_buf[size_t(at)], 19);
    EXPECT_EQ(grid(3, 4), 19);
    expect_consistent();
}

TEST_F(PaintTest, RepaintingTheSameTileStillMarksModifiedAndRedrawsTheElectron) {
    load_classic(24);
    // Taken before the paint, so that a second generator started from it can repeat the draw and
    // give the expected start frame.
    const uint32_t seed = shared_random().seed;
    PaintResult r = paint(1, 1, 24);
    EXPECT_TRUE(r.painted);
    EXPECT_TRUE(coll.collection_modified);
    // The electron replaces an electron, so the counts stay as they were although the cell was
    // written.
    EXPECT_FALSE(r.counters_changed);
    EXPECT_NE(shared_random().seed, seed);  // a new random start frame was drawn
    LcgRandom replay;
    replay.seed = seed;
    EXPECT_EQ(sprite(1, 1)->anim_pos, replay.random_below(30));
    EXPECT_TRUE(sprite(1, 1)->anim_looped);
    EXPECT_EQ(sprite(1, 1)->anim_count, 30);
    EXPECT_DOUBLE_EQ(sprite(1, 1)->anim_speed, 0.144);
}

TEST_F(PaintTest, WritingOverAnElectronStopsItsAnimation) {
    load_classic(24);
    // A position other than 0 makes the reset visible; a start frame drawn at random might have
    // been 0 already.
    sprite(2, 2)->anim_pos = 17.5;
    paint(2, 2, 1);
    EXPECT_FALSE(sprite(2, 2)->anim_looped);
    EXPECT_EQ(sprite(2, 2)->anim_pos, 0);
    EXPECT_EQ(sprite(2, 2)->anim_speed, 0);
    // A repainted still tile has a count of 1, while a still cell sprite fresh from
    // make_cell_sprites has 0.
    EXPECT_EQ(sprite(2, 2)->anim_count, 1);
}

// An absent level is not an error: the paint neither happens nor fails, and both the modified flag
// and the bytes stay as they were.
TEST_F(PaintTest, NothingIsPaintedWithoutACurrentLevel) {
    load_classic(2);
    std::vector<uint8_t> before = coll.collection_buf;
    struct Case {
        const char* what;
        std::function<void()> setup;
        int32_t index;
    };
    const std::vector<Case> cases = {
        {"not loaded", [&] { coll.collection_loaded = false; }, 0},
        {"no selection", [] {}, -1},
        {"past the last level", [] {}, 3},
        {"empty grid", [&] { coll.levels[0].tiles = TileGrid(); }, 0},
    };
    for (const Case& k : cases) {
        // The setups damage the state, so it is copied here and put back after the checks to keep
        // the cases independent.
        CollectionState saved = coll;
        k.setup();
        SpriteCellPictures cells(root, pics);
        // Flood would change the whole uniform level if it got through, and pixel (20, 20) lies in
        // cell (0, 0), so a pixel outside the level cannot be the reason that nothing happens.
        Painter p(coll, k.index, cells, 1, Tool::Flood);
        PaintResult r = p.paint_pixel(20, 20);
        EXPECT_FALSE(r.painted) << k.what;
        EXPECT_FALSE(r.failed) << k.what;
        EXPECT_FALSE(coll.collection_modified) << k.what;
        EXPECT_EQ(coll.collection_buf, before) << k.what;
        coll = saved;
    }
}

TEST_F(PaintTest, LevelListLongerThanTheImageIsNoCurrentLevel) {
    load_classic(2);
    coll.collection_size = coll.level_size * 1;  // level 2 and 3 no longer lie in the image
    // Changed only after loading, so the level still has its entry in the list and only the size
    // of the image rules it out.
    index = 2;
    EXPECT_FALSE(level_is_current(coll, 2));
    EXPECT_FALSE(paint(0, 0, 1).painted);
}

TEST_F(PaintTest, TheFirstSpriteAtTheCellIsTheCellSpriteNotACursorImage) {
    load_classic(2);
    // The cursor is added after the cell sprites and so comes later in the root's order. With both
    // at (0, 0), the lookup must still stop at the cell.
    TileSprite* cursor = make_cursor_sprite(root, pics, "pom4");  // stands at (0, 0) until moved
    paint(0, 0, 4);
    EXPECT_EQ(sprite(0, 0)->picture->name, "pom6");
    EXPECT_EQ(cursor->picture->name, "pom4");
}

// ---- a cell without its sprite

TEST_F(PaintTest, StartCellWithoutSpriteWritesNothing) {
    load_classic(2);
    // Deleting the sprite also takes it out of the root, so the lookup at this cell finds nothing.
    delete sprite(4, 4);
    std::vector<uint8_t> before = coll.collection_buf;
    PaintResult r = paint(4, 4, 1, Tool::Group);
    EXPECT_FALSE(r.painted);
    EXPECT_FALSE(r.failed);
    // At the start cell a missing sprite ends the paint quietly at step 4, before the brush looks
    // at a neighbour. The same gap met later, at a brush or flood cell, is a failure at step 5.
    EXPECT_EQ(r.step, 4);
    EXPECT_FALSE(coll.collection_modified);
    EXPECT_EQ(coll.collection_buf, before);
    EXPECT_EQ(grid(4, 4), 2);
}

TEST_F(PaintTest, BrushCellWithoutSpriteFailsAtStepFiveAndWritesNothingThere) {
    // The start cell holds the level's only infotron, so painting over it must bring the count
    // from 1 to 0 even though the brush fails afterwards.
    load_classic(2, [&](std::vector<uint8_t>& img) { set_tile(img, classic_geometry(), 1, 4, 4, 4); });
    delete sprite(5, 5);  // down-right: the fifth neighbour
    PaintResult r = paint(4, 4, 1, Tool::Group);
    // Painted and failed can both be true: cells written before the failure are kept, not rolled
    // back.
    EXPECT_TRUE(r.painted);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.step, 5);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(coll.collection_modified);
    EXPECT_EQ(r.cells_written, 5);  // centre, UL, U, UR, R
    EXPECT_EQ(cells_holding(1), (std::set<std::pair<int, int>>{{4, 4}, {3, 3}, {3, 4}, {3, 5}, {4, 5}}));
    // The sprite is looked up before the tile is stored, so the failing cell keeps its old byte.
    EXPECT_EQ(byte(5, 5), 2);
    // The counters follow what was written before the failure.
    EXPECT_TRUE(r.counters_changed);
    EXPECT_EQ(level().infotrons, 0);
}

TEST_F(PaintTest, FloodCellWithoutSpriteFailsAtStepFive) {
    load_classic(2);
    delete sprite(0, 5);
    // From (0, 0) there is nothing above, and right comes before down, so the flood runs along row
    // 0 until it meets the gap at column 5 and has not yet entered row 1.
    PaintResult r = paint(0, 0, 3, Tool::Flood);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.step, 5);
    EXPECT_EQ(grid(0, 5), 2);
    EXPECT_EQ(byte(0, 5), 2);
    EXPECT_EQ(r.cells_written, 5);  // (0,0) .. (0,4), then right meets the missing sprite
}

TEST_F(PaintTest, MissingPictureFailsAtStepFiveWithTheImageListsText) {
    load_classic(2);
    // This list lacks the picture for code 1, although each cell still has its sprite, so the
    // failure comes from the picture alone.
    PictureSet few;
    PictureItem it;
    it.name = "pom5";
    it.width = it.height = 16;
    few.add(it);
    SpriteCellPictures cells(root, few);
    Painter p(coll, index, cells, 1, Tool::Single);
    PaintResult r = p.paint_cell(0, 0);
    EXPECT_TRUE(r.failed);
    // The start cell can fail at step 5 as well, when its sprite is there but the picture is not.
    EXPECT_EQ(r.step, 5);
    EXPECT_EQ(r.error, "Image 'pom4' not found");
    // The picture is looked up before anything is stored, so grid and image still agree on the old
    // tile.
    EXPECT_EQ(grid(0, 0), 2);
    EXPECT_EQ(byte(0, 0), 2);
}

// ---- Group

TEST_F(PaintTest, GroupWritesTheBlockInsideTheGrid) {
    struct Case {
        CellPos centre;
        size_t cells;
    };
    // A corner keeps 2 x 2 = 4 cells of the block, an edge 2 x 3 = 6, and the inside all 3 x 3 =
    // 9.
    for (const Case& k : std::vector<Case>{{{0, 0}, 4}, {{0, 30}, 6}, {{23, 59}, 4}, {{12, 0}, 6}, {{12, 30}, 9}}) {
        // A fresh level for each centre; otherwise cells of the earlier blocks would be counted
        // too.
        load_classic(2);
        PaintResult r = paint(k.centre.row, k.centre.col, 1, Tool::Group);
        EXPECT_EQ(size_t(r.cells_written), k.cells);
        EXPECT_EQ(cells_holding(1).size(), k.cells);
        expect_consistent();
    }
}

TEST_F(PaintTest, GroupRewritesNeighboursThatAlreadyHoldTheTile) {
    load_classic(24);
    PaintResult r = paint(5, 5, 24, Tool::Group);
    // The brush does not skip cells that already hold the tile, unlike the flood, which would
    // write just the start cell here.
    EXPECT_EQ(r.cells_written, 9);
    EXPECT_FALSE(r.counters_changed);
}

// ---- Flood

TEST_F(PaintTest, FloodShapes) {
    // A base ring around a hole of empty cells, with a diagonal neighbour outside.
    auto edit = [](std::vector<uint8_t>& img) {
        LevelGeometry g = classic_geometry();
        for (int c = 2; c <= 6; ++c) {
            set_tile(img, g, 1, 2, c, 2);
            set_tile(img, g, 1, 6, c, 2);
        }
        for (int r = 2; r <= 6; ++r) {
            set_tile(img, g, 1, r, 2, 2);
            set_tile(img, g, 1, r, 6, 2);
        }
        set_tile(img, g, 1, 7, 7, 2);  // touches the ring at a corner only
    };
    load_classic(0, edit);
    PaintResult r = paint(2, 2, 5, Tool::Flood);
    // The border of a 5 x 5 square has 25 - 9 = 16 cells. The tile at (7, 7) touches it only
    // diagonally and stays 2, because the flood moves along rows and columns.
    EXPECT_EQ(r.cells_written, 16);
    EXPECT_EQ(grid(7, 7), 2);
    EXPECT_EQ(grid(4, 4), 0);
    expect_consistent();

    load_classic(0, edit);
    r = paint(4, 4, 5, Tool::Flood);  // the hole
    // The hole is 3 x 3. Empty cells outside the ring hold the same tile but are cut off, as the
    // unchanged (1, 1) shows.
    EXPECT_EQ(r.cells_written, 9);
    EXPECT_EQ(grid(1, 1), 0);

    load_classic(7);
    r = paint(10, 10, 5, Tool::Flood);  // the whole level
    EXPECT_EQ(r.cells_written, 1440);
    expect_consistent();

    load_classic(7);
    r = paint(10, 10, 7, Tool::Flood);  // the tile it already holds
    // The start cell is written even when it already holds the tile, and the flood then has
    // nothing to spread to. That one write is enough to mark the collection as modified.
    EXPECT_EQ(r.cells_written, 1);
    EXPECT_TRUE(coll.collection_modified);
}

// The level starts as 65025 infotrons and ends with none, so the counters must follow a change of
// the largest size, and the consistency check then goes through each of its cells.
TEST_F(PaintTest, FloodFillsAWhole255By255Level) {
    load(make_ztv_image(255, 255, 1), FileFormat::ztv, ztv_geometry(255, 255), 4);
    PaintResult r = paint(100, 200, 1, Tool::Flood);
    EXPECT_EQ(r.cells_written, 255 * 255);
    EXPECT_TRUE(r.counters_changed);
    EXPECT_EQ(level().infotrons, 0);
    expect_consistent();
}

// ---- counters

TEST_F(PaintTest, CountersAfterEachKindOfPaint) {
    // Five infotrons in row 0, three electrons in row 1, base elsewhere.
    auto edit = [](std::vector<uint8_t>& img) {
        for (int c = 0; c < 5; ++c) set_tile(img, classic_geometry(), 1, 0, c, 4);
        for (int c = 0; c < 3; ++c) set_tile(img, classic_geometry(), 1, 1, c, 24);
    };
    // The field recount says whether the paint should report changed counters, and text is the
    // expected infotrons/electrons pair afterwards.
    struct Case {
        const char* what;
        CellPos cell;
        int32_t code;
        Tool tool;
        bool recount;
        const char* text;
    };
    // The group centred on (1, 1) covers columns 0 to 2 of rows 0 to 2, so it removes three
    // infotrons and all three electrons: 5/3 becomes 2/0. The flood puts 0 over the five connected
    // infotrons and leaves the electrons, giving 0/3.
    const std::vector<Case> cases = {
        {"infotron over electron", {1, 0}, 4, Tool::Single, true, "6/2"},
        {"infotron over infotron", {0, 0}, 4, Tool::Single, false, "5/3"},
        {"zonk over base", {10, 10}, 1, Tool::Single, false, "5/3"},
        {"electron over base", {10, 10}, 24, Tool::Single, true, "5/4"},
        {"group of zonks over infotrons", {1, 1}, 1, Tool::Group, true, "2/0"},
        {"flood of infotrons", {0, 0}, 0, Tool::Flood, true, "0/3"},
    };
    for (const Case& k : cases) {
        load_classic(2, edit);
        // Stops at once if the starting counts are wrong, since each expected text builds on them.
        ASSERT_EQ(counters_text(level()), "5/3");
        PaintResult r = paint(k.cell.row, k.cell.col, k.code, k.tool);
        EXPECT_EQ(r.counters_changed, k.recount) << k.what;
        EXPECT_EQ(counters_text(level()), k.text) << k.what;
        // A fresh count of the whole grid checks the record's numbers against what the level
        // really holds, not only against the text in the table.
        InfotronElectronCount full = count_infotrons_electrons(level().tiles);
        EXPECT_EQ(counters_text(full.infotrons, full.electrons), k.text) << k.what;
    }

    load_classic(2, edit);
    // Taking the counted tiles away one paint at a time checks that the counts step down to
    // exactly zero.
    for (int c = 0; c < 5; ++c) paint(0, c, 0);
    for (int c = 0; c < 3; ++c) paint(1, c, 0);
    EXPECT_EQ(counters_text(level()), "0/0");
}

// Random paints of every tool, and rectangle drags, on a level full of counted tiles: after each
// paint the record's counts equal a full count of the grid.
TEST_F(PaintTest, CountersStayAFullCountThroughRandomPaints) {
    const int rows = 30, cols = 40;
    // Infotrons and electrons take four of the seven places, so most draws change the counts or
    // replace one counted tile with another.
    const int32_t codes[] = {4, 24, 4, 24, 1, 2, 0};
    LcgRandom rng;
    // A fixed seed gives the same run each time, so the trial number in a failure message is
    // enough to find it again.
    rng.seed = 12345;
    // The fill of -1 skips the uniform background, and the callback then sets each tile itself. It
    // can read geo because load() stores the geometry before calling it.
    load(make_ztv_image(rows, cols, 2), FileFormat::ztv, ztv_geometry(rows, cols), -1, [&](std::vector<uint8_t>& img) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) set_tile(img, geo, 1, r, c, uint8_t(codes[rng.random_below(7)]));
    });
    const Tool tools[] = {Tool::Single, Tool::Group, Tool::Flood, Tool::RectangleFill, Tool::Rectangle};
    // One editor state serves all the trials, so each drag begins with whatever the earlier ones
    // left in it.
    EditorState ed;
    for (int trial = 0; trial < 400; ++trial) {
        const Tool tool = tools[rng.random_below(5)];
        ed.chosen_tile = codes[rng.random_below(7)];
        const CellPos at{rng.random_below(rows), rng.random_below(cols)};
        if (is_rectangle_tool(tool)) {
            // A drag starts with the press, then the pressed cell is painted, and only then do the
            // moves follow.
            rect_press(ed, at);
            paint(at.row, at.col, ed.chosen_tile, tool);
            for (int m = 0; m < 4; ++m) {
                int32_t step = 0;
                // The cells that rect_step hands to the callback go through the ordinary paint, so
                // they reach grid, image and sprites. The counts are compared after each move,
                // because an error in one move could be cancelled by the next.
                rect_step(
                    ed, level(), {rng.random_below(rows), rng.random_below(cols)}, tool,
                    [&](int32_t r, int32_t c) { paint(r, c, ed.chosen_tile, tool); }, step);
                const InfotronElectronCount full = count_infotrons_electrons(level().tiles);
                ASSERT_EQ(level().infotrons, full.infotrons) << "trial " << trial;
                ASSERT_EQ(level().electrons, full.electrons) << "trial " << trial;
            }
        } else {
            ASSERT_FALSE(paint(at.row, at.col, ed.chosen_tile, tool).failed);
        }
        const InfotronElectronCount full = count_infotrons_electrons(level().tiles);
        ASSERT_EQ(level().infotrons, full.infotrons) << "trial " << trial;
        ASSERT_EQ(level().electrons, full.electrons) << "trial " << trial;
    }
    // The full comparison of grid, bytes and pictures runs once, after all trials; a cell left
    // behind by an earlier trial still shows unless a later one repaired it.
    expect_consistent();
}

// ---- cell sprites and the animation

TEST_F(PaintTest, CellSpritesOfALevel) {
    load_classic(2, [](std::vector<uint8_t>& img) {
        LevelGeometry g = classic_geometry();
        set_tile(img, g, 1, 0, 1, 24);
        set_tile(img, g, 1, 0, 2, 24);
        set_tile(img, g, 1, 3, 3, 200);
        for (int c = 13; c <= 16; ++c) set_tile(img, g, 1, 5, c, uint8_t(c));
        set_tile(img, g, 1, 6, 0, 16);
    });
    // A second root, so its items are only those made below; load() has already filled the
    // fixture's own root.
    RootSprite view;
    // Read after load(), whose own electrons have already drawn from the shared generator.
    const uint32_t seed = shared_random().seed;
    // The result 5 equals the number of cells set to codes 13 to 16: four in row 5 and one at (6,
    // 0). The electrons and the unknown tile are not in it.
    EXPECT_EQ(make_cell_sprites(view, level(), pics), 5);
    ASSERT_EQ(view.count(), 1440);
    // Row by row, each row from column 0.
    EXPECT_EQ(view.items(61)->x(), 16);
    // Item 61 is 1 * 60 + 1, so row 1, column 1, at 16 pixels on each axis from the root.
    EXPECT_EQ(view.items(61)->y(), 16);
    auto* base = dynamic_cast<TileSprite*>(view.items(0));
    EXPECT_EQ(base->picture->name, "pom5");
    EXPECT_EQ(base->z(), 0);
    EXPECT_EQ(base->anim_count, 0);
    EXPECT_FALSE(base->anim_looped);
    EXPECT_TRUE(base->visible);
    EXPECT_EQ(base->width, 16);
    LcgRandom replay;
    replay.seed = seed;
    // The replay must go from left to right, because each electron takes the next number from the
    // generator in the order the sprites are made.
    for (int c : {1, 2}) {
        auto* e = dynamic_cast<TileSprite*>(view.items(c));
        EXPECT_TRUE(e->anim_looped);
        EXPECT_EQ(e->anim_count, 30);
        EXPECT_DOUBLE_EQ(e->anim_speed, 0.144);
        EXPECT_EQ(e->anim_pos, replay.random_below(30));
    }
    auto* unknown = dynamic_cast<TileSprite*>(view.items(3 * 60 + 3));
    EXPECT_EQ(unknown->picture->name, "unkown");
    EXPECT_EQ(unknown->width, 16);
    EXPECT_EQ(unknown->picture->pattern_count(), 0);
}

// A new cursor is hidden, stands at 0 and is added last to the root. The pictures differ in depth,
// size and animation: "zalivka" lies one step above the others, and only "pomj" is animated.
TEST(CursorSprite, AttributesByPicture) {
    PictureSet pics = tile_picture_set();
    RootSprite root;
    struct Case {
        const char* name;
        int z, w, count;
        bool looped;
    };
    for (const Case& k : std::vector<Case>{{"pom4", 100, 16, 1, false},
                                           {"zalivka", 101, 13, 1, false},
                                           {"Rectangle", 100, 14, 1, false},
                                           {"rectanglefill", 100, 14, 1, false},
                                           {"pomj", 100, 16, 30, true}}) {
        TileSprite* s = make_cursor_sprite(root, pics, k.name);
        EXPECT_EQ(root.items(root.count() - 1), s);
        EXPECT_FALSE(s->visible);
        EXPECT_EQ(s->z(), k.z) << k.name;
        EXPECT_EQ(s->width, k.w) << k.name;
        EXPECT_EQ(s->height, k.w) << k.name;
        EXPECT_EQ(s->anim_count, k.count) << k.name;
        EXPECT_EQ(s->anim_looped, k.looped) << k.name;
        EXPECT_EQ(s->x(), 0);
    }
    const int before = root.count();
    EXPECT_THROW(make_cursor_sprite(root, pics, "nothing"), PictureNotFound);
    // The count is unchanged, so a picture that cannot be found leaves no half-made sprite in the
    // root.
    EXPECT_EQ(root.count(), before);
}

TEST(Animation, WrapsByCountNotModulo) {
    PictureSet pics = tile_picture_set();
    RootSprite root;
    TileSprite* e = make_cursor_sprite(root, pics, "pomj");
    TileSprite* still = make_cursor_sprite(root, pics, "pom4");
    e->anim_pos = 29;
    animate_sprites(root);
    // Passing the last frame subtracts the count of 30 instead of taking a remainder: 29.144
    // becomes -0.856, a negative position, where a modulo would have left 29.144 as it is.
    EXPECT_DOUBLE_EQ(e->anim_pos, 29 + 0.144 - 30);
    // The position is cut toward zero, so -0.856 still shows frame 0; rounding down would give -1,
    // which is no frame.
    EXPECT_EQ(e->frame(), 0);
    // The still sprite went through the same animate_sprites call and must not move.
    EXPECT_EQ(still->anim_pos, 0);

    // Frame 0 runs from just above -1 up to 1: 13 or 14 ticks; a full cycle is about 208 ticks.
    e->anim_pos = 0;
    int wraps = 0;
    double last = 0;
    for (int t = 0; t < 2084; ++t) {
        animate_sprites(root);
        // The position only grows between wraps, so a drop below the previous value marks one.
        if (e->anim_pos < last) ++wraps;
        last = e->anim_pos;
        // A wrap happens once the position is above 29, and a step is less than 1, so the result
        // lies above -1 and at most at 29.
        ASSERT_GT(e->anim_pos, -1);
        ASSERT_LE(e->anim_pos, 29);
    }
    // 2084 steps of 0.144 add up to 300.096. The tenth wrap comes when the sum passes 299 and the
    // eleventh would need 329, so the count is not close to a limit where rounding errors could
    // tip it.
    EXPECT_EQ(wraps, 10);
}

}  // namespace
