// The frame handler: one frame of the level view, plus the Save button, the view's
// re-initialisation after a resize and the caption's "*", all kept in line with the edits.

#include <QAction>

#include "editor/cell_sprites.h"
#include "window/main_window.h"
#include "window/step_report.h"

void MainWindow::frame_tick(int /*lag_count*/) {
    try {
        // Once enabled it stays so; while no collection is loaded its toolbar is disabled.
        if (coll_.collection_modified && !ui_.save_button->isEnabled()) ui_.save_button->setEnabled(true);
    } catch (...) {
        show_error(QStringLiteral("Error in Dxtimer"));
        return;
    }
    StepReport step(QStringLiteral("Error in procedure  Ontimer "));
    try {
        step = 2;
        if (ed_.reinit_pending) {
            ed_.reinit_pending = false;  // before the re-initialisation: a failed one is not retried
            ui_.map_view->initialize();
        }
        step = 4;
        // An empty caption never gets the mark.
        if (coll_.collection_modified != caption_marked_ && !base_caption_.isEmpty()) {
            caption_marked_ = coll_.collection_modified;
            show_caption();
        }
        step = 5;
        // Nothing to draw on before the view has been initialised.
        if (!ui_.map_view->initialized()) return;
        ui_.map_view->fill(0);
        animate_sprites(sprite_engine_.root);
        step = 6;
        draw_sprites(ui_.map_view->surface(), sprite_engine_.root, tile_pictures_);
        ui_.map_view->flip();
    } catch (...) {
        show_error(step.message());
    }
}
