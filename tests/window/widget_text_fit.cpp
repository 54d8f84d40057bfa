// Every text of the main window, the about box and the statistics window shows whole in the font
// it is drawn with: it fits its own box, no parent cuts it and no other text covers it. Labels,
// status panels, buttons, check boxes, the level list's line and the menus' captions.

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <vector>

#include "editor/tile_table.h"
#include "platform/application.h"
#include "about/about_box.h"
#include "statistics/statistics_window.h"
#include "tests/window/window_levels.h"
#include "tests/support/window_fixture.h"

namespace {

struct DrawnText {
    QWidget* widget;
    QString text;
    QRect room;   // where the widget may draw it, in the window's coordinates
    QRect drawn;  // where it is drawn, in the window's coordinates
};

QString who(const QWidget* w, const QString& text) {
    return w->metaObject()->className() + QStringLiteral(" ") + w->objectName() + QStringLiteral(" \"") + text +
           QStringLiteral("\" in ") + QFontInfo(w->font()).family() + QStringLiteral(" ") +
           QString::number(QFontInfo(w->font()).pixelSize()) + QStringLiteral("px");
}

// The room a widget's text has: its own inner box for it, and the drawn text's box inside it.
bool text_box(QWidget* w, QString& text, QRect& room, QRect& drawn) {
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        text = l->text();
        if (text.isEmpty()) return false;
        room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // A framed label keeps half an 'x' clear on the side it is aligned to.
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            if (l->alignment() & Qt::AlignLeft) room.setLeft(room.left() + indent);
            if (l->alignment() & Qt::AlignRight) room.setRight(room.right() - indent);
        }
        // As the label lays it out: blanks at the end take no room.
        const int wrap = l->wordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
        const QSize size = fm.boundingRect(QRect(0, 0, l->wordWrap() ? room.width() : 10000, 10000), wrap, text).size();
        drawn = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, room);
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        text = cb->currentText();
        if (text.isEmpty() || cb->isEditable()) return false;
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.currentText = text;
        opt.frame = true;
        room = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        const QSize size = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextSingleLine, text).size();
        drawn = QStyle::alignedRect(cb->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, size, room);
        return true;
    }
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b) return false;
    text = b->text();
    text.remove(QLatin1Char('&'));
    if (text.isEmpty()) return false;
    const QSize size = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextSingleLine, text).size();
    Qt::Alignment align = Qt::AlignCenter;
    if (auto* cb = qobject_cast<QCheckBox*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(cb);
        opt.text = text;
        room = cb->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, cb);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto* pb = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(pb);
        opt.text = text;
        room = pb->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, pb);
    } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
        if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly) return false;
        const int fw = tb->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tb);
        room = tb->rect().adjusted(fw, fw, -fw, -fw);
    } else {
        return false;
    }
    drawn = QStyle::alignedRect(b->layoutDirection(), align, size, room);
    return true;
}

// Every text shown in window, each with its room cut down by the inner boxes of its parents.
std::vector<DrawnText> texts_of(QWidget* window) {
    std::vector<DrawnText> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        QString text;
        QRect room, drawn;
        if (!text_box(w, text, room, drawn)) continue;
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        room.translate(at);
        drawn.translate(at);
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            QRect inner = p->contentsRect();
            inner.translate(p->mapTo(window, QPoint(0, 0)));
            room &= inner;
        }
        room &= window->rect();
        out.push_back({w, text, room, drawn});
    }
    return out;
}

::testing::AssertionResult all_whole(QWidget* window) {
    window->show();
    QApplication::processEvents();
    const std::vector<DrawnText> texts = texts_of(window);
    if (texts.empty()) return ::testing::AssertionFailure() << "no texts in " << window->objectName().toStdString();
    QStringList faults;
    for (const DrawnText& t : texts) {
        if (!t.room.contains(t.drawn))
            faults << who(t.widget, t.text) + QStringLiteral(" needs %1x%2, has %3x%4")
                                                  .arg(t.drawn.width())
                                                  .arg(t.drawn.height())
                                                  .arg(t.room.intersected(t.drawn).width())
                                                  .arg(t.room.intersected(t.drawn).height());
        for (const DrawnText& o : texts)
            if (&o < &t && o.drawn.intersects(t.drawn))
                faults << who(t.widget, t.text) + QStringLiteral(" runs into ") + who(o.widget, o.text);
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

// Menu bar and menu captions (with their short-cuts) fit their items.
::testing::AssertionResult menu_texts_whole(QWidget* menu) {
    menu->ensurePolished();
    menu->adjustSize();
    const QFontMetrics fm(menu->font());
    QStringList faults;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        QString text = a->text();
        text.remove(QLatin1Char('&'));
        int need = fm.horizontalAdvance(text);
        QRect box;
        if (auto* bar = qobject_cast<QMenuBar*>(menu)) {
            box = bar->actionGeometry(a);
        } else {
            auto* m = static_cast<QMenu*>(menu);
            box = m->actionGeometry(a);
            if (!a->shortcut().isEmpty())
                need += fm.horizontalAdvance(a->shortcut().toString(QKeySequence::NativeText));
        }
        if (box.width() < need || box.height() < fm.height())
            faults << text + QStringLiteral(" needs %1, has %2x%3").arg(need).arg(box.width()).arg(box.height());
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << menu->objectName().toStdString() << ": "
                                         << faults.join(QStringLiteral("; ")).toStdString();
}

// Where the font the layout was made for is installed, every text is shown in it at its own size:
// nothing had to step down.
::testing::AssertionResult in_layout_font(QWidget* window, int title_pixels = 0) {
    QStringList faults;
    for (const DrawnText& t : texts_of(window)) {
        const QFontInfo info(t.widget->font());
        const int want = title_pixels > 0 && t.widget->objectName() == QLatin1String("maker_label") ? title_pixels : 11;
        if (info.family() != QLatin1String("Liberation Sans") || info.pixelSize() != want)
            faults << who(t.widget, t.text);
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

bool layout_font_installed() { return QFontDatabase::families().contains(QStringLiteral("Liberation Sans")); }

using TextFit = WindowTest;

// The widest texts each status panel is given in use.
struct PanelCase {
    int panel;
    const char* text;
};
const PanelCase kPanelTexts[] = {
    {0, "format file: korbalux"},   {0, "format file: none"}, {0, "format file: ztv"},
    {1, "size: 111/24/60"},         {1, "size: ?"},           {2, "Cursor.i=23, j=59"},
    {2, "Cursor.i=199, j=255"},     {3, "Cursor.x=356, y=1"}, {3, "Cursor.x=1000, y=440"},
    {3, "Cursor.x=-1000, y=-440"},  {4, "Engine.x=16, y=1"},  {4, "Engine.x=-620, y=-140"},
    {4, "Engine.x=-4000, y=-4000"},
};

TEST_F(TextFit, MainWindowWithAClassicLevelOpen) {
    open_image(plain_classic(3));
    MainWindow& w = win();
    // The pointer over the view with a tile chosen fills panels 2 to 4.
    for (const PaletteButtonInfo& info : kPaletteButtons) {
        if (info.code == 2)
            QTest::mouseClick(ui().palette_bar->findChild<QToolButton*>(QString::fromLatin1(info.name)),
                              Qt::LeftButton);
    }
    QTest::mouseMove(ui().map_view, QPoint(ui().map_view->width() - 3, ui().map_view->height() - 3));
    w.frame_tick(0);
    EXPECT_TRUE(all_whole(&w));
    if (layout_font_installed()) {
        EXPECT_TRUE(in_layout_font(&w));
    }
    EXPECT_TRUE(menu_texts_whole(ui().main_menu));
    for (QAction* a : ui().main_menu->actions()) {
        if (a->menu()) {
            EXPECT_TRUE(menu_texts_whole(a->menu()));
        }
    }
    EXPECT_TRUE(menu_texts_whole(ui().bands_menu));
    EXPECT_TRUE(menu_texts_whole(ui().port_menu));

    for (const PanelCase& c : kPanelTexts) {
        ui().status_panels->set_panel_text(c.panel, QString::fromLatin1(c.text));
        EXPECT_TRUE(all_whole(&w)) << c.text;
        EXPECT_EQ(ui().status_panels->panel_text(c.panel), QString::fromLatin1(c.text));
        EXPECT_EQ(ui().status_panels->panel(c.panel)->width(), c.panel == 1 ? 100 : 110);
    }
}

// Over the main window, so that the build line holds the program's version and date.
TEST_F(TextFit, AboutBox) {
    ASSERT_FALSE(probe().build_date().isEmpty());
    application()->title = QStringLiteral("Quarvel levels Editor");
    AboutBox box;
    EXPECT_TRUE(all_whole(&box));
    EXPECT_TRUE(box.build_label->text().endsWith(probe().build_date())) << box.build_label->text().toStdString();
    if (layout_font_installed()) {
        EXPECT_TRUE(in_layout_font(&box, 24));
    }
    box.hide();
}

TEST(TextFitStatistics, StatisticsWithFourDigitCounts) {
    LevelRecord level;
    level.tiles = TileGrid(24, 60, 18);  // "Yellow Disk" counts 1440
    StatisticsWindow stat;
    stat.level_source = [&level]() -> const LevelRecord* { return &level; };
    EXPECT_TRUE(all_whole(&stat));
    if (layout_font_installed()) {
        EXPECT_TRUE(in_layout_font(&stat));
    }
    stat.hide();
}

}  // namespace
