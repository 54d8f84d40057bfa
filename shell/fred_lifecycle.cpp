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
#include "platform/registry.h"
#include "shell/placement.h"
#include "shell/reopen.h"
#include "shell/tfred.h"
#include "statistics/tfstat.h"

#ifndef QUARVEL_VERSION
#define QUARVEL_VERSION ""
#endif

namespace {

const char* const kAppKey = "\\Software\\Vosko\\quarvedt";

QString message_of(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The program file's date, as the file system keeps it with two-second precision.
QString program_file_date() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (!program.exists()) return QString();
    QDateTime when = program.lastModified();
    if (!when.isValid()) return QString();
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

QString Tfred::ProgramFolder() {
    const QString& other = program_folder_override();
    return other.isEmpty() ? QCoreApplication::applicationDirPath() : other;
}

void Tfred::SetProgramFolder(const QString& folder) { program_folder_override() = folder; }

void Tfred::Notice(const QString& text) {
    DXTimer->SetEnabled(false);
    Dialogs::Current().ShowMessage(text);
    DXTimer->SetEnabled(true);
}

void Tfred::ErrorReport(const QString& text) {
    DXTimer->SetEnabled(false);
    Dialogs::Current().ShowMessage(text);
}

void Tfred::ApplicationEvents1Exception(const QString& message) {
    DXTimer->SetEnabled(false);
    Dialogs::Current().ShowMessage(QStringLiteral("Ошибка. ") + message);
}

void Tfred::FormCreate() {
    // Version and date; whatever cannot be read stays empty.
    build_version = QString::fromLatin1(QUARVEL_VERSION) + QLatin1Char(' ');
    build_date = program_file_date();

    try {
        if (TApplication* app = Application())
            app->OnException = [this](const QString& message) { ApplicationEvents1Exception(message); };
        Dialogs::SetParentWidget(this);
        SetCaption(Application() ? Application()->Title : QString());
        if (!QDir::setCurrent(ProgramFolder()))
            throw std::runtime_error("I/O error: cannot enter the folder " + ProgramFolder().toStdString());
        reopen_items.clear();
        recreatemenureopen();
        DXDraw->Initialize();
        DXTimer->SetEnabled(true);
        ToolBar1->setEnabled(false);
        ToolButton1->setEnabled(false);
        ToolButton33->setEnabled(false);
        load_from_reestr_param_form(this, QStringLiteral("quarvedt"));
    } catch (...) {
        ErrorReport(QStringLiteral("Error in FormCreate"));
    }
}

// Reopens the collection and level that were open at the last exit.
void Tfred::FormShow() {
    try {
        TRegistry reg;
        QString path;
        if (reg.OpenKey(kAppKey, true)) {
            try {
                path = QString::fromStdString(reg.ReadString("openfile"));
            } catch (const ERegistryException&) {
                path.clear();  // missing or not a string: nothing to reopen
            }
        }
        // Only a regular file: a folder or a device of that name is no collection.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            try {
                dialogcol.FileName = path;
                openfilelevels();
                // What the open left; the restore must not mark more than that.
                const bool opened = coll.collection_loaded;
                const bool level_shown = coll.level_loaded;
                coll.collection_loaded = false;
                coll.level_loaded = false;
                const int32_t openlevel = reg.ReadInteger("openlevel");
                const int count = ComboBox2->count();
                if (!opened || count == 0) {
                    // A failed open (its notice was shown) or a collection without a whole level.
                    coll.collection_loaded = opened;
                    coll.level_loaded = level_shown;
                } else {
                    // A level the file no longer has (0, negative, past the last): level 1.
                    int index = openlevel - 1;
                    if (openlevel < 1 || openlevel > count) index = 0;
                    {
                        const QSignalBlocker quiet(ComboBox2);
                        ComboBox2->setCurrentIndex(index);
                    }
                    coll.collection_loaded = true;
                    coll.level_loaded = true;
                    ComboBox2Change();
                }
            } catch (...) {
                dialogcol.FileName.clear();
            }
        }
        reg.CloseKey();
        clear_tool();
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(message_of(e));
    }
}

// The shutdown. False when the window must stay open: the collection holds edits that could
// not be saved, or closing it failed before it was discarded.
bool Tfred::FormClose() {
    if (FStat) FStat->close();
    const int level = current_index() + 1;  // 0 when nothing is selected
    const QString path = dialogcol.FileName;
    if (!n5Click()) return false;
    DXTimer->SetEnabled(false);
    save_to_reestr_param_form(this, QStringLiteral("quarvedt"));
    TRegistry reg;
    if (reg.OpenKey(kAppKey, true)) {
        try {
            reg.WriteString("openfile", path.toStdString());
            reg.WriteInteger("openlevel", level);
        } catch (const ERegistryException&) {
            // the store is a convenience: the next start simply opens nothing
        }
    }
    addreopenfile(path);
    recreatemenureopen();
    reg.CloseKey();
    return true;
}

void Tfred::FormResize() {
    if (isActiveWindow()) ed.reinit_pending = 1;
}

void Tfred::N9Click() {
    closing_from_exit_ = true;
    try {
        close();
    } catch (...) {
        ErrorReport(QStringLiteral("Error in N9click"));
    }
    closing_from_exit_ = false;
}

void Tfred::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown again after being minimised: the restore runs only the first time.
    if (shown_once_) return;
    shown_once_ = true;
    // The view's size is final only once the window is on screen: its surface is built anew at
    // the first frame.
    ed.reinit_pending = 1;
    FormShow();
}

void Tfred::closeEvent(QCloseEvent* event) {
    bool done = false;
    try {
        done = FormClose();
    } catch (const std::exception& e) {
        if (closing_from_exit_)
            ErrorReport(QStringLiteral("Error in N9click"));
        else
            ApplicationEvents1Exception(message_of(e));
    } catch (...) {
        if (closing_from_exit_)
            ErrorReport(QStringLiteral("Error in N9click"));
        else
            ApplicationEvents1Exception(QStringLiteral("Unknown exception"));
    }
    event->setAccepted(done);
}

void Tfred::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}
