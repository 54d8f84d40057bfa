// The File commands on the real window: Open (classic and ztv), the level switch, Save, Save as,
// Close and New, with their prompts, notices and failures.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <filesystem>

#include "collection/decoder.h"
#include "collection/new_collection.h"
#include "editor/tile_table.h"
#include "platform/settings_store.h"
#include "tests/window/window_levels.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

using FilesTest = WindowTest;
namespace fs = std::filesystem;

// The whole caption when no collection is open, as the Close test checks. With one open,
// caption_for() appends the path.
const QString kTitle = QStringLiteral("Quarvel levels Editor");
// Gives the caption without the modified mark, so a test that expects the mark adds "*" itself.
QString caption_for(const QString& path) { return kTitle + ". File collection levels: " + path; }

// Reads the reopen list straight from the settings store, past the window, so a test sees what was
// really stored. A key that cannot be opened gives an empty list, and a comparison with an
// expected path then fails.
std::vector<std::string> reopen_paths() {
    SettingsStore reg;
    std::vector<std::string> out;
    if (!reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", true)) return out;
    for (const std::string& n : reg.value_names()) out.push_back(reg.read_string(n));
    return out;
}

// The sprite of every cell at its place, with its tile's picture.
void expect_cell_sprites(MainWindow& w, const LevelRecord& level) {
    // Compares the live sprite tree with the decoded record. An ASSERT that fails here leaves this
    // helper and not the calling test, which goes on with its next line.
    const MainWindowProbe probe(w);
    const Sprite& root = probe.sprite_engine().root;
    // The 16 pixel margin belongs to the root. The cells are placed relative to it, so the first
    // one is expected at 0,0 and not at 16,16.
    EXPECT_EQ(root.x(), 16.0);
    EXPECT_EQ(root.y(), 16.0);
    const size_t rows = level.tiles.size();
    // A level with no rows has no tiles[0] to measure, so it counts as zero columns and the
    // expected number of sprites is zero.
    const size_t cols = rows ? level.tiles[0].size() : 0;
    ASSERT_EQ(size_t(root.count()), rows * cols);
    // Runs along with r and c and is not reset for a new row, so the sprites must lie row by row.
    // With 60 columns, row 2 and column 3 give item 123, expected at x=48, y=32.
    int i = 0;
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c, ++i) {
            // The cast gives null for a sprite of another class, so this also checks that the root
            // holds nothing but tile sprites among its cells.
            auto* s = dynamic_cast<TileSprite*>(root.items(i));
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->x(), double(c * 16));
            ASSERT_EQ(s->y(), double(r * 16));
            ASSERT_NE(s->picture, nullptr);
            const std::string want = picture_of_code(level.tiles[r][c]);
            // The letter case of picture names is ignored, so a difference in case between the
            // tile table and the loaded picture does not count as a mismatch.
            ASSERT_TRUE(
                QString::fromStdString(s->picture->name).compare(QString::fromStdString(want), Qt::CaseInsensitive) ==
                0)
                << r << "," << c << " " << s->picture->name;
            // Checked in both directions: an electron must loop its animation, and a cell with
            // another picture must not.
            ASSERT_EQ(s->anim_looped, want == kElectronPicture);
        }
}

TEST_F(FilesTest, OpenClassicShowsLevelOne) {
    std::vector<uint8_t> image = plain_classic(3);
    // The level number counts from 1 here, while coll().levels counts from 0: level 1 is
    // levels[0]. Tile 24 is the electron and tile 4 the infotron.
    set_tile(image, classic_geometry(), 1, 3, 4, 24);  // two electrons and an infotron
    set_tile(image, classic_geometry(), 1, 5, 6, 24);
    set_tile(image, classic_geometry(), 1, 7, 8, 4);
    const QString path = put_file("levels.dat", image);
    open(path);
    MainWindow& w = win();

    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    ASSERT_EQ(ui().level_list->count(), 3);
    EXPECT_EQ(ui().level_list->itemText(0), "001 Level 1");
    EXPECT_EQ(ui().level_list->itemText(2), "003 Level 3");
    EXPECT_EQ(ui().level_list->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), caption_for(path));
    EXPECT_EQ(ui().status_panels->panel_text(0), "format file: korbalux");
    // The 111 does not come from the file, which holds three levels. The list count above is what
    // reflects the real number.
    EXPECT_EQ(ui().status_panels->panel_text(1), "size: 111/24/60");
    // The same root offset that expect_cell_sprites() checks on the sprite itself.
    EXPECT_EQ(ui().status_panels->panel_text(4), "Engine.x=16, y=16");
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(coll().level_loaded);
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_TRUE(ui().level_bar->isEnabled());
    EXPECT_TRUE(ui().copy_level_button->isEnabled());
    EXPECT_FALSE(ui().save_item->isEnabled());  // Save follows the modified flag
    EXPECT_TRUE(ui().save_as_item->isEnabled());
    EXPECT_TRUE(ui().close_item->isEnabled());
    EXPECT_EQ(ui().title_edit->text(), "Level 1");
    // Infotrons first, then electrons: the one tile 4 and the two tiles 24 placed above give 1/2.
    EXPECT_EQ(ui().counters_label->text(), "1/2");
    EXPECT_TRUE(ui().gravity_box->isChecked());  // level 1: gravity on
    EXPECT_FALSE(ui().freeze_zonks_box->isChecked());
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "1");
    // A need other than zero leaves All unchecked and the edit usable. The zero case has its own
    // test below.
    EXPECT_FALSE(ui().all_box->isChecked());
    EXPECT_TRUE(ui().infotrons_needed_edit->isEnabled());
    EXPECT_TRUE(ui().classic_dump->toPlainText().startsWith("43\n"));
    expect_cell_sprites(w, coll().levels[0]);
    // The list must hold this path and nothing else, so the test relies on starting with an empty
    // reopen list.
    EXPECT_EQ(reopen_paths(), std::vector<std::string>{path.toStdString()});
}

TEST_F(FilesTest, OpenZtvTakesItsGeometryFromTheFile) {
    // Rows and columns differ from each other and from the classic 24 by 60, so swapped or assumed
    // dimensions would show up. The upper case extension must be accepted too.
    const QString path = put_file("LEVELS.ZTV", plain_ztv(10, 12, 2));
    open(path);
    MainWindow& w = win();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_EQ(coll().file_format, FileFormat::ztv);
    EXPECT_EQ(coll().level_rows, 10);
    EXPECT_EQ(coll().level_cols, 12);
    EXPECT_EQ(ui().status_panels->panel_text(0), "format file: ztv");
    // The panel shows a question mark for ztv although the dimensions are known; they are checked
    // through level_rows and level_cols instead.
    EXPECT_EQ(ui().status_panels->panel_text(1), "size: ?");
    ASSERT_EQ(ui().level_list->count(), 2);
    EXPECT_EQ(ui().ztv_dump->toPlainText(), QString::fromStdString(coll().levels[0].info_text));
    expect_cell_sprites(w, coll().levels[0]);
}

TEST_F(FilesTest, PickingALevelSwitchesButCodeSelectionDoesNot) {
    std::vector<uint8_t> image = plain_classic(3);
    set_tile(image, classic_geometry(), 2, 1, 1, 24);
    open(put_file("levels.dat", image));
    MainWindow& w = win();
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(). The list now
    // stands on the third entry while the controls still show level 1.
    ui().level_list->setCurrentIndex(2);  // code: no switch
    EXPECT_EQ(ui().title_edit->text(), "Level 1");

    ui().level_list->setCurrentIndex(1);
    // A real pick moves the index and then emits the signal, so the test does both by hand. The
    // argument is the list index: 1 means level 2.
    emit ui().level_list->activated(1);  // the user's pick
    EXPECT_EQ(ui().title_edit->text(), "Level 2");
    EXPECT_FALSE(ui().gravity_box->isChecked());
    // The single electron set in level 2 and no infotrons. A counter left over from another level
    // would differ.
    EXPECT_EQ(ui().counters_label->text(), "0/1");
    EXPECT_TRUE(coll().level_loaded);
    EXPECT_FALSE(coll().collection_modified);  // filling the controls writes nothing back
    expect_cell_sprites(w, coll().levels[1]);

    // Level 3: freeze zonks on; infotrons needed 3.
    ui().level_list->setCurrentIndex(2);
    // Level 3 differs from level 2 in the freeze zonks box and the needed count, so controls that
    // were not refilled would be noticed.
    emit ui().level_list->activated(2);
    EXPECT_TRUE(ui().freeze_zonks_box->isChecked());
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "3");
    EXPECT_FALSE(coll().collection_modified);
}

TEST_F(FilesTest, InfotronsNeededZeroShowsAllCheckedAndTheEditDisabled) {
    std::vector<uint8_t> image = plain_classic(1);
    // Byte 30 of the level's info block holds the number of infotrons needed. Zero stands for all
    // of them, which is why the box is checked and the edit is locked.
    set_info(image, classic_geometry(), 1, 30, 0);
    open(put_file("levels.dat", image));
    EXPECT_TRUE(ui().all_box->isChecked());
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "0");
    EXPECT_FALSE(ui().infotrons_needed_edit->isEnabled());
    // Checking the box from code must not pass for a user's edit, or merely opening such a level
    // would mark the collection as modified.
    EXPECT_FALSE(coll().collection_modified);
}

TEST_F(FilesTest, MoreThanSevenSpecialPortsGiveTheNoticeAndTheTimerRuns) {
    // Both sides of the limit: 7 ports are still accepted in silence, 8 bring the notice.
    for (int ports : {7, 8}) {
        std::vector<uint8_t> image = plain_classic(1);
        // The ports lie side by side on row 2 from column 2 on. Their codes cycle through 13 to
        // 16, so i=4 gives 13 again and the four kinds are counted together.
        for (int i = 0; i < ports; ++i) set_tile(image, classic_geometry(), 1, 2, 2 + i, uint8_t(13 + i % 4));
        restart();
        dialogs().records.clear();
        // Starts as true so that the check for false below also fails if the notice never appears
        // and the callback never runs.
        bool timer_during = true;
        dialogs().on_message = [&](const QString&) { timer_during = ui().frame_timer->enabled(); };
        // Switched off beforehand, so finding it on after the notice proves that Open itself
        // started it.
        ui().frame_timer->set_enabled(false);
        open(put_file("ports" + std::to_string(ports) + ".dat", image));
        if (ports == 7) {
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_EQ(messages(), QStringList({"The special ports must be not more 7"}));
            EXPECT_FALSE(timer_during);
            EXPECT_TRUE(ui().frame_timer->enabled());
            // 24 rows of 60 columns, one sprite for a cell.
            EXPECT_EQ(int(probe().sprite_engine().root.count()), 1440);  // after the level is fully shown
        }
    }
}

TEST_F(FilesTest, OpenNoticesKeepTheTimerRunning) {
    MainWindow& w = win();
    const QString missing = QString::fromStdString(files.file("gone.dat"));
    // The timer is turned off before both failing opens. Otherwise a timer that was already
    // running would satisfy the check without Open having done anything.
    ui().frame_timer->set_enabled(false);
    open(missing);
    EXPECT_EQ(messages(), QStringList({"File \"" + missing + "\" not found"}));
    EXPECT_TRUE(ui().frame_timer->enabled());
    EXPECT_EQ(coll().path, missing);  // the typed name stays the current path
    EXPECT_FALSE(coll().collection_loaded);

    // messages() is drawn from these records. Without clearing them, the first notice would still
    // be in the list compared next.
    dialogs().records.clear();
    // The file exists but has no bytes, which gives a different notice from a missing file.
    const QString empty = put_file("empty.dat", {});
    ui().frame_timer->set_enabled(false);
    open(empty);
    EXPECT_EQ(messages(), QStringList({"The file is not opened \"" + empty + "\""}));
    EXPECT_TRUE(ui().frame_timer->enabled());
    EXPECT_FALSE(coll().collection_loaded);
    EXPECT_EQ(ui().status_panels->panel_text(0), "format file: none");

    // Cancel: nothing open, no path.
    dialogs().records.clear();
    // No file name is queued in dialogs().files, and the scripted dialog takes that as Cancel.
    w.open_collection();
    EXPECT_TRUE(messages().isEmpty());
    // The failed open of the missing file kept its name as the path; a cancelled dialog leaves the
    // path empty instead.
    EXPECT_TRUE(coll().path.isEmpty());
    EXPECT_EQ(probe().open_dialog().title, "Open");
}

TEST_F(FilesTest, ACollectionWithoutAWholeLevelOpensEmpty) {
    // A classic level takes 1536 bytes, so 1000 bytes hold no whole level. Unlike an empty file,
    // this one counts as opened: no notice, and its path in the caption.
    const QString path = put_file("short.dat", std::vector<uint8_t>(1000, 2));
    open(path);
    MainWindow& w = win();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_EQ(ui().level_list->count(), 0);
    EXPECT_EQ(ui().level_list->currentIndex(), -1);
    // With no levels there is no current one, so callers of current_level() must be ready for
    // null.
    EXPECT_EQ(w.current_level(), nullptr);
    EXPECT_EQ(probe().sprite_engine().root.count(), 0);
    EXPECT_EQ(w.windowTitle(), caption_for(path));
}

TEST_F(FilesTest, SaveWritesTheImageBackAndClearsTheMark) {
    const std::vector<uint8_t> image = plain_classic(2);
    const QString path = put_file("levels.dat", image);
    open(path);
    MainWindow& w = win();
    // Save writes this buffer, so the test changes it directly. The flag has to be set by hand
    // because no control was used.
    coll().collection_buf[100] = 7;  // an edit
    coll().collection_modified = true;
    // The star and the Save button are brought up to date by the frame tick, not at the moment the
    // flag changes.
    w.frame_tick(0);
    EXPECT_EQ(w.windowTitle(), caption_for(path) + "*");
    EXPECT_TRUE(ui().save_button->isEnabled());
    w.frame_tick(0);
    EXPECT_EQ(w.windowTitle(), caption_for(path) + "*");  // one mark only

    EXPECT_TRUE(w.save_file());
    // The whole file is compared and not just the changed byte, so a save that altered anything
    // else or changed the length would fail.
    std::vector<uint8_t> want = image;
    want[100] = 7;
    EXPECT_EQ(read_file(path.toStdString()), want);
    EXPECT_FALSE(coll().collection_modified);
    w.frame_tick(0);
    EXPECT_EQ(w.windowTitle(), caption_for(path));
    EXPECT_TRUE(ui().save_button->isEnabled());  // nothing disables it again
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FilesTest, FailedSaveNamesTheFileKeepsTheEditsAndStopsTheTimer) {
    fs::create_directory(files.file("sub"));
    const QString path = put_file("sub/levels.dat", plain_classic(1));
    open(path);
    MainWindow& w = win();
    // Removed after the collection was opened, so the path was good at first and the failure comes
    // from writing alone.
    fs::remove_all(files.file("sub"));  // the folder is gone: nothing can be written there
    coll().collection_modified = true;
    EXPECT_FALSE(w.save_file());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The file is not saved \"" + path + "\": ")) << messages()[0].toStdString();
    // The reason's wording is left open; the longer length only proves that some text follows the
    // colon.
    EXPECT_GT(messages()[0].size(), ("The file is not saved \"" + path + "\": ").size());  // and why
    EXPECT_TRUE(coll().collection_modified);
    // A failed write leaves the timer stopped, whereas the missing name notice in the next test
    // leaves it running.
    EXPECT_FALSE(ui().frame_timer->enabled());
}

TEST_F(FilesTest, SaveWithoutANameAsksForOne) {
    open(put_file("levels.dat", plain_classic(1)));
    MainWindow& w = win();
    // Blanks and tabs count as no name, so the path is not empty and must still be refused.
    coll().path = QStringLiteral("  \t");
    coll().collection_modified = true;
    ui().frame_timer->set_enabled(false);
    EXPECT_FALSE(w.save_file());
    EXPECT_EQ(messages(), QStringList({"Declare a name of the file"}));
    EXPECT_TRUE(ui().frame_timer->enabled());
    EXPECT_TRUE(coll().collection_modified);
}

TEST_F(FilesTest, SaveAsToANewNameWritesAtOnce) {
    const QString path = put_file("levels.dat", plain_classic(2));
    open(path);
    MainWindow& w = win();
    coll().collection_modified = true;
    const QString other = QString::fromStdString(files.file("copy.dat"));
    // Names and answers are queued before the call, because the scripted dialogs take them while
    // save_file_as() runs.
    dialogs().files.push_back(other);
    w.save_file_as();
    EXPECT_TRUE(messages().isEmpty());
    // The buffer was not edited, only marked, so the copy must equal the original byte for byte.
    EXPECT_EQ(read_file(other.toStdString()), read_file(path.toStdString()));
    EXPECT_EQ(coll().path, other);
    EXPECT_EQ(probe().save_dialog().title, "Save as ..");
    // No frame tick is run in between: Save as sets the new caption itself.
    EXPECT_EQ(w.windowTitle(), caption_for(other));
    EXPECT_FALSE(coll().collection_modified);
}

TEST_F(FilesTest, SaveAsOverAnExistingFileAsks) {
    const QString path = put_file("levels.dat", plain_classic(2));
    const QString other = put_file("other.dat", {1, 2, 3});
    open(path);
    MainWindow& w = win();
    coll().collection_modified = true;

    dialogs().files.push_back(other);
    // The answer No. The name was chosen but not confirmed, so the target, the current path and
    // the modified flag must all stay as they were.
    dialogs().answers.push_back(false);
    w.save_file_as();
    // The question must also be the last record, so no notice may follow the refusal.
    ASSERT_EQ(dialogs().records.back().kind, ScriptedDialogs::Record::Question);
    EXPECT_EQ(dialogs().records.back().text, "File \"" + other + "\" already exists. \r To replace?");
    EXPECT_EQ(dialogs().records.back().caption, "Save file collection");
    EXPECT_EQ(read_file(other.toStdString()), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(coll().path, path);
    EXPECT_TRUE(coll().collection_modified);

    dialogs().files.push_back(other);
    dialogs().answers.push_back(true);
    w.save_file_as();
    EXPECT_EQ(read_file(other.toStdString()), read_file(path.toStdString()));
    // The current path moves to the chosen file only with a save that went through. From here on
    // it is the reference for the Cancel case below.
    EXPECT_EQ(coll().path, other);
    EXPECT_FALSE(coll().collection_modified);

    // Cancel changes nothing.
    coll().collection_modified = true;
    w.save_file_as();
    EXPECT_EQ(coll().path, other);
    EXPECT_TRUE(coll().collection_modified);
}

TEST_F(FilesTest, FailedSaveAsKeepsTheOldFileCaptionAndMark) {
    const QString path = put_file("levels.dat", plain_classic(1));
    open(path);
    MainWindow& w = win();
    coll().collection_modified = true;
    // The folders do not exist, so there is nothing to replace and no question; the write itself
    // fails.
    const QString nowhere = QString::fromStdString(files.file("no/such/folder/x.dat"));
    dialogs().files.push_back(nowhere);
    w.save_file_as();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The file is not saved \"" + nowhere + "\""));
    EXPECT_TRUE(coll().collection_modified);
    // Keeping the old path matters for the next Save, which would otherwise aim at the place that
    // has just failed.
    EXPECT_EQ(coll().path, path);
    // The base caption carries no star even though the collection is modified, so it can be
    // compared with the plain caption.
    EXPECT_EQ(probe().base_caption(), caption_for(path));
}

TEST_F(FilesTest, CloseResetsTheWindow) {
    const QString path = put_file("levels.dat", plain_classic(2));
    open(path);
    MainWindow& w = win();
    coll().collection_modified = true;
    w.frame_tick(0);  // the Save button comes on
    // Answers the question about saving with No, so Close goes on and drops the edits.
    dialogs().answers.push_back(false);
    EXPECT_TRUE(w.close_collection());
    ASSERT_EQ(dialogs().records.back().kind, ScriptedDialogs::Record::Question);
    EXPECT_EQ(dialogs().records.back().text, "File \"" + path + "\" modify.\r Save?");
    EXPECT_EQ(dialogs().records.back().caption, "Close file collection");
    EXPECT_EQ(read_file(path.toStdString()), plain_classic(2));  // No saves nothing

    EXPECT_EQ(w.windowTitle(), kTitle);
    EXPECT_EQ(ui().status_panels->panel_text(0), "format file: none");
    // Panels 1 to 4 go blank, while panel 0 keeps a text that says no format is open.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(ui().status_panels->panel_text(i), "");
    EXPECT_EQ(coll().file_format, FileFormat::none);
    EXPECT_FALSE(coll().collection_loaded || coll().level_loaded || coll().collection_modified);
    EXPECT_TRUE(coll().levels.empty());
    EXPECT_EQ(ui().level_list->count(), 0);
    EXPECT_EQ(probe().sprite_engine().root.count(), 0);
    EXPECT_TRUE(coll().path.isEmpty());
    EXPECT_FALSE(ui().level_bar->isEnabled());
    EXPECT_FALSE(ui().copy_level_button->isEnabled());
    EXPECT_FALSE(ui().save_item->isEnabled() || ui().save_as_item->isEnabled() || ui().close_item->isEnabled());
    // The button stays on although the Save menu item goes off: the two are not tied together.
    EXPECT_TRUE(ui().save_button->isEnabled());
    EXPECT_EQ(ui().title_edit->text(), "");
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "");
    EXPECT_EQ(ui().counters_label->text(), "");
    // Closing does not take the file off the reopen list.
    EXPECT_EQ(probe().reopen_items().size(), size_t(1));
}

// Close gives the records' memory back at once; the image stays until the next Open replaces it,
// and then only the new collection's records and image are held.
TEST_F(FilesTest, CloseAndOpenHoldOnlyTheNewCollection) {
    MainWindow& w = win();
    open(put_file("levels.dat", plain_classic(5)));
    // Capacity, not size, shows the memory really held: five records with no spare room. This is
    // also what makes the zero after Close meaningful.
    ASSERT_EQ(coll().levels.capacity(), size_t(5));
    EXPECT_TRUE(w.close_collection());
    EXPECT_EQ(coll().levels.capacity(), size_t(0));
    // Five levels of 1536 bytes and one byte more, 7681 in all, still held after Close.
    EXPECT_EQ(coll().collection_buf.size(), size_t(5 * 1536 + 1));

    open(put_file("levels.ztv", plain_ztv(3, 4, 2)));
    ASSERT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels.capacity(), size_t(2));
    // Two levels of 3 by 4 tiles and 96 info bytes, and one byte more: 2 * 108 + 1 = 217. The
    // capacity is checked because a reused buffer would keep the room of the 7681 bytes before.
    EXPECT_EQ(coll().collection_buf.capacity(), size_t(2 * (3 * 4 + 96) + 1));

    // A collection opened over one that was never closed (the start-up restore) drops its records too.
    w.load_collection_file(put_file("more.dat", plain_classic(1)));
    ASSERT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels.capacity(), size_t(1));
}

TEST_F(FilesTest, CloseAnsweredYesSavesFirst) {
    const QString path = put_file("levels.dat", plain_classic(1));
    open(path);
    MainWindow& w = win();
    coll().collection_buf[5] = 9;
    coll().collection_modified = true;
    dialogs().answers.push_back(true);
    EXPECT_TRUE(w.close_collection());
    // The edit must reach the disk before Close discards the collection; afterwards there would be
    // nothing left to write.
    EXPECT_EQ(read_file(path.toStdString())[5], 9);
    EXPECT_FALSE(coll().collection_loaded);
}

TEST_F(FilesTest, CloseWithoutEditsAsksNothing) {
    open(put_file("levels.dat", plain_classic(1)));
    MainWindow& w = win();
    // Opening the file left records of its own, and the check below is for no dialog of any kind.
    dialogs().records.clear();
    EXPECT_TRUE(w.close_collection());
    EXPECT_TRUE(dialogs().records.empty());
}

// Yes, but the save did not happen: the collection and its edits stay, and Close says so.
TEST_F(FilesTest, CloseKeepsACollectionWhoseSaveFailed) {
    fs::create_directory(files.file("sub"));
    const QString path = put_file("sub/levels.dat", plain_classic(2));
    open(path);
    MainWindow& w = win();
    // Makes the save inside Close fail. Close must then return false and keep the collection, as
    // the edits exist nowhere else.
    fs::remove_all(files.file("sub"));
    coll().collection_modified = true;
    dialogs().answers.push_back(true);
    EXPECT_FALSE(w.close_collection());
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(coll().levels.size(), size_t(2));
    EXPECT_EQ(coll().path, path);
    EXPECT_EQ(ui().level_list->count(), 2);
    // back() on an empty list is invalid, so the test has to stop here if there was no notice.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().back().startsWith("The file is not saved"));

    // Open and New do not go on over the edits.
    dialogs().records.clear();
    // The save still fails, so a fresh Yes is queued for each attempt. Open and New both go
    // through the same question.
    dialogs().answers.push_back(true);
    w.open_collection();
    EXPECT_EQ(dialogs().records.front().kind, ScriptedDialogs::Record::Question);
    // The question is asked before the file dialog, and with the edits kept the dialog must not
    // come up at all.
    for (const auto& r : dialogs().records) EXPECT_NE(r.kind, ScriptedDialogs::Record::Open);
    EXPECT_TRUE(coll().collection_loaded);
    dialogs().answers.push_back(true);
    w.new_collection();
    EXPECT_EQ(coll().path, path);
    EXPECT_EQ(coll().levels.size(), size_t(2));

    // No drops them.
    dialogs().answers.push_back(false);
    EXPECT_TRUE(w.close_collection());
    EXPECT_FALSE(coll().collection_loaded);
}

TEST_F(FilesTest, CloseAnsweredYesWithoutANameKeepsTheCollection) {
    open(put_file("levels.dat", plain_classic(1)));
    MainWindow& w = win();
    // With no path the save refuses and asks for a name; Close takes that refusal as a failed save
    // and keeps everything.
    coll().path.clear();
    coll().collection_modified = true;
    dialogs().answers.push_back(true);
    EXPECT_FALSE(w.close_collection());
    EXPECT_EQ(messages(), QStringList({"Declare a name of the file"}));
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(coll().collection_modified);
}

// A failure before the collection is discarded: Close reports its step and stops there.
TEST_F(FilesTest, CloseStopsWhenAStepBeforeTheDiscardFails) {
    const QString path = put_file("levels.dat", plain_classic(1));
    open(path);
    MainWindow& w = win();
    coll().collection_modified = true;
    // The collection's own path is still good. The save fails because it enters the program folder
    // first, before anything is written.
    MainWindow::set_program_folder(QString::fromStdString(files.file("missing-folder")));  // Save cannot enter it
    dialogs().answers.push_back(true);
    EXPECT_FALSE(w.close_collection());
    // The number in the text is the step at which Close stopped.
    EXPECT_EQ(messages(), QStringList({"Ошибка закрытия коллекции уровней № 4"}));
    EXPECT_TRUE(ui().frame_timer->enabled());  // as before Close
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().path, path);
    // The file was not touched, as the failure came before the write.
    EXPECT_EQ(read_file(path.toStdString()), plain_classic(1));
}

TEST_F(FilesTest, NewMakesAClassicCollectionInTheProgramFolder) {
    MainWindow& w = win();
    w.new_collection();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    // The path is a bare name without a folder, so where it lands depends on the working folder,
    // which New sets to the program's.
    EXPECT_EQ(coll().path, "NewLevel.dat");
    EXPECT_EQ(w.windowTitle(), caption_for("NewLevel.dat"));
    EXPECT_EQ(ui().status_panels->panel_text(0), "format file: korbalux");
    // New puts a colon before the columns where Open puts a slash, and the text is compared
    // exactly.
    EXPECT_EQ(ui().status_panels->panel_text(1), "size: 111/24:60");
    ASSERT_EQ(ui().level_list->count(), 111);
    EXPECT_EQ(ui().level_list->itemText(0), "001 Quarvel Level 1");
    EXPECT_EQ(ui().level_list->itemText(110), "111 Quarvel Level 111");
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_EQ(QDir::currentPath(), QString::fromStdString(program.path()));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program.file("NewLevel.dat"))));  // not before Save

    // Save lands in the program's folder, whatever the working folder is.
    QDir::setCurrent(QString::fromStdString(files.path()));
    EXPECT_TRUE(w.save_file());
    EXPECT_EQ(read_file(program.file("NewLevel.dat")).size(), size_t(kNewCollectionBytes));

    // The name is taken now.
    dialogs().answers.push_back(false);
    w.new_collection();
    // NewLevel.dat now exists on disk from the save above, so New moves on to the next free name,
    // with 1 added.
    EXPECT_EQ(coll().path, "NewLevel1.dat");
}

TEST_F(FilesTest, NewOverUnsavedEditsAsksFirst) {
    const QString path = put_file("levels.dat", plain_classic(1));
    open(path);
    MainWindow& w = win();
    coll().collection_buf[0] = 1;
    coll().collection_modified = true;
    // Yes: the old collection is written to its own path before New replaces the buffer and the
    // path.
    dialogs().answers.push_back(true);
    w.new_collection();
    // Read from the old file, to show that the edit went there and not into the new collection.
    EXPECT_EQ(read_file(path.toStdString())[0], 1);
    EXPECT_EQ(coll().path, "NewLevel.dat");
    EXPECT_EQ(ui().level_list->count(), 111);
}

}  // namespace
