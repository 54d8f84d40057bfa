// A collection of arbitrary bytes, opened as ztv (first byte even) or classic (odd), decoded, then on
// every level: painted with each tool, flood-filled, copied and pasted, right-clicked on a special
// port and its popup items chosen, and dragged with both rectangle tools. Invariants: nothing outside the image is read or written, the
// image keeps its length and spare byte, bytes of other levels never change, the image agrees with
// the records (what Save writes back), and the counters equal a full count.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "collection/decoder.h"
#include "collection/format.h"
#include "collection/level_copy.h"
#include "collection/record_address.h"
#include "collection/record_layout.h"
#include "collection/tile_codes.h"
#include "collection/tile_counts.h"
#include "editor/cell_sprites.h"
#include "editor/counters.h"
#include "editor/editor_state.h"
#include "editor/painting.h"
#include "editor/rect_preview.h"
#include "editor/special_ports.h"
#include "editor/tile_table.h"
#include "platform/picture_set.h"
#include "platform/sprites.h"

static void check(bool ok) {
    if (!ok) std::abort();
}

static const PictureSet& pictures() {
    static PictureSet list = [] {
        PictureSet l;
        for (int code = 0; code <= kLastTileCode; ++code) {
            PictureItem it;
            it.name = picture_of_code(code);
            it.width = code == kElectron ? 80 : 16;
            it.height = code == kElectron ? 96 : 16;
            it.pattern_width = it.pattern_height = 16;
            l.add(it);
        }
        PictureItem unknown;
        unknown.name = "unkown";
        unknown.width = unknown.height = 15;
        unknown.pattern_width = unknown.pattern_height = 16;
        l.add(unknown);
        return l;
    }();
    return list;
}

// The counters are kept per written cell: they must equal a full count after every paint.
static void check_counts(const LevelRecord& lv) {
    auto n = count_infotrons_electrons(lv.tiles);
    check(n.infotrons == lv.infotrons && n.electrons == lv.electrons);
}

// The image must say what the record says, cell by cell, and the counters must be a full count.
static void check_level_agrees(CollectionState& s, int32_t i) {
    LevelBytes bytes(s, i + 1);
    const LevelRecord& lv = s.levels[size_t(i)];
    for (int32_t r = 0; r < s.level_rows; ++r)
        for (int32_t c = 0; c < s.level_cols; ++c) check(bytes.tile(r, c) == uint8_t(lv.tiles[size_t(r)][size_t(c)]));
    auto n = count_infotrons_electrons(lv.tiles);
    check(n.infotrons == lv.infotrons && n.electrons == lv.electrons);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const bool ztv = (data[0] & 1) == 0;
    const uint8_t tile_pick = size > 1 ? data[1] : 0;
    CollectionState s;
    s.collection_size = int32_t(size - 1);
    s.collection_buf.assign(data + 1, data + size);
    s.collection_buf.push_back(0);
    FormatDecision f = decide_format(ztv ? "fuzz.ztv" : "fuzz.dat", s.collection_buf, s.collection_size);
    s.set_geometry(f.file_format, f.level_rows, f.level_cols, f.level_size);
    // Keep each input quick: at most a few big levels.
    if (int64_t(s.level_rows) * s.level_cols > 4096 && s.level_count() > 2) return 0;

    int32_t listed = 0;
    check(decode_levels(s, listed));
    check(int32_t(s.levels.size()) == s.level_count() && size_t(listed) == s.levels.size());
    s.collection_loaded = true;
    const std::vector<uint8_t> before = s.collection_buf;

    for (int32_t i = 0; i < int32_t(s.levels.size()) && i < 8; ++i) {
        RootSprite root;
        root.set_pos(16, 16);
        make_cell_sprites(root, s.levels[size_t(i)], pictures());
        const int32_t rows = s.level_rows, cols = s.level_cols;
        const Tool tools[] = {Tool::Single, Tool::Group, Tool::Flood, Tool::RectangleFill};
        for (int k = 0; k < 4; ++k) {
            int32_t code = (tile_pick + k * 7) % kTileCodeCount;
            SpriteCellPictures cells(root, pictures());
            Painter p(s, i, cells, code, tools[k]);
            int32_t x = 16 + (k * 37) % (cols * 16 + 40) - 20;
            int32_t y = 16 + (k * 53) % (rows * 16 + 40) - 20;
            PaintResult r = p.paint_pixel(x, y);
            check(!r.failed);
            check_counts(s.levels[size_t(i)]);
        }

        // A Rectangle fill and a Rectangle drag, each over a few cells picked from the input.
        if (rows > 0 && cols > 0) {
            for (Tool tool : {Tool::RectangleFill, Tool::Rectangle}) {
                EditorState ed;
                ed.chosen_tile = (tile_pick + 3) % kTileCodeCount;
                const CellPos anchor{int32_t(tile_pick) % rows, int32_t(size) % cols};
                rect_press(ed, anchor);
                for (int m = 0; m < 3; ++m) {
                    const uint8_t b = data[size_t(m * 5 + 2) % size];
                    int32_t step = 0;
                    rect_step(
                        ed, s.levels[size_t(i)], {int32_t(b) % rows, int32_t(b / 3) % cols}, tool,
                        [&](int32_t r, int32_t c) {
                            SpriteCellPictures cells(root, pictures());
                            check(!Painter(s, i, cells, ed.chosen_tile, tool).paint_cell(c, r).failed);
                        },
                        step);
                    check_counts(s.levels[size_t(i)]);
                }
            }
        }
        check_level_agrees(s, i);

        // Right click on every special-port cell (bounded), choosing an item each time.
        int clicks = 0;
        for (int32_t r = 0; r < rows && clicks < 4; ++r)
            for (int32_t c = 0; c < cols && clicks < 4; ++c) {
                if (!is_special_port(s.levels[size_t(i)].tiles[size_t(r)][size_t(c)])) continue;
                ++clicks;
                PortHit hit = port_hit_test(s, i, root, 16 + c * 16, 16 + r * 16);
                check(hit.hit && hit.row == r && hit.col == c);
                PortPopup pp = prepare_port_popup(s, i, r, c);
                check(pp.has_table == !ztv);
                if (pp.has_table) {
                    check(pp.slot >= 1 && pp.slot <= kPortSlots);
                    apply_port_item(s, i, pp.slot, clicks % 2 ? "gravity_on" : "freeze_enemies_off");
                    check(s.levels[size_t(i)].port_table.size() == size_t(kPortTableLength));
                }
            }

        // Copy, paste over the next level (or itself), and the record bytes follow.
        check(copy_level(s, i));
        int32_t j = (i + 1) % int32_t(s.levels.size());
        check(paste_level(s, j));
        LevelBytes src(s, i + 1), dst(s, j + 1);
        check(std::memcmp(dst.record(), s.clipboard_level.raw_bytes.data(), size_t(s.level_size)) == 0);
        check_level_agrees(s, j);
    }

    // Length and spare byte kept; the partial record behind the levels never changes.
    check(s.collection_buf.size() == size_t(s.collection_size) + 1 && s.collection_buf.back() == 0);
    size_t whole = size_t(s.level_count()) * size_t(std::max(s.level_size, 0));
    for (size_t k = whole; k < size_t(s.collection_size); ++k) check(s.collection_buf[k] == before[k]);
    return 0;
}
