// The main window's life cycle: creation, first showing, shutdown, resize, and the error display.

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolBar>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/application.h"
#include "platform/file_names.h"
#include "platform/settings_store.h"
#include "window/lock_patience.h"
#include "window/placement.h"
#include "window/reopen_list.h"
#include "window/main_window.h"
#include "statistics/statistics_window.h"

#ifndef QUARVEL_VERSION
#define QUARVEL_VERSION ""
#endif

namespace {

const char* const kAppKey = R"(\Software\Vosko\quarvedt)";

QString message_of(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The program file's date, as the file system keeps it with two-second precision.
QString program_file_date() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (!program.exists()) return {};
    QDateTime when = program.lastModified();
    if (!when.isValid()) return {};
    const QTime t = when.time();
    when.setTime(QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
    return QLocale().toString(when, QLocale::ShortFormat);
}

}  // namespace

namespace {
QString& program_folder_override() {
    static QString folder;
    return folder;
}
}  // namespace

QString MainWindow::program_folder() {
    const QString& other = program_folder_override();
    return other.isEmpty() ? QCoreApplication::applicationDirPath() : other;
}

void MainWindow::set_program_folder(const QString& folder) { program_folder_override() = folder; }

void MainWindow::enter_program_folder() {
    if (!QDir::setCurrent(program_folder()))
        throw std::runtime_error("I/O error: cannot enter the folder " + program_folder().toStdString());
}

void MainWindow::show_notice(const QString& text) {
    ui_.frame_timer->set_enabled(false);
    Dialogs::current().show_message(text);
    ui_.frame_timer->set_enabled(true);
}

void MainWindow::show_error(const QString& text) {
    ui_.frame_timer->set_enabled(false);
    Dialogs::current().show_message(text);
}

void MainWindow::show_exception(const QString& message) {
    ui_.frame_timer->set_enabled(false);
    Dialogs::current().show_message(QStringLiteral("Ошибка. ") + message);
}

void MainWindow::set_up() {
    // Version and date; whatever cannot be read stays empty.
    build_version_ = QString::fromLatin1(QUARVEL_VERSION) + QLatin1Char(' ');
    build_date_ = program_file_date();
    if (application()) {
        application()->build_version = build_version_;
        application()->build_date = build_date_;
    }

    try {
        if (EditorApplication* app = application())
            app->on_exception = [this](const QString& message) { show_exception(message); };
        Dialogs::set_box_parent(this);
        set_caption(application() ? application()->title : QString());
        enter_program_folder();
        reopen_items_.clear();
        rebuild_reopen_menu();
        ui_.map_view->initialize();
        ui_.frame_timer->set_enabled(true);
        ui_.level_bar->setEnabled(false);
        ui_.copy_level_button->setEnabled(false);
        ui_.paste_level_button->setEnabled(false);
        load_window_placement(this, QStringLiteral("quarvedt"), [this](const QString& text) { show_error(text); });
    } catch (...) {
        show_error(QStringLiteral("Error in FormCreate"));
    }
}

// Reopens the collection and level that were open at the last exit.
void MainWindow::on_show() {
    try {
        SettingsStore reg(&window_lock_patience());
        QString path;
        if (reg.open_key(kAppKey, true)) {
            try {
                path = path_from_bytes(reg.read_string("openfile"));
            } catch (const SettingsError&) {
                path.clear();  // missing or not a string: nothing to reopen
            }
        }
        // Only a regular file: a folder or a device of that name is no collection.
        if (is_regular_file(path)) {
            try {
                load_collection_file(path);
                // What the open left; the restore must not mark more than that.
                const bool opened = coll_.collection_loaded;
                const bool level_shown = coll_.level_loaded;
                coll_.collection_loaded = false;
                coll_.level_loaded = false;
                const int32_t openlevel = reg.read_integer("openlevel");
                const int count = ui_.level_list->count();
                if (!opened || count == 0) {
                    // A failed open (its notice was shown) or a collection without a whole level.
                    coll_.collection_loaded = opened;
                    coll_.level_loaded = level_shown;
                } else {
                    // A level the file no longer has (0, negative, past the last): level 1.
                    int index = openlevel - 1;
                    if (openlevel < 1 || openlevel > count) index = 0;
                    {
                        const QSignalBlocker quiet(ui_.level_list);
                        ui_.level_list->setCurrentIndex(index);
                    }
                    coll_.collection_loaded = true;
                    coll_.level_loaded = true;
                    level_chosen();
                }
            } catch (...) {
                coll_.path.clear();
            }
        }
        reg.close_key();
        clear_tool();
    } catch (const std::exception& e) {
        show_exception(message_of(e));
    }
}

// The shutdown. False when the window must stay open: the collection holds edits that could
// not be saved, or closing it failed before it was discarded.
bool MainWindow::shut_down() {
    if (statistics_window) statistics_window->close();
    const int level = current_index() + 1;  // 0 when nothing is selected
    const QString path = coll_.path;
    if (!close_collection()) return false;
    ui_.frame_timer->set_enabled(false);
    save_window_placement(this, QStringLiteral("quarvedt"), [this](const QString& text) { show_error(text); });
    SettingsStore reg(&window_lock_patience());
    if (reg.open_key(kAppKey, true)) {
        try {
            reg.edit_key([&](SettingsStore::KeyEdit& key) {
                key.write_string("openfile", path_bytes(path));
                key.write_integer("openlevel", level);
            });
        } catch (const SettingsError&) {
            // the store is a convenience: the next start simply opens nothing
        }
    }
    add_reopen_path(path);
    rebuild_reopen_menu();
    reg.close_key();
    return true;
}

void MainWindow::on_resize() {
    if (isActiveWindow()) ed_.reinit_pending = true;
}

void MainWindow::exit_program() {
    closing_from_exit_ = true;
    try {
        close();
    } catch (...) {
        show_error(QStringLiteral("Error in N9click"));
    }
    closing_from_exit_ = false;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown again after being minimised: the restore runs only the first time.
    if (shown_once_) return;
    shown_once_ = true;
    // The view's size is final only once the window is on screen: its surface is built anew at
    // the first frame.
    ed_.reinit_pending = true;
    on_show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool done = false;
    try {
        done = shut_down();
    } catch (const std::exception& e) {
        if (closing_from_exit_)
            show_error(QStringLiteral("Error in N9click"));
        else
            show_exception(message_of(e));
    } catch (...) {
        if (closing_from_exit_)
            show_error(QStringLiteral("Error in N9click"));
        else
            show_exception(QStringLiteral("Unknown exception"));
    }
    event->setAccepted(done);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    on_resize();
}
