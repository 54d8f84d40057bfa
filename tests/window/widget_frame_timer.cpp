// The frame timer on the real window: frames drawn from the idle loop, electrons looping, the
// caption's "*", and which messages leave the timer running.

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>

#include "editor/tile_table.h"
#include "tests/window/window_levels.h"
#include "tests/support/level_images.h"
#include "tests/support/window_fixture.h"

namespace {

using FrameTimerTest = WindowTest;

// Walks the engine's root items in order. The cast leaves null for items that are no TileSprite,
// and the picture is tested before its name is read. The pointers are borrowed from the engine, so
// they hold only while the level's sprites exist.
std::vector<TileSprite*> electron_sprites(MainWindow& w) {
    const MainWindowProbe probe(w);
    std::vector<TileSprite*> out;
    for (int i = 0; i < probe.sprite_engine().root.count(); ++i) {
        auto* s = dynamic_cast<TileSprite*>(probe.sprite_engine().root.items(i));
        if (s && s->picture && s->picture->name == kElectronPicture) out.push_back(s);
    }
    return out;
}

class Animated : public FrameTimerTest {
protected:
    void SetUp() override {
        FrameTimerTest::SetUp();
        std::vector<uint8_t> image = plain_classic(1);
        // Row 4, columns 1 to 10 of level 1 get code 24: ten electrons, the count the tests below
        // assert.
        for (int c = 1; c <= 10; ++c) set_tile(image, classic_geometry(), 1, 4, c, 24);
        path = put_file("electrons.dat", image);
        open(path);
    }
    // Kept so that a test can open the same file again after restart() has replaced the window.
    QString path;
};

TEST_F(Animated, ElectronsLoopWhileTheWindowIsActive) {
    MainWindow& w = win();
    std::vector<TileSprite*> electrons = electron_sprites(w);
    ASSERT_EQ(electrons.size(), size_t(10));
    std::vector<double> start;
    for (TileSprite* s : electrons) {
        EXPECT_TRUE(s->anim_looped);
        EXPECT_EQ(s->anim_count, 30);
        EXPECT_DOUBLE_EQ(s->anim_speed, 0.144);
        EXPECT_GE(s->anim_pos, 0.0);
        EXPECT_LE(s->anim_pos, 29.0);
        start.push_back(s->anim_pos);
    }
    show();
    // The count is taken as a difference, since the timer may have ticked before this point.
    const long long before = ui().frame_timer->ticks();
    spin(400);
    const long long ticks = ui().frame_timer->ticks() - before;
    EXPECT_GT(ticks, 5);
    for (size_t i = 0; i < electrons.size(); ++i) {
        // Not "greater than": a sprite that wrapped during the wait stands at a smaller position
        // than it began.
        EXPECT_NE(electrons[i]->anim_pos, start[i]);
        EXPECT_GT(electrons[i]->anim_pos, -1.0);
        // A wrap takes 30 off a position above 29, so the result stays above -1. Upwards, one step
        // of 0.144 past frame 29 is allowed.
        EXPECT_LT(electrons[i]->anim_pos, 29.0 + 0.144 + 1e-9);
    }
    // Only looped sprites move.
    auto* plain = dynamic_cast<TileSprite*>(probe().sprite_engine().root.items(0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->anim_pos, 0.0);
    // The frame is on screen: the view's front image holds the map, not only black.
    const QImage& front = ui().map_view->front_image();
    ASSERT_FALSE(front.isNull());
    // The map starts at 16, 16 and cells are 16 pixels wide, so (104, 152) is the middle of row 8,
    // column 5. The mask drops the alpha byte, without which opaque black would not compare as 0.
    EXPECT_NE(front.pixel(16 + 16 * 5 + 8, 16 + 16 * 8 + 8) & 0xFFFFFF, 0u);
}

TEST_F(Animated, AnElectronAtFrame29WrapsToJustAboveMinusOne) {
    MainWindow& w = win();
    TileSprite* s = electron_sprites(w).front();
    // One direct frame_tick() makes exactly one step, whatever the clock does: 29 + 0.144 - 30 =
    // -0.856, which frame() must still report as 0 and not as a negative frame.
    s->anim_pos = 29.0;
    w.frame_tick(0);
    EXPECT_DOUBLE_EQ(s->anim_pos, 29.0 + 0.144 - 30.0);
    EXPECT_EQ(s->frame(), 0);
}

TEST_F(Animated, TheFirstEditMarksTheCaptionUntilSaved) {
    MainWindow& w = win();
    show();
    const QString base = w.windowTitle();
    // Setting the flag changes no caption by itself; a later frame sees it and adds the "*".
    coll().collection_modified = true;
    spin(100);
    EXPECT_EQ(w.windowTitle(), base + "*");
    EXPECT_TRUE(ui().save_button->isEnabled());
    ASSERT_TRUE(w.save_file());
    spin(100);
    EXPECT_EQ(w.windowTitle(), base);
    // Save stays enabled after saving; only the caption goes back.
    EXPECT_TRUE(ui().save_button->isEnabled());
}

TEST_F(Animated, NoticesRestartTheTimerErrorReportsLeaveItOff) {
    MainWindow& w = win();
    show();
    w.show_error(QStringLiteral("Error in something"));
    EXPECT_FALSE(ui().frame_timer->enabled());
    const long long frozen = ui().frame_timer->ticks();
    spin(100);
    EXPECT_EQ(ui().frame_timer->ticks(), frozen);  // the map is frozen

    // The timer is still off from the error above, so this shows that a notice switches it on and
    // not merely that it leaves it on.
    w.show_notice(QStringLiteral("Declare a name of the file"));
    EXPECT_TRUE(ui().frame_timer->enabled());
    spin(100);
    EXPECT_GT(ui().frame_timer->ticks(), frozen);

    w.show_exception(QStringLiteral("x"));
    EXPECT_FALSE(ui().frame_timer->enabled());
    EXPECT_EQ(messages().back(), "Ошибка. x");
}

TEST_F(Animated, YesNoPromptsLeaveTheTimerAlone) {
    // Both states are needed: a prompt that stopped the timer would pass with false alone, one
    // that restarted it with true alone.
    for (bool on : {false, true}) {
        MainWindow& w = restart();
        open(path);
        coll().collection_modified = true;
        ui().frame_timer->set_enabled(on);
        dialogs().records.clear();
        // The answer No is queued before the question comes up, so the collection closes without a
        // save.
        dialogs().answers.push_back(false);
        ASSERT_TRUE(w.close_collection());
        ASSERT_EQ(dialogs().records.size(), size_t(1));
        EXPECT_EQ(dialogs().records[0].kind, ScriptedDialogs::Record::Question);
        EXPECT_EQ(ui().frame_timer->enabled(), on);
    }
}

// Needs a process in which no window was ever activated: the ctest entry
// shell_widget_frametimer_inactive runs it alone.
TEST_F(Animated, NoTicksWhileTheApplicationIsInactive) {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        GTEST_SKIP() << "a window of this run was activated before, so the application cannot be inactive; "
                        "run with --gtest_filter=*WhileTheApplicationIsInactive";
    MainWindow& w = win();
    // With the timer enabled, the missing ticks can only come from the inactive application.
    ASSERT_TRUE(ui().frame_timer->enabled());
    std::vector<double> start;
    for (TileSprite* s : electron_sprites(w)) start.push_back(s->anim_pos);
    ASSERT_EQ(start.size(), size_t(10));
    const long long before = ui().frame_timer->ticks();
    spin(150);
    EXPECT_EQ(ui().frame_timer->ticks(), before);
    std::vector<double> now;
    for (TileSprite* s : electron_sprites(w)) now.push_back(s->anim_pos);
    EXPECT_EQ(now, start);  // the electrons stand still
}

TEST_F(Animated, NoTicksWhileTheTimerIsOff) {
    // Shown first, so that the switch is what stops the ticks and not an inactive application.
    show();
    ui().frame_timer->set_enabled(false);
    const long long off = ui().frame_timer->ticks();
    spin(100);
    EXPECT_EQ(ui().frame_timer->ticks(), off);
}

}  // namespace
