// Painting the current tile into the current level with the tool that is down, and the
// infotron/electron counter label that follows it.

#include <QLabel>

#include "editor/cell_sprites.h"
#include "editor/counters.h"
#include "editor/geometry.h"
#include "editor/painting.h"
#include "window/main_window.h"
#include "window/step_report.h"

namespace {

void show_counters(MainWindow& w, const LevelRecord& level) {
    w.counters_label->setText(QString::fromStdString(counters_text(level)));
}

}  // namespace

void MainWindow::paint_at_pixel(int x, int y) {
    StepReport step(QStringLiteral("Error in Updateimageobject "), 1);
    try {
        if (!ed.cursor_image || !coll.collection_loaded) return;
        const int32_t index = current_index();
        SpriteCellPictures cells(sprite_engine.root, tile_pictures.items);
        Painter painter(coll, index, cells, ed.chosen_tile, current_tool());
        const PaintResult r = painter.paint_pixel(x, y);
        step = r.step;
        if (r.counters_changed) show_counters(*this, coll.levels[size_t(index)]);
        if (r.failed) show_error(step.message());
    } catch (...) {
        show_error(step.message());
    }
}

void MainWindow::paint_cell(int col, int row) {
    const Sprite& root = sprite_engine.root;
    paint_at_pixel(cell_paint_pixel(col, root.x()), cell_paint_pixel(row, root.y()));
}
