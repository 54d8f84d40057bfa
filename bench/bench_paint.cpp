// Painting at the largest sizes: floods of whole levels, a Group drag and a Rectangle fill drag.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "collection/decoder.h"
#include "collection/format.h"
#include "collection/record_layout.h"
#include "collection/tile_codes.h"
#include "editor/cell_sprites.h"
#include "editor/editor_state.h"
#include "editor/painting.h"
#include "editor/rect_preview.h"
#include "editor/tile_table.h"
#include "tests/support/tile_pictures.h"

namespace {

// One loaded level of rows x cols cells, every one holding code, with its cell sprites.
struct View {
    CollectionState coll;
    RootSprite root;
    PictureSet pics = tile_picture_set();

    View(int rows, int cols, uint8_t code) {
        const bool ztv = !(rows == kClassicRows && cols == kClassicColumns);
        const char* path = ztv ? "levels.ztv" : "levels.dat";
        const int header = ztv ? kZtvHeaderLength : 0;
        const int32_t level_size = rows * cols + kInfoBlockLength;
        std::vector<uint8_t> img(size_t(level_size) + 1, 0);
        for (int i = 0; i < rows * cols; ++i) img[size_t(header + i)] = code;
        if (ztv) {
            img[kZtvColumnsByte] = uint8_t(cols);
            img[kZtvRowsByte] = uint8_t(rows);
        }
        const FormatDecision d = decide_format(path, img, level_size);
        coll.set_geometry(d.file_format, d.level_rows, d.level_cols, d.level_size);
        coll.collection_size = level_size;
        coll.collection_buf = std::move(img);
        int32_t listed = 0;
        decode_levels(coll, listed);
        coll.collection_loaded = true;
        root.set_pos(16, 16);
        make_cell_sprites(root, coll.levels[0], pics);
    }
    PaintResult paint(int32_t row, int32_t col, int32_t code, Tool tool) {
        SpriteCellPictures cells(root, pics);
        return Painter(coll, 0, cells, code, tool).paint_cell(col, row);
    }
};

// Each iteration floods the whole level: infotrons to zonks, then back on the next.
void flood_whole_level(benchmark::State& state, int rows, int cols) {
    View v(rows, cols, 4);
    int32_t code = 1;
    int64_t cells = 0;
    for (auto _ : state) {
        PaintResult r = v.paint(rows / 2, cols / 2, code, Tool::Flood);
        if (r.failed || r.cells_written != rows * cols) state.SkipWithError("flood did not fill the level");
        cells += r.cells_written;
        code = code == 1 ? 4 : 1;
    }
    state.SetItemsProcessed(cells);
}

void BM_FloodClassicLevel(benchmark::State& state) { flood_whole_level(state, 24, 60); }
void BM_Flood255x255Level(benchmark::State& state) { flood_whole_level(state, 255, 255); }

// 1,000 Group moves back and forth across a level, a cell at a time, the counted tiles alternating
// so every move recounts.
void group_drag(benchmark::State& state, int rows, int cols) {
    View v(rows, cols, 2);
    for (auto _ : state) {
        for (int m = 0; m < 1000; ++m) {
            const int t = m % (2 * cols);
            const int col = t < cols ? t : 2 * cols - 1 - t;
            const int row = (m / 7) % rows;
            v.paint(row, col, (m & 1) ? 4 : 24, Tool::Group);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
void BM_GroupDrag1000Moves(benchmark::State& state) { group_drag(state, 24, 60); }
void BM_GroupDrag1000Moves255x255(benchmark::State& state) { group_drag(state, 255, 255); }

// A Rectangle fill drag of 200 moves anchored at the top-left cell over a 255 x 255 level of base:
// out along the diagonal to the far corner (the box grows to the whole level), then back (every
// cell given back again). With an infotron or an electron every written cell changes a count.
void rectangle_fill_drag(benchmark::State& state, int32_t code) {
    View v(255, 255, 2);
    EditorState ed;
    ed.chosen_tile = code;
    int64_t cells = 0;
    for (auto _ : state) {
        rect_press(ed, {0, 0});
        v.paint(0, 0, ed.chosen_tile, Tool::RectangleFill);
        for (int m = 0; m < 200; ++m) {
            const int t = m < 100 ? m : 199 - m;
            const int cell = t * 254 / 99;
            int32_t step = 0;
            const RectStepResult r = rect_step(
                ed, v.coll.levels[0], {cell, cell}, Tool::RectangleFill,
                [&](int32_t r, int32_t c) { v.paint(r, c, ed.chosen_tile, Tool::RectangleFill); }, step);
            cells += r.painted + r.restored;
        }
        const LevelRecord& lv = v.coll.levels[0];
        if (lv.infotrons != (code == kInfotron) || lv.electrons != (code == kElectron))
            state.SkipWithError("the counts are not those of the level left behind");
    }
    state.counters["cells_per_drag"] = double(cells) / double(std::max<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * 200);
}
void BM_RectangleFillDrag200Moves_Infotron(benchmark::State& state) { rectangle_fill_drag(state, 4); }
void BM_RectangleFillDrag200Moves_Electron(benchmark::State& state) { rectangle_fill_drag(state, 24); }
void BM_RectangleFillDrag200Moves_Zonk(benchmark::State& state) { rectangle_fill_drag(state, 1); }

BENCHMARK(BM_FloodClassicLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flood255x255Level)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupDrag1000Moves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupDrag1000Moves255x255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleFillDrag200Moves_Infotron)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleFillDrag200Moves_Electron)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleFillDrag200Moves_Zonk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
