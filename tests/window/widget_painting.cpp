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

#include "collection/record_address.h"
#include "editor/tile_table.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"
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
        open_image(image, name);
        if (HasFatalFailure()) return;
        ASSERT_EQ(win().current_index(), 0);
    }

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

    int tile(int row, int col) { return coll().levels[0].tiles[size_t(row)][size_t(col)]; }
    int byte(int row, int col, int n = 1) { return coll().collection_buf[size_t(kClassic.tile_offset(n, row, col))]; }
    std::string picture(int row, int col) {
        auto* s = dynamic_cast<ImageSprite*>(probe().sprite_engine().root.find_first_at(col * 16.0, row * 16.0));
        return s && s->picture ? s->picture->name : std::string("-");
    }
    // The cell holds code in all three places.
    ::testing::AssertionResult holds(int row, int col, int code) {
        const std::string pic = probe().tile_pictures().items.find(picture_of_code(code)).name;
        if (tile(row, col) == code && byte(row, col) == code && picture(row, col) == pic)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "cell (" << row << ", " << col << "): grid " << tile(row, col) << ", image " << byte(row, col)
               << ", picture " << picture(row, col) << "; wanted " << code << " / " << pic;
    }
    QString panel(int i) { return ui().status_panels->panel_text(i); }
    // Saves a picture of the window into $QUARVEL_SHOTS (docs/shots), when that is set.
    void shot(const QString& name) {
        win().frame_tick(0);
        const QString dir = qEnvironmentVariable("QUARVEL_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(win().grab().save(dir + QLatin1Char('/') + name));
    }
};

TEST_F(PaintTest, CursorImageAppearsAtTheFirstMoveAndFollowsThePointer) {
    load(base_image());
    choose_tile(2);
    ASSERT_NE(ed().cursor_image, nullptr);
    EXPECT_EQ(ed().chosen_tile, 2);
    EXPECT_FALSE(ed().cursor_image->visible);
    EXPECT_EQ(view()->cursor_value(), kNoPointer);
    move(QPoint(100, 60));
    EXPECT_TRUE(ed().cursor_image->visible);
    EXPECT_DOUBLE_EQ(ed().cursor_image->x(), 76.0);
    EXPECT_DOUBLE_EQ(ed().cursor_image->y(), 36.0);
    EXPECT_EQ(panel(3), "Cursor.x=76, y=36");
    EXPECT_EQ(panel(2), "Cursor.i=2, j=5");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

// The cursor sprites that exist now (z 100 and over), in the engine's order.
std::vector<const ImageSprite*> cursor_sprites(MainWindow& w) {
    const MainWindowProbe probe(w);
    std::vector<const ImageSprite*> out;
    const Sprite& root = probe.sprite_engine().root;
    for (int i = 0; i < root.count(); ++i)
        if (root.items(i)->z() >= 100) out.push_back(dynamic_cast<const ImageSprite*>(root.items(i)));
    return out;
}

std::vector<std::string> names(const std::vector<const ImageSprite*>& sprites) {
    std::vector<std::string> out;
    for (const ImageSprite* s : sprites) out.push_back(s && s->picture ? s->picture->name : "-");
    return out;
}

TEST_F(PaintTest, ToolButtonsAndPaletteMakeTheCursorImagesOfTheToolThatIsDown) {
    load(base_image());
    MainWindow& w = win();
    ASSERT_EQ(ed().chosen_tile, -1);

    // No tile yet: Group chooses "Clear" and shows nine of its pictures.
    click_tools_button(ui().group_tool);
    EXPECT_EQ(ed().chosen_tile, 0);
    EXPECT_TRUE(ui().clear_button->isChecked());
    EXPECT_EQ(names(cursor_sprites(w)), std::vector<std::string>(9, "pom0"));
    for (const ImageSprite* s : cursor_sprites(w)) EXPECT_FALSE(s->visible);

    struct Case {
        QAction* tool;
        std::vector<std::string> after_palette;  // after choosing tile 1 (zonk)
        std::vector<std::string> after_tool;     // after the tool's own button
        int z;
    };
    const Case cases[] = {
        {ui().single_tool, {"pom4"}, {"pom4"}, 100},
        {ui().group_tool, std::vector<std::string>(9, "pom4"), std::vector<std::string>(9, "pom4"), 100},
        {ui().flood_tool, {"zalivka"}, {"zalivka"}, 101},
        {ui().rectangle_fill_tool, {"pom4"}, {"RectangleFill"}, 100},
        {ui().rectangle_tool, {"pom4"}, {"Rectangle"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->objectName().toStdString());
        click_tools_button(c.tool);
        EXPECT_TRUE(c.tool->isChecked());
        choose_tile(1);
        EXPECT_EQ(ed().chosen_tile, 1);
        EXPECT_EQ(names(cursor_sprites(w)), c.after_palette);
        ASSERT_NE(ed().cursor_image, nullptr);
        EXPECT_EQ(ed().cursor_image->z(), c.z);
        click_tools_button(c.tool);
        EXPECT_EQ(names(cursor_sprites(w)), c.after_tool);
        EXPECT_EQ(ed().chosen_tile, 1);
        EXPECT_EQ(view()->cursor_value(), kNoPointer);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PaintTest, PlainPaletteButtonChoosesItsTileButStaysUp) {
    load(base_image());
    MainWindow& w = win();
    choose_tile(2);
    QAction* base = nullptr;
    for (QAction* a : ui().palette_buttons)
        if (a->data().toInt() == 2) base = a;
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isChecked());
    choose_tile(28);
    EXPECT_EQ(ed().chosen_tile, 28);
    EXPECT_TRUE(base->isChecked());  // the grouped button that was down stays down

    // Releasing the tool puts every palette button up; the tool button stays down.
    click_tools_button(ui().rectangle_tool);
    w.clear_cursor_image();
    w.clear_tool();
    EXPECT_EQ(ed().chosen_tile, -1);
    for (QAction* a : ui().palette_buttons) EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    EXPECT_TRUE(ui().rectangle_tool->isChecked());
    EXPECT_TRUE(cursor_sprites(w).empty());
    EXPECT_EQ(panel(2), "");
    EXPECT_EQ(panel(3), "");
    EXPECT_EQ(view()->cursor_value(), kDefaultPointer);
}

TEST_F(PaintTest, LevelSwitchDropsTheImagesButKeepsTheTile) {
    load(base_image());
    MainWindow& w = win();
    choose_tile(1);
    ui().level_list->setCurrentIndex(1);
    w.level_chosen();
    EXPECT_TRUE(cursor_sprites(w).empty());
    EXPECT_EQ(ed().chosen_tile, 1);
    click_tools_button(ui().single_tool);
    EXPECT_EQ(names(cursor_sprites(w)), std::vector<std::string>{"pom4"});
    for (QAction* a : ui().palette_buttons) EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
}

TEST_F(PaintTest, WithoutACollectionTheCursorMovesButNoPositionIsShown) {
    show();
    choose_tile(4);
    move(QPoint(100, 60));
    ASSERT_NE(ed().cursor_image, nullptr);
    EXPECT_TRUE(ed().cursor_image->visible);
    EXPECT_EQ(panel(2), "");
    EXPECT_EQ(panel(3), "");
    press(Qt::LeftButton, QPoint(100, 60));
    release(Qt::LeftButton, QPoint(100, 60));
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PaintTest, FloodIconSitsTwoPixelsOffAndRoundsTiesToEven) {
    load(base_image());
    click_tools_button(ui().flood_tool);
    choose_tile(4);
    move(QPoint(101, 61));
    ASSERT_NE(ed().cursor_image, nullptr);
    EXPECT_EQ(ed().cursor_image->width, 13);
    EXPECT_DOUBLE_EQ(ed().cursor_image->x(), 80.5);
    EXPECT_DOUBLE_EQ(ed().cursor_image->y(), 40.5);
    EXPECT_EQ(panel(3), "Cursor.x=80, y=40");
    EXPECT_EQ(panel(2), "Cursor.i=2, j=5");

    // Above and left of the cells: the cursor text follows, the cell text does not, nothing paints.
    press(Qt::LeftButton, QPoint(10, 10));
    move(QPoint(8, 9), Qt::LeftButton);
    release(Qt::LeftButton, QPoint(8, 9));
    EXPECT_EQ(panel(2), "Cursor.i=2, j=5");
    // 8 - 13 / 2 - 16 + 2 = -12.5 and 9 - 13 / 2 - 16 + 2 = -11.5, both to the even -12.
    EXPECT_EQ(panel(3), "Cursor.x=-12, y=-12");
    EXPECT_FALSE(coll().collection_modified);
}

TEST_F(PaintTest, GroupCursorSpritesSurroundThePointer) {
    load(base_image());
    click_tools_button(ui().group_tool);
    choose_tile(1);
    move(QPoint(100, 60));
    const TileSprite* c = ed().cursor_image;
    const int offsets[8][2] = {{-16, -16}, {0, -16}, {16, -16}, {-16, 0}, {16, 0}, {-16, 16}, {0, 16}, {16, 16}};
    for (int k = 0; k < 8; ++k) {
        const TileSprite* s = ed().group_cursor_images[size_t(k)];
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->visible);
        EXPECT_DOUBLE_EQ(s->x(), c->x() + offsets[k][0]) << k;
        EXPECT_DOUBLE_EQ(s->y(), c->y() + offsets[k][1]) << k;
    }
}

TEST_F(PaintTest, SinglePaintsThePressedCellAndEveryCellOfTheDrag) {
    load(base_image());
    MainWindow& w = win();
    choose_tile(1);
    EXPECT_FALSE(coll().collection_modified);
    stroke({at(2, 5), at(2, 6), at(3, 7)});
    EXPECT_TRUE(holds(2, 5, 1));
    EXPECT_TRUE(holds(2, 6, 1));
    EXPECT_TRUE(holds(3, 7, 1));
    EXPECT_TRUE(holds(2, 7, 2));
    EXPECT_TRUE(coll().collection_modified);
    // A move without the button paints nothing.
    move(at(5, 5));
    EXPECT_TRUE(holds(5, 5, 2));
    // The next frame marks the caption and enables Save.
    w.frame_tick(0);
    EXPECT_TRUE(w.windowTitle().endsWith('*'));
    EXPECT_TRUE(ui().save_button->isEnabled());
    shot(QStringLiteral("paint_single.png"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PaintTest, GroupPaintsTheBlockInsideTheGridOnly) {
    load(base_image());
    click_tools_button(ui().group_tool);
    choose_tile(1);
    stroke({at(0, 0)});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(holds(r, c, r < 2 && c < 2 ? 1 : 2)) << r << "," << c;
    stroke({at(5, 10)});
    for (int r = 3; r <= 7; ++r)
        for (int c = 8; c <= 12; ++c) {
            const bool in = r >= 4 && r <= 6 && c >= 9 && c <= 11;
            EXPECT_TRUE(holds(r, c, in ? 1 : 2)) << r << "," << c;
        }
    // The last row and column: three cells at the corner.
    stroke({at(23, 59)});
    EXPECT_TRUE(holds(22, 58, 1));
    EXPECT_TRUE(holds(23, 58, 1));
    EXPECT_TRUE(holds(22, 59, 1));
    EXPECT_TRUE(holds(21, 59, 2));
    move(at(10, 20));
    shot(QStringLiteral("paint_group.png"));
}

TEST_F(PaintTest, FloodFillsTheFourConnectedAreaAndCountsItsInfotrons) {
    // A ring of zonks (rows 5..9, columns 10..14) whose corners are open: the inside touches the
    // outside only diagonally. An electron and an infotron lie outside.
    std::vector<std::array<int, 3>> cells;
    for (int i = 11; i <= 13; ++i) {
        cells.push_back({5, i, 1});
        cells.push_back({9, i, 1});
        cells.push_back({i - 5, 10, 1});
        cells.push_back({i - 5, 14, 1});
    }
    cells.push_back({0, 0, 24});
    cells.push_back({0, 1, 4});
    load(base_image(cells));
    EXPECT_EQ(ui().counters_label->text(), "1/1");
    click_tools_button(ui().flood_tool);
    choose_tile(4);
    stroke({at(7, 12)});
    for (int r = 4; r <= 10; ++r)
        for (int c = 9; c <= 15; ++c) {
            const bool inside = r >= 6 && r <= 8 && c >= 11 && c <= 13;
            const bool ring =
                !inside && r >= 5 && r <= 9 && c >= 10 && c <= 14 && !((r == 5 || r == 9) && (c == 10 || c == 14));
            EXPECT_TRUE(holds(r, c, inside ? 4 : ring ? 1 : 2)) << r << "," << c;
        }
    EXPECT_EQ(ui().counters_label->text(), "10/1");
    EXPECT_EQ(coll().levels[0].infotrons, 10);
    shot(QStringLiteral("paint_flood.png"));

    // Flood from a cell that already holds the tile changes nothing, yet marks the collection.
    coll().collection_modified = false;
    const std::vector<uint8_t> before = coll().collection_buf;
    stroke({at(7, 12)});
    EXPECT_EQ(coll().collection_buf, before);
    EXPECT_TRUE(coll().collection_modified);

    // An infotron over the electron changes both numbers; then the last of each goes.
    click_tools_button(ui().single_tool);
    choose_tile(4);
    stroke({at(0, 0)});
    EXPECT_EQ(ui().counters_label->text(), "11/0");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PaintTest, RectangleFillPreviewsTheBoxAndGivesLeftCellsTheirTilesBack) {
    load(base_image({{3, 4, 1}, {4, 5, 19}, {2, 5, 8}}));
    click_tools_button(ui().rectangle_fill_tool);
    choose_tile(1);
    press(Qt::LeftButton, at(2, 3));
    EXPECT_TRUE(ed().rect_dragging);
    EXPECT_TRUE(holds(2, 3, 1));
    move(at(4, 5), Qt::LeftButton);
    for (int r = 2; r <= 4; ++r)
        for (int c = 3; c <= 5; ++c) EXPECT_TRUE(holds(r, c, 1)) << r << "," << c;
    // The cell that already held the tile is not recorded, so it stays when the box shrinks.
    move(at(3, 3), Qt::LeftButton);
    EXPECT_TRUE(holds(2, 3, 1));
    EXPECT_TRUE(holds(3, 3, 1));
    EXPECT_TRUE(holds(3, 4, 1));
    EXPECT_TRUE(holds(4, 5, 19));
    EXPECT_TRUE(holds(2, 5, 8));
    for (auto [r, c] : {std::pair{2, 4}, {3, 5}, {4, 3}, {4, 4}}) EXPECT_TRUE(holds(r, c, 2)) << r << "," << c;
    release(Qt::LeftButton, at(3, 3));
    shot(QStringLiteral("paint_rectangle_fill.png"));
}

TEST_F(PaintTest, RectangleKeepsOnlyTheBorderOfTheLastBox) {
    load(base_image());
    click_tools_button(ui().rectangle_tool);
    choose_tile(1);
    press(Qt::LeftButton, at(2, 3));
    move(at(6, 9), Qt::LeftButton);
    EXPECT_TRUE(holds(6, 9, 1));
    EXPECT_TRUE(holds(4, 9, 1));
    EXPECT_TRUE(holds(4, 5, 2));  // inside the box
    move(at(8, 12), Qt::LeftButton);
    release(Qt::LeftButton, at(8, 12));
    for (int r = 1; r <= 9; ++r)
        for (int c = 2; c <= 13; ++c) {
            const bool border = (r >= 2 && r <= 8 && c >= 3 && c <= 12) && (r == 2 || r == 8 || c == 3 || c == 12);
            EXPECT_TRUE(holds(r, c, border ? 1 : 2)) << r << "," << c;
        }
    shot(QStringLiteral("paint_rectangle.png"));

    // A press beside the level anchors outside it: that drag paints nothing.
    coll().collection_modified = false;
    const std::vector<uint8_t> before = coll().collection_buf;
    press(Qt::LeftButton, QPoint(5, 5));
    move(at(3, 3), Qt::LeftButton);
    move(at(4, 6), Qt::LeftButton);
    release(Qt::LeftButton, at(4, 6));
    EXPECT_EQ(coll().collection_buf, before);
    EXPECT_FALSE(coll().collection_modified);
}

TEST_F(PaintTest, ShiftRightDragScrollsTheMapAndPaintingFollowsTheOffset) {
    load(base_image());
    // No tile chosen: the map scrolls wherever the pointer is.
    press(Qt::RightButton, QPoint(200, 200), Qt::ShiftModifier);
    move(QPoint(230, 190), Qt::RightButton, Qt::ShiftModifier);
    move(QPoint(240, 180), Qt::RightButton, Qt::ShiftModifier);
    release(Qt::RightButton, QPoint(240, 180), Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(probe().sprite_engine().root.x(), 56.0);
    EXPECT_DOUBLE_EQ(probe().sprite_engine().root.y(), -4.0);
    EXPECT_EQ(panel(4), "Engine.x=56, y=-4");
    EXPECT_EQ(ed().scroll_last_x, 0);
    EXPECT_EQ(ed().scroll_last_y, 0);

    // Right button without Shift: no scroll.
    press(Qt::RightButton, QPoint(100, 100));
    move(QPoint(150, 150), Qt::RightButton);
    release(Qt::RightButton, QPoint(150, 150));
    EXPECT_DOUBLE_EQ(probe().sprite_engine().root.x(), 56.0);

    choose_tile(1);
    move(QPoint(56 + 16 * 2 + 1, -4 + 16 * 3 + 1));
    stroke({QPoint(56 + 16 * 2 + 1, -4 + 16 * 3 + 1)});
    EXPECT_TRUE(holds(3, 2, 1));
    EXPECT_EQ(panel(2), "Cursor.i=3, j=2");

    // With a tile chosen the map scrolls only while the pointer is over the cells.
    press(Qt::RightButton, QPoint(10, 300), Qt::ShiftModifier);
    move(QPoint(20, 310), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(probe().sprite_engine().root.x(), 56.0);
    release(Qt::RightButton, QPoint(20, 310), Qt::ShiftModifier);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PaintTest, PaintedCellsSurviveSaveAndAFreshOpen) {
    load(base_image());
    MainWindow& w = win();
    choose_tile(4);
    stroke({at(1, 1), at(1, 2)});
    click_tools_button(ui().group_tool);
    stroke({at(10, 30)});
    click_tools_button(ui().rectangle_tool);
    choose_tile(24);
    press(Qt::LeftButton, at(15, 40));
    move(at(18, 45), Qt::LeftButton);
    release(Qt::LeftButton, at(18, 45));
    const TileGrid painted = coll().levels[0].tiles;
    const std::vector<uint8_t> image(coll().collection_buf.begin(),
                                     coll().collection_buf.begin() + coll().collection_size);

    ASSERT_TRUE(w.save_file());
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_EQ(read_file(opened_path.toStdString()), image);

    open(opened_path);
    ASSERT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels[0].tiles, painted);
    EXPECT_TRUE(holds(1, 2, 4));
    EXPECT_TRUE(holds(11, 31, 4));
    EXPECT_TRUE(holds(18, 42, 24));
    EXPECT_EQ(ui().counters_label->text(), "11/16");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

TEST_F(PaintTest, ZtvCellsLandBehindTheRecordHeader) {
    const LevelGeometry g = ztv_geometry(10, 20);
    std::vector<uint8_t> img = make_ztv_image(10, 20, 2);
    opened_path = put_file("levels.ztv", img);
    show();
    open(opened_path);
    MainWindow& w = win();
    ASSERT_TRUE(coll().collection_loaded);
    choose_tile(1);
    stroke({at(3, 7)});
    EXPECT_EQ(coll().collection_buf[size_t(g.tile_offset(1, 3, 7))], 1);
    EXPECT_EQ(coll().levels[0].tiles[3][7], 1);
    ASSERT_TRUE(w.save_file());
    EXPECT_EQ(get_tile(read_file(opened_path.toStdString()), g, 1, 3, 7), 1);
}

// The cells and the sprites disagree (a cell lost its sprite): a paint never writes past them.
TEST_F(PaintTest, CellWithoutItsSpriteStopsThePaintWithStepFive) {
    load(base_image());
    delete probe().sprite_engine().root.find_first_at(4 * 16.0, 3 * 16.0);  // cell (3, 4)
    choose_tile(1);
    // Its own cell: nothing is written and nothing is marked.
    stroke({at(3, 4)});
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_EQ(tile(3, 4), 2);
    EXPECT_TRUE(messages().isEmpty());

    // A brush reaching it stops there: up-left, up, up-right are written, then the right-hand cell
    // fails and the rest of the brush is left alone.
    click_tools_button(ui().group_tool);
    stroke({at(3, 3)});
    EXPECT_EQ(messages(), QStringList({"Error in Updateimageobject 5"}));
    EXPECT_FALSE(ui().frame_timer->enabled());
    for (auto [r, c] : {std::pair{3, 3}, {2, 2}, {2, 3}, {2, 4}}) EXPECT_TRUE(holds(r, c, 1)) << r << "," << c;
    EXPECT_EQ(tile(3, 4), 2);
    EXPECT_EQ(byte(3, 4), 2);
    for (auto [r, c] : {std::pair{4, 4}, {4, 3}, {4, 2}, {3, 2}}) EXPECT_TRUE(holds(r, c, 2)) << r << "," << c;
    EXPECT_TRUE(coll().collection_modified);
}

// An open collection without a whole level has no current level: nothing is painted or read.
TEST_F(PaintTest, NoCurrentLevelPaintsNothing) {
    opened_path = put_file("short.dat", std::vector<uint8_t>(700, 2));
    show();
    open(opened_path);
    ASSERT_EQ(ui().level_list->count(), 0);
    const QStringList before = messages();
    for (QAction* tool :
         {ui().single_tool, ui().group_tool, ui().flood_tool, ui().rectangle_fill_tool, ui().rectangle_tool}) {
        click_tools_button(tool);
        choose_tile(1);
        press(Qt::LeftButton, at(1, 1));
        move(at(2, 3), Qt::LeftButton);
        move(at(3, 4), Qt::LeftButton);
        release(Qt::LeftButton, at(3, 4));
    }
    EXPECT_FALSE(coll().collection_modified);
    EXPECT_EQ(messages(), before);
    ASSERT_EQ(coll().collection_size, 700);
    EXPECT_EQ(std::vector<uint8_t>(coll().collection_buf.begin(), coll().collection_buf.begin() + 700),
              std::vector<uint8_t>(700, 2));
}

}  // namespace
