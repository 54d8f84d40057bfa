// The frame timer: ticks only while enabled, none inside a modal box, paced instead of spinning.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include "platform/frame_timer.h"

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

QTimer* inner_timer(FrameTimer& t) { return t.findChild<QTimer*>(); }

}  // namespace

TEST(FrameTimer, TicksOnlyWhileEnabled) {
    FrameTimer timer;
    timer.active_only = false;
    std::vector<int> lags;
    timer.on_tick = [&](int lag) { lags.push_back(lag); };
    EXPECT_FALSE(timer.enabled());
    QTest::qWait(60);
    EXPECT_TRUE(lags.empty());

    timer.set_enabled(true);
    ASSERT_TRUE(wait_for([&] { return lags.size() >= 3; }));
    EXPECT_EQ(lags.front(), 0);
    EXPECT_EQ(timer.ticks(), (long long)lags.size());

    // Off means off: the inner timer stops, so an idle editor is not woken.
    timer.set_enabled(false);
    ASSERT_NE(inner_timer(timer), nullptr);
    EXPECT_FALSE(inner_timer(timer)->isActive());
    const size_t seen = lags.size();
    QTest::qWait(80);
    EXPECT_EQ(lags.size(), seen);

    timer.set_enabled(true);
    EXPECT_TRUE(wait_for([&] { return lags.size() > seen; }));
}

TEST(FrameTimer, AHandlerMaySwitchTheTimerOffAndOnAgain) {
    // The notices of the frame handler do exactly this within one tick.
    FrameTimer timer;
    timer.active_only = false;
    int ticks = 0;
    timer.on_tick = [&](int) {
        ++ticks;
        timer.set_enabled(false);
        if (ticks < 3) timer.set_enabled(true);
    };
    timer.set_enabled(true);
    ASSERT_TRUE(wait_for([&] { return ticks >= 3; }));
    QTest::qWait(60);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(inner_timer(timer)->isActive());
}

TEST(FrameTimer, KeepsTickingAfterAHandlerThrows) {
    FrameTimer timer;
    timer.active_only = false;
    int ticks = 0;
    timer.on_tick = [&](int) {
        if (++ticks == 1) throw std::runtime_error("frame failed");
    };
    timer.set_enabled(true);
    // The application object catches the exception around the timer event.
    ASSERT_TRUE(wait_for([&] { return ticks >= 2; }));
}

TEST(FrameTimer, NoTicksWhileAModalBoxIsUp) {
    FrameTimer timer;
    timer.active_only = false;
    int ticks = 0;
    timer.on_tick = [&](int) { ++ticks; };
    timer.set_enabled(true);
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

TEST(FrameTimer, IsPacedNotSpinning) {
    FrameTimer timer;
    timer.active_only = false;
    int ticks = 0;
    timer.on_tick = [&](int) { ++ticks; };
    const long long period = timer.period_ns();
    EXPECT_GE(period, 1'000'000);  // at most 1000 ticks a second
    EXPECT_LE(period, 1'000'000'000);

    timer.set_enabled(true);
    QTest::qWait(250);
    // A spinning timer would tick thousands of times; a paced one a few per refresh.
    EXPECT_LE(ticks, int(250'000'000 / period) + 3);

    timer.interval = 5;
    EXPECT_EQ(timer.period_ns(), 5'000'000);
}

// Needs a process in which no window was ever activated: the ctest entry
// platform_widget_dxtimer_inactive runs it alone.
TEST(FrameTimer, NoTicksWhileTheApplicationIsInactive) {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        GTEST_SKIP() << "a window of this run was activated before, so the application cannot be inactive; "
                        "run with --gtest_filter=*WhileTheApplicationIsInactive";
    FrameTimer timer;  // active_only by default
    EXPECT_TRUE(timer.active_only);
    int ticks = 0;
    timer.on_tick = [&](int) { ++ticks; };
    timer.set_enabled(true);
    QTest::qWait(100);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer.enabled());
}

TEST(FrameTimer, ActiveOnlyFollowsTheApplicationState) {
    FrameTimer timer;  // active_only by default
    EXPECT_TRUE(timer.active_only);
    int ticks = 0;
    timer.on_tick = [&](int) { ++ticks; };
    timer.set_enabled(true);

    QWidget w;
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) GTEST_SKIP() << "the platform activates no window";
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(wait_for([&] { return ticks > 0; }));
}
