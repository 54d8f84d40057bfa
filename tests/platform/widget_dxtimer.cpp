// The frame timer: ticks only while enabled, none inside a modal box, paced instead of spinning.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include "platform/dxtimer.h"

namespace {

// Runs the event loop until pred holds or ms pass; true when it held.
template <class Pred>
bool wait_for(Pred pred, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

QTimer* inner_timer(TDXTimer& t) { return t.findChild<QTimer*>(); }

}  // namespace

TEST(DXTimer, TicksOnlyWhileEnabled) {
    TDXTimer timer;
    timer.ActiveOnly = false;
    std::vector<int> lags;
    timer.OnTimer = [&](int lag) { lags.push_back(lag); };
    EXPECT_FALSE(timer.Enabled());
    QTest::qWait(60);
    EXPECT_TRUE(lags.empty());

    timer.SetEnabled(true);
    ASSERT_TRUE(wait_for([&] { return lags.size() >= 3; }));
    EXPECT_EQ(lags.front(), 0);
    EXPECT_EQ(timer.Ticks(), (long long)lags.size());

    // Off means off: the inner timer stops, so an idle editor is not woken.
    timer.SetEnabled(false);
    ASSERT_NE(inner_timer(timer), nullptr);
    EXPECT_FALSE(inner_timer(timer)->isActive());
    const size_t seen = lags.size();
    QTest::qWait(80);
    EXPECT_EQ(lags.size(), seen);

    timer.SetEnabled(true);
    EXPECT_TRUE(wait_for([&] { return lags.size() > seen; }));
}

TEST(DXTimer, AHandlerMaySwitchTheTimerOffAndOnAgain) {
    // The notices of the frame handler do exactly this within one tick.
    TDXTimer timer;
    timer.ActiveOnly = false;
    int ticks = 0;
    timer.OnTimer = [&](int) {
        ++ticks;
        timer.SetEnabled(false);
        if (ticks < 3) timer.SetEnabled(true);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(wait_for([&] { return ticks >= 3; }));
    QTest::qWait(60);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(inner_timer(timer)->isActive());
}

TEST(DXTimer, KeepsTickingAfterAHandlerThrows) {
    TDXTimer timer;
    timer.ActiveOnly = false;
    int ticks = 0;
    timer.OnTimer = [&](int) {
        if (++ticks == 1) throw std::runtime_error("frame failed");
    };
    timer.SetEnabled(true);
    // The application object catches the exception around the timer event.
    ASSERT_TRUE(wait_for([&] { return ticks >= 2; }));
}

TEST(DXTimer, NoTicksWhileAModalBoxIsUp) {
    TDXTimer timer;
    timer.ActiveOnly = false;
    int ticks = 0;
    timer.OnTimer = [&](int) { ++ticks; };
    timer.SetEnabled(true);
    ASSERT_TRUE(wait_for([&] { return ticks >= 1; }));

    QDialog box;
    box.setModal(true);
    box.show();
    ASSERT_TRUE(wait_for([] { return QApplication::activeModalWidget() != nullptr; }));
    const int before = ticks;
    QTest::qWait(100);
    EXPECT_EQ(ticks, before);

    box.hide();
    EXPECT_TRUE(wait_for([&] { return ticks > before; }));
}

TEST(DXTimer, IsPacedNotSpinning) {
    TDXTimer timer;
    timer.ActiveOnly = false;
    int ticks = 0;
    timer.OnTimer = [&](int) { ++ticks; };
    const long long period = timer.PeriodNs();
    EXPECT_GE(period, 1'000'000);  // at most 1000 ticks a second
    EXPECT_LE(period, 1'000'000'000);

    timer.SetEnabled(true);
    QTest::qWait(250);
    // A spinning timer would tick thousands of times; a paced one a few per refresh.
    EXPECT_LE(ticks, int(250'000'000 / period) + 3);

    timer.Interval = 5;
    EXPECT_EQ(timer.PeriodNs(), 5'000'000);
}

// Needs a process in which no window was ever activated: the ctest entry
// platform_widget_dxtimer_inactive runs it alone.
TEST(DXTimer, NoTicksWhileTheApplicationIsInactive) {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        GTEST_SKIP() << "a window of this run was activated before, so the application cannot be inactive; "
                        "run with --gtest_filter=*WhileTheApplicationIsInactive";
    TDXTimer timer;  // ActiveOnly by default
    EXPECT_TRUE(timer.ActiveOnly);
    int ticks = 0;
    timer.OnTimer = [&](int) { ++ticks; };
    timer.SetEnabled(true);
    QTest::qWait(100);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer.Enabled());
}

TEST(DXTimer, ActiveOnlyFollowsTheApplicationState) {
    TDXTimer timer;  // ActiveOnly by default
    EXPECT_TRUE(timer.ActiveOnly);
    int ticks = 0;
    timer.OnTimer = [&](int) { ++ticks; };
    timer.SetEnabled(true);

    QWidget w;
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) GTEST_SKIP() << "the platform activates no window";
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(wait_for([&] { return ticks > 0; }));
}
