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
    // The stored top, left, width, height and wsMaximized.
    static std::vector<int32_t> stored_numbers() {
        SettingsStore reg;
        EXPECT_TRUE(reg.open_key(kKey, true));
        std::vector<int32_t> out;
        for (const char* name : {"top", "left", "width", "height", "wsMaximized"})
            out.push_back(reg.read_integer(name));
        return out;
    }
    void load(QSize screen = QSize(1024, 768)) {
        load_window_placement(form_.get(), QStringLiteral("quarvedt"), screen);
    }
    // A fresh window of the same name, placed from the store as at the next start.
    void load_again(QSize screen = QSize(1024, 768)) {
        form_ = std::make_unique<QWidget>();
        form_->setObjectName(QStringLiteral("fred"));
        load(screen);
    }
    // (left, top, width, height)
    QRect placed() const { return QRect(form_->pos(), form_->size()); }
    bool maximized() const { return (form_->windowState() & Qt::WindowMaximized) != 0; }

    ScopedConfigHome home_;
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

INSTANTIATE_TEST_SUITE_P(Screens, PlacementDefaults,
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

// Values stored under the window's key before a start, and how the window is placed then.
struct StoredCase {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> numbers;
    std::vector<std::pair<std::string, std::string>> texts;  // strings where numbers belong
    QRect placed;                                            // left, top, width, height
    bool maximized;
};

const StoredCase kStoredCases[] = {
    {"AllApplied",
     {{"top", 30}, {"left", 40}, {"width", 700}, {"height", 500}, {"wsMaximized", 0}},
     {},
     QRect(40, 30, 700, 500),
     false},
    {"OffScreenPositionKept", {{"top", 3000}, {"left", -500}}, {}, QRect(-500, 3000, 512, 384), false},
    // Without "top" every value takes its default, the flag too.
    {"WithoutTop",
     {{"left", 40}, {"width", 700}, {"height", 500}, {"wsMaximized", 1}},
     {},
     QRect(256, 192, 512, 384),
     false},
    {"CapitalTopCountsAsAbsent",
     {{"Top", 30}, {"left", 40}, {"width", 700}, {"height", 500}},
     {},
     QRect(256, 192, 512, 384),
     false},
    // Each unreadable or missing value takes only its own default.
    {"WidthAString", {{"top", 30}, {"left", 40}, {"height", 500}}, {{"width", "700"}}, QRect(40, 30, 512, 500), false},
    {"WidthAStringLeftAndHeightMissing", {{"top", 30}}, {{"width", "700"}}, QRect(256, 30, 512, 384), false},
    {"AnyNonZeroFlagMaximizes", {{"top", 30}, {"wsMaximized", 5}}, {}, QRect(256, 30, 512, 384), true},
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class PlacementStored : public Placement, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(PlacementStored, EachValueIsAppliedOrTakesItsDefault) {
    for (const auto& [name, v] : GetParam().numbers) put_int(name, v);
    for (const auto& [name, text] : GetParam().texts) put(name, text);
    load();
    EXPECT_EQ(placed(), GetParam().placed);
    EXPECT_EQ(maximized(), GetParam().maximized);
}

INSTANTIATE_TEST_SUITE_P(Values, PlacementStored, ::testing::ValuesIn(kStoredCases),
                         [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(stored_numbers(), (std::vector<int32_t>{30, 40, 700, 500, 0}));

    load_again();
    EXPECT_EQ(placed(), QRect(40, 30, 700, 500));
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
    EXPECT_EQ(stored_numbers(), (std::vector<int32_t>{30, 40, 700, 500, 1}));

    // Next start: the last unmaximized placement, then maximized.
    load_again();
    EXPECT_EQ(placed(), QRect(40, 30, 700, 500));
    EXPECT_TRUE(maximized());
}

TEST_F(Placement, FirstCloseMaximizedLeavesDefaultsForNextStart) {
    form_->setWindowState(Qt::WindowMaximized);
    save_window_placement(form_.get(), QStringLiteral("quarvedt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"wsMaximized"}));
    // No "top": the defaults, and the stored flag is not read.
    load_again(QSize(1680, 1050));
    EXPECT_EQ(placed(), QRect(420, 262, 840, 525));
    EXPECT_FALSE(maximized());
}

}  // namespace
