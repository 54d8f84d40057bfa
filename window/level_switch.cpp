// The level switch: shows the level selected in the level list, its values in the property
// controls and its map as one sprite per cell.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "collection/decoder.h"
#include "collection/text_util.h"
#include "editor/cell_sprites.h"
#include "editor/counters.h"
#include "window/cp1251_text.h"
#include "window/main_window.h"
#include "window/step_report.h"

int MainWindow::current_index() const { return ui_.level_list ? ui_.level_list->currentIndex() : -1; }

LevelRecord* MainWindow::current_level() {
    const int i = current_index();
    // The list's index and the records are separate state, so both ends are checked: -1 (no
    // selection) and a row past the last record give null. The pointer goes into the vector and
    // holds only until its storage changes.
    if (i < 0 || size_t(i) >= coll_.levels.size()) return nullptr;
    return &coll_.levels[size_t(i)];
}

// Brings the controls and the sprites in line with the selection. Opening a collection and
// restoring the last level call it directly, since they set the index with the list's signals
// blocked. The step number is set ahead of the work it covers, so the error report can tell where
// an exception arose. With no level, the controls and sprites stay as they were.
void MainWindow::level_chosen() {
    StepReport step(QStringLiteral("Error in combobox2change № "));
    try {
        int32_t ports = 0;
        clear_cursor_image();
        step = 2;
        // A selection that names no level (an empty list) shows nothing.
        LevelRecord* level = coll_.collection_loaded ? current_level() : nullptr;
        if (level) {
            step = 3;
            for (QAction* a : ui_.palette_buttons) a->setChecked(false);
            step = 4;
            ui_.copy_level_button->setEnabled(true);
            step = 5;
            // Stays false if a later step throws before the sprites are built, so a half-shown
            // level does not count as loaded.
            coll_.level_loaded = false;
            show_title(*level);
            step = 6;
            show_counters(*level);
            step = 7;
            ui_.gravity_box->setChecked(level->gravity);
            ui_.freeze_zonks_box->setChecked(level->freeze_zonks);
            step = 9;
            if (coll_.file_format == FileFormat::ztv) {
                ui_.ztv_dump->setPlainText(QString::fromStdString(level_info_text(coll_, current_index())));
            } else if (coll_.file_format == FileFormat::korbalux) {
                ui_.classic_dump->setPlainText(QString::number(level->port_table.size()) + QLatin1Char('\n') +
                                               QString::fromStdString(level_info_text(coll_, current_index())));
            }
            step = 10;
            ui_.infotrons_needed_edit->setText(QString::number(level->infotrons_needed));
            step = 1001;
            // Zero stands for all: 0 checks the box and disables the number field, while 12
            // unchecks it and leaves the field enabled.
            ui_.all_box->setChecked(level->infotrons_needed == 0);
            step = 1002;
            ui_.infotrons_needed_edit->setEnabled(!ui_.all_box->isChecked());
            step = 1003;
            sprite_engine_.root.clear();
            step = 1004;
            sprite_engine_.root.set_x(16.0);
            step = 1005;
            sprite_engine_.root.set_y(16.0);
            step = 1006;
            if (coll_.file_format != FileFormat::none)
                ui_.status_panels->set_panel_text(4, QStringLiteral("Engine.x=16, y=16"));
            step = 11;
            // The returned count is judged only after the level is marked loaded: 7 passes, 8
            // brings the notice, and the level stays shown either way.
            ports = make_cell_sprites(sprite_engine_.root, *level, tile_pictures_.items);
            step = 12;
            coll_.level_loaded = true;
            // A level newly shown is drawn, whatever error report stopped the timer before it.
            ui_.frame_timer->set_enabled(true);
        }
        step = 14;
        if (ports > 7) show_notice(QStringLiteral("The special ports must be not more 7"));
    } catch (...) {
        show_error(step.message());
    }
}

void MainWindow::show_title(const LevelRecord& level) {
    // Only the displayed text is trimmed; the record keeps its title.
    ui_.title_edit->setText(from_cp1251(trim_codes(level.title)));
    ui_.title_edit->setCursorPosition(0);  // a title longer than the box shows its start
}
