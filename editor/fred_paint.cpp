// Painting the current tile into the current level with the tool that is down, and the
// infotron/electron counter label that follows it.

#include <QLabel>

#include "editor/counters.h"
#include "editor/geometry.h"
#include "editor/painting.h"
#include "shell/tfred.h"

namespace {

// Reads the counts already held in the record and counts nothing itself, so the caller must have
// brought them up to date.
void show_counters(Tfred& w, const record_level& level) {
    w.fcLabel3->setText(QString::fromStdString(counters_text(level)));
}

}  // namespace

void Tfred::updateimageobject(int x, int y) {
    // Stays 1 until paint_pixel returns, so an exception escaping before that is reported as step
    // 1. A failure that paint_pixel returns carries its own step, 5 for a neighbour without a
    // sprite.
    int32_t step = 1;
    try {
        if (!ed.curimage || !coll.collection_loaded) return;
        const int32_t index = current_index();
        Painter painter(coll, index, SpriteEngine.Engine, ImageList50.Items, ed.curobject, current_tool());
        const PaintResult r = painter.paint_pixel(x, y);
        step = r.step;
        // Comes before the error report because a failed paint keeps its earlier writes, and the
        // label has to show them. The flag is set only after a cell was written, so index names an
        // existing level here.
        if (r.counters_changed) show_counters(*this, coll.levels[size_t(index)]);
        if (r.failed) ErrorReport(QStringLiteral("Error in Updateimageobject ") + QString::number(step));
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Updateimageobject ") + QString::number(step));
    }
}

void Tfred::updateimageobject_KOOR(int col, int row) {
    const TSprite& root = SpriteEngine.Engine;
    updateimageobject(koor_pixel(col, root.X()), koor_pixel(row, root.Y()));
}

void Tfred::Pereshetinf() {
    try {
        record_level* level = current_level();
        if (!level) return;
        recount_infotrons_electrons(*level);
        show_counters(*this, *level);
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Pereshetinf"));
    }
}
