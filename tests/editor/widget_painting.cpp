// Choosing tiles and tools, and painting them into a level with real mouse events on the view:
// every cell write reaches the grid, the collection image and the cell's picture, and survives
// Save and a fresh Open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "collection/recordaddress.h"
#include "editor/tiletable.h"
#include "tests/support/window_fixture.h"

namespace {

const LevelGeometry kClassic = classic_geometry();

// A classic image of three levels whose level 1 is all base (2) but for the cells given.
std::vector<uint8_t> base_image(const std::vector<std::array<int, 3>>& cells = {}) {
    std::vector<uint8_t> img = make_classic_image(3);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c) set_tile(img, kClassic, 1, r, c, 2);
    for (const auto& [r, c, code] : cells) set_tile(img, kClassic, 1, r, c, uint8_t(code));
    return img;
}

class PaintTest : public WindowTest {
protected:
    void load(const std::vector<uint8_t>& image, const std::string& name = "levels.dat") {
        path_ = put_file(name, image);
        show();
        open(path_);
        ASSERT_TRUE(win().coll.collection_loaded);
        ASSERT_EQ(win().current_index(), 0);
    }

    TDXDraw* view() { return win().DXDraw; }

    // The pixel a few steps inside cell (row, col) at the view offset (16, 16).
    static QPoint at(int row, int col) { return QPoint(16 + col * 16 + 5, 16 + row * 16 + 5); }

    void press(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mousePress(view(), b, m, p);
    }
    void release(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseRelease(view(), b, m, p);
    }
    // A move with the buttons and keys held (QTest's own move carries no keys).
    void move(QPoint p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(view()->mapToGlobal(p)), Qt::NoButton, held, m);
        QApplication::sendEvent(view(), &e);
    }
    // A left-button stroke through the given points.
    void stroke(const std::vector<QPoint>& points) {
        press(Qt::LeftButton, points.front());
        for (size_t i = 1; i < points.size(); ++i) move(points[i], Qt::LeftButton);
        release(Qt::LeftButton, points.back());
    }

    // Clicks the palette button of tile code (the real button on the objects toolbar).
    void choose(int code) {
        for (const PaletteButtonInfo& info : kPaletteButtons) {
            if (info.code != code) continue;
            auto* b = win().ToolBar2->findChild<QToolButton*>(QString::fromLatin1(info.name));
            ASSERT_NE(b, nullptr) << info.name;
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
        FAIL() << "no palette button for " << code;
    }
    void click_tool(QAction* tool) {
        QWidget* b = win().ToolBar4->widgetForAction(tool);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    int tile(int row, int col) { return win().coll.levels[0].tiles[size_t(row)][size_t(col)]; }
    int byte(int row, int col, int n = 1) {
        return win().coll.collection_buf[size_t(kClassic.tile_offset(n, row, col))];
    }
    std::string picture(int row, int col) {
        auto* s = dynamic_cast<TImageSprite*>(win().SpriteEngine.Engine.FindFirstAt(col * 16.0, row * 16.0));
        return s && s->Image ? s->Image->Name : std::string("-");
    }
    // The cell holds code in all three places.
    ::testing::AssertionResult holds(int row, int col, int code) {
        const std::string pic = win().ImageList50.Items.Find(picture_of_code(code)).Name;
        if (tile(row, col) == code && byte(row, col) == code && picture(row, col) == pic)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cell (" << row << ", " << col << "): grid " << tile(row, col)
                                             << ", image " << byte(row, col) << ", picture " << picture(row, col)
                                             << "; wanted " << code << " / " << pic;
    }
    QString panel(int i) { return win().fcStatusBar1->PanelText(i); }
    // Saves a picture of the window into $QUARVEL_SHOTS (docs/shots), when that is set.
    void shot(const QString& name) {
        win().DXTimerTimer(0);
        const QString dir = qEnvironmentVariable("QUARVEL_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(win().grab().save(dir + QLatin1Char('/') + name));
    }

    QString path_;
};

TEST_F(PaintTest, CursorImageAppearsAtTheFirstMoveAndFollowsThePointer) {
    load(base_image());
    Tfred& w = win();
    choose(2);
    ASSERT_NE(w.ed.curimage, nullptr);
    EXPECT_EQ(w.ed.curobject, 2);
    EXPECT_FALSE(w.ed.curimage->Visible);
    EXPECT_EQ(view()->CursorValue(), crNone);
    move(QPoint(100, 60));
    EXPECT_TRUE(w.ed.curimage->Visible);
    EXPECT_DOUBLE_EQ(w.ed.curimage->X(), 76.0);
    EXPECT_DOUBLE_EQ(w.ed.curimage->Y(), 36.0);
    EXPECT_EQ(panel(3), "Cursor.x=76, y=36");
    EXPECT_EQ(panel(2), "Cursor.i=2, j=5");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

}  // namespace
