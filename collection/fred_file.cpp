// The File commands: Open, New, Save, Save as and Close, and the decoding of a loaded image into
// the level list.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolBar>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "collection/decoder.h"
#include "collection/fileread.h"
#include "collection/format.h"
#include "collection/newcollection.h"
#include "collection/savefile.h"
#include "collection/textutil.h"
#include "platform/application.h"
#include "platform/cp1251qt.h"
#include "shell/levellistmodel.h"
#include "shell/reopen.h"
#include "shell/tfred.h"

namespace {

// Paths stay QStrings in the window; the core takes the file system's bytes.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString app_title() { return Application() ? Application()->Title : QString(); }

QString collection_caption(const QString& path) {
    return app_title() + QStringLiteral(". File collection levels: ") + path;
}

// The folder part of a path; empty for a bare name.
QString folder_part(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// The program's folder as the working folder; failing that, Save and New stop.
void enter_program_folder() {
    if (!QDir::setCurrent(Tfred::ProgramFolder()))
        throw std::runtime_error("I/O error: cannot enter the folder " + Tfred::ProgramFolder().toStdString());
}

}  // namespace

// ---- Open

void Tfred::N2Click() {
    try {
        if (!n5Click()) return;  // unsaved edits that could not be saved stay open
        dialogcol.Title = QStringLiteral("Open");
        if (!dialogcol.Execute()) {
            dialogcol.FileName.clear();
            return;
        }
        const QString name = dialogcol.FileName;
        if (QFileInfo::exists(name))
            openfilelevels();
        else
            Notice(QStringLiteral("File \"") + name + QStringLiteral("\" not found"));
    } catch (...) {
        ErrorReport(QStringLiteral("Error in N2Click"));
    }
}

void Tfred::openfilelevels() {
    try {
        coll.collection_modified = false;
        coll.collection_loaded = false;
        const QString path = dialogcol.FileName;
        dialogcol.InitialDir = folder_part(path);

        FileImage image = OPENFILENORDAK(native(path));
        if (image.out_of_memory) {
            // No image exists, so there is nothing to decode.
            coll.collection_size = 0;
            coll.collection_buf.clear();
            ErrorReport(QStringLiteral("Error in OPENFILENORDAK"));
            return;
        }
        coll.collection_size = image.size;
        coll.collection_buf = std::move(image.block);
        if (coll.collection_size <= 0) {
            Notice(QStringLiteral("The file is not opened \"") + path + QStringLiteral("\""));
            return;
        }

        coll.format_file = format_none;
        fcStatusBar1->SetPanelText(0, QStringLiteral("format file: none"));
        const FormatDecision d = decide_format(native(path), coll.collection_buf, coll.collection_size);
        fcStatusBar1->SetPanelText(1, QString::fromStdString(d.panel1));
        coll.set_geometry(d.format_file, d.level_rows, d.level_cols, d.level_size);
        fcStatusBar1->SetPanelText(0, QString::fromStdString(d.panel0));

        if (!drawcollection()) {
            Notice(QStringLiteral("Incorrect file format \"") + path + QStringLiteral("\""));
            recreatemenureopen();
        }
    } catch (...) {
        ErrorReport(QStringLiteral("Error in OPENFILELevels"));
    }
}

// Decodes the image into levels and the level list, then makes the collection the open one.
bool Tfred::drawcollection() {
    try {
        {
            const QSignalBlocker quiet(ComboBox2);
            ComboBox2->clear();
        }
        coll.levels.clear();
        int32_t listed = 0;
        const bool decoded = decode_levels(coll, listed);
        {
            const QSignalBlocker quiet(ComboBox2);
            // The list makes each line from its record when it shows it: no string per level.
            if (auto* list = dynamic_cast<LevelListModel*>(ComboBox2->model())) {
                list->show_levels(listed);
            } else {
                QStringList items;
                for (int32_t i = 0; i < listed; ++i)
                    items.append(FromCp1251(level_list_line(i + 1, coll.levels[size_t(i)].title)));
                ComboBox2->addItems(items);
            }
            ComboBox2->setCurrentIndex(-1);
        }
        if (!decoded) return false;
    } catch (...) {
        return false;
    }

    try {
        SetCaption(collection_caption(dialogcol.FileName));
        {
            const QSignalBlocker quiet(ComboBox2);
            ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
        }
        const int client_height = height() - (menuBar() ? menuBar()->height() : 0);
        ComboBox2->setMaxVisibleItems(std::max(1, int(std::floor(client_height / 15.0))));
        ToolBar1->setEnabled(true);
        coll.collection_loaded = true;
        ComboBox2Change();
        N3->setEnabled(true);
        N4->setEnabled(true);
        n5->setEnabled(true);
        addreopenfile(dialogcol.FileName);
        return true;
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Drawcollection"));
        return false;
    }
}

// ---- New

void Tfred::N6Click() {
    if (!n5Click()) return;  // unsaved edits that could not be saved stay open
    fcStatusBar1->SetPanelText(0, QStringLiteral("format file: korbalux"));
    fcStatusBar1->SetPanelText(1, QStringLiteral("size: 111/24:60"));
    coll.format_file = format_korbalux;
    createfilelevels();
}

void Tfred::createfilelevels() {
    enter_program_folder();
    dialogcol.FileName = QFile::decodeName(QByteArray::fromStdString(free_new_name(native(ProgramFolder()))));
    coll.collection_modified = false;
    coll.collection_loaded = false;
    dialogcol.InitialDir = folder_part(dialogcol.FileName);
    build_new_collection(coll);
    if (!drawcollection()) recreatemenureopen();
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
    if (trim_codes(path.toStdString()).empty()) {
        a.notice = true;
        a.message = QStringLiteral("Declare a name of the file");
        return a;
    }
    // A bare name (a new collection's) lands in the program's folder.
    enter_program_folder();
    const SaveResult r = save_collection(coll, native(path));
    if (!r.ok) {
        // The edits are still only in memory: keep them marked, and say why.
        a.message = QStringLiteral("The file is not saved \"") + path + QStringLiteral("\": ") +
                    QString::fromStdString(r.error);
        return a;
    }
    coll.collection_modified = false;
    a.written = true;
    return a;
}

}  // namespace

bool Tfred::N3Click() {
    const SaveAttempt a = save_image_to(coll, dialogcol.FileName);
    if (a.written) return true;
    if (a.notice)
        Notice(a.message);
    else
        ErrorReport(a.message);
    return false;
}

void Tfred::N4Click() {
    clear_curimage();
    clear_tool();
    dialogsav.Title = QStringLiteral("Save as ..");
    if (!dialogsav.Execute()) return;
    clear_curimage();
    clear_tool();
    const QString chosen = dialogsav.FileName;
    if (QFileInfo::exists(chosen)) {
        const bool replace = Dialogs::Current().AskYesNo(
            QStringLiteral("File \"") + chosen + QStringLiteral("\" already exists. \r To replace?"),
            QStringLiteral("Save file collection"));
        if (!replace) return;
    }
    // The collection takes the new name only once it is written there; a Save that fails or
    // raises leaves the path, the mark and the caption of the old file.
    const SaveAttempt a = save_image_to(coll, chosen);
    if (!a.written) {
        if (a.notice)
            Notice(a.message);
        else
            ErrorReport(a.message);
        return;
    }
    dialogcol.FileName = chosen;
    coll.collection_modified = false;
    SetCaption(collection_caption(chosen));
}

// ---- Close

Tfred::WindowBeforeClose Tfred::window_before_close() const {
    WindowBeforeClose b;
    b.format_file = coll.format_file;
    for (int i = 0; i < 5; ++i) b.panels[size_t(i)] = fcStatusBar1->PanelText(i);
    b.save = N3->isEnabled();
    b.save_as = N4->isEnabled();
    b.close = n5->isEnabled();
    b.copy_level = ToolButton1->isEnabled();
    b.level_toolbar = ToolBar1->isEnabled();
    b.caption = base_caption;
    b.caption_marked = caption_marked;
    b.frame_timer = DXTimer->Enabled();
    return b;
}

void Tfred::restore_after_stopped_close(const WindowBeforeClose& before) {
    // The menu ends as it was before Close, which is no change of the menu: its change
    // handler must not run on the way back (it would set Save from the modified flag).
    const bool watching = menu_watch_on_;
    menu_watch_on_ = false;
    N3->setEnabled(before.save);
    N4->setEnabled(before.save_as);
    n5->setEnabled(before.close);
    menu_watch_on_ = watching;
    ToolButton1->setEnabled(before.copy_level);
    ToolBar1->setEnabled(before.level_toolbar);
    coll.format_file = before.format_file;
    for (int i = 0; i < 5; ++i) fcStatusBar1->SetPanelText(i, before.panels[size_t(i)]);
    base_caption = before.caption;
    caption_marked = before.caption_marked;
    show_caption();
}

void Tfred::stop_close(const WindowBeforeClose& before, const QString& message, bool notice) {
    restore_after_stopped_close(before);
    if (notice)
        Notice(message);
    else
        ErrorReport(message);
    // The message was about Close, not about a frame: the view runs on as it did.
    DXTimer->SetEnabled(before.frame_timer);
}

// False when the collection was not discarded: its unsaved edits could not be saved, or a step
// before the discarding failed. The window is then as it was before Close began, but for the
// reopen list and the cleared tool and cursor image. Callers then do not go on.
bool Tfred::n5Click() {
    const WindowBeforeClose before = window_before_close();
    fcStatusBar1->SetPanelText(0, QStringLiteral("format file: none"));
    coll.format_file = format_none;
    for (int i = 1; i <= 4; ++i) fcStatusBar1->SetPanelText(i, QString());

    int step = 0;
    bool step_failed = false;
    SaveAttempt unsaved;  // a Yes whose save did not happen
    unsaved.written = true;
    try {
        step = 1;
        N3->setEnabled(false);
        N4->setEnabled(false);
        n5->setEnabled(false);
        step = 2;
        ToolButton1->setEnabled(false);
        addreopenfile(dialogcol.FileName);
        step = 3;
        recreatemenureopen();
        step = 4;
        clear_curimage();
        clear_tool();
        if (coll.collection_modified) {
            const bool save = Dialogs::Current().AskYesNo(
                QStringLiteral("File \"") + dialogcol.FileName + QStringLiteral("\" modify.\r Save?"),
                QStringLiteral("Close file collection"));
            if (save) unsaved = save_image_to(coll, dialogcol.FileName);
        }
    } catch (...) {
        step_failed = true;
    }
    if (step_failed) {
        stop_close(before, QStringLiteral("Ошибка закрытия коллекции уровней № ") + QString::number(step), false);
        return false;
    }
    if (!unsaved.written) {
        // the edits stay, and so does the collection
        stop_close(before, unsaved.message, unsaved.notice);
        return false;
    }

    try {
        step = 5;
        dialogcol.FileName.clear();
        step = 6;
        coll.collection_modified = false;
        coll.collection_loaded = false;
        coll.level_loaded = false;
        // The menu-change runs of steps 1 and 3 set Save from the flag while it was still set.
        N3->setEnabled(false);
        step = 7;
        SetCaption(app_title());
        ToolBar1->setEnabled(false);
        SpriteEngine.Engine.Clear();
        step = 8;
        coll.levels.clear();
        step = 9;
        {
            const QSignalBlocker quiet(ComboBox2);
            ComboBox2->clear();
            ComboBox2->setCurrentIndex(-1);
        }
        FlatEdit1->clear();
        FlatCheckBox2->setChecked(false);
        step = 10;
        FlatMaskEdit1->clear();
        FlatCheckBox1->setChecked(false);
        fcLabel3->clear();
    } catch (...) {
        ErrorReport(QStringLiteral("Ошибка закрытия коллекции уровней № ") + QString::number(step));
    }
    return true;
}
