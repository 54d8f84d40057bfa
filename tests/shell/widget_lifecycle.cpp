// The window's life cycle: the shutdown writes the open file and level, the next start restores
// them, and unsaved edits that cannot be saved keep the window open.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <filesystem>

#include "platform/registry.h"
#include "tests/shell/shell_levels.h"
#include "tests/support/window_fixture.h"

namespace {

using LifecycleTest = WindowTest;
namespace fs = std::filesystem;

// Shared by stored() and store(), so the tests read and prepare the same values that the window
// uses.
const char* const kKey = "\\Software\\Vosko\\quarvedt";

struct Stored {
    std::string openfile;
    // Stays at -99 when the key cannot be opened, which no level expected in these tests equals.
    int32_t openlevel = -99;
};
Stored stored() {
    TRegistry reg;
    Stored s;
    if (reg.OpenKey(kKey, true)) {
        s.openfile = reg.ReadString("openfile");
        s.openlevel = reg.ReadInteger("openlevel");
    }
    return s;
}

// Prepares the registry for the next start. An empty level deletes the value instead of writing 0,
// because the window treats a missing level differently from a level outside the list. A failed
// ASSERT leaves this helper but not the calling test.
void store(const std::string& file, std::optional<int32_t> level) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("openfile", file);
    if (level)
        reg.WriteInteger("openlevel", *level);
    else
        reg.DeleteValue("openlevel");
}

// Chooses a level as a user would. Qt sends activated() for a user's choice and not for
// setCurrentIndex(), so the signal is emitted by hand; without it the handlers connected to it
// would not run.
void pick(Tfred& w, int index) {
    w.ComboBox2->setCurrentIndex(index);
    emit w.ComboBox2->activated(index);
}

TEST_F(LifecycleTest, ExitWritesTheFileAndLevelAndTheNextStartRestoresThem) {
    const QString path = put_file("levels.dat", plain_classic(6));
    open(path);
    pick(win(), 4);
    show();
    win().N9Click();
    EXPECT_FALSE(win().isVisible());
    EXPECT_EQ(stored().openfile, path.toStdString());
    // The list counts from 0 and the registry from 1, so index 4 is stored as level 5.
    EXPECT_EQ(stored().openlevel, 5);

    Tfred& w = restart();
    // Guards the front() call on the menu's actions below.
    ASSERT_FALSE(w.reopen_items.empty());
    EXPECT_EQ(w.Reopen->actions().front()->text(), path);  // the newest entry first
    // The stored file is restored by the first showing, not by restart(), so the checks of the
    // restored state come after this line.
    show();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_EQ(w.ComboBox2->currentIndex(), 4);
    EXPECT_EQ(w.FlatEdit1->text(), "Level 5");
    EXPECT_TRUE(w.coll.collection_loaded);
    EXPECT_TRUE(w.coll.level_loaded);
    EXPECT_EQ(w.dialogcol.FileName, path);
    EXPECT_EQ(w.ed.curobject, -1);

    // A second showing (after being minimised) restores nothing again.
    pick(w, 1);
    // Hiding and showing again repeats the show event. Had the restore run twice, the index would
    // have gone back to 4.
    w.hide();
    w.show();
    EXPECT_EQ(w.ComboBox2->currentIndex(), 1);
}

TEST_F(LifecycleTest, ExitWithNothingOpenWritesAnEmptyFileAndLevelZero) {
    open(put_file("levels.dat", plain_classic(2)));
    win().n5Click();
    // Taken after the collection is closed, so the last check proves that an exit with nothing
    // open adds no entry to the reopen list.
    const size_t entries = win().reopen_items.size();
    EXPECT_TRUE(close_window());
    EXPECT_EQ(stored().openfile, "");
    EXPECT_EQ(stored().openlevel, 0);
    EXPECT_EQ(win().reopen_items.size(), entries);
}

TEST_F(LifecycleTest, ExitWithEditsAsksOnceAndBothAnswersEnd) {
    for (bool yes : {false, true}) {
        const QString path = put_file(yes ? "yes.dat" : "no.dat", plain_classic(1));
        Tfred& w = restart();
        open(path);
        w.coll.collection_buf[10] = 5;
        // The buffer is written directly, past the editor, so the flag that leads to the question
        // is set by hand.
        w.coll.collection_modified = true;
        dialogs().records.clear();
        dialogs().answers.push_back(yes);
        EXPECT_TRUE(close_window());
        int questions = 0;
        // Counts questions alone; a notice among the records would not change the result.
        for (const auto& r : dialogs().records) questions += r.kind == ScriptedDialogs::Record::Question;
        EXPECT_EQ(questions, 1);
        // The byte on disk shows which answer took effect: 5 after Yes, the byte as first written
        // after No.
        EXPECT_EQ(read_file(path.toStdString())[10], yes ? 5 : plain_classic(1)[10]);
    }
}

// Yes, but the save failed: the window stays open with the edits, and nothing is written.
TEST_F(LifecycleTest, ExitKeepsTheWindowOpenWhenTheEditsCannotBeSaved) {
    // The file gets a folder of its own so that the folder can be taken away later without
    // touching the rest of the test files.
    fs::create_directory(files.file("sub"));
    const QString path = put_file("sub/levels.dat", plain_classic(2));
    open(path);
    Tfred& w = win();
    show();
    // With its folder gone the path can no longer be written, while the collection stays open in
    // memory. This makes the save fail after the answer Yes.
    fs::remove_all(files.file("sub"));
    w.coll.collection_buf[10] = 5;
    w.coll.collection_modified = true;
    dialogs().answers.push_back(true);
    w.N9Click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(messages().size(), 1);
    // Only the start of the message is compared; the reason after the colon is left open.
    EXPECT_TRUE(messages()[0].startsWith("The file is not saved \"" + path + "\": ")) << messages()[0].toStdString();
    // The collection is still the open one, as it was before the exit began.
    EXPECT_TRUE(w.coll.collection_loaded);
    EXPECT_TRUE(w.coll.level_loaded);
    EXPECT_TRUE(w.coll.collection_modified);
    EXPECT_EQ(w.coll.collection_buf[10], 5);
    EXPECT_EQ(w.coll.format_file, format_korbalux);
    EXPECT_EQ(w.fcStatusBar1->PanelText(0).toStdString(), "format file: korbalux");
    EXPECT_EQ(w.fcStatusBar1->PanelText(1).toStdString(), "size: 111/24/60");
    EXPECT_EQ(w.fcStatusBar1->PanelText(4).toStdString(), "Engine.x=16, y=16");
    EXPECT_EQ(w.dialogcol.FileName, path);
    EXPECT_EQ(w.windowTitle().toStdString(), ("Quarvel levels Editor. File collection levels: " + path).toStdString());
    EXPECT_TRUE(w.N4->isEnabled());
    EXPECT_TRUE(w.n5->isEnabled());
    EXPECT_TRUE(w.ToolButton1->isEnabled());
    EXPECT_TRUE(w.ToolBar1->isEnabled());
    EXPECT_EQ(w.coll.levels.size(), size_t(2));
    EXPECT_EQ(w.ComboBox2->count(), 2);
    EXPECT_EQ(w.current_index(), 0);
    // One sprite for each cell of the 24 by 60 map, 1440 in all: the level is still built.
    EXPECT_EQ(w.SpriteEngine.Engine.Count(), 24 * 60);
    EXPECT_TRUE(w.DXTimer->Enabled());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    // The exit stopped before the step that stores the open file, so the value was never created.
    EXPECT_FALSE(reg.ValueExists("openfile"));
}

TEST_F(LifecycleTest, StartRestoresNothingFromAStoredPathThatIsNoFile) {
    fs::create_directory(files.file("folder.dat"));
    // Three paths that name no file: a missing one, a folder and an empty string. The stored level
    // 1 is an ordinary one, so the path alone decides the outcome.
    for (const std::string& p : {files.file("gone.dat"), files.file("folder.dat"), std::string()}) {
        store(p, 1);
        Tfred& w = restart();
        // Drops whatever the restart recorded, so the check covers the showing alone.
        dialogs().records.clear();
        show();
        EXPECT_TRUE(messages().isEmpty()) << p;
        EXPECT_FALSE(w.coll.collection_loaded) << p;
        EXPECT_EQ(w.ComboBox2->count(), 0) << p;
    }
}

// A level the file does not have (0, negative, past the last): the collection opens at level 1.
TEST_F(LifecycleTest, StartChoosesLevelOneForAStoredLevelOutsideTheList) {
    const QString path = put_file("levels.dat", plain_classic(3));
    // The file has three levels, so 4 is the first number past the end and 0 the last one before
    // the start.
    for (int32_t level : {0, -2, 4, 1000}) {
        store(path.toStdString(), level);
        Tfred& w = restart();
        show();
        EXPECT_TRUE(messages().isEmpty()) << level;
        EXPECT_EQ(w.ComboBox2->currentIndex(), 0) << level;
        EXPECT_TRUE(w.coll.collection_loaded) << level;
        EXPECT_TRUE(w.coll.level_loaded) << level;
        EXPECT_EQ(w.dialogcol.FileName, path);
    }
}

TEST_F(LifecycleTest, StartWithoutAStoredLevelShowsLevelOneInert) {
    const QString path = put_file("levels.dat", plain_classic(3));
    // No level value at all, unlike the stored 0 of the test above: the sprites of level 1 are
    // built, but both loaded flags stay false and the file name stays empty.
    store(path.toStdString(), std::nullopt);
    Tfred& w = restart();
    show();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(w.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(w.SpriteEngine.Engine.Count(), 1440);
    EXPECT_FALSE(w.coll.collection_loaded);
    EXPECT_FALSE(w.coll.level_loaded);
    EXPECT_TRUE(w.dialogcol.FileName.isEmpty());
}

TEST_F(LifecycleTest, StartWithAStoredFileThatCannotBeOpenedShowsItsNotice) {
    const QString empty = put_file("empty.dat", {});
    // A hundred bytes are too few for one level, yet the file is not empty, so it takes another
    // path than the first one.
    const QString shortfile = put_file("short.dat", std::vector<uint8_t>(100, 1));
    store(empty.toStdString(), 2);
    Tfred& w = restart();
    show();
    // Comparing the whole list also proves that the notice comes once and alone.
    EXPECT_EQ(messages(), QStringList({"The file is not opened \"" + empty + "\""}));
    EXPECT_FALSE(w.coll.collection_loaded);

    // No whole level: opened, but no level is marked shown.
    store(shortfile.toStdString(), 2);
    Tfred& w2 = restart();
    show();
    EXPECT_EQ(w2.ComboBox2->count(), 0);
    EXPECT_FALSE(w2.coll.level_loaded);
    EXPECT_EQ(w2.current_level(), nullptr);
}

TEST_F(LifecycleTest, ResizeSetsTheReinitFlagOnlyWhileActive) {
    Tfred& w = win();
    w.resize(900, 500);  // not shown, not active
    EXPECT_EQ(w.ed.reinit_pending, 0);
    show();
    ASSERT_TRUE(w.isActiveWindow());
    // Cleared because showing the window may itself have resized it; the 1 below must come from
    // the next resize.
    w.ed.reinit_pending = 0;
    w.resize(950, 520);
    EXPECT_EQ(w.ed.reinit_pending, 1);
    // One direct tick handles the pending resize: it clears the flag and leaves the drawing
    // surface as large as the view.
    w.DXTimerTimer(0);
    EXPECT_EQ(w.ed.reinit_pending, 0);
    EXPECT_EQ(w.DXDraw->Surface().size(), w.DXDraw->size());
}

}  // namespace

namespace {

TEST_F(LifecycleTest, AFailedCreationStepIsReportedAndTheWindowStillComesUp) {
    // The folder has to be set before restart(), because the creation of the new window is what
    // fails on it.
    Tfred::SetProgramFolder(QString::fromStdString(files.file("no-such-folder")));
    dialogs().records.clear();
    Tfred& w = restart();
    EXPECT_EQ(messages(), QStringList({"Error in FormCreate"}));
    // An error report leaves the timer off, so the window comes up with its map standing still.
    EXPECT_FALSE(w.DXTimer->Enabled());
    EXPECT_EQ(w.windowTitle(), "Quarvel levels Editor");  // the steps before it were done
    show();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(LifecycleTest, ExitClosesTheWindow) {
    Tfred& w = win();
    show();
    // Goes through the menu action, not through N9Click(), so it also tests that the two are
    // connected.
    w.N9->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(w.DXTimer->Enabled());
}

}  // namespace
