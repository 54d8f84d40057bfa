// The special ports: a right-button release over a special-port cell tidies the level's port
// table, finds or makes the cell's entry and opens PopupMenu2 on it; its items set the flags.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

#include "editor/cellsprites.h"
#include "editor/painting.h"
#include "editor/specports.h"
#include "shell/tfred.h"

namespace {

enum SystemMetric { SM_CXBORDER, SM_CYBORDER, SM_CYCAPTION, SM_CYMENU };

// The window system's frame measures of this window: the side border, the caption bar (the
// frame above the client area less the border) and the menu bar. The popup point is built from
// them the way it always was, so it lands where the pointer is.
int GetSystemMetrics(const Tfred& w, SystemMetric metric) {
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    const int border = client.x() - frame.x();
    switch (metric) {
    case SM_CXBORDER:
    case SM_CYBORDER:
        return border;
    case SM_CYCAPTION:
        return client.y() - frame.y() - border;
    case SM_CYMENU:
        return (w.MainMenu1 && !w.MainMenu1->isNativeMenuBar() && w.MainMenu1->isVisible()) ? w.MainMenu1->height()
                                                                                           : 0;
    }
    return 0;
}

// The screen point of view pixel (x, y): the window's frame position, its border, caption and
// menu bar, and the control bar above the view.
QPoint popup_point(const Tfred& w, int x, int y) {
    const QRect frame = w.frameGeometry();
    return QPoint(frame.x() + GetSystemMetrics(w, SM_CXBORDER) + x,
                  frame.y() + GetSystemMetrics(w, SM_CYBORDER) + w.ControlBar1->height() +
                      GetSystemMetrics(w, SM_CYCAPTION) + GetSystemMetrics(w, SM_CYMENU) + y);
}

}  // namespace

void Tfred::set_port_checks(const PortChecks& marks) {
    port_checks = marks;
    GravityOn->setChecked(marks.GravityOn);
    GravityOff->setChecked(marks.GravityOff);
    FreezeZonksOn->setChecked(marks.FreezeZonksOn);
    FreezeZonksoff->setChecked(marks.FreezeZonksoff);
    FreezeEnemiesOn->setChecked(marks.FreezeEnemiesOn);
    FreezeEnemiesOff->setChecked(marks.FreezeEnemiesOff);
}

void Tfred::specport_release(int x, int y) {
    if (!ed.rightdown) return;
    const int32_t index = current_index();
    // No level to look at: the release hits no cell. Quietly, as an error report would stop the
    // frame timer, and with no level shown nothing would switch it on again.
    if (!level_is_current(coll, index)) {
        ed.rightdown = false;
        return;
    }
    PortHit hit;
    try {
        hit = port_hit_test(coll, index, SpriteEngine.Engine, x, y);
        ed.rect_dragging = false;
    } catch (...) {
        ErrorReport(QStringLiteral("Error 1"));
        ed.rightdown = false;
        return;
    }
    if (!hit.hit || !is_special_port(hit.tile)) {
        ed.rightdown = false;
        return;
    }
    const PortPopup popup = prepare_port_popup(coll, index, hit.row, hit.col);
    // A ztv level has no port table: nothing to edit, no popup.
    if (!popup.has_table || popup.slot < 1) {
        ed.rightdown = false;
        return;
    }
    set_port_checks(popup.checks);
    ed.specport_slot = popup.slot;
    PopupMenu2->exec(popup_point(*this, x, y));
    ed.rightdown = false;
}

void Tfred::Clickgravity(QAction* sender) {
    try {
        if (!sender) return;
        apply_port_item(coll, current_index(), ed.specport_slot, sender->objectName().toStdString());
        // A chosen item has ticked or cleared itself; the marks are the popup's, set when it opened.
        set_port_checks(port_checks);
    } catch (...) {
        ErrorReport(QStringLiteral("error 3"));
    }
}
