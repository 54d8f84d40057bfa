// The statistics window: its grid, the counts of the current level, and how it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdlib>

#include "collection/collection_state.h"
#include "images/pictures.h"
#include "statistics/statistics_window.h"
#include "tests/support/window_fixture.h"

namespace {

// The grid as the window must show it, row by row, left to right: the tile code each cell counts,
// its caption (trailing blanks included) and the number its picture, caption and counter carry.
struct Cell {
    // Codes 1 to 40 each appear once in kGrid, so a code leads to exactly one counter. The code
    // and the number differ in most cells: code 3 is counted by cell_count_2.
    int code;
    const char* caption;
    int number;  // cell_picture_N, cell_caption_N, cell_count_N
};
// The table keeps its rows as laid out.
// clang-format off
const Cell kGrid[40] = {
    {3, "Merphy", 2},        {6, "Hardware ", 3},   {7, "Exit", 1},         {2, "Base ", 4},
    {25, "Bug", 5},          {1, "Zonk ", 6},       {4, "Infotron ", 7},    {8, "Green Disk", 8},
    {18, "Yellow Disk", 19}, {20, "Red Disk", 14},  {17, "Sniksnak", 13},   {24, "Electron", 12},
    {19, "Terminal", 11},    {5, "RAM chips", 10},  {27, "RAM chips", 9},   {26, "RAM chips", 20},
    {38, "RAM chips", 15},   {39, "RAM chips", 24}, {32, "Hardware ", 23},  {29, "Hardware ", 22},
    {30, "Hardware ", 21},   {31, "Hardware ", 18}, {12, "Port ", 17},      {10, "Port ", 16},
    {11, "Port ", 25},       {9, "Port ", 32},      {22, "Port ", 31},      {21, "Port ", 30},
    {23, "Port ", 29},       {40, "Invisible", 28}, {16, "Specport ", 27},  {15, "Specport ", 26},
    {13, "Specport ", 33},   {14, "Specport ", 40}, {36, "Hardware", 39},   {37, "Hardware", 38},
    {34, "Hardware", 37},    {28, "Hardware", 36},  {35, "Hardware", 35},   {33, "Hardware", 34},
};
// clang-format on

LevelRecord classic_level(int32_t fill = 0) {
    // Builds a level of 24 rows by 60 columns with the same code in all 1440 cells; the expected
    // totals below start from that number.
    LevelRecord level;
    level.tiles = TileGrid(24, 60, uint8_t(fill));
    return level;
}

class Statistics : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads current_ at each call, so a test changes the level by assigning the
        // pointer, with no need to set the source again.
        stat_.level_source = [this]() -> const LevelRecord* { return current_; };
    }
    // The counter of the cell that counts code.
    QLabel* counter_of(int code) {
        // Goes from the code to the cell's number through the table, then finds the label by its
        // object name. A code outside the table gives null.
        for (const Cell& c : kGrid)
            if (c.code == code) return stat_.findChild<QLabel*>(QStringLiteral("cell_count_%1").arg(c.number));
        return nullptr;
    }
    // Takes codes 1 to 40 only, since the label is used without a null check. Text that is no
    // number also reads as 0 here, so a test that cares compares the text itself.
    int shown(int code) { return counter_of(code)->text().toInt(); }

    // Runs the window modally and presses key once it is up; returns exec()'s result.
    int exec_and_press(Qt::Key key) {
        // Queued before exec() blocks, the key press runs inside the event loop of exec(), when
        // the window is already the modal one.
        QTimer::singleShot(0, [key] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal) QTest::keyClick(modal, key);
        });
        return stat_.exec();
    }

    StatisticsWindow stat_;
    // Borrowed from the running test, which keeps the level alive while the window may read it;
    // null means that no level is open.
    const LevelRecord* current_ = nullptr;
};

TEST(StatisticsCount, CodesOneToFortyOnly) {
    LevelRecord level = classic_level(0);
    level.tiles[0][0] = 1;
    level.tiles[0][1] = 40;
    level.tiles[5][7] = 40;
    level.tiles[23][59] = 41;
    // 255 and the -3 below lie outside 1 to 40 on either side; neither may be counted or used as
    // an index into the 41 counts.
    level.tiles[10][10] = 255;
    level.tiles[11][11] = -3;
    const auto counts = count_tiles(&level);
    // Slot 0 stays at zero although 1434 of the 1440 cells hold code 0.
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[40], 2);
    int32_t total = 0;
    for (int c = 1; c <= 40; ++c) total += counts[static_cast<size_t>(c)];
    // One cell of code 1 and two of code 40; the other three codes set above add nothing.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(count_tiles(nullptr), (std::array<int32_t, 41>{}));
}

TEST_F(Statistics, GridFollowsTheTable) {
    EXPECT_EQ(stat_.windowTitle(), QStringLiteral("Statistics"));
    // Eight cells of 62 make the width of 496; five rows of 35 and the 22 of the close button make
    // the height of 197.
    EXPECT_EQ(stat_.size(), QSize(496, 197));

    const char* rows[5] = {"row_0", "row_1", "row_2", "row_3", "row_4"};
    for (int r = 0; r < 5; ++r) {
        QFrame* row = stat_.findChild<QFrame*>(QString::fromLatin1(rows[r]));
        ASSERT_NE(row, nullptr) << rows[r];
        EXPECT_EQ(row->geometry(), QRect(0, r * 35, 496, 35));
        for (int p = 0; p < 8; ++p) {
            // The table runs row by row: row 1, place 0 is entry 8, the Yellow Disk with number
            // 19.
            const Cell& cell = kGrid[r * 8 + p];
            // The same number names the three labels and indexes the window's arrays, so a mix-up
            // between the two shows here.
            const auto n = static_cast<size_t>(cell.number);
            auto* image = stat_.findChild<QLabel*>(QStringLiteral("cell_picture_%1").arg(cell.number));
            auto* label = stat_.findChild<QLabel*>(QStringLiteral("cell_caption_%1").arg(cell.number));
            auto* counter = stat_.findChild<QLabel*>(QStringLiteral("cell_count_%1").arg(cell.number));
            // Stops the test before a missing label is dereferenced below.
            ASSERT_TRUE(image && label && counter) << "cell " << cell.number;
            EXPECT_EQ(image, stat_.pictures[n]);
            EXPECT_EQ(label, stat_.captions[n]);
            EXPECT_EQ(counter, stat_.counter_edits[n]);
            QWidget* panel = counter->parentWidget();
            EXPECT_EQ(panel->parentWidget(), row);
            // The position is relative to the row, so the last cell starts at 7 * 62 = 434 and
            // ends at the row's right edge.
            EXPECT_EQ(panel->geometry(), QRect(p * 62, 0, 62, 35)) << "cell " << cell.number;
            EXPECT_EQ(image->parentWidget(), panel);
            EXPECT_EQ(label->parentWidget(), panel);
            EXPECT_EQ(image->geometry(), QRect(4, 3, 16, 16));
            EXPECT_EQ(label->pos(), QPoint(4, 20));
            EXPECT_EQ(counter->geometry(), QRect(26, 5, 31, 14));
            EXPECT_EQ(label->text(), QString::fromLatin1(cell.caption)) << "cell " << cell.number;
            EXPECT_EQ(counter->focusPolicy(), Qt::NoFocus);
            EXPECT_TRUE(counter->font().bold());
            // The picture is its tile's, with the colour of its bottom-left pixel see-through.
            const QImage shown = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            // Both images are brought to one format, so that equal colours compare as equal
            // values.
            const QImage tile = statistics_picture(cell.code).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(shown.size(), QSize(16, 16)) << "cell " << cell.number;
            const QRgb key = tile.pixel(0, 15);
            // Differences are summed up so that a wrong picture gives one message for its cell,
            // not up to 256.
            int differing = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Pixels of the key colour must come out fully transparent, with their colour
                    // zeroed as well; all others must be unchanged.
                    const QRgb want = tile.pixel(x, y) == key ? qRgba(0, 0, 0, 0) : tile.pixel(x, y);
                    differing += shown.pixel(x, y) != want;
                }
            EXPECT_EQ(differing, 0) << "cell " << cell.number << ", code " << cell.code;
        }
    }
    // A few cells by name, with their trailing blanks.
    EXPECT_EQ(stat_.findChild<QLabel*>("cell_caption_2")->text(), QStringLiteral("Merphy"));
    EXPECT_EQ(stat_.findChild<QLabel*>("cell_caption_3")->text(), QStringLiteral("Hardware "));
    EXPECT_EQ(stat_.findChild<QLabel*>("cell_caption_28")->text(), QStringLiteral("Invisible"));
    EXPECT_EQ(stat_.findChild<QLabel*>("cell_caption_40")->text(), QStringLiteral("Specport "));

    ASSERT_NE(stat_.close_button, nullptr);
    EXPECT_EQ(stat_.close_button->text(), QStringLiteral("Close"));
    EXPECT_EQ(stat_.close_button->geometry(), QRect(434, 175, 62, 22));
    // Without focus the button cannot be pressed with Space, which OtherKeysLeaveItOpen relies on.
    EXPECT_EQ(stat_.close_button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(stat_.findChild<QToolButton*>("close_button"), stat_.close_button);
    // The helper returns the names that break the rule, so a failure lists them.
    EXPECT_EQ(names_not_snake_case(stat_), std::vector<std::string>());
}

TEST_F(Statistics, CountsThePaintedLevel) {
    LevelRecord level = classic_level(2);  // base everywhere
    level.tiles[0][0] = 3;
    for (int c = 0; c < 10; ++c) level.tiles[1][c] = 4;
    level.tiles[2][0] = 0;
    level.tiles[2][1] = 0;
    level.tiles[3][0] = 41;  // in a file, not paintable: counted nowhere
    level.tiles[3][1] = 99;
    // The special ports and ports each have a counter of their own.
    const int ports[] = {16, 15, 13, 14, 12, 10, 11, 9, 22, 21, 23};
    // Entry i of ports goes into i + 1 cells of row 10 + i, so no two ports share a count and
    // swapped counters would show. Code 16 gets 1 cell, code 23 gets 11, together 66.
    for (int i = 0; i < 11; ++i)
        for (int k = 0; k <= i; ++k) level.tiles[10 + i][k] = ports[i];
    current_ = &level;

    stat_.on_show();
    EXPECT_EQ(shown(3), 1);
    EXPECT_EQ(shown(4), 10);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(shown(ports[i]), i + 1) << "code " << ports[i];
    int32_t total = 0;
    for (int c = 1; c <= 40; ++c) total += shown(c);
    EXPECT_EQ(total, 1440 - 2 - 2);  // less two empty cells and two codes above 40
    // What is left of the base after the empty cells, the codes above 40, one Merphy, ten
    // Infotrons and 66 ports: 1359.
    EXPECT_EQ(shown(2), 1440 - 2 - 2 - 1 - 10 - 66);
    EXPECT_EQ(shown(7), 0);
    EXPECT_EQ(stat_.value(1), 0.0);  // cell_count_1 counts code 7

    // The same showing twice counts from zero again; an edit shows at the next one.
    stat_.on_show();
    EXPECT_EQ(shown(4), 10);
    // The edit goes straight into the level that current_ points to and turns one Infotron into an
    // Exit, so code 4 drops from 10 to 9 and code 7 rises to 1.
    level.tiles[1][0] = 7;
    // A real showing this time, which proves that show() leads to the count without a call of
    // on_show().
    stat_.show();
    EXPECT_EQ(shown(4), 9);
    EXPECT_EQ(shown(7), 1);
    EXPECT_EQ(stat_.value(1), 1.0);
    stat_.hide();
}

TEST_F(Statistics, NoLevelShowsZeros) {
    LevelRecord level = classic_level(1);
    current_ = &level;
    stat_.on_show();
    // The counter is filled first, so the zeros below prove a reset and not just an untouched
    // window.
    EXPECT_EQ(shown(1), 1440);
    current_ = nullptr;
    stat_.on_show();
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(counter_of(c)->text(), QStringLiteral("0"));
}

TEST_F(Statistics, EscEnterAndCloseEndTheShowing) {
    LevelRecord level = classic_level(5);
    current_ = &level;
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        exec_and_press(key);
        EXPECT_FALSE(stat_.isVisible()) << key;
        EXPECT_EQ(shown(5), 1440);  // closing keeps the counts
    }
    // Queued for the same reason as the key press: the click has to arrive while exec() is
    // running.
    QTimer::singleShot(0, [this] { QTest::mouseClick(stat_.close_button, Qt::LeftButton); });
    stat_.exec();
    EXPECT_FALSE(stat_.isVisible());
}

TEST_F(Statistics, OtherKeysLeaveItOpen) {
    stat_.show();
    QTest::keyClick(&stat_, Qt::Key_A);
    // Space would press a focused button, so this also tests that the close button does not take
    // the focus.
    QTest::keyClick(&stat_, Qt::Key_Space);
    EXPECT_TRUE(stat_.isVisible());
    stat_.hide();
}

// A picture of the window for the documentation; a step run only when QUARVEL_SHOTS names a folder.
TEST_F(Statistics, Screenshot) {
    const QString dir = qEnvironmentVariable("QUARVEL_SHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "QUARVEL_SHOTS names no folder for the picture";
    LevelRecord level = classic_level(2);
    for (int c = 0; c < 60; ++c) level.tiles[0][c] = 6;
    for (int r = 1; r < 23; ++r) level.tiles[r][0] = level.tiles[r][59] = 6;
    level.tiles[5][5] = 3;
    level.tiles[6][6] = 7;
    for (int c = 10; c < 30; ++c) level.tiles[8][c] = 4;
    for (int c = 10; c < 14; ++c) level.tiles[12][c] = 24;
    level.tiles[14][20] = 1;
    level.tiles[15][20] = 1;
    current_ = &level;
    stat_.show();
    // Taken while the window is shown, after the showing has filled in the counts.
    const QPixmap shot = stat_.grab();
    stat_.hide();
    // Creates the folder with any missing parents, because save() does not create folders and
    // would return false.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("statistics.png"))));
}

}  // namespace
