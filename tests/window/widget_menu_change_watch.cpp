// The menu-change watch: which changes of a menu count, and what its Hold and Mute do with them.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <cctype>
#include <functional>
#include <string>

#include "window/menu_change_watch.h"

namespace {

// The items are added before the watch is switched on, so building the menu counts as no change
// and each test starts with runs at 0.
class MenuWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        item = menu.addAction(QStringLiteral("Save"));
        checkable = menu.addAction(QStringLiteral("Panel levels"));
        checkable->setCheckable(true);
        watch.watch(&menu);
        watch.switch_on();
    }

    QMenu menu;
    QAction* item = nullptr;
    QAction* checkable = nullptr;
    int runs = 0;
    // Declared last and so destroyed first, while the menu and the counter its handler uses still
    // exist.
    MenuChangeWatch watch{[this] { ++runs; }};
};

struct ChangeCase {
    const char* what;
    std::function<void(QMenu&, QAction* item, QAction* checkable)> change;
    // The exact number of runs: 1 also fails a watch that runs twice for one change.
    int runs;
};

class MenuWatchChanges : public MenuWatchTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(MenuWatchChanges, RunTheHandlerOnlyForARealChange) {
    GetParam().change(menu, item, checkable);
    EXPECT_EQ(runs, GetParam().runs);
}

// The last two cases expect 0 although QAction emits changed() for them as well, so the watch
// cannot simply run its handler at every signal.
INSTANTIATE_TEST_SUITE_P(
    Changes, MenuWatchChanges,
    ::testing::Values(
        ChangeCase{"caption", [](QMenu&, QAction* a, QAction*) { a->setText(QStringLiteral("Save as ..")); }, 1},
        ChangeCase{"disabled", [](QMenu&, QAction* a, QAction*) { a->setEnabled(false); }, 1},
        ChangeCase{"hidden", [](QMenu&, QAction* a, QAction*) { a->setVisible(false); }, 1},
        ChangeCase{"short-cut",
                   [](QMenu&, QAction* a, QAction*) { a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S)); }, 1},
        ChangeCase{"item added", [](QMenu& m, QAction*, QAction*) { m.addAction(QStringLiteral("Close")); }, 1},
        ChangeCase{"item removed", [](QMenu& m, QAction* a, QAction*) { m.removeAction(a); }, 1},
        ChangeCase{"check mark alone", [](QMenu&, QAction*, QAction* c) { c->setChecked(true); }, 0},
        ChangeCase{"tool tip alone", [](QMenu&, QAction* a, QAction*) { a->setToolTip(QStringLiteral("Create")); }, 0}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "short-cut"
        // becomes "short_cut". The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(MenuWatchTest, NothingRunsWhileSwitchedOff) {
    watch.switch_off();
    item->setEnabled(false);
    EXPECT_EQ(runs, 0);
}

TEST_F(MenuWatchTest, HoldsGatherChangesIntoOneRunWhenTheOutermostEnds) {
    {
        const MenuChangeWatch::Hold outer(watch);
        {
            const MenuChangeWatch::Hold inner(watch);
            item->setEnabled(false);
            menu.addAction(QStringLiteral("Close"));
        }
        EXPECT_EQ(runs, 0);
        // The inner hold has ended but the outer one still counts, so this third change waits too;
        // all three then make one run.
        item->setText(QStringLiteral("Save as .."));
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    item->setEnabled(true);
    EXPECT_EQ(runs, 2);
}

TEST_F(MenuWatchTest, AHoldWithoutAChangeRunsNothing) {
    { const MenuChangeWatch::Hold hold(watch); }
    EXPECT_EQ(runs, 0);
}

TEST_F(MenuWatchTest, MutedChangesNeverRunButAreNotedAsTheMenuNowIs) {
    {
        const MenuChangeWatch::Mute mute(watch);
        item->setEnabled(false);
    }
    EXPECT_EQ(runs, 0);
    item->setEnabled(false);  // as the menu already is: no change
    EXPECT_EQ(runs, 0);
    // This runs only because the muted change was noted. Had the watch still remembered the item
    // as enabled, enabling it would look like no change and runs would stay 0.
    item->setEnabled(true);
    EXPECT_EQ(runs, 1);
}

}  // namespace
