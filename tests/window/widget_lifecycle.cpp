// The window's life cycle: the shutdown writes the open file and level, the next start restores
// them, and unsaved edits that cannot be saved keep the window open.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <filesystem>

#include "platform/settings_store.h"
#include "tests/window/window_levels.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

using LifecycleTest = WindowTest;
namespace fs = std::filesystem;

// The helpers below and the program must use the same key, or the tests would read and write
// values the window never sees.
const char* const kKey = "\\Software\\Vosko\\quarvedt";

struct Stored {
    std::string openfile;
    // No test stores -99, so finding it means the key was not opened; 0 would look like the value
    // written when nothing is open.
    int32_t openlevel = -99;
};
Stored stored() {
    SettingsStore reg;
    Stored s;
    if (reg.open_key(kKey, true)) {
        s.openfile = reg.read_string("openfile");
        s.openlevel = reg.read_integer("openlevel");
    }
    return s;
}

// An empty level deletes the value, so one left by an earlier run of the window cannot be read. A
// failed ASSERT leaves only this helper; the calling test goes on.
void store(const std::string& file, std::optional<int32_t> level) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    reg.write_string("openfile", file);
    if (level)
        reg.write_integer("openlevel", *level);
    else
        reg.delete_value("openlevel");
}

// Changing the index in code does not emit activated(), which Qt keeps for a choice by the user,
// so it is emitted by hand. The index counts from 0 and levels from 1: index 4 is level 5.
void pick(MainWindow& w, int index) {
    const MainWindowProbe probe(w);
    probe.ui().level_list->setCurrentIndex(index);
    emit probe.ui().level_list->activated(index);
}

TEST_F(LifecycleTest, ExitWritesTheFileAndLevelAndTheNextStartRestoresThem) {
    const QString path = put_file("levels.dat", plain_classic(6));
    open(path);
    pick(win(), 4);
    show();
    win().exit_program();
    EXPECT_FALSE(win().isVisible());
    EXPECT_EQ(stored().openfile, path.toStdString());
    EXPECT_EQ(stored().openlevel, 5);

    // The reopen list is checked before show() and the restored collection after it, since the
    // stored file is opened when the window is first shown.
    MainWindow& w = restart();
    ASSERT_FALSE(probe().reopen_items().empty());
    EXPECT_EQ(ui().reopen_menu->actions().front()->text(), path);  // the newest entry first
    show();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_EQ(ui().level_list->currentIndex(), 4);
    EXPECT_EQ(ui().title_edit->text(), "Level 5");
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(coll().level_loaded);
    EXPECT_EQ(coll().path, path);
    EXPECT_EQ(ed().chosen_tile, -1);

    // A second showing (after being minimised) restores nothing again.
    pick(w, 1);
    w.hide();
    w.show();
    EXPECT_EQ(ui().level_list->currentIndex(), 1);
}

TEST_F(LifecycleTest, ExitWithNothingOpenWritesAnEmptyFileAndLevelZero) {
    open(put_file("levels.dat", plain_classic(2)));
    win().close_collection();
    const size_t entries = probe().reopen_items().size();
    EXPECT_TRUE(close_window());
    EXPECT_EQ(stored().openfile, "");
    // Levels count from 1, so 0 can stand for no level.
    EXPECT_EQ(stored().openlevel, 0);
    // The reopen list must not grow by an entry for a file that is not open.
    EXPECT_EQ(probe().reopen_items().size(), entries);
}

TEST_F(LifecycleTest, ExitWithEditsAsksOnceAndBothAnswersEnd) {
    for (bool yes : {false, true}) {
        const QString path = put_file(yes ? "yes.dat" : "no.dat", plain_classic(1));
        restart();
        open(path);
        // Written straight into the buffer, past the painting code, so the modified flag has to be
        // set by hand or no question would come.
        coll().collection_buf[10] = 5;
        coll().collection_modified = true;
        dialogs().records.clear();
        dialogs().answers.push_back(yes);
        EXPECT_TRUE(close_window());
        int questions = 0;
        // The comparison adds 1 for a question and 0 for any other record.
        for (const auto& r : dialogs().records) questions += r.kind == ScriptedDialogs::Record::Question;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(read_file(path.toStdString())[10], yes ? 5 : plain_classic(1)[10]);
    }
}

// Yes, but the save failed: the window stays open with the edits, and nothing is written.
TEST_F(LifecycleTest, ExitKeepsTheWindowOpenWhenTheEditsCannotBeSaved) {
    fs::create_directory(files.file("sub"));
    const QString path = put_file("sub/levels.dat", plain_classic(2));
    open(path);
    MainWindow& w = win();
    show();
    // The folder goes after the file was opened and before the exit, so the save has nowhere to
    // write: creating a file does not create its missing folder.
    fs::remove_all(files.file("sub"));
    coll().collection_buf[10] = 5;
    coll().collection_modified = true;
    dialogs().answers.push_back(true);
    w.exit_program();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(messages().size(), 1);
    // Only the beginning is compared, because the reason after the colon is not fixed by this
    // test.
    EXPECT_TRUE(messages()[0].startsWith("The file is not saved \"" + path + "\": ")) << messages()[0].toStdString();
    // The collection is still the open one, as it was before the exit began.
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(coll().level_loaded);
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(coll().collection_buf[10], 5);
    EXPECT_EQ(coll().file_format, FileFormat::korbalux);
    EXPECT_EQ(ui().status_panels->panel_text(0).toStdString(), "format file: korbalux");
    EXPECT_EQ(ui().status_panels->panel_text(1).toStdString(), "size: 111/24/60");
    EXPECT_EQ(ui().status_panels->panel_text(4).toStdString(), "Engine.x=16, y=16");
    EXPECT_EQ(coll().path, path);
    // The caption carries no "*" although the collection is modified: the mark comes with a frame,
    // not with the flag.
    EXPECT_EQ(w.windowTitle().toStdString(), ("Quarvel levels Editor. File collection levels: " + path).toStdString());
    EXPECT_TRUE(ui().save_as_item->isEnabled());
    EXPECT_TRUE(ui().close_item->isEnabled());
    EXPECT_TRUE(ui().copy_level_button->isEnabled());
    EXPECT_TRUE(ui().level_bar->isEnabled());
    EXPECT_EQ(coll().levels.size(), size_t(2));
    EXPECT_EQ(ui().level_list->count(), 2);
    EXPECT_EQ(w.current_index(), 0);
    // One sprite for each cell, 24 * 60 = 1440: the failed exit has not taken the map down.
    EXPECT_EQ(probe().sprite_engine().root.count(), 24 * 60);
    EXPECT_TRUE(ui().frame_timer->enabled());
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    // Shows that the settings are written only once the save has succeeded; a write before it
    // would leave a value here.
    EXPECT_FALSE(reg.value_exists("openfile"));
}

TEST_F(LifecycleTest, StartRestoresNothingFromAStoredPathThatIsNoFile) {
    // A folder with a file's name: testing that the path exists would not be enough to reject it.
    fs::create_directory(files.file("folder.dat"));
    for (const std::string& p : {files.file("gone.dat"), files.file("folder.dat"), std::string()}) {
        store(p, 1);
        restart();
        dialogs().records.clear();
        show();
        EXPECT_TRUE(messages().isEmpty()) << p;
        EXPECT_FALSE(coll().collection_loaded) << p;
        EXPECT_EQ(ui().level_list->count(), 0) << p;
    }
}

// A level the file does not have (0, negative, past the last): the collection opens at level 1.
TEST_F(LifecycleTest, StartChoosesLevelOneForAStoredLevelOutsideTheList) {
    const QString path = put_file("levels.dat", plain_classic(3));
    // The file has levels 1 to 3, so 4 is the first past the end. As list indexes (level - 1) the
    // four become -1, -3, 3 and 999, all outside 0 to 2.
    for (int32_t level : {0, -2, 4, 1000}) {
        store(path.toStdString(), level);
        restart();
        show();
        EXPECT_TRUE(messages().isEmpty()) << level;
        EXPECT_EQ(ui().level_list->currentIndex(), 0) << level;
        EXPECT_TRUE(coll().collection_loaded) << level;
        EXPECT_TRUE(coll().level_loaded) << level;
        EXPECT_EQ(coll().path, path);
    }
}

TEST_F(LifecycleTest, StartWithoutAStoredLevelShowsLevelOneInert) {
    const QString path = put_file("levels.dat", plain_classic(3));
    // Deleting the value is not the same as storing 0. With 0 the collection opens fully at level
    // 1; here the list and the 1440 sprites appear, yet both loaded flags stay false and the path
    // stays empty.
    store(path.toStdString(), std::nullopt);
    restart();
    show();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ui().level_list->currentIndex(), 0);
    EXPECT_EQ(probe().sprite_engine().root.count(), 1440);
    EXPECT_FALSE(coll().collection_loaded);
    EXPECT_FALSE(coll().level_loaded);
    EXPECT_TRUE(coll().path.isEmpty());
}

TEST_F(LifecycleTest, StartWithAStoredFileThatCannotBeOpenedShowsItsNotice) {
    const QString empty = put_file("empty.dat", {});
    // 100 bytes are fewer than the 24 * 60 = 1440 tiles of one level, so the list stays empty.
    const QString shortfile = put_file("short.dat", std::vector<uint8_t>(100, 1));
    store(empty.toStdString(), 2);
    restart();
    show();
    EXPECT_EQ(messages(), QStringList({"The file is not opened \"" + empty + "\""}));
    EXPECT_FALSE(coll().collection_loaded);

    // No whole level: opened, but no level is marked shown.
    store(shortfile.toStdString(), 2);
    MainWindow& w2 = restart();
    show();
    EXPECT_EQ(ui().level_list->count(), 0);
    EXPECT_FALSE(coll().level_loaded);
    // Code that asks for the current level must expect null even after a file was opened.
    EXPECT_EQ(w2.current_level(), nullptr);
}

TEST_F(LifecycleTest, ResizeSetsTheReinitFlagOnlyWhileActive) {
    MainWindow& w = win();
    w.resize(900, 500);  // not shown, not active
    EXPECT_FALSE(ed().reinit_pending);
    show();
    ASSERT_TRUE(w.isActiveWindow());
    // Showing the window may itself have set the flag, so it is cleared to make the next resize
    // the only cause.
    ed().reinit_pending = false;
    w.resize(950, 520);
    EXPECT_TRUE(ed().reinit_pending);
    // The resize only leaves a request; the next frame carries it out, clears the flag and brings
    // the drawing surface to the view's size.
    w.frame_tick(0);
    EXPECT_FALSE(ed().reinit_pending);
    EXPECT_EQ(ui().map_view->surface().size(), ui().map_view->size());
}

}  // namespace

namespace {

TEST_F(LifecycleTest, AFailedCreationStepIsReportedAndTheWindowStillComesUp) {
    // Set before restart(), because the failing step runs while the new window is being created.
    MainWindow::set_program_folder(QString::fromStdString(files.file("no-such-folder")));
    dialogs().records.clear();
    MainWindow& w = restart();
    EXPECT_EQ(messages(), QStringList({"Error in FormCreate"}));
    EXPECT_FALSE(ui().frame_timer->enabled());
    EXPECT_EQ(w.windowTitle(), "Quarvel levels Editor");  // the steps before it were done
    show();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(LifecycleTest, ExitClosesTheWindow) {
    MainWindow& w = win();
    show();
    // Goes through the menu item, so its connection to the exit is tested too.
    ui().exit_item->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(ui().frame_timer->enabled());
}

}  // namespace
