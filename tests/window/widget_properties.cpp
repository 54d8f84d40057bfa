// The level property controls and Copy/Paste Level on the real window: what the user types or
// ticks reaches the level's record and exactly its info bytes, and a pasted level is the copied
// record byte for byte.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <functional>

#include "collection/record_address.h"
#include "editor/tile_table.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

// Drives the property controls and the copy and paste buttons with simulated keys and clicks, then
// checks the result in the parsed level record, in the raw image bytes and in the controls. A test
// builds an image, alters it where it needs special bytes, opens it and picks a level; level 1 is
// current right after opening, so some tests edit it without a pick. Info byte 4 holds gravity, 6
// to 28 the title, 29 freeze zonks and 30 the infotron number. Tests that must tie
// collection_modified to one action clear it just before that action.
const LevelGeometry kClassic = classic_geometry();

// Levels are numbered from 1 in these helpers, while the level list and the levels container count
// from 0, hence the n - 1 below.
class PropertyTest : public WindowTest {
protected:
    // Picks level n in the level list, as the user does.
    void pick(int n) {
        // Setting the index from code does not count as a user's choice for a combo box, which
        // emits activated for those alone, so the handler is called by hand. A failed ASSERT here
        // leaves pick, not the test that called it.
        ui().level_list->setCurrentIndex(n - 1);
        win().level_chosen();
        ASSERT_EQ(win().current_index(), n - 1);
    }
    // Replaces the edit's text key by key (any character, not only ASCII).
    static void type(QLineEdit* edit, const QString& text) {
        // Emptying the edit is a text change of its own, so the level's value passes through the
        // empty text before the first new character arrives.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The character travels as the event's text with an unknown key code, which lets Cyrillic
        // or any other letter through; keyClicks is meant for plain ASCII.
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A click flips the box, so the same call also unticks it. Tests that depend on the direction
    // assert the starting state first.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center()); }

    // Reads the live collection buffer through the geometry, so the same k finds the same property
    // in classic and ztv records.
    uint8_t info(int n, int k) { return coll().collection_buf[size_t(geometry.info_offset(n, k))]; }
    std::string info_bytes(int n, int from, int count) {
        std::string out;
        for (int k = from; k < from + count; ++k) out.push_back(char(info(n, k)));
        return out;
    }
    // Returns a copy, so a record taken before an edit stays as a reference to compare with later.
    std::vector<uint8_t> record(int n) {
        const auto start = coll().collection_buf.begin() + geometry.record_start(n);
        return std::vector<uint8_t>(start, start + geometry.level_size);
    }
    LevelRecord& level(int n) { return coll().levels[size_t(n - 1)]; }
};

// The leading blanks are dropped before the title is stored: "  Abc" becomes three bytes, padded
// with 20 spaces to fill all 23.
TEST_F(PropertyTest, TitleGoesTrimmedIntoTheListTheRecordAndTheTwentyThreeBytes) {
    open_image(make_classic_image(6));
    MainWindow& w = win();
    pick(5);
    EXPECT_FALSE(coll().collection_modified);
    const std::vector<uint8_t> before = image();
    type(ui().title_edit, QStringLiteral("  Abc"));
    EXPECT_EQ(ui().level_list->itemText(4), "005 Abc");
    EXPECT_EQ(w.current_index(), 4);
    EXPECT_EQ(level(5).title, "Abc");
    EXPECT_EQ(info_bytes(5, 6, 23), "Abc" + std::string(20, ' '));
    EXPECT_TRUE(coll().collection_modified);
    // Nothing else of the image moved.
    std::vector<uint8_t> after = image();
    // Puts the old title bytes back into the new image, so the comparison that follows fails on a
    // change to any other byte, in this level or another.
    for (int k = 6; k <= 28; ++k)
        after[size_t(geometry.info_offset(5, k))] = before[size_t(geometry.info_offset(5, k))];
    EXPECT_EQ(after, before);

    // Away and back: the edit shows the edited title.
    pick(2);
    EXPECT_EQ(ui().title_edit->text(), "Level 2");
    pick(5);
    EXPECT_EQ(ui().title_edit->text(), "Abc");
}

// The title is ten characters and gives ten bytes. The expected literals are split before "1" and
// "B" because a \x escape would otherwise swallow a following hex digit.
TEST_F(PropertyTest, TitleIsOneWindows1251BytePerCharacterAndRefusesOthers) {
    open_image(make_classic_image(2));
    type(ui().title_edit, QString::fromUtf8("Уровень №1"));
    EXPECT_EQ(info_bytes(1, 6, 10),
              "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9"
              "1");
    EXPECT_EQ(level(1).title,
              "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9"
              "1");
    EXPECT_EQ(ui().level_list->itemText(0), QString::fromUtf8("001 Уровень №1"));

    // A character without a byte in the code page is refused as it is typed.
    type(ui().title_edit, QString::fromUtf8("A日€B"));
    EXPECT_EQ(ui().title_edit->text(), QString::fromUtf8("A€B"));
    // The euro sign has a byte in the code page, 0x88, while the refused character leaves no gap;
    // the fourth byte is already padding.
    EXPECT_EQ(info_bytes(1, 6, 4),
              "A\x88"
              "B ");

    // At most 23 characters; the bytes around the title stay.
    const uint8_t b5 = info(1, 5);
    // Bytes 5 and 29 border the title field, so a write one byte too early or too long would show
    // here. 30 typed characters end as 23.
    const uint8_t b29 = info(1, 29);
    type(ui().title_edit, QString(30, QLatin1Char('x')));
    EXPECT_EQ(ui().title_edit->text().size(), 23);
    EXPECT_EQ(info_bytes(1, 6, 23), std::string(23, 'x'));
    EXPECT_EQ(info(1, 5), b5);
    EXPECT_EQ(info(1, 29), b29);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, GravitationAndFreezeZonksFollowTheirBoxes) {
    open_image(make_classic_image(6));
    pick(2);  // gravity off, freeze off
    // Both boxes must start unticked, or the clicks below would clear the flags instead of setting
    // them.
    ASSERT_FALSE(ui().gravity_box->isChecked());
    ASSERT_FALSE(ui().freeze_zonks_box->isChecked());
    tick(ui().gravity_box);
    EXPECT_TRUE(level(2).gravity);
    EXPECT_EQ(info(2, 4), 1);
    tick(ui().freeze_zonks_box);
    EXPECT_TRUE(level(2).freeze_zonks);
    // Freeze zonks is stored as 2 when on, unlike gravity, which is stored as 1.
    EXPECT_EQ(info(2, 29), 2);
    EXPECT_EQ(info(2, 4), 1);
    EXPECT_TRUE(coll().collection_modified);
    // Leaving the level and coming back refills the boxes from the record, so the next checks do
    // not just see the state the clicks left.
    pick(1);
    pick(2);
    EXPECT_TRUE(ui().gravity_box->isChecked());
    EXPECT_TRUE(ui().freeze_zonks_box->isChecked());
    tick(ui().gravity_box);
    EXPECT_FALSE(level(2).gravity);
    EXPECT_EQ(info(2, 4), 0);
    EXPECT_TRUE(level(2).freeze_zonks);
}

TEST_F(PropertyTest, InfotronsNeededTakesNumbersKeyByKeyAndKeepsTheLowByte) {
    open_image(make_classic_image(3));
    QLineEdit* e = ui().infotrons_needed_edit;
    // setChecked gives the wanted state whatever it was before, where a click would flip it. The
    // edit accepts keys only while it is enabled.
    ui().all_box->setChecked(false);
    ASSERT_TRUE(e->isEnabled());
    type(e, QString());
    QTest::keyClicks(e, QStringLiteral("1"));
    EXPECT_EQ(level(1).infotrons_needed, 1);
    QTest::keyClicks(e, QStringLiteral("2"));
    EXPECT_EQ(level(1).infotrons_needed, 12);
    EXPECT_EQ(info(1, 30), 12);
    // Deleting takes effect key by key as well: 12 becomes 1, and the empty text counts as 0.
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(info(1, 30), 1);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(info(1, 30), 0);

    struct Case {
        const char* text;
        int32_t value;
        uint8_t byte;
    };
    // The record keeps the whole number and the info byte its low eight bits: 300 - 256 = 44, and
    // -1 becomes 255. "$1F" is hexadecimal, 16 + 15 = 31, and blanks around a number are accepted.
    // "1a" ends at 0 although its first key alone had given 1.
    const Case cases[] = {{"$1F", 31, 31}, {"x", 0, 0}, {"300", 300, 44}, {"-1", -1, 255}, {"1a", 0, 0}, {" 7 ", 7, 7}};
    for (const Case& c : cases) {
        type(e, QString::fromLatin1(c.text));
        EXPECT_EQ(level(1).infotrons_needed, c.value) << c.text;
        EXPECT_EQ(info(1, 30), c.byte) << c.text;
    }
    EXPECT_FALSE(ui().all_box->isChecked());  // a text that is no number does not tick All
}

TEST_F(PropertyTest, AllClearsTheNumberAndUntickingLeavesZero) {
    open_image(make_classic_image(3));
    pick(3);
    ASSERT_FALSE(ui().all_box->isChecked());
    type(ui().infotrons_needed_edit, QStringLiteral("9"));
    // Typing the 9 has already set the flag, so it is cleared to show that ticking All sets it
    // too.
    coll().collection_modified = false;
    tick(ui().all_box);
    EXPECT_TRUE(ui().all_box->isChecked());
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "");
    EXPECT_FALSE(ui().infotrons_needed_edit->isEnabled());
    EXPECT_EQ(level(3).infotrons_needed, 0);
    EXPECT_EQ(info(3, 30), 0);
    EXPECT_TRUE(coll().collection_modified);
    tick(ui().all_box);
    // Unticking brings back a visible 0, not the 9 that was there before the tick.
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "0");
    EXPECT_TRUE(ui().infotrons_needed_edit->isEnabled());
    EXPECT_EQ(level(3).infotrons_needed, 0);
    EXPECT_EQ(info(3, 30), 0);
}

TEST_F(PropertyTest, ShowingALevelOrAClosedCollectionWritesNothing) {
    open_image(make_classic_image(4));
    MainWindow& w = win();
    const std::vector<uint8_t> before = image();
    // Picking a level fills the controls from code, and those changes must not be written back as
    // if the user had made them. Level 1 comes last so that returning to the first level is
    // covered too.
    for (int n : {2, 3, 4, 1}) pick(n);
    EXPECT_EQ(image(), before);
    EXPECT_FALSE(coll().collection_modified);

    ASSERT_TRUE(w.close_collection());
    tick(ui().gravity_box);
    tick(ui().freeze_zonks_box);
    type(ui().title_edit, QStringLiteral("zzz"));
    // A disabled edit ignores keys, so it is enabled by force; otherwise the typing would prove
    // nothing about a closed collection.
    ui().infotrons_needed_edit->setEnabled(true);
    type(ui().infotrons_needed_edit, QStringLiteral("5"));
    tick(ui().all_box);
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, ZtvWritesLandBehindTheHeaderWhereTheLevelIsRead) {
    open_image(make_ztv_image(10, 20, 2), "levels.ztv");
    MainWindow& w = win();
    type(ui().title_edit, QStringLiteral("Zt"));
    tick(ui().freeze_zonks_box);
    ui().all_box->setChecked(false);
    type(ui().infotrons_needed_edit, QStringLiteral("77"));
    const LevelGeometry g = ztv_geometry(10, 20);
    const auto& buf = coll().collection_buf;
    // The position is spelled out instead of taken from info_offset: 20 header bytes, then 10 * 20
    // = 200 cells, then the info byte's own index.
    EXPECT_EQ(buf[size_t(g.record_start(1) + 20 + 200 + 6)], 'Z');
    EXPECT_EQ(buf[size_t(g.record_start(1) + 20 + 200 + 29)], 2);
    EXPECT_EQ(buf[size_t(g.record_start(1) + 20 + 200 + 30)], 77);
    ASSERT_TRUE(w.save_file());
    // Opening the saved file again parses the level afresh, so writes at a wrong offset would come
    // back as different values.
    open(opened_path);
    EXPECT_EQ(level(1).title, "Zt");
    EXPECT_TRUE(level(1).freeze_zonks);
    EXPECT_EQ(level(1).infotrons_needed, 77);
}

// A ztv collection whose rows byte is 0: its levels are 96 bytes with no cell, yet each control
// writes exactly its info bytes (behind the 20-byte header) and marks the collection modified.
TEST_F(PropertyTest, EveryControlWritesALevelWithoutCells) {
    open_image(make_ztv_image(0, 7, 3), "empty.ztv");
    pick(2);  // its record starts at byte 96, its info bytes at 116
    ASSERT_TRUE(coll().level_loaded);
    ASSERT_TRUE(level(2).tiles.empty());
    struct Case {
        const char* control;
        std::function<void()> change;
        size_t at;            // the first byte written, in the image
        // A string with its own length can hold a zero byte: std::string(1, '\0') has one byte,
        // while a plain "\0" literal would convert to an empty string and leave nothing to check.
        std::string written;  // the bytes from there
    };
    // Offsets are the info start 116 plus the info index: 122 for the title, 120 for gravity, 145
    // for freeze zonks and 146 for the number. All comes after the number on purpose, so that it
    // has a 9 to turn into 0.
    const Case cases[] = {
        {"title", [&] { type(ui().title_edit, QStringLiteral("Abc")); }, 122, "Abc" + std::string(20, ' ')},
        {"Gravitation", [&] { tick(ui().gravity_box); }, 120, "\x01"},
        {"Freeze Zonks", [&] { tick(ui().freeze_zonks_box); }, 145, "\x02"},
        {"Infotron Needed", [&] { type(ui().infotrons_needed_edit, QStringLiteral("9")); }, 146, "\x09"},
        {"All", [&] { tick(ui().all_box); }, 146, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The expected image is taken afresh for each case, so it includes what earlier cases
        // wrote and differs by this control's bytes alone.
        std::vector<uint8_t> want = image();
        std::copy(c.written.begin(), c.written.end(), want.begin() + std::ptrdiff_t(c.at));
        coll().collection_modified = false;
        c.change();
        EXPECT_EQ(image(), want);
        EXPECT_TRUE(coll().collection_modified);
    }
    EXPECT_EQ(level(2).title, "Abc");
    EXPECT_EQ(ui().level_list->itemText(1), "002 Abc");
}

// A title wider than the edit shows from its start, whichever fill put it there.
TEST_F(PropertyTest, ALongTitleShowsFromItsStart) {
    std::vector<uint8_t> img = make_classic_image(3);
    // The title has exactly 23 characters, the most the field can hold, and many wide letters.
    set_title(img, kClassic, 2, "WAREHOUSE OF WIDE WALLS");
    open_image(img);
    QLineEdit* edit = ui().title_edit;
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(QStringLiteral("WAREHOUSE OF WIDE WALLS")), edit->width())
        << "the title must not fit the edit";

    pick(2);  // the level switch
    EXPECT_EQ(edit->text(), "WAREHOUSE OF WIDE WALLS");
    // QLineEdit puts the cursor at the end when its text is set, which scrolls a long text to its
    // tail; position 0 shows that the fill moved it back.
    EXPECT_EQ(edit->cursorPosition(), 0);

    click_tools_button(ui().copy_level_button);
    pick(3);
    click_tools_button(ui().paste_level_button);  // Paste Level
    EXPECT_EQ(edit->text(), "WAREHOUSE OF WIDE WALLS");
    EXPECT_EQ(edit->cursorPosition(), 0);
}

// ---- Copy Level / Paste Level

TEST_F(PropertyTest, PasteGivesTheCopiedRecordByteForByteAndRebuildsTheView) {
    std::vector<uint8_t> img = make_classic_image(6);
    // Two entries of six bytes fill info bytes 32 to 43. Giving each byte its own index as value
    // makes a shifted or shortened copy visible.
    set_info(img, kClassic, 3, 31, 2);  // two port entries
    for (int k = 32; k <= 43; ++k) set_info(img, kClassic, 3, k, uint8_t(k));
    open_image(img);
    MainWindow& w = win();
    pick(3);
    const std::vector<uint8_t> source = record(3);
    // Both the raw bytes and the parsed record are kept by value, because level 3 is edited before
    // the paste.
    const LevelRecord copied = level(3);
    click_tools_button(ui().copy_level_button);
    EXPECT_TRUE(ui().paste_level_button->isEnabled());
    EXPECT_FALSE(coll().collection_modified);

    // Edits of the source after Copy do not reach the buffer.
    type(ui().title_edit, QStringLiteral("changed"));
    tick(ui().gravity_box);

    pick(5);
    ed().chosen_tile = 1;
    w.tool_chosen(ui().single_tool);  // a cursor image, to see it go
    // Moves the view away from its usual place, so the 16, 16 expected after the paste shows that
    // it was really reset.
    probe().sprite_engine().root.set_pos(40, 50);
    coll().collection_modified = false;
    click_tools_button(ui().paste_level_button);

    EXPECT_EQ(record(5), source);
    EXPECT_EQ(level(5).tiles, copied.tiles);
    EXPECT_EQ(level(5).title, copied.title);
    EXPECT_EQ(level(5).port_table, copied.port_table);
    EXPECT_EQ(level(5).gravity, copied.gravity);
    // The record's number belongs to its place in the collection, so it stays 5 instead of taking
    // the 3 of the source.
    EXPECT_EQ(level(5).number, 5);
    EXPECT_EQ(ui().level_list->itemText(4), "005 Level 5");  // the list keeps the old title
    EXPECT_EQ(ui().title_edit->text(), "Level 3");
    EXPECT_EQ(ui().gravity_box->isChecked(), copied.gravity);
    EXPECT_EQ(ui().freeze_zonks_box->isChecked(), copied.freeze_zonks);
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "3");
    EXPECT_EQ(ui().counters_label->text(), QString("%1/%2").arg(copied.infotrons).arg(copied.electrons));
    EXPECT_TRUE(coll().level_loaded);
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(ed().cursor_image, nullptr);
    EXPECT_EQ(ed().chosen_tile, -1);
    const Sprite& root = probe().sprite_engine().root;
    EXPECT_DOUBLE_EQ(root.x(), 16.0);
    EXPECT_DOUBLE_EQ(root.y(), 16.0);
    ASSERT_EQ(root.count(), 24 * 60);
    // Samples one cell of the rebuilt view: sprites are 16 units apart, so x = 112 and y = 64 mean
    // column 7 and row 4, while tiles is indexed row first.
    const auto* cell = dynamic_cast<const ImageSprite*>(root.find_first_at(7 * 16.0, 4 * 16.0));
    ASSERT_NE(cell, nullptr);
    // Compares addresses: the cell must use the very picture held by the shared tile list, not an
    // equal one.
    EXPECT_EQ(cell->picture, &probe().tile_pictures().items.find(picture_of_code(copied.tiles[4][7])));

    // The pasted level goes to the file as it is.
    ASSERT_TRUE(w.save_file());
    std::vector<uint8_t> file = read_file(opened_path.toStdString());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + geometry.record_start(5),
                                   file.begin() + geometry.record_start(5) + geometry.level_size),
              source);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, PasteOverTheSourceRestoresItAndLeavesTheBufferAlone) {
    open_image(make_classic_image(3));
    const std::vector<uint8_t> source = record(1);
    click_tools_button(ui().copy_level_button);
    type(ui().title_edit, QStringLiteral("edited"));
    ui().all_box->setChecked(false);
    type(ui().infotrons_needed_edit, QStringLiteral("44"));
    click_tools_button(ui().paste_level_button);
    EXPECT_EQ(record(1), source);
    EXPECT_EQ(level(1).title, "Level 1");
    EXPECT_EQ(level(1).infotrons_needed, 1);

    // Editing the pasted level leaves the buffer as copied: a second paste restores again.
    type(ui().title_edit, QStringLiteral("again"));
    // Looks into the buffer itself, since an edit that reached it would make the second paste
    // bring back "again".
    EXPECT_EQ(coll().clipboard_level.title, "Level 1");
    click_tools_button(ui().paste_level_button);
    EXPECT_EQ(record(1), source);
}

TEST_F(PropertyTest, PasteKeepsAllTickedAndTheEditDisabled) {
    std::vector<uint8_t> img = make_classic_image(6);
    set_info(img, kClassic, 5, 30, 5);
    // A stored 0 is shown as All ticked with the edit disabled, which is the state the paste has
    // to meet on level 2.
    set_info(img, kClassic, 2, 30, 0);
    open_image(img);
    pick(5);
    click_tools_button(ui().copy_level_button);
    pick(2);
    ASSERT_TRUE(ui().all_box->isChecked());
    click_tools_button(ui().paste_level_button);
    // The paste refreshes the number's text but leaves the All box and the edit's enabled state as
    // level 2 had them, although the record now needs 5.
    EXPECT_EQ(ui().infotrons_needed_edit->text(), "5");
    EXPECT_FALSE(ui().infotrons_needed_edit->isEnabled());
    EXPECT_TRUE(ui().all_box->isChecked());
    EXPECT_EQ(level(2).infotrons_needed, 5);
}

TEST_F(PropertyTest, BufferMovesBetweenCollectionsOfOneGeometryOnly) {
    open_image(make_classic_image(4), "first.dat");
    MainWindow& w = win();
    pick(2);
    // Kept outside the window, because the first collection's buffer is gone by the time the paste
    // is checked.
    const std::vector<uint8_t> source = record(2);
    click_tools_button(ui().copy_level_button);
    ASSERT_TRUE(w.close_collection());
    // No collection open: Paste does nothing.
    click_tools_button(ui().paste_level_button);
    EXPECT_FALSE(coll().collection_modified);

    std::vector<uint8_t> other = make_classic_image(3);
    for (int r = 0; r < 24; ++r) set_tile(other, kClassic, 3, r, 0, 1);
    open_image(other, "second.dat");
    pick(3);
    click_tools_button(ui().paste_level_button);
    EXPECT_EQ(record(3), source);
    ASSERT_TRUE(w.save_file());
    ASSERT_TRUE(w.close_collection());

    // A ztv collection of another shape: the buffer does not fit, nothing changes.
    open_image(make_ztv_image(10, 20, 2), "third.ztv");
    // Image and parsed tiles are both saved, as a mismatched paste could alter one without the
    // other.
    const std::vector<uint8_t> before = image();
    const TileGrid tiles = level(1).tiles;
    click_tools_button(ui().paste_level_button);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(level(1).tiles, tiles);
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, CopyWithoutALevelKeepsTheBuffer) {
    // 500 bytes cannot hold even the 24 * 60 = 1440 cells of one classic level, so no level
    // becomes current.
    open_image(std::vector<uint8_t>(500, 3), "short.dat");
    MainWindow& w = win();
    ASSERT_EQ(w.current_index(), -1);
    // Calls the handlers directly, because a disabled button would swallow the click and leave
    // their own checks untested.
    w.copy_current_level();
    EXPECT_FALSE(ui().paste_level_button->isEnabled());
    EXPECT_TRUE(coll().clipboard_level.raw_bytes.empty());
    w.paste_into_current_level();
    EXPECT_FALSE(coll().collection_modified);
}

}  // namespace
