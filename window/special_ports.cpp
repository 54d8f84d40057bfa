// The special ports: a right-button release over a special-port cell tidies the level's port
// table, finds or makes the cell's entry and opens port_menu on it; its items set the flags.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

#include "editor/cell_sprites.h"
#include "editor/painting.h"
#include "editor/special_ports.h"
#include "window/main_window.h"

namespace {

enum FrameMeasure { side_border, top_border, caption_height, menu_height };

// The window system's frame measures of window w: the side border, the caption bar (the
// frame above the client area less the border) and its menu bar. The popup point is built from
// them the way it always was, so it lands where the pointer is.
int frame_measure(const QWidget& w, const QMenuBar* menu, FrameMeasure metric) {
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    const int border = client.x() - frame.x();
    switch (metric) {
        case side_border:
        case top_border:
            return border;
        case caption_height:
            return client.y() - frame.y() - border;
        case menu_height:
            return (menu && !menu->isNativeMenuBar() && menu->isVisible()) ? menu->height() : 0;
    }
    return 0;
}

}  // namespace

// The window's frame position, its border, caption and menu bar, and the control bar above the
// view.
QPoint MainWindow::popup_point(int x, int y) const {
    const QRect frame = frameGeometry();
    auto measure = [this](FrameMeasure metric) { return frame_measure(*this, ui_.main_menu, metric); };
    return {frame.x() + measure(side_border) + x, frame.y() + measure(top_border) + ui_.band_area->height() +
                                                      measure(caption_height) + measure(menu_height) + y};
}

void MainWindow::set_port_checks(const PortChecks& marks) {
    port_checks_ = marks;
    ui_.gravity_on->setChecked(marks.gravity_on);
    ui_.gravity_off->setChecked(marks.gravity_off);
    ui_.freeze_zonks_on->setChecked(marks.freeze_zonks_on);
    ui_.freeze_zonks_off->setChecked(marks.freeze_zonks_off);
    ui_.freeze_enemies_on->setChecked(marks.freeze_enemies_on);
    ui_.freeze_enemies_off->setChecked(marks.freeze_enemies_off);
}

void MainWindow::special_port_release(int x, int y) {
    if (!ed_.right_down) return;
    const int32_t index = current_index();
    // No level to look at: the release hits no cell. Quietly, as an error report would stop the
    // frame timer, and with no level shown nothing would switch it on again.
    if (!level_is_current(coll_, index)) {
        ed_.right_down = false;
        return;
    }
    PortHit hit;
    try {
        hit = port_hit_test(coll_, index, sprite_engine_.root, x, y);
        ed_.rect_dragging = false;
    } catch (...) {
        show_error(QStringLiteral("Error 1"));
        ed_.right_down = false;
        return;
    }
    if (!hit.hit || !is_special_port(hit.tile)) {
        ed_.right_down = false;
        return;
    }
    const PortPopup popup = prepare_port_popup(coll_, index, hit.row, hit.col);
    // A ztv level has no port table: nothing to edit, no popup.
    if (!popup.has_table || popup.slot < 1) {
        ed_.right_down = false;
        return;
    }
    set_port_checks(popup.checks);
    ed_.port_slot = popup.slot;
    ui_.port_menu->exec(popup_point(x, y));
    ed_.right_down = false;
}

void MainWindow::port_item_clicked(QAction* sender) {
    try {
        if (!sender) return;
        apply_port_item(coll_, current_index(), ed_.port_slot, sender->objectName().toStdString());
        // A chosen item has ticked or cleared itself; the marks are the popup's, set when it opened.
        set_port_checks(port_checks_);
    } catch (...) {
        show_error(QStringLiteral("error 3"));
    }
}
