// The frame handler: one frame of the level view, plus the Save button, the view's
// re-initialisation after a resize and the caption's "*", all kept in line with the edits.

#include <QAction>

#include "editor/cellsprites.h"
#include "shell/tfred.h"

void Tfred::DXTimerTimer(int /*lagCount*/) {
    try {
        ed.timer_step = 1;
        // Once enabled it stays so; while no collection is loaded its toolbar is disabled.
        if (coll.collection_modified && !ToolButton41->isEnabled()) ToolButton41->setEnabled(true);
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Dxtimer"));
        return;
    }
    try {
        ed.timer_step = 2;
        if (ed.reinit_pending > 0) {
            ed.reinit_pending = 0;  // before the re-initialisation: a failed one is not retried
            DXDraw->Initialize();
        }
        ed.timer_step = 4;
        // An empty caption never gets the mark.
        if (coll.collection_modified != caption_marked && !base_caption.isEmpty()) {
            caption_marked = coll.collection_modified;
            show_caption();
        }
        ed.timer_step = 5;
        // Nothing to draw on before the view has been initialised.
        if (!DXDraw->Initialized()) return;
        DXDraw->Fill(0);
        animate_sprites(SpriteEngine.Engine);
        ed.timer_step = 6;
        DrawSprites(DXDraw->Surface(), SpriteEngine.Engine, ImageList50);
        DXDraw->Flip();
    } catch (...) {
        ErrorReport(QStringLiteral("Error in procedure  Ontimer ") + QString::number(ed.timer_step));
    }
}
