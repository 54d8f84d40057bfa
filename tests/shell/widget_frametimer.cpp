// The frame timer on the real window: frames drawn from the idle loop, electrons looping, the
// caption's "*", and which messages leave the timer running.

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>

#include "editor/tiletable.h"
#include "tests/shell/shell_levels.h"
#include "tests/support/window_fixture.h"

namespace {

using FrameTimerTest = WindowTest;

// Walks the engine's list in order and keeps the sprites drawn with kElectronPicture. The cast
// skips entries of another type, and the Image check must come before Name is read. The pointers
// are borrowed from the engine, not owned.
std::vector<TtmpSprite*> electron_sprites(Tfred& w) {
    std::vector<TtmpSprite*> out;
    for (int i = 0; i < w.SpriteEngine.Engine.Count(); ++i) {
        auto* s = dynamic_cast<TtmpSprite*>(w.SpriteEngine.Engine.Items(i));
        if (s && s->Image && s->Image->Name == kElectronPicture) out.push_back(s);
    }
    return out;
}

class Animated : public FrameTimerTest {
protected:
    void SetUp() override {
        // The base fixture comes first: the file is written and opened in the window it prepares.
        FrameTimerTest::SetUp();
        std::vector<uint8_t> image = plain_classic(1);
        // Ten cells get code 24; the size checks of 10 in the tests depend on this loop.
        for (int c = 1; c <= 10; ++c) set_tile(image, classic_geometry(), 1, 4, c, 24);
        path = put_file("electrons.dat", image);
        open(path);
    }
    // Kept so that a test can open the same file again after restart().
    QString path;
};

TEST_F(Animated, ElectronsLoopWhileTheWindowIsActive) {
    Tfred& w = win();
    std::vector<TtmpSprite*> electrons = electron_sprites(w);
    ASSERT_EQ(electrons.size(), size_t(10));
    std::vector<double> start;
    for (TtmpSprite* s : electrons) {
        EXPECT_TRUE(s->AnimLooped);
        EXPECT_EQ(s->AnimCount, 30);
        EXPECT_DOUBLE_EQ(s->AnimSpeed, 0.144);
        // Where a loop starts is not fixed, so the test checks the range of the 30 frames, 0 to
        // 29, and remembers each position for the comparison below.
        EXPECT_GE(s->AnimPos, 0.0);
        EXPECT_LE(s->AnimPos, 29.0);
        start.push_back(s->AnimPos);
    }
    show();
    const long long before = w.DXTimer->Ticks();
    spin(400);
    const long long ticks = w.DXTimer->Ticks() - before;
    // A loose bound on purpose: it proves that the timer runs without depending on the speed of
    // the machine.
    EXPECT_GT(ticks, 5);
    for (size_t i = 0; i < electrons.size(); ++i) {
        EXPECT_NE(electrons[i]->AnimPos, start[i]);
        // Wrapping takes 30 from a position just above 29, so the result stays above -1. The upper
        // bound allows one step of 0.144 past frame 29, and 1e-9 covers rounding.
        EXPECT_GT(electrons[i]->AnimPos, -1.0);
        EXPECT_LT(electrons[i]->AnimPos, 29.0 + 0.144 + 1e-9);
    }
    // Only looped sprites move.
    auto* plain = dynamic_cast<TtmpSprite*>(w.SpriteEngine.Engine.Items(0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->AnimPos, 0.0);
    // The frame is on screen: the view's front image holds the map, not only black.
    const QImage& front = w.DXDraw->FrontImage();
    ASSERT_FALSE(front.isNull());
    // The point is (104, 152), 8 pixels inside a 16-pixel cell. The mask drops alpha, so opaque
    // black counts as black too.
    EXPECT_NE(front.pixel(16 + 16 * 5 + 8, 16 + 16 * 8 + 8) & 0xFFFFFF, 0u);
}

TEST_F(Animated, AnElectronAtFrame29WrapsToJustAboveMinusOne) {
    Tfred& w = win();
    TtmpSprite* s = electron_sprites(w).front();
    s->AnimPos = 29.0;
    // Calling the handler directly makes exactly one step, with no clock involved: 29.144 - 30 =
    // -0.856, which Frame() still shows as frame 0.
    w.DXTimerTimer(0);
    EXPECT_DOUBLE_EQ(s->AnimPos, 29.0 + 0.144 - 30.0);
    EXPECT_EQ(s->Frame(), 0);
}

TEST_F(Animated, TheFirstEditMarksTheCaptionUntilSaved) {
    Tfred& w = win();
    show();
    const QString base = w.windowTitle();
    // Setting the flag does not touch the caption here; the running window picks it up during the
    // spin.
    w.coll.collection_modified = true;
    spin(100);
    EXPECT_EQ(w.windowTitle(), base + "*");
    EXPECT_TRUE(w.ToolButton41->isEnabled());
    ASSERT_TRUE(w.N3Click());
    spin(100);
    EXPECT_EQ(w.windowTitle(), base);
    // Saving takes the star away but leaves this button enabled.
    EXPECT_TRUE(w.ToolButton41->isEnabled());
}

TEST_F(Animated, NoticesRestartTheTimerErrorReportsLeaveItOff) {
    Tfred& w = win();
    show();
    w.ErrorReport(QStringLiteral("Error in something"));
    EXPECT_FALSE(w.DXTimer->Enabled());
    // Read after the timer has stopped, so one late tick would already break the equality below.
    const long long frozen = w.DXTimer->Ticks();
    spin(100);
    EXPECT_EQ(w.DXTimer->Ticks(), frozen);  // the map is frozen

    w.Notice(QStringLiteral("Declare a name of the file"));
    EXPECT_TRUE(w.DXTimer->Enabled());
    spin(100);
    EXPECT_GT(w.DXTimer->Ticks(), frozen);

    w.ApplicationEvents1Exception(QStringLiteral("x"));
    EXPECT_FALSE(w.DXTimer->Enabled());
    EXPECT_EQ(messages().back(), "Ошибка. x");
}

TEST_F(Animated, YesNoPromptsLeaveTheTimerAlone) {
    for (bool on : {false, true}) {
        Tfred& w = restart();
        open(path);
        w.coll.collection_modified = true;
        w.DXTimer->SetEnabled(on);
        // Cleared after the file is opened, so the single record expected below can only come from
        // n5Click.
        dialogs().records.clear();
        // The scripted answer is No; n5Click still returns true, because declining to save does
        // not cancel it.
        dialogs().answers.push_back(false);
        ASSERT_TRUE(w.n5Click());
        ASSERT_EQ(dialogs().records.size(), size_t(1));
        EXPECT_EQ(dialogs().records[0].kind, ScriptedDialogs::Record::Question);
        EXPECT_EQ(w.DXTimer->Enabled(), on);
    }
}

// Needs a process in which no window was ever activated: the ctest entry
// shell_widget_frametimer_inactive runs it alone.
TEST_F(Animated, NoTicksWhileTheApplicationIsInactive) {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        GTEST_SKIP() << "a window of this run was activated before, so the application cannot be inactive; "
                        "run with --gtest_filter=*WhileTheApplicationIsInactive";
    Tfred& w = win();
    // The timer is switched on, so the missing ticks must come from the inactive application. The
    // size check below keeps two empty lists from passing as equal.
    ASSERT_TRUE(w.DXTimer->Enabled());
    std::vector<double> start;
    for (TtmpSprite* s : electron_sprites(w)) start.push_back(s->AnimPos);
    ASSERT_EQ(start.size(), size_t(10));
    const long long before = w.DXTimer->Ticks();
    spin(150);
    EXPECT_EQ(w.DXTimer->Ticks(), before);
    std::vector<double> now;
    for (TtmpSprite* s : electron_sprites(w)) now.push_back(s->AnimPos);
    EXPECT_EQ(now, start);  // the electrons stand still
}

TEST_F(Animated, NoTicksWhileTheTimerIsOff) {
    Tfred& w = win();
    show();
    // The window is shown first, which leaves the switch as the reason for the missing ticks.
    w.DXTimer->SetEnabled(false);
    const long long off = w.DXTimer->Ticks();
    spin(100);
    EXPECT_EQ(w.DXTimer->Ticks(), off);
}

}  // namespace
