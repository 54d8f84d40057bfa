// Copy Level and Paste Level: the whole current level into the program's own buffer, and the
// buffer over the current level of the open collection.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "collection/level_copy.h"
#include "collection/text_util.h"
#include "editor/cell_sprites.h"
#include "editor/counters.h"
#include "window/cp1251_text.h"
#include "window/level_list_model.h"
#include "window/main_window.h"

void MainWindow::copy_current_level() {
    // Without a current level there is nothing to copy, and the buffer stays as it was.
    if (!copy_level(coll_, current_index())) return;
    ui_.paste_level_button->setEnabled(true);
}

void MainWindow::paste_into_current_level() {
    if (!coll_.collection_loaded) return;
    const int i = current_index();
    // A buffer of another format or shape cannot fit this level: nothing changes.
    if (!can_paste_level(coll_, i)) return;

    coll_.level_loaded = false;
    // The line keeps the title it shows, though the record takes the pasted one.
    ui_.level_lines->keep_line(i);
    paste_level(coll_, i);
    const LevelRecord& level = coll_.levels[size_t(i)];

    // The controls show the pasted values; their handlers write nothing while level_loaded is
    // cleared. The level's line in the list keeps its old title until the title is edited.
    show_title(level);
    ui_.gravity_box->setChecked(level.gravity);
    ui_.freeze_zonks_box->setChecked(level.freeze_zonks);
    ui_.infotrons_needed_edit->setText(QString::number(level.infotrons_needed));
    show_counters(level);

    clear_cursor_image();
    clear_tool();
    sprite_engine_.root.clear();
    sprite_engine_.root.set_pos(16.0, 16.0);
    make_cell_sprites(sprite_engine_.root, level, tile_pictures_.items);

    coll_.level_loaded = true;
    coll_.collection_modified = true;
}
