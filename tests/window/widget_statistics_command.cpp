// Service/Statistics on the real window: shown only with a collection, counting the current level.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QtTest/QTest>
#include <array>

#include "statistics/statistics_window.h"
#include "tests/support/level_images.h"
#include "tests/support/window_fixture.h"

namespace {

class StatisticsMenu : public WindowTest {
protected:
    // Runs Service/Statistics; while the window is up, takes the shown counts (by code) and
    // presses key. Returns whether the window came up at all.
    bool run_statistics(std::array<int, 41>& shown, Qt::Key key = Qt::Key_Escape) {
        bool came_up = false;
        QTimer timer;  // dies with this call, so it never fires into a finished one
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            came_up = modal == statistics_window;
            for (const StatCell& c : kStatCells)
                shown[static_cast<size_t>(c.code)] =
                    statistics_window->counter_edits[static_cast<size_t>(c.counter)]->text().toInt();
            QTest::keyClick(modal, key);
        });
        timer.start(0);
        ui().statistics_item->trigger();
        return came_up;
    }
    void select_level(int n) {
        {
            const QSignalBlocker quiet(ui().level_list);
            ui().level_list->setCurrentIndex(n - 1);
        }
        win().level_chosen();
    }
};

TEST_F(StatisticsMenu, NothingWithoutACollection) {
    std::array<int, 41> shown{};
    EXPECT_FALSE(run_statistics(shown));
    EXPECT_FALSE(statistics_window->isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(StatisticsMenu, CountsTheCurrentLevelWithUnsavedEdits) {
    open(put_file("five.dat", make_classic_image(5)));
    MainWindow& w = win();
    ASSERT_TRUE(coll().collection_loaded);
    select_level(3);
    ASSERT_EQ(w.current_level(), &coll().levels[2]);
    // Edits in memory count: a cell painted with code 40, and a code above 40 as a file may hold.
    coll().levels[2].tiles[1][1] = 40;
    coll().levels[2].tiles[1][2] = 77;

    std::array<int, 41> expected{};
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 60; ++c) {
            int code = fixture_tile(3, r, c);
            if (r == 1 && c == 1) code = 40;
            if (r == 1 && c == 2) code = 77;
            if (code >= 1 && code <= 40) ++expected[static_cast<size_t>(code)];
        }

    std::array<int, 41> shown{};
    ASSERT_TRUE(run_statistics(shown));
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(statistics_window->isVisible());  // Esc closed it; it is hidden, not gone

    std::array<int, 41> again{};
    ASSERT_TRUE(run_statistics(again, Qt::Key_Return));
    EXPECT_EQ(again, expected);  // counted afresh, not added to

    select_level(4);
    ASSERT_TRUE(run_statistics(shown));
    EXPECT_NE(shown, expected);
}

TEST_F(StatisticsMenu, NoSelectedLevelShowsZeros) {
    open(put_file("five.dat", make_classic_image(5)));
    {
        const QSignalBlocker quiet(ui().level_list);
        ui().level_list->setCurrentIndex(-1);
    }
    std::array<int, 41> shown;
    shown.fill(-1);
    ASSERT_TRUE(run_statistics(shown));
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(shown[static_cast<size_t>(c)], 0) << c;
}

}  // namespace
