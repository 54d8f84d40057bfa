// The main window's frame at start: components, captions, short-cuts and start states; the
// toolbar toggles; and the menu-change handler's moments.

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QtTest/QTest>
#include <functional>

#include "platform/application.h"
#include "platform/settings_store.h"
#include "window/reopen_list.h"
#include "tests/window/window_levels.h"
#include "tests/support/window_fixture.h"

namespace {

using FrameTest = WindowTest;

// Writes a separator as "-", so one list comparison checks captions, their order and where the
// dividers stand: New, a divider and Open come back as {"New", "-", "Open"}.
QStringList captions(const QMenu* m) {
    QStringList out;
    for (const QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(FrameTest, FirstStartWithAnEmptyStoreShowsNoCollection) {
    MainWindow& w = win();
    EXPECT_EQ(w.windowTitle(), "Quarvel levels Editor");
    EXPECT_EQ(ui().status_panels->panel_count(), 5);
    EXPECT_EQ(ui().status_panels->panel_text(0), "format file: none");
    // The panel number is streamed into the message because the failing line alone would not tell
    // which of the four it was.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(ui().status_panels->panel_text(i), "") << i;
    const int widths[] = {110, 100, 110, 110, 110};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui().status_panels->panel(i)->width(), widths[i]) << i;
    EXPECT_FALSE(ui().level_bar->isEnabled());
    EXPECT_FALSE(ui().copy_level_button->isEnabled());
    EXPECT_FALSE(ui().paste_level_button->isEnabled());
    EXPECT_FALSE(ui().save_button->isEnabled());
    EXPECT_FALSE(ui().save_item->isEnabled());
    EXPECT_FALSE(ui().save_as_item->isEnabled());
    EXPECT_FALSE(ui().close_item->isEnabled());
    EXPECT_FALSE(ui().reopen_item->isEnabled());
    EXPECT_TRUE(ui().frame_timer->enabled());
    EXPECT_EQ(w.minimumSize(), QSize(600, 400));
    // isHidden reads the widget's own hidden flag. This test does not show the window, so
    // isVisible would be false for every child and prove nothing.
    EXPECT_TRUE(ui().dump_pages->isHidden());
    EXPECT_EQ(ui().dump_pages->currentWidget(), ui().ztv_dump_page);
    EXPECT_EQ(ui().dump_pages->tabText(0), "Korbalux");
    EXPECT_EQ(ui().dump_pages->tabText(1), "Zintavor");
    // Only the closing blank is pinned down; the version text before it may change without
    // touching this test.
    EXPECT_EQ(probe().build_version().right(1), " ");
    // -1 means no tile is chosen. 0 could not serve for that, since it is the code the Clear
    // button carries.
    EXPECT_EQ(ed().chosen_tile, -1);
}

TEST_F(FrameTest, MenusHoldTheirItemsCaptionsAndShortCuts) {
    QStringList top;
    for (const QAction* a : ui().main_menu->actions()) top << a->text();
    EXPECT_EQ(top, QStringList({"File", "View", "Service", "Help"}));
    EXPECT_EQ(captions(ui().file_menu),
              QStringList({"New", "-", "Open", "Reopen", "-", "Save", "Save as ..", "Close", "-", "Exit"}));
    EXPECT_EQ(captions(ui().view_menu), QStringList({"Panel levels", "Panel object", "Panel tools"}));
    EXPECT_EQ(captions(ui().service_menu), QStringList({"Statistics"}));
    EXPECT_EQ(captions(ui().help_menu), QStringList({"About"}));
    EXPECT_EQ(captions(ui().bands_menu), QStringList({"Panel levels", "Panel objects", "Panel tools"}));
    EXPECT_EQ(captions(ui().port_menu), QStringList({"Gravity On", "Freeze Zonks On", "Freeze Enemies On", "-",
                                                     "Gravity Off", "Freeze Zonks Off", "Freeze Enemies Off"}));

    // Short-cuts are compared as key sequences, not as text, so the platform's way of writing them
    // plays no part.
    EXPECT_EQ(ui().open_item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(ui().exit_item->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(ui().statistics_item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(ui().about_item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_TRUE(ui().save_item->shortcut().isEmpty());  // Ctrl+S is Statistics, Save has none
    // Both menus offer the same three toggles, and all six items must start checked because the
    // bands start shown.
    for (QAction* a : {ui().view_levels_item, ui().view_objects_item, ui().view_tools_item, ui().bands_levels_item,
                       ui().bands_objects_item, ui().bands_tools_item}) {
        EXPECT_TRUE(a->isCheckable() && a->isChecked()) << a->objectName().toStdString();
    }
    EXPECT_EQ(ui().levels_panel_action->text(), "Панель уровней");
    EXPECT_EQ(ui().about_action->text(), "О программе");
    // The lookup by name also proves that the submenu sits below the File menu in the object tree.
    EXPECT_EQ(ui().file_menu->findChild<QMenu*>("reopen_menu"), ui().reopen_menu);
}

TEST_F(FrameTest, ControlBarHoldsFourBandsOneARow) {
    QToolBar* rows[] = {ui().level_bar, ui().options_bar, ui().tools_bar, ui().palette_bar};
    for (QToolBar* tb : rows) {
        EXPECT_EQ(tb->parentWidget(), ui().band_area) << tb->objectName().toStdString();
        EXPECT_EQ(ui().band_area->toolBarArea(tb), Qt::TopToolBarArea);
        // Movable but not floatable, and allowed at the top only: the user can reorder the bands
        // but can neither detach one nor dock it at another side.
        EXPECT_TRUE(tb->isMovable());
        EXPECT_FALSE(tb->isFloatable());
        EXPECT_EQ(tb->allowedAreas(), Qt::TopToolBarArea);
    }
    // A break before every band but the first.
    EXPECT_FALSE(ui().band_area->toolBarBreak(ui().level_bar));
    // toolBarBreak tells whether a break stands directly before the given bar, so three breaks
    // among four bars make four rows.
    for (QToolBar* tb : {ui().options_bar, ui().tools_bar, ui().palette_bar})
        EXPECT_TRUE(ui().band_area->toolBarBreak(tb));
    // The options and the tools bands carry the same title, so a title does not identify a band;
    // use the member or the object name.
    EXPECT_EQ(ui().options_bar->windowTitle(), "Опции");
    EXPECT_EQ(ui().tools_bar->windowTitle(), "Опции");
    EXPECT_EQ(ui().palette_bar->windowTitle(), "Объекты");
    // With this policy Qt emits a signal on a right click instead of opening a menu of its own,
    // which leaves room for bands_menu.
    EXPECT_EQ(ui().band_area->contextMenuPolicy(), Qt::CustomContextMenu);

    // The level panel.
    EXPECT_EQ(ui().save_button->text(), "Save");
    EXPECT_EQ(ui().level_label->text(), "Level");
    EXPECT_EQ(ui().level_list->width(), 184);
    EXPECT_FALSE(ui().level_list->isEditable());
    EXPECT_EQ(ui().title_edit->width(), 159);
    EXPECT_EQ(ui().title_edit->maxLength(), 23);
    // The options.
    EXPECT_EQ(ui().gravity_box->text(), "Gravitation");
    // The leading blanks belong to the caption, and the comparison is exact: trimming them fails
    // the test.
    EXPECT_EQ(ui().freeze_zonks_box->text(), "    Freeze Zonks");
    EXPECT_EQ(ui().infotrons_needed_label->text(), "Infotron Needed   ");
    EXPECT_EQ(ui().infotrons_needed_edit->maxLength(), 3);
    EXPECT_EQ(ui().all_box->text(), "   All");
    EXPECT_EQ(ui().counters_caption->text(), "  Infotrons/Electrons");
    EXPECT_EQ(ui().counters_label->text(), "0/0");
    // The tools.
    EXPECT_EQ(ui().tool_group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_TRUE(ui().single_tool->isChecked());
    // An action's isVisible is its own property, so it can be checked without showing the window.
    // The Select tool exists and keeps its hint below, but it is neither offered nor usable.
    EXPECT_FALSE(ui().select_tool->isVisible());
    EXPECT_FALSE(ui().select_tool->isEnabled());
    const std::pair<QAction*, const char*> hints[] = {{ui().single_tool, "Single"},
                                                      {ui().flood_tool, "Flood"},
                                                      {ui().group_tool, "Group"},
                                                      {ui().select_tool, "Select"},
                                                      {ui().rectangle_fill_tool, "Rectangle fill"},
                                                      {ui().rectangle_tool, "Rectangle"},
                                                      {ui().copy_level_button, "Copy Level to clipboard"},
                                                      {ui().paste_level_button, "Paste Level from clipboard"}};
    for (const auto& [a, hint] : hints) EXPECT_EQ(a->toolTip(), hint);
    EXPECT_FALSE(ui().copy_level_button->isCheckable());
}

TEST_F(FrameTest, PaletteHas35GroupedAndSixPlainButtons) {
    int grouped = 0;
    for (QAction* a : ui().palette_buttons) {
        // ASSERT and not EXPECT: the pointer is dereferenced on the next line.
        ASSERT_NE(a, nullptr);
        if (a->isCheckable()) {
            // Being checkable and being in the group must go together. A checkable button outside
            // the group would stay pressed beside another one.
            ++grouped;
            EXPECT_EQ(a->actionGroup(), ui().palette_group);
        } else {
            EXPECT_EQ(a->actionGroup(), nullptr);
            // QAction falls back to its text when no tool tip is set, so an empty tip here also
            // means that the button has no caption.
            EXPECT_EQ(a->toolTip(), "");
        }
    }
    EXPECT_EQ(grouped, 35);
    EXPECT_EQ(ui().palette_group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(ui().clear_button, ui().palette_button_named("clear_button"));
    EXPECT_EQ(ui().clear_button->data().toInt(), 0);
    EXPECT_EQ(ui().clear_button->toolTip(), "Clear");
    // Codes other than 0 are needed here: toInt also gives 0 for an action without data, so the
    // Clear button alone would not show that the codes are stored.
    EXPECT_EQ(ui().palette_button_named("palette_24")->data().toInt(), 24);
    EXPECT_EQ(ui().palette_button_named("palette_1")->toolTip(), "Zonk ");  // trailing blank kept
    EXPECT_EQ(ui().palette_button_named("palette_33")->data().toInt(), 33);
    // Code can release every grouped button at once.
    ui().clear_button->setChecked(true);
    // A click on the checked button of an exclusive group leaves it checked. Only
    // setChecked(false) from code releases it, and then the group has no checked action at all.
    ui().clear_button->setChecked(false);
    EXPECT_EQ(ui().palette_group->checkedAction(), nullptr);
}

TEST_F(FrameTest, ToggleFlipsItsActionOnceAndShowsOrHidesItsBand) {
    show();
    // "Panel object" and "Panel objects" are two items of one action.
    ui().view_objects_item->trigger();
    // One trigger must flip the shared action exactly once, after which both menu items follow it.
    // If each item passed its change back to the action, the second flip would undo the first and
    // the band would stay.
    EXPECT_FALSE(ui().objects_panel_action->isChecked());
    EXPECT_FALSE(ui().view_objects_item->isChecked());
    EXPECT_FALSE(ui().bands_objects_item->isChecked());
    EXPECT_TRUE(ui().palette_bar->isHidden());
    // Brought back through the other menu's item, which shows that both drive one state and
    // neither keeps its own.
    ui().bands_objects_item->trigger();
    EXPECT_TRUE(ui().objects_panel_action->isChecked());
    EXPECT_TRUE(ui().view_objects_item->isChecked());
    EXPECT_TRUE(ui().bands_objects_item->isChecked());
    EXPECT_FALSE(ui().palette_bar->isHidden());

    // "Panel tools" is the options band; the drawing tools stay.
    ui().view_tools_item->trigger();
    EXPECT_TRUE(ui().options_bar->isHidden());
    EXPECT_FALSE(ui().tools_bar->isHidden());
    ui().bands_tools_item->trigger();
    EXPECT_FALSE(ui().options_bar->isHidden());

    // The action triggered itself by code has already flipped: the band follows once.
    ui().levels_panel_action->trigger();
    // trigger flips a checkable action before its handler runs. A handler that flipped it again
    // would leave it checked here and the band visible.
    EXPECT_FALSE(ui().levels_panel_action->isChecked());
    EXPECT_FALSE(ui().view_levels_item->isChecked());
    EXPECT_TRUE(ui().level_bar->isHidden());
    ui().bands_levels_item->trigger();
    EXPECT_FALSE(ui().level_bar->isHidden());
}

TEST_F(FrameTest, ARightClickOnTheBandsOpensTheToggleMenu) {
    MainWindow& w = win();
    show();
    bool shown = false;
    // Must be set up before the event is sent: the check right after sendEvent passes only if the
    // menu runs an event loop inside that call, and this timer is what closes the menu and lets
    // the call return.
    QTimer::singleShot(50, &w, [&] {
        shown = ui().bands_menu->isVisible();
        ui().bands_menu->close();
    });
    // Sent to a band, although the custom menu policy is set on band_area: a context-menu event
    // that a widget ignores goes on to its parent.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), ui().tools_bar->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ui().tools_bar, &event);
    EXPECT_TRUE(shown);
}

TEST_F(FrameTest, MenuChangeRunsOnRealChangesButNotOnACheckMarkAlone) {
    // The handler sets File/Save from the modified flag: a visible probe of each run. Each step
    // sets the flag, changes the menus, and File/Save shows whether the handler ran.
    struct Step {
        const char* change;
        bool modified;
        std::function<void()> make;
        // The expected File/Save state after the step. If the handler ran it equals modified; if
        // not, it is still what the step before left.
        bool save_enabled;
    };
    // The order matters. Save starts disabled and the first two steps leave it so despite a set
    // flag. From "a caption" on, the flag alternates true, false, true, so each step must turn
    // Save over: "an enabled state" expects false after true. Two neighbours with the same flag
    // would not show that the second one ran.
    const Step steps[] = {
        {"a check mark alone", true, [&] { ui().view_levels_item->setChecked(false); }, false},
        {"the same caption", true,
         [&] {
             // Restores the check mark taken away by the first step and sets the caption the item
             // already has; neither counts as a change.
             ui().view_levels_item->setChecked(true);
             ui().new_item->setText(QStringLiteral("New"));
         },
         false},
        {"a caption", true, [&] { ui().new_item->setText(QStringLiteral("New!")); }, true},
        {"an enabled state", false, [&] { ui().new_item->setEnabled(false); }, false},
        {"a short-cut", true, [&] { ui().statistics_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T)); }, true},
        {"an item added", false, [&] { ui().help_menu->addAction(QStringLiteral("extra")); }, false},
        {"an item added to a submenu", true, [&] { ui().reopen_menu->addAction(QStringLiteral("entry")); }, true},
        {"visibility", false, [&] { ui().exit_item->setVisible(false); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        // The flag goes in before the change, because the handler reads it while make() runs. No
        // event loop turns before the check, so a handler put off until later would fail here.
        coll().collection_modified = s.modified;
        s.make();
        EXPECT_EQ(ui().save_item->isEnabled(), s.save_enabled);
    }
}

TEST_F(FrameTest, MenuChangeDrawsOneFrameWhileTheTimerIsOff) {
    MainWindow& w = win();
    w.set_caption(QStringLiteral("caption"));
    // Showing an error stops the frame timer, which is the state this test needs.
    w.show_error(QStringLiteral("Error in something"));
    EXPECT_FALSE(ui().frame_timer->enabled());
    // Setting the flag does not touch the title by itself; the star appears only when a frame is
    // drawn.
    coll().collection_modified = true;
    spin(50);
    EXPECT_EQ(w.windowTitle(), "caption");  // no ticks
    ui().new_item->setEnabled(false);
    EXPECT_EQ(w.windowTitle(), "caption*");  // the one frame the change handler draws
}

// Two entries in the Reopen submenu, so that it is enabled and can be hovered.
void two_reopen_paths() {
    SettingsStore reg;
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // calling test. Callers restart the window afterwards so that it picks up the new entries.
    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", true));
    reg.write_string("file0", "/tmp/first.dat");
    reg.write_string("file1", "/tmp/second.dat");
}

// Every action of the window, its menus and submenus, its toolbars and its popups.
QList<QAction*> every_action(MainWindow& w) {
    // findChildren gives the actions in the window's object tree. The loop below adds those a
    // widget merely holds while something else owns them, and the contains check keeps each action
    // to one entry.
    QList<QAction*> all = w.findChildren<QAction*>();
    for (QWidget* holder : w.findChildren<QWidget*>())
        for (QAction* a : holder->actions())
            if (!all.contains(a)) all << a;
    return all;
}

// A status tip would make the status bar show it in place of its five panels.
TEST_F(FrameTest, NoActionCarriesAStatusTip) {
    two_reopen_paths();
    MainWindow& w = restart();
    const QList<QAction*> all = every_action(w);
    // Guards against an empty pass: with few or no actions found, the loop below would succeed
    // without checking anything.
    EXPECT_GT(all.size(), 80);
    EXPECT_TRUE(all.contains(ui().new_item));
    // A Reopen entry is created from the store, so finding it shows that the search reaches
    // submenus filled at start. The two stored paths make at(0) valid.
    EXPECT_TRUE(all.contains(static_cast<QAction*>(probe().reopen_items().at(0))));
    for (QAction* a : all)
        EXPECT_EQ(a->statusTip(), QString()) << a->objectName().toStdString() << " " << a->text().toStdString();
    for (QWidget* widget : w.findChildren<QWidget*>())
        EXPECT_EQ(widget->statusTip(), QString()) << widget->objectName().toStdString();
}

// Tests, tools and the end-to-end script find the parts by these names.
TEST_F(FrameTest, PartsAreNamedForWhatTheyAre) {
    two_reopen_paths();
    MainWindow& w = restart();
    // Compared with an empty list instead of a count, so a failure prints the offending names.
    EXPECT_EQ(names_not_snake_case(w), std::vector<std::string>());
    EXPECT_EQ(w.findChild<QAction*>("single_tool"), ui().single_tool);
    // The button a tool bar makes for an action is an object apart from the action, so its name
    // needs its own check.
    EXPECT_EQ(ui().tools_bar->widgetForAction(ui().single_tool)->objectName(), "single_tool");
    EXPECT_EQ(w.findChild<QComboBox*>("level_list"), ui().level_list);
    EXPECT_EQ(w.findChild<QLineEdit*>("title_edit"), ui().title_edit);
    EXPECT_EQ(w.findChild<QMenu*>("port_menu"), ui().port_menu);
    EXPECT_EQ(ui().gravity_on->objectName(), "gravity_on");
    // A palette button is named by its tile code, the Clear button by its member.
    EXPECT_EQ(ui().palette_button_named("palette_3")->toolTip(), "Merphy");
    EXPECT_EQ(ui().palette_bar->findChild<QToolButton*>("palette_3")->defaultAction(),
              ui().palette_button_named("palette_3"));
    EXPECT_EQ(ui().palette_bar->findChild<QToolButton*>("clear_button")->defaultAction(), ui().clear_button);
    EXPECT_EQ(ui().status_panels->panel(4)->objectName(), "status_panel_4");
}

TEST_F(FrameTest, HoveringMenuItemsLeavesThePanelsStanding) {
    two_reopen_paths();
    restart();
    open_image(plain_classic(2));
    // Fetched after restart(), so that the reference is to the new window.
    MainWindow& w = win();
    QTest::mouseMove(ui().map_view, QPoint(100, 60));
    // A fixed text, so the expected value does not depend on where the pointer was placed.
    ui().status_panels->set_panel_text(2, QStringLiteral("Cursor.i=2, j=5"));
    const QStringList panels = {QStringLiteral("format file: korbalux"), QStringLiteral("size: 111/24/60"),
                                QStringLiteral("Cursor.i=2, j=5"), ui().status_panels->panel_text(3),
                                QStringLiteral("Engine.x=16, y=16")};
    auto panels_stand = [&](const std::string& after) {
        // A temporary message makes a status bar hide its ordinary widgets, so both the message
        // and the visibility of each panel are checked.
        EXPECT_EQ(ui().status_panels->currentMessage(), QString()) << after;
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(ui().status_panels->panel(i)->isVisible()) << after << ", panel " << i;
            EXPECT_EQ(ui().status_panels->panel_text(i), panels[i]) << after << ", panel " << i;
        }
    };
    panels_stand("before");

    // The pointer on File/New in the open File menu.
    ui().file_menu->popup(w.mapToGlobal(QPoint(0, 0)));
    // Lets the popup appear and be laid out before the item's rectangle is asked for.
    QApplication::processEvents();
    const QRect item = ui().file_menu->actionGeometry(ui().new_item);
    QTest::mouseMove(ui().file_menu, item.center());
    QApplication::processEvents();
    // Proves that the hover took effect; otherwise unchanged panels would mean nothing.
    EXPECT_EQ(ui().file_menu->activeAction(), ui().new_item);
    panels_stand("File/New hovered");
    ui().file_menu->hide();

    // What a menu does for each item the pointer rests on.
    for (QAction* a : every_action(w)) {
        // Sends the status tip event directly, so items in closed submenus and disabled ones are
        // covered without moving a pointer over them.
        a->showStatusText(&w);
        panels_stand(a->objectName().toStdString() + " " + a->text().toStdString());
    }
}

// The drop-down shows Floor(client height / 15) lines and scrolls through the rest, whatever the
// style would do with a long list.
TEST_F(FrameTest, LevelListDropsDownItsNumberOfLines) {
    MainWindow& w = win();
    w.resize(1008, 453);
    open_image(plain_classic(111));
    // The menu bar's height depends on the style and is therefore measured. With a bar of 23
    // pixels, 453 - 23 = 430, and 430 / 15 gives 28 lines, the remainder dropped.
    const int client_height = w.height() - w.menuBar()->height();
    const int lines = client_height / 15;
    EXPECT_EQ(ui().level_list->maxVisibleItems(), lines);
    // Precondition of the scroll bar checks: if all 111 levels fitted, there would be nothing to
    // scroll.
    EXPECT_LT(lines, 111);
    ui().level_list->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = ui().level_list->view();
    ASSERT_TRUE(view->isVisible());
    const int row = view->sizeHintForRow(0);
    // Row height is a divisor below, so a zero must end the test here.
    ASSERT_GT(row, 0);
    EXPECT_EQ(view->viewport()->height() / row, lines) << "viewport " << view->viewport()->height() << ", row " << row;
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    // The bar counts rows, not pixels: with 28 lines shown its maximum is 111 - 28 = 83.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 111 - lines);
    ui().level_list->hidePopup();
}

TEST_F(FrameTest, ReopenIsEnabledFromTwoEntriesOn) {
    for (int n : {0, 1, 2, 3}) {
        SettingsStore reg;
        ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", true));
        // Each pass empties the key first, so the window finds exactly n entries whatever the pass
        // before left there.
        for (const std::string& name : reg.value_names()) reg.delete_value(name);
        for (int i = 0; i < n; ++i) reg.write_string("file" + std::to_string(i), "/tmp/c" + std::to_string(i) + ".dat");
        restart();
        EXPECT_EQ(probe().reopen_items().size(), size_t(n));
        // With one entry the list holds an item, yet the submenu stays disabled; the second entry
        // enables it.
        EXPECT_EQ(ui().reopen_item->isEnabled(), n >= 2) << n;
    }
}

TEST_F(FrameTest, CaptionKeepsBracketStarLiterally) {
    MainWindow& w = win();
    show();
    // Qt takes "[*]" in a window title as the place for its modified mark and drops it from an
    // unmodified window, so an unescaped caption would show as "ab".
    w.set_caption(QStringLiteral("a[*]b"));
    EXPECT_EQ(w.full_caption(), "a[*]b");
    // A widget has a window handle only once its native window exists, hence the show() above. The
    // handle's title is the text after Qt has dealt with the placeholder.
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->title(), "a[*]b");
}

TEST_F(FrameTest, ExceptionsReachTheErrorDisplayAndStopTheTimer) {
    // The handler must be installed before it is exercised; the next line then calls the entry
    // point directly, with no real exception thrown.
    ASSERT_TRUE(application()->on_exception);
    application()->handle_exception(QStringLiteral("boom"));
    EXPECT_EQ(messages(), QStringList({"Ошибка. boom"}));
    // The timer is still off after the message has been answered, as it is after show_error.
    EXPECT_FALSE(ui().frame_timer->enabled());
}

}  // namespace
