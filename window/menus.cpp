// The frame's own handlers: the three toolbar toggles, the About action and the main menu's
// change handler, which brings the menu and the toggles back in line with the program's state.

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "about/about_box.h"
#include "window/main_window.h"

void MainWindow::toggle_levels_panel() {
    ui_.levels_panel_action->setChecked(!ui_.levels_panel_action->isChecked());
    ui_.level_bar->setVisible(ui_.levels_panel_action->isChecked());
}

void MainWindow::toggle_objects_panel() {
    ui_.objects_panel_action->setChecked(!ui_.objects_panel_action->isChecked());
    ui_.palette_bar->setVisible(ui_.objects_panel_action->isChecked());
}

// "Panel tools" shows and hides the level options, not the drawing tools.
void MainWindow::toggle_tools_panel() {
    ui_.tools_panel_action->setChecked(!ui_.tools_panel_action->isChecked());
    ui_.options_bar->setVisible(ui_.tools_panel_action->isChecked());
}

void MainWindow::show_about() { run_about_box(); }

// Runs after every real change of the main menu. Its own enable steps change the menu again,
// which runs it once more from within; that nested run finds nothing left to change.
void MainWindow::menu_changed() {
    clear_cursor_image();
    clear_tool();
    frame_tick(0);  // one frame, even while the frame timer is off
    ui_.levels_panel_action->setChecked(!ui_.level_bar->isHidden());
    ui_.objects_panel_action->setChecked(!ui_.palette_bar->isHidden());
    ui_.tools_panel_action->setChecked(!ui_.options_bar->isHidden());
    ui_.save_item->setEnabled(coll_.collection_modified);
    ui_.reopen_item->setEnabled(reopen_items_.size() >= 2);
}
