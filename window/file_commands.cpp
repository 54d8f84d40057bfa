// The File commands: Open, New, Save, Save as and Close, and the decoding of a loaded image into
// the level list.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>
#include <string>
#include <vector>

#include "collection/decoder.h"
#include "collection/file_read.h"
#include "collection/format.h"
#include "collection/new_collection.h"
#include "collection/save_file.h"
#include "collection/text_util.h"
#include "platform/application.h"
#include "platform/file_names.h"
#include "window/level_list_model.h"
#include "window/reopen_list.h"
#include "window/main_window.h"
#include "window/step_report.h"

namespace {

QString app_title() { return application() ? application()->title : QString(); }

QString collection_caption(const QString& path) {
    return app_title() + QStringLiteral(". File collection levels: ") + shown_path(path);
}

// The folder part of a path; empty for a bare name.
QString folder_part(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace

// ---- Open

void MainWindow::open_collection() {
    try {
        if (!close_collection()) return;  // unsaved edits that could not be saved stay open
        open_dialog_.title = QStringLiteral("Open");
        open_dialog_.file_name = coll_.path;
        if (!open_dialog_.execute()) {
            coll_.path.clear();
            return;
        }
        // The chosen name is the current path even when no such file exists.
        coll_.path = open_dialog_.file_name;
        const QString name = coll_.path;
        if (path_exists(name))
            load_collection_file(name);
        else
            show_notice(QStringLiteral("File \"") + shown_path(name) + QStringLiteral("\" not found"));
    } catch (...) {
        show_error(QStringLiteral("Error in N2Click"));
    }
}

void MainWindow::load_collection_file(const QString& path) {
    try {
        coll_.path = path;
        coll_.collection_modified = false;
        coll_.collection_loaded = false;
        open_dialog_.initial_dir = folder_part(path);

        // Paths stay QStrings in the window; the core takes the file system's bytes, exactly as they were.
        const std::string bytes = path_bytes(path);
        // The new image replaces the old one whatever the read gives.
        coll_.drop_image();
        FileImage image = read_collection_file(bytes);
        if (image.out_of_memory) {
            // No image exists, so there is nothing to decode.
            show_error(QStringLiteral("Error in OPENFILENORDAK"));
            return;
        }
        coll_.collection_size = image.size;
        coll_.collection_buf = std::move(image.block);
        if (coll_.collection_size <= 0) {
            show_notice(QStringLiteral("The file is not opened \"") + shown_path(path) + QStringLiteral("\""));
            return;
        }

        coll_.file_format = FileFormat::none;
        ui_.status_panels->set_panel_text(0, QStringLiteral("format file: none"));
        const FormatDecision d = decide_format(bytes, coll_.collection_buf, coll_.collection_size);
        ui_.status_panels->set_panel_text(1, QString::fromStdString(d.panel1));
        coll_.set_geometry(d.file_format, d.level_rows, d.level_cols, d.level_size);
        ui_.status_panels->set_panel_text(0, QString::fromStdString(d.panel0));

        if (!show_collection()) {
            show_notice(QStringLiteral("Incorrect file format \"") + shown_path(path) + QStringLiteral("\""));
            rebuild_reopen_menu();
        }
    } catch (...) {
        show_error(QStringLiteral("Error in OPENFILELevels"));
    }
}

// Decodes the image into levels and the level list, then makes the collection the open one.
bool MainWindow::show_collection() {
    try {
        {
            const QSignalBlocker quiet(ui_.level_list);
            ui_.level_list->clear();
        }
        coll_.drop_levels();
        int32_t listed = 0;
        const bool decoded = decode_levels(coll_, listed);
        {
            const QSignalBlocker quiet(ui_.level_list);
            // The list makes each line from its record when it shows it: no string per level.
            ui_.level_lines->show_levels(listed);
            ui_.level_list->setCurrentIndex(-1);
        }
        if (!decoded) return false;
    } catch (...) {
        return false;
    }

    try {
        set_caption(collection_caption(coll_.path));
        {
            const QSignalBlocker quiet(ui_.level_list);
            ui_.level_list->setCurrentIndex(ui_.level_list->count() > 0 ? 0 : -1);
        }
        const int client_height = height() - (menuBar() ? menuBar()->height() : 0);
        ui_.level_list->setMaxVisibleItems(std::max(1, int(std::floor(client_height / 15.0))));
        ui_.level_bar->setEnabled(true);
        coll_.collection_loaded = true;
        level_chosen();
        ui_.save_item->setEnabled(true);
        ui_.save_as_item->setEnabled(true);
        ui_.close_item->setEnabled(true);
        add_reopen_path(coll_.path);
        return true;
    } catch (...) {
        show_error(QStringLiteral("Error in Drawcollection"));
        return false;
    }
}

// ---- New

void MainWindow::new_collection() {
    if (!close_collection()) return;  // unsaved edits that could not be saved stay open
    ui_.status_panels->set_panel_text(0, QStringLiteral("format file: korbalux"));
    ui_.status_panels->set_panel_text(1, QStringLiteral("size: 111/24:60"));
    coll_.file_format = FileFormat::korbalux;
    create_new_collection();
}

void MainWindow::create_new_collection() {
    enter_program_folder();
    coll_.path = path_from_bytes(free_new_name(path_bytes(program_folder())));
    coll_.collection_modified = false;
    coll_.collection_loaded = false;
    open_dialog_.initial_dir = folder_part(coll_.path);
    build_new_collection(coll_);
    if (!show_collection()) rebuild_reopen_menu();
}

// ---- Save, Save as

namespace {

// One run of Save without its messages; the caller says what is to be said.
struct SaveAttempt {
    bool written = false;
    bool notice = false;  // the message is a notice of an expected condition, not an error report
    QString message;
};

// Writes the image to path. Throws when the program's folder cannot be made the working folder.
SaveAttempt save_image_to(CollectionState& coll, const QString& path) {
    SaveAttempt a;
    const std::string bytes = path_bytes(path);
    if (trim_codes(bytes).empty()) {
        a.notice = true;
        a.message = QStringLiteral("Declare a name of the file");
        return a;
    }
    // A bare name (a new collection's) lands in the program's folder.
    MainWindow::enter_program_folder();
    const SaveResult r = save_collection(coll, bytes);
    if (!r.ok) {
        // The edits are still only in memory: keep them marked, and say why.
        a.message = QStringLiteral("The file is not saved \"") + shown_path(path) + QStringLiteral("\": ") +
                    QString::fromStdString(r.error);
        return a;
    }
    coll.collection_modified = false;
    a.written = true;
    return a;
}

}  // namespace

bool MainWindow::save_file() {
    const SaveAttempt a = save_image_to(coll_, coll_.path);
    if (a.written) return true;
    if (a.notice)
        show_notice(a.message);
    else
        show_error(a.message);
    return false;
}

void MainWindow::save_file_as() {
    clear_cursor_image();
    clear_tool();
    save_dialog_.title = QStringLiteral("Save as ..");
    if (!save_dialog_.execute()) return;
    clear_cursor_image();
    clear_tool();
    const QString chosen = save_dialog_.file_name;
    if (path_exists(chosen)) {
        const bool replace = Dialogs::current().ask_yes_no(
            QStringLiteral("File \"") + shown_path(chosen) + QStringLiteral("\" already exists. \r To replace?"),
            QStringLiteral("Save file collection"));
        if (!replace) return;
    }
    // The collection takes the new name only once it is written there; a Save that fails or
    // raises leaves the path, the mark and the caption of the old file.
    const SaveAttempt a = save_image_to(coll_, chosen);
    if (!a.written) {
        if (a.notice)
            show_notice(a.message);
        else
            show_error(a.message);
        return;
    }
    coll_.path = chosen;
    coll_.collection_modified = false;
    set_caption(collection_caption(chosen));
}

// ---- Close

MainWindow::WindowBeforeClose MainWindow::window_before_close() const {
    WindowBeforeClose b;
    b.file_format = coll_.file_format;
    for (int i = 0; i < 5; ++i) b.panels[size_t(i)] = ui_.status_panels->panel_text(i);
    b.save = ui_.save_item->isEnabled();
    b.save_as = ui_.save_as_item->isEnabled();
    b.close = ui_.close_item->isEnabled();
    b.copy_level = ui_.copy_level_button->isEnabled();
    b.level_toolbar = ui_.level_bar->isEnabled();
    b.caption = base_caption_;
    b.caption_marked = caption_marked_;
    b.frame_timer = ui_.frame_timer->enabled();
    return b;
}

void MainWindow::restore_after_stopped_close(const WindowBeforeClose& before) {
    // The menu ends as it was before Close, which is no change of the menu: its change
    // handler must not run on the way back (it would set Save from the modified flag).
    {
        const MenuChangeWatch::Mute quiet(menu_watch_);
        ui_.save_item->setEnabled(before.save);
        ui_.save_as_item->setEnabled(before.save_as);
        ui_.close_item->setEnabled(before.close);
    }
    ui_.copy_level_button->setEnabled(before.copy_level);
    ui_.level_bar->setEnabled(before.level_toolbar);
    coll_.file_format = before.file_format;
    for (int i = 0; i < 5; ++i) ui_.status_panels->set_panel_text(i, before.panels[size_t(i)]);
    base_caption_ = before.caption;
    caption_marked_ = before.caption_marked;
    show_caption();
}

void MainWindow::stop_close(const WindowBeforeClose& before, const QString& message, bool notice) {
    restore_after_stopped_close(before);
    if (notice)
        show_notice(message);
    else
        show_error(message);
    // The message was about Close, not about a frame: the view runs on as it did.
    ui_.frame_timer->set_enabled(before.frame_timer);
}

// False when the collection was not discarded: its unsaved edits could not be saved, or a step
// before the discarding failed. The window is then as it was before Close began, but for the
// reopen list and the cleared tool and cursor image. Callers then do not go on.
bool MainWindow::close_collection() {
    const WindowBeforeClose before = window_before_close();
    ui_.status_panels->set_panel_text(0, QStringLiteral("format file: none"));
    coll_.file_format = FileFormat::none;
    for (int i = 1; i <= 4; ++i) ui_.status_panels->set_panel_text(i, QString());

    StepReport step(QStringLiteral("Ошибка закрытия коллекции уровней № "));
    bool step_failed = false;
    SaveAttempt unsaved;  // a Yes whose save did not happen
    unsaved.written = true;
    try {
        step = 1;
        ui_.save_item->setEnabled(false);
        ui_.save_as_item->setEnabled(false);
        ui_.close_item->setEnabled(false);
        step = 2;
        ui_.copy_level_button->setEnabled(false);
        add_reopen_path(coll_.path);
        step = 3;
        rebuild_reopen_menu();
        step = 4;
        clear_cursor_image();
        clear_tool();
        if (coll_.collection_modified) {
            const bool save = Dialogs::current().ask_yes_no(
                QStringLiteral("File \"") + shown_path(coll_.path) + QStringLiteral("\" modify.\r Save?"),
                QStringLiteral("Close file collection"));
            if (save) unsaved = save_image_to(coll_, coll_.path);
        }
    } catch (...) {
        step_failed = true;
    }
    if (step_failed) {
        stop_close(before, step.message(), false);
        return false;
    }
    if (!unsaved.written) {
        // the edits stay, and so does the collection
        stop_close(before, unsaved.message, unsaved.notice);
        return false;
    }

    try {
        step = 5;
        coll_.path.clear();  // no collection is open
        step = 6;
        coll_.collection_modified = false;
        coll_.collection_loaded = false;
        coll_.level_loaded = false;
        // The menu-change runs of steps 1 and 3 set Save from the flag while it was still set.
        ui_.save_item->setEnabled(false);
        step = 7;
        set_caption(app_title());
        ui_.level_bar->setEnabled(false);
        sprite_engine_.root.clear();
        step = 8;
        coll_.drop_levels();
        step = 9;
        {
            const QSignalBlocker quiet(ui_.level_list);
            ui_.level_list->clear();
            ui_.level_list->setCurrentIndex(-1);
        }
        ui_.title_edit->clear();
        ui_.gravity_box->setChecked(false);
        step = 10;
        ui_.infotrons_needed_edit->clear();
        ui_.all_box->setChecked(false);
        ui_.counters_label->clear();
    } catch (...) {
        show_error(step.message());
    }
    return true;
}
