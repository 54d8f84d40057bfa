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
#include <QWindow>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QtTest/QTest>

#include "platform/application.h"
#include "platform/registry.h"
#include "shell/reopen.h"
#include "tests/shell/shell_levels.h"
#include "tests/support/window_fixture.h"

namespace {

using FrameTest = WindowTest;

QStringList captions(const QMenu* m) {
    QStringList out;
    for (const QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(FrameTest, FirstStartWithAnEmptyStoreShowsNoCollection) {
    Tfred& w = win();
    EXPECT_EQ(w.windowTitle(), "Quarvel levels Editor");
    EXPECT_EQ(w.fcStatusBar1->PanelCount(), 5);
    EXPECT_EQ(w.fcStatusBar1->PanelText(0), "format file: none");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(w.fcStatusBar1->PanelText(i), "") << i;
    const int widths[] = {110, 100, 110, 110, 110};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.fcStatusBar1->Panel(i)->width(), widths[i]) << i;
    EXPECT_FALSE(w.ToolBar1->isEnabled());
    EXPECT_FALSE(w.ToolButton1->isEnabled());
    EXPECT_FALSE(w.ToolButton33->isEnabled());
    EXPECT_FALSE(w.ToolButton41->isEnabled());
    EXPECT_FALSE(w.N3->isEnabled());
    EXPECT_FALSE(w.N4->isEnabled());
    EXPECT_FALSE(w.n5->isEnabled());
    EXPECT_FALSE(w.ReopenItem->isEnabled());
    EXPECT_TRUE(w.DXTimer->Enabled());
    EXPECT_EQ(w.minimumSize(), QSize(600, 400));
    EXPECT_TRUE(w.PageControl1->isHidden());
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet2);
    EXPECT_EQ(w.PageControl1->tabText(0), "Korbalux");
    EXPECT_EQ(w.PageControl1->tabText(1), "Zintavor");
    EXPECT_EQ(w.build_version.right(1), " ");
    EXPECT_EQ(w.ed.curobject, -1);
}

TEST_F(FrameTest, MenusHoldTheirItemsCaptionsAndShortCuts) {
    Tfred& w = win();
    QStringList top;
    for (const QAction* a : w.MainMenu1->actions()) top << a->text();
    EXPECT_EQ(top, QStringList({"File", "View", "Service", "Help"}));
    EXPECT_EQ(captions(w.N1), QStringList({"New", "-", "Open", "Reopen", "-", "Save", "Save as ..", "Close", "-", "Exit"}));
    EXPECT_EQ(captions(w.N10), QStringList({"Panel levels", "Panel object", "Panel tools"}));
    EXPECT_EQ(captions(w.service1), QStringList({"Statistics"}));
    EXPECT_EQ(captions(w.N17), QStringList({"About"}));
    EXPECT_EQ(captions(w.PopupMenu1), QStringList({"Panel levels", "Panel objects", "Panel tools"}));
    EXPECT_EQ(captions(w.PopupMenu2), QStringList({"Gravity On", "Freeze Zonks On", "Freeze Enemies On", "-",
                                                   "Gravity Off", "Freeze Zonks Off", "Freeze Enemies Off"}));

    EXPECT_EQ(w.N2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(w.N9->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(w.Statistics1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(w.N18->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_TRUE(w.N3->shortcut().isEmpty());  // Ctrl+S is Statistics, Save has none
    for (QAction* a : {w.N11, w.N12, w.N13, w.N14, w.N15, w.N16}) {
        EXPECT_TRUE(a->isCheckable() && a->isChecked()) << a->objectName().toStdString();
    }
    EXPECT_EQ(w.APanel1->text(), "Панель уровней");
    EXPECT_EQ(w.AAbout->text(), "О программе");
    EXPECT_EQ(w.N1->findChild<QMenu*>("Reopen"), w.Reopen);
}

TEST_F(FrameTest, ControlBarHoldsFourBandsOneARow) {
    Tfred& w = win();
    QToolBar* rows[] = {w.ToolBar1, w.ToolBar3, w.ToolBar4, w.ToolBar2};
    for (QToolBar* tb : rows) {
        EXPECT_EQ(tb->parentWidget(), w.ControlBar1) << tb->objectName().toStdString();
        EXPECT_EQ(w.ControlBar1->toolBarArea(tb), Qt::TopToolBarArea);
        EXPECT_TRUE(tb->isMovable());
        EXPECT_FALSE(tb->isFloatable());
        EXPECT_EQ(tb->allowedAreas(), Qt::TopToolBarArea);
    }
    // A break before every band but the first.
    EXPECT_FALSE(w.ControlBar1->toolBarBreak(w.ToolBar1));
    for (QToolBar* tb : {w.ToolBar3, w.ToolBar4, w.ToolBar2}) EXPECT_TRUE(w.ControlBar1->toolBarBreak(tb));
    EXPECT_EQ(w.ToolBar3->windowTitle(), "Опции");
    EXPECT_EQ(w.ToolBar4->windowTitle(), "Опции");
    EXPECT_EQ(w.ToolBar2->windowTitle(), "Объекты");
    EXPECT_EQ(w.ControlBar1->contextMenuPolicy(), Qt::CustomContextMenu);

    // The level panel.
    EXPECT_EQ(w.ToolButton41->text(), "Save");
    EXPECT_EQ(w.fcLabel2->text(), "Level");
    EXPECT_EQ(w.ComboBox2->width(), 184);
    EXPECT_FALSE(w.ComboBox2->isEditable());
    EXPECT_EQ(w.FlatEdit1->width(), 159);
    EXPECT_EQ(w.FlatEdit1->maxLength(), 23);
    // The options.
    EXPECT_EQ(w.FlatCheckBox2->text(), "Gravitation");
    EXPECT_EQ(w.CheckBox1->text(), "    Freeze Zonks");
    EXPECT_EQ(w.fcLabel1->text(), "Infotron Needed   ");
    EXPECT_EQ(w.FlatMaskEdit1->maxLength(), 3);
    EXPECT_EQ(w.FlatCheckBox1->text(), "   All");
    EXPECT_EQ(w.fcLabel4->text(), "  Infotrons/Electrons");
    EXPECT_EQ(w.fcLabel3->text(), "0/0");
    // The tools.
    EXPECT_EQ(w.ToolGroup->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_TRUE(w.ToolButton51->isChecked());
    EXPECT_FALSE(w.ToolButton53->isVisible());
    EXPECT_FALSE(w.ToolButton53->isEnabled());
    const std::pair<QAction*, const char*> hints[] = {
        {w.ToolButton51, "Single"}, {w.ToolButton49, "Flood"}, {w.ToolButton50, "Group"},
        {w.ToolButton53, "Select"}, {w.ToolButton54, "Rectangle fill"}, {w.ToolButton55, "Rectangle"},
        {w.ToolButton1, "Copy Level to clipboard"}, {w.ToolButton33, "Paste Level from clipboard"}};
    for (const auto& [a, hint] : hints) EXPECT_EQ(a->toolTip(), hint);
    EXPECT_FALSE(w.ToolButton1->isCheckable());
}

TEST_F(FrameTest, PaletteHas35GroupedAndSixPlainButtons) {
    Tfred& w = win();
    int grouped = 0;
    for (QAction* a : w.Palette) {
        ASSERT_NE(a, nullptr);
        if (a->isCheckable()) {
            ++grouped;
            EXPECT_EQ(a->actionGroup(), w.PaletteGroup);
        } else {
            EXPECT_EQ(a->actionGroup(), nullptr);
            EXPECT_EQ(a->toolTip(), "");
        }
    }
    EXPECT_EQ(grouped, 35);
    EXPECT_EQ(w.PaletteGroup->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(w.ToolButton6, w.PaletteButton("ToolButton6"));
    EXPECT_EQ(w.ToolButton6->data().toInt(), 0);
    EXPECT_EQ(w.ToolButton6->toolTip(), "Clear");
    EXPECT_EQ(w.PaletteButton("ToolButton22")->data().toInt(), 24);
    EXPECT_EQ(w.PaletteButton("ToolButton9")->toolTip(), "Zonk ");  // trailing blank kept
    EXPECT_EQ(w.PaletteButton("ToolButton48")->data().toInt(), 33);
    // Code can release every grouped button at once.
    w.ToolButton6->setChecked(true);
    w.ToolButton6->setChecked(false);
    EXPECT_EQ(w.PaletteGroup->checkedAction(), nullptr);
}

TEST_F(FrameTest, ToggleFlipsItsActionOnceAndShowsOrHidesItsBand) {
    Tfred& w = win();
    show();
    // "Panel object" and "Panel objects" are two items of one action.
    w.N12->trigger();
    EXPECT_FALSE(w.APanel2->isChecked());
    EXPECT_FALSE(w.N12->isChecked());
    EXPECT_FALSE(w.N15->isChecked());
    EXPECT_TRUE(w.ToolBar2->isHidden());
    w.N15->trigger();
    EXPECT_TRUE(w.APanel2->isChecked());
    EXPECT_TRUE(w.N12->isChecked());
    EXPECT_TRUE(w.N15->isChecked());
    EXPECT_FALSE(w.ToolBar2->isHidden());

    // "Panel tools" is the options band; the drawing tools stay.
    w.N13->trigger();
    EXPECT_TRUE(w.ToolBar3->isHidden());
    EXPECT_FALSE(w.ToolBar4->isHidden());
    w.N16->trigger();
    EXPECT_FALSE(w.ToolBar3->isHidden());

    // The action triggered itself by code has already flipped: the band follows once.
    w.APanel1->trigger();
    EXPECT_FALSE(w.APanel1->isChecked());
    EXPECT_FALSE(w.N11->isChecked());
    EXPECT_TRUE(w.ToolBar1->isHidden());
    w.N14->trigger();
    EXPECT_FALSE(w.ToolBar1->isHidden());
}

TEST_F(FrameTest, ARightClickOnTheBandsOpensTheToggleMenu) {
    Tfred& w = win();
    show();
    bool shown = false;
    QTimer::singleShot(50, &w, [&] {
        shown = w.PopupMenu1->isVisible();
        w.PopupMenu1->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.ToolBar4->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.ToolBar4, &event);
    EXPECT_TRUE(shown);
}

TEST_F(FrameTest, MenuChangeRunsOnRealChangesButNotOnACheckMarkAlone) {
    Tfred& w = win();
    // The handler sets File/Save from the modified flag: a visible probe of each run.
    w.coll.collection_modified = true;

    w.N11->setChecked(false);  // a check mark alone
    EXPECT_FALSE(w.N3->isEnabled());
    w.N11->setChecked(true);
    w.N6->setText(QStringLiteral("New"));  // the same caption: no change
    EXPECT_FALSE(w.N3->isEnabled());

    w.N6->setText(QStringLiteral("New!"));  // a caption
    EXPECT_TRUE(w.N3->isEnabled());
    w.coll.collection_modified = false;
    w.N6->setEnabled(false);  // an enabled state
    EXPECT_FALSE(w.N3->isEnabled());
    w.coll.collection_modified = true;
    w.Statistics1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));  // a short-cut
    EXPECT_TRUE(w.N3->isEnabled());
    w.coll.collection_modified = false;
    w.N17->addAction(QStringLiteral("extra"));  // an item added
    EXPECT_FALSE(w.N3->isEnabled());
    w.coll.collection_modified = true;
    w.Reopen->addAction(QStringLiteral("entry"));  // an item added to a submenu
    EXPECT_TRUE(w.N3->isEnabled());
    w.coll.collection_modified = false;
    w.N9->setVisible(false);  // visibility
    EXPECT_FALSE(w.N3->isEnabled());
}

TEST_F(FrameTest, MenuChangeDrawsOneFrameWhileTheTimerIsOff) {
    Tfred& w = win();
    w.SetCaption(QStringLiteral("caption"));
    w.ErrorReport(QStringLiteral("Error in something"));
    EXPECT_FALSE(w.DXTimer->Enabled());
    w.coll.collection_modified = true;
    spin(50);
    EXPECT_EQ(w.windowTitle(), "caption");  // no ticks
    w.N6->setEnabled(false);
    EXPECT_EQ(w.windowTitle(), "caption*");  // the one frame the change handler draws
}

// Two entries in the Reopen submenu, so that it is enabled and can be hovered.
void two_reopen_paths() {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vosko\\quarvedt\\reopen", true));
    reg.WriteString("file0", "/tmp/first.dat");
    reg.WriteString("file1", "/tmp/second.dat");
}

// Every action of the window, its menus and submenus, its toolbars and its popups.
QList<QAction*> every_action(Tfred& w) {
    QList<QAction*> all = w.findChildren<QAction*>();
    for (QWidget* holder : w.findChildren<QWidget*>())
        for (QAction* a : holder->actions())
            if (!all.contains(a)) all << a;
    return all;
}

// A status tip would make the status bar show it in place of its five panels.
TEST_F(FrameTest, NoActionCarriesAStatusTip) {
    two_reopen_paths();
    Tfred& w = restart();
    const QList<QAction*> all = every_action(w);
    EXPECT_GT(all.size(), 80);
    EXPECT_TRUE(all.contains(w.N6));
    EXPECT_TRUE(all.contains(static_cast<QAction*>(w.reopen_items.at(0))));
    for (QAction* a : all) EXPECT_EQ(a->statusTip(), QString()) << a->objectName().toStdString() << " " << a->text().toStdString();
    for (QWidget* widget : w.findChildren<QWidget*>())
        EXPECT_EQ(widget->statusTip(), QString()) << widget->objectName().toStdString();
}

TEST_F(FrameTest, HoveringMenuItemsLeavesThePanelsStanding) {
    two_reopen_paths();
    restart();
    open_image(plain_classic(2));
    Tfred& w = win();
    QTest::mouseMove(w.DXDraw, QPoint(100, 60));
    w.fcStatusBar1->SetPanelText(2, QStringLiteral("Cursor.i=2, j=5"));
    const QStringList panels = {QStringLiteral("format file: korbalux"), QStringLiteral("size: 111/24/60"),
                                QStringLiteral("Cursor.i=2, j=5"), w.fcStatusBar1->PanelText(3),
                                QStringLiteral("Engine.x=16, y=16")};
    auto panels_stand = [&](const std::string& after) {
        EXPECT_EQ(w.fcStatusBar1->currentMessage(), QString()) << after;
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(w.fcStatusBar1->Panel(i)->isVisible()) << after << ", panel " << i;
            EXPECT_EQ(w.fcStatusBar1->PanelText(i), panels[i]) << after << ", panel " << i;
        }
    };
    panels_stand("before");

    // The pointer on File/New in the open File menu.
    w.N1->popup(w.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const QRect item = w.N1->actionGeometry(w.N6);
    QTest::mouseMove(w.N1, item.center());
    QApplication::processEvents();
    EXPECT_EQ(w.N1->activeAction(), w.N6);
    panels_stand("File/New hovered");
    w.N1->hide();

    // What a menu does for each item the pointer rests on.
    for (QAction* a : every_action(w)) {
        a->showStatusText(&w);
        panels_stand(a->objectName().toStdString() + " " + a->text().toStdString());
    }
}

// The drop-down shows Floor(client height / 15) lines and scrolls through the rest, whatever the
// style would do with a long list.
TEST_F(FrameTest, LevelListDropsDownItsNumberOfLines) {
    Tfred& w = win();
    w.resize(1008, 453);
    open_image(plain_classic(111));
    const int client_height = w.height() - w.menuBar()->height();
    const int lines = client_height / 15;
    EXPECT_EQ(w.ComboBox2->maxVisibleItems(), lines);
    EXPECT_LT(lines, 111);
    w.ComboBox2->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = w.ComboBox2->view();
    ASSERT_TRUE(view->isVisible());
    const int row = view->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    EXPECT_EQ(view->viewport()->height() / row, lines) << "viewport " << view->viewport()->height() << ", row " << row;
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 111 - lines);
    w.ComboBox2->hidePopup();
}

TEST_F(FrameTest, ReopenIsEnabledFromTwoEntriesOn) {
    for (int n : {0, 1, 2, 3}) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Vosko\\quarvedt\\reopen", true));
        for (const std::string& name : reg.GetValueNames()) reg.DeleteValue(name);
        for (int i = 0; i < n; ++i) reg.WriteString("file" + std::to_string(i), "/tmp/c" + std::to_string(i) + ".dat");
        Tfred& w = restart();
        EXPECT_EQ(w.reopen_items.size(), size_t(n));
        EXPECT_EQ(w.ReopenItem->isEnabled(), n >= 2) << n;
    }
}

TEST_F(FrameTest, CaptionKeepsBracketStarLiterally) {
    Tfred& w = win();
    show();
    w.SetCaption(QStringLiteral("a[*]b"));
    EXPECT_EQ(w.Caption(), "a[*]b");
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->title(), "a[*]b");
}

TEST_F(FrameTest, ExceptionsReachTheErrorDisplayAndStopTheTimer) {
    Tfred& w = win();
    ASSERT_TRUE(Application()->OnException);
    Application()->HandleException(QStringLiteral("boom"));
    EXPECT_EQ(messages(), QStringList({"Ошибка. boom"}));
    EXPECT_FALSE(w.DXTimer->Enabled());
}

}  // namespace
