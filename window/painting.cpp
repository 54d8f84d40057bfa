// Painting the current tile into the current level with the tool that is down, and the
// infotron/electron counter label that follows it.

#include <QLabel>

#include "editor/cell_sprites.h"
#include "editor/counters.h"
#include "editor/geometry.h"
#include "editor/painting.h"
#include "window/main_window.h"
#include "window/step_report.h"

// Applies the current tile and tool at a pixel of the map, then refreshes the counter label if the
// painter says its counters changed. Without a cursor image or a loaded collection it does
// nothing. The painter's own step replaces the initial 1, so an exception thrown before it returns
// is reported as step 1.
void MainWindow::paint_at_pixel(int x, int y) {
    StepReport step(QStringLiteral("Error in Updateimageobject "), 1);
    try {
        if (!ed_.cursor_image || !coll_.collection_loaded) return;
        const int32_t index = current_index();
        SpriteCellPictures cells(sprite_engine_.root, tile_pictures_.items);
        Painter painter(coll_, index, cells, ed_.chosen_tile, current_tool());
        const PaintResult r = painter.paint_pixel(x, y);
        step = r.step;
        if (r.counters_changed) show_counters(coll_.levels[size_t(index)]);
        if (r.failed) show_error(step.message());
    } catch (...) {
        show_error(step.message());
    }
}

void MainWindow::show_counters(const LevelRecord& level) {
    ui_.counters_label->setText(QString::fromStdString(counters_text(level)));
}

// Goes through a pixel offset by the root sprite's position, so a cell is painted under the same
// guards and error reports as a pixel.
void MainWindow::paint_cell(int col, int row) {
    const Sprite& root = sprite_engine_.root;
    paint_at_pixel(cell_paint_pixel(col, root.x()), cell_paint_pixel(row, root.y()));
}
