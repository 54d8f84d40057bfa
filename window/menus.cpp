// The frame's own handlers: the three toolbar toggles, the About action and the main menu's
// change handler, which brings the menu and the toggles back in line with the program's state.

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "about/about_box.h"
#include "window/main_window.h"

void MainWindow::toggle_levels_panel() {
    levels_panel_action->setChecked(!levels_panel_action->isChecked());
    level_bar->setVisible(levels_panel_action->isChecked());
}

void MainWindow::toggle_objects_panel() {
    objects_panel_action->setChecked(!objects_panel_action->isChecked());
    palette_bar->setVisible(objects_panel_action->isChecked());
}

// "Panel tools" shows and hides the level options, not the drawing tools.
void MainWindow::toggle_tools_panel() {
    tools_panel_action->setChecked(!tools_panel_action->isChecked());
    options_bar->setVisible(tools_panel_action->isChecked());
}

void MainWindow::show_about() { run_about_box(); }

// Runs after every real change of the main menu. Its own enable steps change the menu again,
// which runs it once more from within; that nested run finds nothing left to change.
void MainWindow::menu_changed() {
    clear_cursor_image();
    clear_tool();
    frame_tick(0);  // one frame, even while the frame timer is off
    levels_panel_action->setChecked(!level_bar->isHidden());
    objects_panel_action->setChecked(!palette_bar->isHidden());
    tools_panel_action->setChecked(!options_bar->isHidden());
    save_item->setEnabled(coll.collection_modified);
    reopen_item->setEnabled(reopen_items.size() >= 2);
}
