// Window placement: defaults from the screen size, the exact "top" test, values read one by one,
// and what a save writes while maximized.

#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "window/placement.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"

namespace {

const char* const kKey = "\\Software\\Vosko\\quarvedt\\forms\\fred";

class Placement : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1);
        form_ = std::make_unique<QWidget>();
        form_->setObjectName(QStringLiteral("fred"));
    }

    static void put_int(const std::string& name, int32_t v) { write_setting_integer(kKey, name, v); }
    static void put(const std::string& name, const std::string& text) { write_setting_string(kKey, name, text); }
    static std::vector<std::string> names() {
        SettingsStore reg;
        EXPECT_TRUE(reg.open_key(kKey, true));
        return reg.value_names();
    }
    static int32_t get_int(const std::string& name) {
        SettingsStore reg;
        EXPECT_TRUE(reg.open_key(kKey, true));
        return reg.read_integer(name);
    }
    void load(QSize screen = QSize(1024, 768)) {
        load_window_placement(form_.get(), QStringLiteral("quarvedt"), screen);
    }
    // (left, top, width, height)
    QRect placed() const { return QRect(form_->pos(), form_->size()); }
    bool maximized() const { return (form_->windowState() & Qt::WindowMaximized) != 0; }

    TempDir home_;
    std::unique_ptr<QWidget> form_;
};

struct ScreenCase {
    QSize screen;
    QRect expected;  // left, top, width, height
};

class PlacementDefaults : public Placement, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PlacementDefaults, FirstStartTakesQuartersAndHalvesOfTheScreen) {
    load(GetParam().screen);
    EXPECT_EQ(placed(), GetParam().expected);
    EXPECT_FALSE(maximized());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementDefaults,
    ::testing::Values(ScreenCase{QSize(1024, 768), QRect(256, 192, 512, 384)},
                      // 262.5 goes to the even neighbour
                      ScreenCase{QSize(1680, 1050), QRect(420, 262, 840, 525)},
                      // 341.5 and 170.75 / 683 and 341.5
                      ScreenCase{QSize(1366, 683), QRect(342, 171, 683, 342)}));

TEST_F(Placement, MinimumSizeStillHolds) {
    form_->setMinimumSize(600, 400);
    load(QSize(1024, 768));
    EXPECT_EQ(placed(), QRect(256, 192, 600, 400));
}

TEST_F(Placement, StoredValuesAreApplied) {
    put_int("top", 30);
    put_int("left", 40);
    put_int("width", 700);
    put_int("height", 500);
    put_int("wsMaximized", 0);
    load();
    EXPECT_EQ(placed(), QRect(40, 30, 700, 500));
    EXPECT_FALSE(maximized());
}

TEST_F(Placement, OffScreenPositionIsKept) {
    put_int("top", 3000);
    put_int("left", -500);
    load();
    EXPECT_EQ(form_->pos(), QPoint(-500, 3000));
}

TEST_F(Placement, WithoutTopEverythingTakesItsDefault) {
    put_int("left", 40);
    put_int("width", 700);
    put_int("height", 500);
    put_int("wsMaximized", 1);
    load();
    EXPECT_EQ(placed(), QRect(256, 192, 512, 384));
    EXPECT_FALSE(maximized());
}

TEST_F(Placement, CapitalTopCountsAsAbsent) {
    put_int("Top", 30);
    put_int("left", 40);
    put_int("width", 700);
    put_int("height", 500);
    load();
    EXPECT_EQ(placed(), QRect(256, 192, 512, 384));
}

TEST_F(Placement, EachUnreadableValueTakesOnlyItsOwnDefault) {
    put_int("top", 30);
    put_int("left", 40);
    put("width", "700");  // a string is not a number here
    put_int("height", 500);
    load();
    EXPECT_EQ(placed(), QRect(40, 30, 512, 500));

    form_ = std::make_unique<QWidget>();
    form_->setObjectName(QStringLiteral("fred"));
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    reg.delete_value("left");
    reg.delete_value("height");
    load();
    EXPECT_EQ(placed(), QRect(256, 30, 512, 384));
}

TEST_F(Placement, AnyNonZeroFlagMaximizes) {
    put_int("top", 30);
    put_int("wsMaximized", 5);
    load();
    EXPECT_TRUE(maximized());
}

TEST_F(Placement, KeyFollowsTheWindowName) {
    form_->setObjectName(QStringLiteral("other"));
    put_int("top", 30);  // under ...\forms\main_window: not this window's
    load();
    EXPECT_EQ(form_->pos(), QPoint(256, 192));
}

TEST_F(Placement, SaveWritesPlacementAndFlag) {
    form_->move(40, 30);
    form_->resize(700, 500);
    save_window_placement(form_.get(), QStringLiteral("quarvedt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"top", "left", "width", "height", "wsMaximized"}));
    EXPECT_EQ(get_int("top"), 30);
    EXPECT_EQ(get_int("left"), 40);
    EXPECT_EQ(get_int("width"), 700);
    EXPECT_EQ(get_int("height"), 500);
    EXPECT_EQ(get_int("wsMaximized"), 0);

    auto again = std::make_unique<QWidget>();
    again->setObjectName(QStringLiteral("fred"));
    load_window_placement(again.get(), QStringLiteral("quarvedt"), QSize(1024, 768));
    EXPECT_EQ(QRect(again->pos(), again->size()), QRect(40, 30, 700, 500));
}

TEST_F(Placement, ClosingMaximizedWritesOnlyTheFlag) {
    put_int("top", 30);
    put_int("left", 40);
    put_int("width", 700);
    put_int("height", 500);
    form_->move(0, 0);
    form_->resize(1024, 768);
    form_->setWindowState(Qt::WindowMaximized);
    save_window_placement(form_.get(), QStringLiteral("quarvedt"));
    EXPECT_EQ(get_int("top"), 30);
    EXPECT_EQ(get_int("left"), 40);
    EXPECT_EQ(get_int("width"), 700);
    EXPECT_EQ(get_int("height"), 500);
    EXPECT_EQ(get_int("wsMaximized"), 1);

    // Next start: the last unmaximized placement, then maximized.
    auto again = std::make_unique<QWidget>();
    again->setObjectName(QStringLiteral("fred"));
    load_window_placement(again.get(), QStringLiteral("quarvedt"), QSize(1024, 768));
    EXPECT_EQ(QRect(again->pos(), again->size()), QRect(40, 30, 700, 500));
    EXPECT_TRUE((again->windowState() & Qt::WindowMaximized) != 0);
}

TEST_F(Placement, FirstCloseMaximizedLeavesDefaultsForNextStart) {
    form_->setWindowState(Qt::WindowMaximized);
    save_window_placement(form_.get(), QStringLiteral("quarvedt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"wsMaximized"}));
    // No "top": the defaults, and the stored flag is not read.
    auto again = std::make_unique<QWidget>();
    again->setObjectName(QStringLiteral("fred"));
    load_window_placement(again.get(), QStringLiteral("quarvedt"), QSize(1680, 1050));
    EXPECT_EQ(QRect(again->pos(), again->size()), QRect(420, 262, 840, 525));
    EXPECT_FALSE((again->windowState() & Qt::WindowMaximized) != 0);
}

}  // namespace
