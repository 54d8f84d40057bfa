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

#include "collection/recordaddress.h"
#include "editor/tiletable.h"
#include "tests/support/window_fixture.h"

namespace {

// Works the level property controls and the Copy and Paste buttons with key and mouse events, then
// compares the parsed level record, the raw collection bytes and the text or state of the
// controls. A test starts with load, which opens an image and derives geometry_; the byte helpers
// info, record and info_bytes depend on it. The paste tests take a snapshot of a level before Copy
// and compare the target with it afterwards. Some tests also save, and check the file or open it
// again, to show that the edits reach the disk.
const LevelGeometry kClassic = classic_geometry();

// Level numbers count from 1 in these helpers, as in the level list's captions, while the combo
// box and coll.levels count from 0; pick and level do the conversion.
class PropertyTest : public WindowTest {
protected:
    void load(const std::vector<uint8_t>& image, const std::string& name = "levels.dat") {
        open_image(image, name);
        // A failed ASSERT inside a helper ends that helper and not its caller, so load has to ask
        // before it reads a collection that may not be open.
        if (HasFatalFailure()) return;
        geometry_ = LevelGeometry::of(win().coll);
    }
    // Picks level n in the level list, as the user does.
    void pick(int n) {
        win().ComboBox2->setCurrentIndex(n - 1);
        // Called by hand because Qt sends activated() for a user's choice and not for
        // setCurrentIndex.
        win().ComboBox2Change();
        ASSERT_EQ(win().current_index(), n - 1);
    }
    // Replaces the edit's text key by key (any character, not only ASCII).
    static void type(QLineEdit* edit, const QString& text) {
        // Select and Delete empty the edit first, so an empty text simply clears it. The
        // characters then arrive as separate key events, which means the window reacts to every
        // intermediate text and not just to the final one.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Toggles the box: a second tick unticks it.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center()); }
    void click(QAction* button) {
        // The tool bar makes the button for an action itself; the result is null when the action
        // is not on ToolBar4.
        QWidget* b = win().ToolBar4->widgetForAction(button);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Reads the live buffer. The index k counts from 0 within the level's info block, which
    // follows the tiles: byte 4 is gravity, 6 to 28 the title, 29 freeze zonks, 30 the infotrons
    // needed.
    uint8_t info(int n, int k) { return win().coll.collection_buf[size_t(geometry_.info_offset(n, k))]; }
    std::string info_bytes(int n, int from, int count) {
        std::string out;
        for (int k = from; k < from + count; ++k) out.push_back(char(info(n, k)));
        return out;
    }
    // Returns a copy of the level's raw bytes, so a record taken before an edit keeps its old
    // content.
    std::vector<uint8_t> record(int n) {
        const auto start = win().coll.collection_buf.begin() + geometry_.record_start(n);
        return std::vector<uint8_t>(start, start + geometry_.level_size);
    }
    // Copies the first collection_size bytes; whatever the buffer holds beyond that is not part of
    // the collection.
    std::vector<uint8_t> image() {
        const auto& buf = win().coll.collection_buf;
        return std::vector<uint8_t>(buf.begin(), buf.begin() + win().coll.collection_size);
    }
    // A reference into the live list, so later edits show through it. A test that wants the old
    // values must store the result by value, as the paste test does with copied.
    record_level& level(int n) { return win().coll.levels[size_t(n - 1)]; }

    LevelGeometry geometry_;
};

TEST_F(PropertyTest, TitleGoesTrimmedIntoTheListTheRecordAndTheTwentyThreeBytes) {
    load(make_classic_image(6));
    Tfred& w = win();
    pick(5);
    EXPECT_FALSE(w.coll.collection_modified);
    const std::vector<uint8_t> before = image();
    type(w.FlatEdit1, QStringLiteral("  Abc"));
    EXPECT_EQ(w.ComboBox2->itemText(4), "005 Abc");
    EXPECT_EQ(w.current_index(), 4);
    EXPECT_EQ(level(5).title, "Abc");
    // The leading blanks are trimmed and the field is padded at the end: 3 letters + 20 blanks =
    // 23 bytes.
    EXPECT_EQ(info_bytes(5, 6, 23), "Abc" + std::string(20, ' '));
    EXPECT_TRUE(w.coll.collection_modified);
    // Nothing else of the image moved.
    std::vector<uint8_t> after = image();
    // Puts the old title bytes 6 to 28 back into the new image. Any difference that remains must
    // then lie outside the title field of level 5.
    for (int k = 6; k <= 28; ++k) after[size_t(geometry_.info_offset(5, k))] = before[size_t(geometry_.info_offset(5, k))];
    EXPECT_EQ(after, before);

    // Away and back: the edit shows the edited title.
    pick(2);
    EXPECT_EQ(w.FlatEdit1->text(), "Level 2");
    pick(5);
    EXPECT_EQ(w.FlatEdit1->text(), "Abc");
}

TEST_F(PropertyTest, TitleIsOneWindows1251BytePerCharacterAndRefusesOthers) {
    load(make_classic_image(2));
    Tfred& w = win();
    type(w.FlatEdit1, QString::fromUtf8("Уровень №1"));
    // Ten characters give ten bytes, although most take two in UTF-8. The literal is split before
    // "1" because a hex escape swallows every hex digit that follows, so \xB91 would be read as a
    // single escape.
    EXPECT_EQ(info_bytes(1, 6, 10), "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9" "1");
    EXPECT_EQ(level(1).title, "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xB9" "1");
    EXPECT_EQ(w.ComboBox2->itemText(0), QString::fromUtf8("001 Уровень №1"));

    // A character without a byte in the code page is refused as it is typed.
    type(w.FlatEdit1, QString::fromUtf8("A日€B"));
    EXPECT_EQ(w.FlatEdit1->text(), QString::fromUtf8("A€B"));
    // The euro sign does have a byte in Windows-1251, 0x88, so just the character between A and it
    // is dropped. The fourth byte is padding.
    EXPECT_EQ(info_bytes(1, 6, 4), "A\x88" "B ");

    // At most 23 characters; the bytes around the title stay.
    const uint8_t b5 = info(1, 5);
    const uint8_t b29 = info(1, 29);
    type(w.FlatEdit1, QString(30, QLatin1Char('x')));
    EXPECT_EQ(w.FlatEdit1->text().size(), 23);
    EXPECT_EQ(info_bytes(1, 6, 23), std::string(23, 'x'));
    EXPECT_EQ(info(1, 5), b5);
    EXPECT_EQ(info(1, 29), b29);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, GravitationAndFreezeZonksFollowTheirBoxes) {
    load(make_classic_image(6));
    Tfred& w = win();
    pick(2);  // gravity off, freeze off
    ASSERT_FALSE(w.FlatCheckBox2->isChecked());
    ASSERT_FALSE(w.CheckBox1->isChecked());
    tick(w.FlatCheckBox2);
    EXPECT_TRUE(level(2).gravity);
    EXPECT_EQ(info(2, 4), 1);
    tick(w.CheckBox1);
    EXPECT_TRUE(level(2).freezezonks);
    // Freeze zonks is stored as 2 when on, unlike gravity, which is stored as 1.
    EXPECT_EQ(info(2, 29), 2);
    EXPECT_EQ(info(2, 4), 1);
    EXPECT_TRUE(w.coll.collection_modified);
    // Going to another level and back refills the boxes from the record, which shows that the
    // ticks were stored and not just displayed.
    pick(1);
    pick(2);
    EXPECT_TRUE(w.FlatCheckBox2->isChecked());
    EXPECT_TRUE(w.CheckBox1->isChecked());
    tick(w.FlatCheckBox2);
    EXPECT_FALSE(level(2).gravity);
    EXPECT_EQ(info(2, 4), 0);
    EXPECT_TRUE(level(2).freezezonks);
}

TEST_F(PropertyTest, InfotronsNeededTakesNumbersKeyByKeyAndKeepsTheLowByte) {
    load(make_classic_image(3));
    Tfred& w = win();
    QLineEdit* e = w.FlatMaskEdit1;
    // Ticking All disables the number edit, and a disabled edit takes no keys, so All has to be
    // off before typing.
    w.FlatCheckBox1->setChecked(false);
    ASSERT_TRUE(e->isEnabled());
    type(e, QString());
    QTest::keyClicks(e, QStringLiteral("1"));
    EXPECT_EQ(level(1).infotronsneeded, 1);
    QTest::keyClicks(e, QStringLiteral("2"));
    EXPECT_EQ(level(1).infotronsneeded, 12);
    EXPECT_EQ(info(1, 30), 12);
    // Backspace turns "12" into "1" and then into an empty text, which counts as 0.
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(info(1, 30), 1);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(info(1, 30), 0);

    struct Case {
        const char* text;
        int32_t value;
        uint8_t byte;
    };
    // The record keeps the whole number while the file has one byte for it: 300 is stored as 300 -
    // 256 = 44, and -1 as 255. A leading $ means hexadecimal, so $1F is 31. Blanks around a number
    // are ignored, but "1a" gives 0 and not 1, because the text must be a number as a whole.
    const Case cases[] = {{"$1F", 31, 31}, {"x", 0, 0}, {"300", 300, 44}, {"-1", -1, 255}, {"1a", 0, 0}, {" 7 ", 7, 7}};
    for (const Case& c : cases) {
        type(e, QString::fromLatin1(c.text));
        EXPECT_EQ(level(1).infotronsneeded, c.value) << c.text;
        EXPECT_EQ(info(1, 30), c.byte) << c.text;
    }
    EXPECT_FALSE(w.FlatCheckBox1->isChecked());  // a text that is no number does not tick All
}

TEST_F(PropertyTest, AllClearsTheNumberAndUntickingLeavesZero) {
    load(make_classic_image(3));
    Tfred& w = win();
    pick(3);
    ASSERT_FALSE(w.FlatCheckBox1->isChecked());
    type(w.FlatMaskEdit1, QStringLiteral("9"));
    // Typing the 9 has already set the flag; clearing it makes the later check prove that the tick
    // alone marks the collection as modified.
    w.coll.collection_modified = false;
    tick(w.FlatCheckBox1);
    EXPECT_TRUE(w.FlatCheckBox1->isChecked());
    EXPECT_EQ(w.FlatMaskEdit1->text(), "");
    EXPECT_FALSE(w.FlatMaskEdit1->isEnabled());
    EXPECT_EQ(level(3).infotronsneeded, 0);
    EXPECT_EQ(info(3, 30), 0);
    EXPECT_TRUE(w.coll.collection_modified);
    tick(w.FlatCheckBox1);
    // Unticking shows 0 and does not bring the earlier 9 back.
    EXPECT_EQ(w.FlatMaskEdit1->text(), "0");
    EXPECT_TRUE(w.FlatMaskEdit1->isEnabled());
    EXPECT_EQ(level(3).infotronsneeded, 0);
    EXPECT_EQ(info(3, 30), 0);
}

TEST_F(PropertyTest, ShowingALevelOrAClosedCollectionWritesNothing) {
    load(make_classic_image(4));
    Tfred& w = win();
    const std::vector<uint8_t> before = image();
    // Picking a level fills the controls, and their change handlers run as if the user had typed.
    // This would catch a handler that writes those values back. The order visits all four levels
    // and ends on the first.
    for (int n : {2, 3, 4, 1}) pick(n);
    EXPECT_EQ(image(), before);
    EXPECT_FALSE(w.coll.collection_modified);

    // With the collection closed, the controls can still be used but have no level to write to;
    // none of the actions below may set the flag or show a message.
    ASSERT_TRUE(w.n5Click());
    tick(w.FlatCheckBox2);
    tick(w.CheckBox1);
    type(w.FlatEdit1, QStringLiteral("zzz"));
    // Enabled by hand so that the keys reach the edit whatever state closing left it in.
    w.FlatMaskEdit1->setEnabled(true);
    type(w.FlatMaskEdit1, QStringLiteral("5"));
    tick(w.FlatCheckBox1);
    EXPECT_FALSE(w.coll.collection_modified);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, ZtvWritesLandBehindTheHeaderWhereTheLevelIsRead) {
    load(make_ztv_image(10, 20, 2), "levels.ztv");
    Tfred& w = win();
    type(w.FlatEdit1, QStringLiteral("Zt"));
    tick(w.CheckBox1);
    w.FlatCheckBox1->setChecked(false);
    type(w.FlatMaskEdit1, QStringLiteral("77"));
    const LevelGeometry g = ztv_geometry(10, 20);
    const auto& buf = w.coll.collection_buf;
    // The offset is spelled out instead of calling info_offset, so a mistake in that helper cannot
    // hide itself: 20 bytes of header, 10 * 20 = 200 tiles, then info byte 6, which is 226 bytes
    // into the record.
    EXPECT_EQ(buf[size_t(g.record_start(1) + 20 + 200 + 6)], 'Z');
    EXPECT_EQ(buf[size_t(g.record_start(1) + 20 + 200 + 29)], 2);
    EXPECT_EQ(buf[size_t(g.record_start(1) + 20 + 200 + 30)], 77);
    // Saving and opening again makes the last three checks read what was parsed from the file, not
    // what the edits left in memory.
    ASSERT_TRUE(w.N3Click());
    open(opened_path);
    EXPECT_EQ(level(1).title, "Zt");
    EXPECT_TRUE(level(1).freezezonks);
    EXPECT_EQ(level(1).infotronsneeded, 77);
}

// ---- Copy Level / Paste Level

TEST_F(PropertyTest, PasteGivesTheCopiedRecordByteForByteAndRebuildsTheView) {
    std::vector<uint8_t> img = make_classic_image(6);
    set_info(img, kClassic, 3, 31, 2);  // two port entries
    // Twelve bytes follow the count, and each holds its own index, so a byte that is lost or moved
    // in the paste shows up as a difference.
    for (int k = 32; k <= 43; ++k) set_info(img, kClassic, 3, k, uint8_t(k));
    load(img);
    Tfred& w = win();
    pick(3);
    // Both snapshots are copies taken before Copy, as the source level is edited right after it.
    const std::vector<uint8_t> source = record(3);
    const record_level copied = level(3);
    click(w.ToolButton1);
    EXPECT_TRUE(w.ToolButton33->isEnabled());
    EXPECT_FALSE(w.coll.collection_modified);

    // Edits of the source after Copy do not reach the buffer.
    type(w.FlatEdit1, QStringLiteral("changed"));
    tick(w.FlatCheckBox2);

    // From here to the click the window is put into a state that Paste must undo: a chosen object,
    // a cursor image and a scrolled view. The flag is cleared so that Paste has to set it.
    pick(5);
    w.ed.curobject = 1;
    w.ToolButton51Click();  // a cursor image, to see it go
    w.SpriteEngine.Engine.SetPos(40, 50);
    w.coll.collection_modified = false;
    click(w.ToolButton33);

    EXPECT_EQ(record(5), source);
    EXPECT_EQ(level(5).tiles, copied.tiles);
    EXPECT_EQ(level(5).title, copied.title);
    EXPECT_EQ(level(5).specports, copied.specports);
    EXPECT_EQ(level(5).gravity, copied.gravity);
    // The number belongs to the place in the collection, so it stays 5 although everything
    // compared above comes from level 3.
    EXPECT_EQ(level(5).number, 5);
    EXPECT_EQ(w.ComboBox2->itemText(4), "005 Level 5");  // the list keeps the old title
    EXPECT_EQ(w.FlatEdit1->text(), "Level 3");
    EXPECT_EQ(w.FlatCheckBox2->isChecked(), copied.gravity);
    EXPECT_EQ(w.CheckBox1->isChecked(), copied.freezezonks);
    EXPECT_EQ(w.FlatMaskEdit1->text(), "3");
    EXPECT_EQ(w.fcLabel3->text(), QString("%1/%2").arg(copied.infotrons).arg(copied.electrons));
    EXPECT_TRUE(w.coll.level_loaded);
    EXPECT_TRUE(w.coll.collection_modified);
    EXPECT_EQ(w.ed.curimage, nullptr);
    EXPECT_EQ(w.ed.curobject, -1);
    const TSprite& root = w.SpriteEngine.Engine;
    EXPECT_DOUBLE_EQ(root.X(), 16.0);
    EXPECT_DOUBLE_EQ(root.Y(), 16.0);
    // One sprite for each cell, 1440 in all. Old cells left behind by the rebuild, or a cursor
    // image still attached, would raise the count.
    ASSERT_EQ(root.Count(), 24 * 60);
    // FindFirstAt takes x before y, so column 7 comes first (112) and row 4 second (64), while
    // tiles is indexed by row and then column.
    const auto* cell = dynamic_cast<const TImageSprite*>(root.FindFirstAt(7 * 16.0, 4 * 16.0));
    ASSERT_NE(cell, nullptr);
    // Compares addresses: the cell must point at the item in the picture list and not at a copy of
    // it.
    EXPECT_EQ(cell->Image, &w.ImageList50.Items.Find(picture_of_code(copied.tiles[4][7])));

    // The pasted level goes to the file as it is.
    ASSERT_TRUE(w.N3Click());
    std::vector<uint8_t> file = read_file(opened_path.toStdString());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + geometry_.record_start(5),
                                   file.begin() + geometry_.record_start(5) + geometry_.level_size),
              source);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, PasteOverTheSourceRestoresItAndLeavesTheBufferAlone) {
    load(make_classic_image(3));
    Tfred& w = win();
    const std::vector<uint8_t> source = record(1);
    click(w.ToolButton1);
    type(w.FlatEdit1, QStringLiteral("edited"));
    w.FlatCheckBox1->setChecked(false);
    type(w.FlatMaskEdit1, QStringLiteral("44"));
    click(w.ToolButton33);
    EXPECT_EQ(record(1), source);
    EXPECT_EQ(level(1).title, "Level 1");
    EXPECT_EQ(level(1).infotronsneeded, 1);

    // Editing the pasted level leaves the buffer as copied: a second paste restores again.
    type(w.FlatEdit1, QStringLiteral("again"));
    // Paste has to copy out of the clipboard. If the level shared its data with it, typing "again"
    // would change the buffer and the second paste would not restore the source.
    EXPECT_EQ(w.coll.clipboard_level.title, "Level 1");
    click(w.ToolButton33);
    EXPECT_EQ(record(1), source);
}

TEST_F(PropertyTest, PasteKeepsAllTickedAndTheEditDisabled) {
    std::vector<uint8_t> img = make_classic_image(6);
    set_info(img, kClassic, 5, 30, 5);
    // An infotron byte of 0 makes All appear ticked when level 2 is picked, which is the starting
    // state this test needs.
    set_info(img, kClassic, 2, 30, 0);
    load(img);
    Tfred& w = win();
    pick(5);
    click(w.ToolButton1);
    pick(2);
    ASSERT_TRUE(w.FlatCheckBox1->isChecked());
    click(w.ToolButton33);
    // The pasted number shows in the edit and reaches the record, while All stays ticked and the
    // edit disabled.
    EXPECT_EQ(w.FlatMaskEdit1->text(), "5");
    EXPECT_FALSE(w.FlatMaskEdit1->isEnabled());
    EXPECT_TRUE(w.FlatCheckBox1->isChecked());
    EXPECT_EQ(level(2).infotronsneeded, 5);
}

TEST_F(PropertyTest, BufferMovesBetweenCollectionsOfOneGeometryOnly) {
    load(make_classic_image(4), "first.dat");
    Tfred& w = win();
    pick(2);
    const std::vector<uint8_t> source = record(2);
    click(w.ToolButton1);
    // The copied level outlives the collection it came from; it is pasted into second.dat below.
    ASSERT_TRUE(w.n5Click());
    // No collection open: Paste does nothing.
    click(w.ToolButton33);
    EXPECT_FALSE(w.coll.collection_modified);

    std::vector<uint8_t> other = make_classic_image(3);
    for (int r = 0; r < 24; ++r) set_tile(other, kClassic, 3, r, 0, 1);
    load(other, "second.dat");
    pick(3);
    click(w.ToolButton33);
    EXPECT_EQ(record(3), source);
    ASSERT_TRUE(w.N3Click());
    ASSERT_TRUE(w.n5Click());

    // A ztv collection of another shape: the buffer does not fit, nothing changes.
    load(make_ztv_image(10, 20, 2), "third.ztv");
    const std::vector<uint8_t> before = image();
    const TileGrid tiles = level(1).tiles;
    click(w.ToolButton33);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(level(1).tiles, tiles);
    EXPECT_FALSE(w.coll.collection_modified);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PropertyTest, CopyWithoutALevelKeepsTheBuffer) {
    // 500 bytes cannot hold one classic level, whose tiles alone take 1440, so the collection
    // opens without a level and the index is -1.
    load(std::vector<uint8_t>(500, 3), "short.dat");
    Tfred& w = win();
    ASSERT_EQ(w.current_index(), -1);
    // The handlers are called directly because the Paste button is disabled and a click on it
    // would do nothing; the handlers themselves must cope with the absence of a level.
    w.ToolButton1Click();
    EXPECT_FALSE(w.ToolButton33->isEnabled());
    EXPECT_TRUE(w.coll.clipboard_level.rawbytes.empty());
    w.ToolButton33Click();
    EXPECT_FALSE(w.coll.collection_modified);
}

}  // namespace
