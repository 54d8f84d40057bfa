// The frame handler: one frame of the level view, plus the Save button, the view's
// re-initialisation after a resize and the caption's "*", all kept in line with the edits.

#include <QAction>

#include "editor/cell_sprites.h"
#include "window/main_window.h"
#include "window/step_report.h"

void MainWindow::frame_tick(int /*lag_count*/) {
    try {
        // Once enabled it stays so; while no collection is loaded its toolbar is disabled.
        if (coll.collection_modified && !save_button->isEnabled()) save_button->setEnabled(true);
    } catch (...) {
        show_error(QStringLiteral("Error in Dxtimer"));
        return;
    }
    StepReport step(QStringLiteral("Error in procedure  Ontimer "));
    try {
        step = 2;
        if (ed.reinit_pending > 0) {
            ed.reinit_pending = 0;  // before the re-initialisation: a failed one is not retried
            map_view->initialize();
        }
        step = 4;
        // An empty caption never gets the mark.
        if (coll.collection_modified != caption_marked && !base_caption.isEmpty()) {
            caption_marked = coll.collection_modified;
            show_caption();
        }
        step = 5;
        // Nothing to draw on before the view has been initialised.
        if (!map_view->initialized()) return;
        map_view->fill(0);
        animate_sprites(sprite_engine.root);
        step = 6;
        draw_sprites(map_view->surface(), sprite_engine.root, tile_pictures);
        map_view->flip();
    } catch (...) {
        show_error(step.message());
    }
}
