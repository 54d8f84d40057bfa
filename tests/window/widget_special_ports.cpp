// The special-port popup on the real window: a right click on a special-port cell tidies the
// level's port table, finds or makes the cell's entry and opens port_menu where the pointer is;
// its items set the entry's flags in the record and in the image.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>

#include "collection/record_address.h"
#include "tests/support/level_images.h"
#include "tests/support/window_fixture.h"

namespace {

const LevelGeometry kClassic = classic_geometry();

struct Entry {
    int row, col;
    uint8_t gravity = 0, freeze = 0, enemies = 0, spare = 0x77;
};

// Level 1 of three: all base, with special-port tiles (13..16) on ports and the table entries.
std::vector<uint8_t> port_image(const std::vector<std::array<int, 2>>& ports, const std::vector<Entry>& entries,
                                int count = -1) {
    std::vector<uint8_t> img = make_classic_image(3);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c) set_tile(img, kClassic, 1, r, c, 2);
    int code = 13;
    for (const auto& [r, c] : ports) {
        set_tile(img, kClassic, 1, r, c, uint8_t(code));
        code = code == 16 ? 13 : code + 1;
    }
    for (int k = 32; k <= 73; ++k) set_info(img, kClassic, 1, k, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const int base = 32 + 6 * int(i);
        const int pos = 2 * (e.row * 60 + e.col);
        set_info(img, kClassic, 1, base, uint8_t(pos >> 8));
        set_info(img, kClassic, 1, base + 1, uint8_t(pos & 0xFF));
        set_info(img, kClassic, 1, base + 2, e.gravity);
        set_info(img, kClassic, 1, base + 3, e.freeze);
        set_info(img, kClassic, 1, base + 4, e.enemies);
        set_info(img, kClassic, 1, base + 5, e.spare);
    }
    set_info(img, kClassic, 1, 31, uint8_t(count >= 0 ? count : int(entries.size())));
    return img;
}

class PortTest : public WindowTest {
protected:
    // A right click at p. While the popup is up, in_popup runs with it (then it is dismissed,
    // unless in_popup chose an item). Returns whether a popup opened.
    bool right_click(QPoint p, const std::function<void(QMenu*)>& in_popup = {},
                     Qt::KeyboardModifiers keys = Qt::NoModifier) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            opened = true;
            if (in_popup) in_popup(menu);
            if (menu->isVisible()) menu->close();
        });
        QTest::mousePress(view(), Qt::RightButton, keys, p);
        QTest::mouseRelease(view(), Qt::RightButton, keys, p);
        // A timer that did not fire inside a popup must not fire in the next test.
        QApplication::processEvents();
        return opened;
    }
    static void choose(QMenu* menu, QAction* item) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    uint8_t info(int k) { return coll().collection_buf[size_t(geometry.info_offset(1, k))]; }
    // Bytes 0..5 of slot k (1..7) in the image, and the same in the record's table.
    std::vector<uint8_t> slot(int k) {
        std::vector<uint8_t> out;
        for (int b = 0; b < 6; ++b) out.push_back(info(32 + 6 * (k - 1) + b));
        return out;
    }
    std::string& table() { return coll().levels[0].port_table; }
    // The record's table and the image's info bytes 31..73 agree.
    ::testing::AssertionResult table_in_image() {
        for (int i = 0; i < 43; ++i)
            if (uint8_t(table()[size_t(i)]) != info(31 + i))
                return ::testing::AssertionFailure() << "table byte " << i << " differs";
        return ::testing::AssertionSuccess();
    }
    std::vector<bool> marks() {
        return {ui().gravity_on->isChecked(),        ui().freeze_zonks_on->isChecked(),
                ui().freeze_enemies_on->isChecked(), ui().gravity_off->isChecked(),
                ui().freeze_zonks_off->isChecked(),  ui().freeze_enemies_off->isChecked()};
    }
};

const std::vector<bool> kAllOff = {false, false, false, true, true, true};

TEST_F(PortTest, PopupOpensAtThePointerAndItsItemSetsTheFlag) {
    open_image(port_image({{5, 5}, {6, 6}, {1, 3}}, {{5, 5}, {6, 6}}));
    MainWindow& w = win();
    const QPoint p = at(1, 3);
    QPoint shown_at;
    std::vector<bool> shown_marks;
    const bool opened = right_click(p, [&](QMenu* menu) {
        EXPECT_EQ(menu, ui().port_menu);
        shown_at = menu->pos();
        shown_marks = marks();
        if (const QString dir = qEnvironmentVariable("QUARVEL_SHOTS"); !dir.isEmpty()) {
            w.frame_tick(0);
            QPixmap shot = w.grab();
            QPainter painter(&shot);
            painter.drawPixmap(menu->pos() - w.mapToGlobal(QPoint(0, 0)), menu->grab());
            painter.end();
            QDir().mkpath(dir);
            EXPECT_TRUE(shot.save(dir + QStringLiteral("/specport_popup.png")));
        }
        choose(menu, ui().freeze_zonks_on);
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown_at, view()->mapToGlobal(p));
    EXPECT_EQ(shown_marks, kAllOff);
    EXPECT_EQ(ed().port_slot, 3);
    EXPECT_EQ(info(31), 3);
    // Position 2 * (1 * 60 + 3) = 126, high byte first; byte 5 keeps what the slot held.
    EXPECT_EQ(slot(3), (std::vector<uint8_t>{0x00, 0x7E, 0, 2, 0, 0}));
    EXPECT_TRUE(table_in_image());
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_FALSE(ed().right_down);
    // The chosen item did not keep a mark of its own: the marks are still those of the preparation.
    EXPECT_EQ(marks(), kAllOff);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();

    // The same cell again: its entry is found, the popup shows its flags, nothing is written.
    coll().collection_modified = false;
    const std::vector<uint8_t> before = image();
    ASSERT_TRUE(right_click(p, [&](QMenu*) { shown_marks = marks(); }));
    EXPECT_EQ(shown_marks, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(image(), before);
    EXPECT_FALSE(coll().collection_modified);
}

TEST_F(PortTest, NewEntryStaysWhenThePopupIsDismissed) {
    open_image(port_image({{5, 5}, {6, 6}, {23, 59}}, {{5, 5}, {6, 6}}));
    // Byte 5 of slot 3 holds something of its own.
    const int spare = 32 + 6 * 2 + 5;
    coll().collection_buf[size_t(geometry.info_offset(1, spare))] = 0x99;
    table()[size_t(spare - 31)] = char(0x99);
    ASSERT_TRUE(right_click(at(23, 59)));
    EXPECT_EQ(info(31), 3);
    EXPECT_EQ(slot(3), (std::vector<uint8_t>{0x0B, 0x3E, 0, 0, 0, 0x99}));
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(marks(), kAllOff);
}

TEST_F(PortTest, StaleEntriesAreDroppedAndTheClickedOneIsEditedAtItsNewSlot) {
    open_image(port_image({{2, 2}, {3, 3}, {4, 4}}, {{2, 2}, {3, 3, 1, 2, 1, 0x11}, {4, 4, 1, 0, 1, 0x22}}));
    MainWindow& w = win();
    // Paint over slot 1's cell.
    ed().chosen_tile = 2;
    w.tool_chosen(ui().single_tool);
    QTest::mouseClick(view(), Qt::LeftButton, {}, at(2, 2));
    w.clear_cursor_image();
    w.clear_tool();
    coll().collection_modified = false;

    std::vector<bool> shown;
    ASSERT_TRUE(right_click(at(4, 4), [&](QMenu*) { shown = marks(); }));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(info(31), 2);
    const int p33 = 2 * (3 * 60 + 3), p44 = 2 * (4 * 60 + 4);
    EXPECT_EQ(slot(1), (std::vector<uint8_t>{uint8_t(p33 >> 8), uint8_t(p33), 1, 2, 1, 0x77}));
    EXPECT_EQ(slot(2), (std::vector<uint8_t>{uint8_t(p44 >> 8), uint8_t(p44), 1, 0, 1, 0x11}));
    EXPECT_EQ(slot(3), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x22}));
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(ed().port_slot, 2);

    // The popup's items now change slot 2.
    w.port_item_clicked(ui().gravity_off);
    EXPECT_EQ(slot(2)[2], 0);
    EXPECT_EQ(slot(1)[2], 1);
    EXPECT_TRUE(table_in_image());
}

TEST_F(PortTest, AnEighthPortTakesTheSeventhSlot) {
    std::vector<std::array<int, 2>> ports;
    std::vector<Entry> entries;
    for (int i = 0; i < 7; ++i) {
        ports.push_back({i, 10});
        entries.push_back({i, 10});
    }
    ports.push_back({9, 9});
    open_image(port_image(ports, entries));
    ASSERT_TRUE(right_click(at(9, 9)));
    EXPECT_EQ(info(31), 7);
    const int pos = 2 * (9 * 60 + 9);
    EXPECT_EQ(slot(7), (std::vector<uint8_t>{uint8_t(pos >> 8), uint8_t(pos), 0, 0, 0, 0x77}));
    EXPECT_EQ(slot(6)[1], uint8_t(2 * (5 * 60 + 10)));
    EXPECT_EQ(ed().port_slot, 7);
}

TEST_F(PortTest, ItemsWriteTheirByteAndMarkOnlyRealChanges) {
    open_image(port_image({{1, 1}}, {{1, 1, 5, 0, 0}}));
    MainWindow& w = win();
    ASSERT_TRUE(right_click(at(1, 1)));
    ASSERT_EQ(ed().port_slot, 1);
    EXPECT_FALSE(coll().collection_modified);  // a found entry, nothing stale

    struct Step {
        QAction* item;
        int byte;
        uint8_t value;
        bool modifies;
    };
    const Step steps[] = {
        {ui().freeze_zonks_on, 3, 2, true},  {ui().freeze_zonks_on, 3, 2, false},
        {ui().gravity_off, 2, 0, true},      {ui().freeze_enemies_on, 4, 1, true},
        {ui().gravity_on, 2, 1, true},       {ui().freeze_enemies_off, 4, 0, true},
        {ui().freeze_zonks_off, 3, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item->objectName().toStdString());
        coll().collection_modified = false;
        w.port_item_clicked(s.item);
        EXPECT_EQ(slot(1)[size_t(s.byte)], s.value);
        EXPECT_EQ(coll().collection_modified, s.modifies);
        EXPECT_TRUE(table_in_image());
    }
    // The level-wide flags are not the popup's.
    EXPECT_EQ(coll().levels[0].gravity, true);
    EXPECT_EQ(info(4), 1);
}

TEST_F(PortTest, OtherCellsAndEdgesOpenNoPopup) {
    open_image(port_image({{0, 0}, {23, 59}}, {}));
    const std::vector<uint8_t> before = image();
    const std::pair<const char*, QPoint> misses[] = {
        {"a cell without a special-port tile", at(3, 3)},
        {"just past the grid's right edge", QPoint(16 + 60 * 16, 16 + 23 * 16)},
        {"just past the grid's bottom edge", QPoint(16 + 59 * 16, 16 + 24 * 16)},
        {"left of the cells", QPoint(15, 16)},
        {"above the cells", QPoint(16, 15)},
    };
    for (const auto& [where, p] : misses) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(right_click(p));
        EXPECT_FALSE(ed().right_down);
    }
    EXPECT_EQ(image(), before);
    EXPECT_FALSE(coll().collection_modified);
    // The first pixel of the grid is cell (0, 0); the last one is cell (23, 59).
    EXPECT_TRUE(right_click(QPoint(16, 16)));
    EXPECT_TRUE(right_click(QPoint(16 + 60 * 16 - 1, 16 + 24 * 16 - 1)));
    // Cell (0, 0) is stored as position 0, which reads as a free slot: the next entry takes it.
    EXPECT_EQ(info(31), 1);
    EXPECT_EQ(slot(1), (std::vector<uint8_t>{0x0B, 0x3E, 0, 0, 0, 0}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PortTest, ScrollingDragThatEndsOnAPortOpensThePopupThere) {
    open_image(port_image({{4, 4}}, {}));
    QTest::mousePress(view(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(120, 110), QPointF(view()->mapToGlobal(QPoint(120, 110))), Qt::NoButton,
                     Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(view(), &drag);
    ASSERT_DOUBLE_EQ(probe().sprite_engine().root.x(), 36.0);
    ASSERT_DOUBLE_EQ(probe().sprite_engine().root.y(), 26.0);
    const QPoint over(36 + 4 * 16 + 3, 26 + 4 * 16 + 3);
    bool opened = false;
    QPoint shown_at;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            shown_at = menu->pos();
            menu->close();
        }
    });
    QTest::mouseRelease(view(), Qt::RightButton, Qt::ShiftModifier, over);
    QApplication::processEvents();
    EXPECT_TRUE(opened);
    EXPECT_EQ(shown_at, view()->mapToGlobal(over));
    EXPECT_EQ(info(31), 1);
}

TEST_F(PortTest, ZtvLevelHasNoTableAndTheClickWritesNothing) {
    const LevelGeometry g = ztv_geometry(10, 20);
    std::vector<uint8_t> img = make_ztv_image(10, 20, 2);
    set_tile(img, g, 1, 2, 2, 13);
    open_image(img, "levels.ztv");
    MainWindow& w = win();
    ASSERT_EQ(coll().levels[0].tiles[2][2], 13);
    const std::vector<uint8_t> before = image();
    EXPECT_FALSE(right_click(at(2, 2)));
    EXPECT_EQ(image(), before);
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_TRUE(coll().levels[0].port_table.empty());
    // An item chosen anyway (no popup was prepared) touches nothing either.
    w.port_item_clicked(ui().gravity_on);
    EXPECT_EQ(image(), before);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

// Without a whole level there is no cell to hit: over the map's rows or above them, the release
// does nothing and says nothing, so the frame timer runs on.
TEST_F(PortTest, NoCurrentLevelHitsNothingQuietly) {
    open_image(std::vector<uint8_t>(300, 13), "short.dat");
    MainWindow& w = win();
    ASSERT_EQ(w.current_index(), -1);
    // No level was ever shown, so the view offset is (0, 0).
    ASSERT_DOUBLE_EQ(probe().sprite_engine().root.y(), 0.0);
    const std::vector<uint8_t> before = image();
    for (QPoint p : {QPoint(40, -3), QPoint(40, 40), QPoint(0, 0)}) {
        ed().rect_dragging = true;
        ui().frame_timer->set_enabled(true);
        EXPECT_FALSE(right_click(p)) << p.x() << "," << p.y();
        EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
        EXPECT_TRUE(ui().frame_timer->enabled());
        EXPECT_FALSE(ed().right_down);
        EXPECT_TRUE(ed().rect_dragging);
        EXPECT_FALSE(coll().collection_modified);
        EXPECT_EQ(image(), before);
    }
}

}  // namespace
