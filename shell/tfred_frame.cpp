// The main window's frame: every component with its name, caption, hint, short-cut and start
// state, the wiring of their events to the handlers, and the menu-change watch.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QActionEvent>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/tiletable.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/textfit.h"
#include "forms/forms.h"
#include "shell/levellistmodel.h"
#include "shell/tfred.h"

// Set by the first statement of the constructor, so code that runs while the window is being built
// can already reach it. The destructor sets it back to null if it still names the dying window, so
// users must expect null before and after the window's life.
Tfred* fred = nullptr;

namespace {

// Caption and pattern alternate between the bars, giving two entries: the collection files and
// *.ztv. The open and the save dialog both receive this one string at the end of build_frame.
const QString kFilter = QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv");

// The menu creates the action and owns it, so nobody deletes it. The name is a Latin-1 literal and
// becomes the objectName by which the item can be looked up.
QAction* menu_item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* separator_item(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A menu and its entry in the bar are two objects, the QMenu and its menuAction(). Both get the
// same name, so a lookup by name has to ask for the right type.
QMenu* top_menu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// A band of the control bar: flat, sized to its contents, movable only within the bar.
QToolBar* band(QMainWindow* bar, const char* name, const QString& caption) {
    // The toolbar's built-in toggle action is hidden below because showing and hiding through it
    // would bypass the APanel actions and leave their check marks out of step with what is on
    // screen.
    auto* tb = new QToolBar(caption, bar);
    tb->setObjectName(QString::fromLatin1(name));
    tb->setMovable(true);
    tb->setFloatable(false);
    tb->setAllowedAreas(Qt::TopToolBarArea);
    tb->setIconSize(QSize(16, 16));
    tb->toggleViewAction()->setVisible(false);
    return tb;
}

QAction* separator(QToolBar* tb, const char* name) {
    QAction* a = tb->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The box has no parent yet; the toolbar takes it over in addWidget(). It takes focus on a click
// but is no Tab stop. The width is a minimum, so a longer caption in a wider font can still grow,
// while the height stays at 22.
QCheckBox* check_box(const char* name, const QString& caption, int width) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    c->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
    c->setFocusPolicy(Qt::ClickFocus);
    c->setMinimumWidth(width);
    c->setFixedHeight(22);
    return c;
}

QLabel* label(const char* name, const QString& caption, int width, Qt::Alignment align) {
    auto* l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
    // QLabel would otherwise guess the format and could render text that looks like markup as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    l->setMinimumWidth(width);
    l->setFixedHeight(22);
    return l;
}

// The application's style, but a combo box drops down the plain scrolling list of its number of
// visible lines: Fusion and others would show every line in one column as high as the screen.
class ScrollingListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Zero tells QComboBox not to imitate a popup menu, so it keeps to its maximum of visible
        // items and scrolls the rest. Other hints go to the base style unchanged.
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A band wider than the narrowest window, as a wider font than the layout's makes it, steps the
// font of its texts down a pixel at a time until it fits, rather than have them cut.
void fit_band(QToolBar* band, int width) {
    // Labels and buttons alone are shrunk; line edits and combo boxes keep their font, and their
    // widths are fixed in build_frame anyway.
    QList<QWidget*> texts;
    for (QWidget* w : band->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) texts << w;
    // The width is tested before each step, so a band that fits is left alone. With an 11 pixel
    // font the sizes tried are 10, 9, 8, 7 and 6, ending at the first that fits; at 6 it stops
    // even if the band is still too wide.
    for (int px = QFontInfo(band->font()).pixelSize() - 1; px >= 6 && band->sizeHint().width() > width; --px) {
        for (QWidget* w : texts) {
            // Starting from the widget's own font keeps its other traits, such as the bold of the
            // Save button and of the counters.
            QFont f = w->font();
            f.setPixelSize(px);
            w->setFont(f);
        }
        // The layout caches its size hint. Without this the loop condition would go on reading the
        // old width and shrink the texts further than needed.
        band->layout()->invalidate();
    }
}

}  // namespace

// The order of the steps matters. build_frame creates everything the later steps dereference;
// connect_handlers follows it, so the start values set on widgets run no handlers; the menu watch
// goes on after that, and FormCreate comes last, when frame, wiring and layout are all in place.
Tfred::Tfred(QWidget* parent) : QMainWindow(parent) {
    fred = this;
    // The store tells once when it had to move aside a file that is no settings file.
    TRegistry::OnNotice() = [this](const std::string& message) {
        // The message is taken as UTF-8. Notice works with the frame timer, which build_frame
        // creates near its end, so until DXTimer exists the box is shown directly.
        const QString text = QString::fromStdString(message);
        if (DXTimer) Notice(text);
        else Dialogs::Current().ShowMessage(text);
    };
    setObjectName(QStringLiteral("fred"));
    build_frame();
    editing_setup();
    connect_handlers();
    // Lay the frame out now, so the view has its size when it is initialised.
    layout()->activate();
    // The window's own layout sizes just the central widget; the view sits in that widget's nested
    // layout, which has to be activated after it.
    centralWidget()->layout()->activate();
    // The menu has finished loading: from now on every change of it runs the change handler.
    watch_menu(MainMenu1);
    // The bar's actions are the top-level menus. Reopen is a submenu of File and so is not among
    // them, which is why it is watched separately below. The two popup menus are not watched.
    for (QAction* a : MainMenu1->actions())
        if (a->menu()) watch_menu(a->menu());
    watch_menu(Reopen);
    // From here menu_event calls the change handler. The items built earlier caused no call, so
    // MainMenu1Change is run once by hand for the start state.
    menu_watch_on_ = true;
    MainMenu1Change();
    FormCreate();
}

Tfred::~Tfred() {
    // Must come first: the teardown below can still change menus, and the change handler must not
    // run on a window that is being taken apart.
    menu_watch_on_ = false;
    // Reopen entries are children of the submenu; the list must not outlive them.
    reopen_items.clear();
    // The level list reads the records, which go before the widgets do.
    if (auto* list = ComboBox2 ? dynamic_cast<LevelListModel*>(ComboBox2->model()) : nullptr) list->show_levels(0);
    // If another Tfred was created later, fred and OnNotice already belong to it and must survive
    // this destructor. Otherwise the global hooks are cleared, as their lambdas would call into a
    // dead object.
    if (fred == this) {
        fred = nullptr;
        TRegistry::OnNotice() = nullptr;  // it calls into this window
        if (TApplication* app = Application()) app->OnException = nullptr;  // it calls into this window
    }
}

QString Tfred::Caption() const { return caption_marked ? base_caption + QLatin1Char('*') : base_caption; }

void Tfred::SetCaption(const QString& caption) {
    base_caption = caption;
    // Cleared before show_caption(), which builds the title from both fields; the other way round
    // the new caption would appear with the old star.
    caption_marked = false;
    show_caption();
}

void Tfred::show_caption() {
    // "[*]" would be taken for Qt's modified-marker placeholder; "[*][*]" shows it literally.
    QString shown = Caption();
    // A caption "a[*]b" is passed to Qt as "a[*][*]b" and displayed as "a[*]b". The doubling is
    // done on a copy, so base_caption and Caption() keep the plain text.
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown);
}

// Slots are null until build_frame fills them, hence the check on each. Returns null when no
// button has the name, so callers with a name that may be absent have to test the result.
QAction* Tfred::PaletteButton(const QString& name) const {
    for (QAction* a : Palette)
        if (a && a->objectName() == name) return a;
    return nullptr;
}

// Runs once. Widgets and actions get a parent here or on being added to a bar, and Qt deletes them
// with the window. Some steps need earlier ones: fit_band needs the filled bands and the minimum
// width, and PaletteButton needs the filled Palette.
void Tfred::build_frame() {
    setFont(LayoutFont(11));  // laid out for MS Sans Serif, height -11
    resize(1008, 453);
    // The width of 600 is also the limit to which fit_band shrinks the text of the bands.
    setMinimumSize(600, 400);

    // ---- menu
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    N1 = top_menu(MainMenu1, "N1", QStringLiteral("File"));
    N6 = menu_item(N1, "N6", QStringLiteral("New"));
    N6->setToolTip(QStringLiteral("Create"));
    separator_item(N1, "N19");
    N2 = menu_item(N1, "N2", QStringLiteral("Open"));
    N2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Reopen = N1->addMenu(QStringLiteral("Reopen"));
    Reopen->setObjectName(QStringLiteral("Reopen"));
    ReopenItem = Reopen->menuAction();
    ReopenItem->setObjectName(QStringLiteral("Reopen"));
    separator_item(N1, "N7");
    N3 = menu_item(N1, "N3", QStringLiteral("Save"));
    N3->setEnabled(false);
    N4 = menu_item(N1, "N4", QStringLiteral("Save as .."));
    N4->setEnabled(false);
    n5 = menu_item(N1, "n5", QStringLiteral("Close"));
    n5->setEnabled(false);
    separator_item(N1, "N8");
    N9 = menu_item(N1, "N9", QStringLiteral("Exit"));
    N9->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    // The toolbar toggles; menu items show their check marks.
    auto toggle = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // The toggles start checked because the bands start visible. Nothing is connected to them
        // yet, so checking them here moves no toolbar.
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    APanel1 = toggle("APanel1", QStringLiteral("Панель уровней"));
    APanel2 = toggle("APanel2", QStringLiteral("Панель объектов"));
    APanel3 = toggle("APanel3", QStringLiteral("Панель инструментов"));
    AAbout = new QAction(QStringLiteral("О программе"), this);
    AAbout->setObjectName(QStringLiteral("AAbout"));
    // The About item carries the short-cut; two actions on one key would cancel each other out.
    AAbout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    AAbout->setShortcutContext(Qt::WidgetShortcut);

    // Starts checked like the APanel action it mirrors; from then on connect_handlers keeps the
    // two in step.
    auto bound_item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu_item(menu, name, caption);
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    N10 = top_menu(MainMenu1, "N10", QStringLiteral("View"));
    N11 = bound_item(N10, "N11", QStringLiteral("Panel levels"));
    N12 = bound_item(N10, "N12", QStringLiteral("Panel object"));
    N13 = bound_item(N10, "N13", QStringLiteral("Panel tools"));

    service1 = top_menu(MainMenu1, "service1", QStringLiteral("Service"));
    Statistics1 = menu_item(service1, "Statistics1", QStringLiteral("Statistics"));
    Statistics1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    N17 = top_menu(MainMenu1, "N17", QStringLiteral("Help"));
    N18 = menu_item(N17, "N18", QStringLiteral("About"));
    // Taken from AAbout, so the key is written in one place.
    N18->setShortcut(AAbout->shortcut());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N14 = bound_item(PopupMenu1, "N14", QStringLiteral("Panel levels"));
    N15 = bound_item(PopupMenu1, "N15", QStringLiteral("Panel objects"));
    N16 = bound_item(PopupMenu1, "N16", QStringLiteral("Panel tools"));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // These items start unchecked and belong to no exclusive group, so Qt does not clear one when
    // another is marked; the marks are set by code through set_port_checks.
    auto port_item = [this](const char* name, const QString& caption) {
        QAction* a = menu_item(PopupMenu2, name, caption);
        a->setCheckable(true);
        return a;
    };
    GravityOn = port_item("GravityOn", QStringLiteral("Gravity On"));
    FreezeZonksOn = port_item("FreezeZonksOn", QStringLiteral("Freeze Zonks On"));
    FreezeEnemiesOn = port_item("FreezeEnemiesOn", QStringLiteral("Freeze Enemies On"));
    separator_item(PopupMenu2, "N20");
    GravityOff = port_item("GravityOff", QStringLiteral("Gravity Off"));
    FreezeZonksoff = port_item("FreezeZonksoff", QStringLiteral("Freeze Zonks Off"));
    FreezeEnemiesOff = port_item("FreezeEnemiesOff", QStringLiteral("Freeze Enemies Off"));

    // ---- client area: control bar, view, hidden page control; status bar below
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    ControlBar1 = new QMainWindow(client);
    ControlBar1->setWindowFlags(Qt::Widget);  // the constructor always makes a window
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    // The fixed vertical policy holds the bar to the height its bands ask for, and the view, added
    // with stretch 1, takes the remaining space.
    ControlBar1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ControlBar1->setDockOptions(QMainWindow::DockOptions());
    // With this policy a right click emits customContextMenuRequested, which connect_handlers
    // answers with PopupMenu1, instead of opening QMainWindow's own toolbar menu.
    ControlBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(ControlBar1);

    // Row 1: the level panel.
    ToolBar1 = band(ControlBar1, "ToolBar1", QString());
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolButton41 = ToolBar1->addAction(QStringLiteral("Save"));
    ToolButton41->setObjectName(QStringLiteral("ToolButton41"));
    ToolButton41->setEnabled(false);
    // The toolbar makes the button for the action. Font and minimum size belong to that button,
    // whereas the enabled state is set on the action and reaches the button from there.
    if (auto* w = ToolBar1->widgetForAction(ToolButton41)) {
        w->setObjectName(QStringLiteral("ToolButton41"));
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
        w->setMinimumSize(37, 21);
    }
    separator(ToolBar1, "ToolButton42");
    fcLabel2 = label("fcLabel2", QStringLiteral("Level"), 65, Qt::AlignCenter);
    fcLabel2->setFixedWidth(65);
    ToolBar1->addWidget(fcLabel2);
    separator(ToolBar1, "ToolButton5");
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->setFixedWidth(184);
    ComboBox2->setFocusPolicy(Qt::StrongFocus);
    // The base style is created by name because a proxy that is handed the application's style
    // object would take ownership of it. setStyle() takes no ownership either, so the combo box is
    // made the parent to delete the proxy.
    auto* list_style = new ScrollingListStyle(QApplication::style()->name());
    list_style->setParent(ComboBox2);
    ComboBox2->setStyle(list_style);
    // Lines made from the records when shown: the largest collections hold 700,000 levels, and a
    // standard item per line would take several times the file's size.
    ComboBox2->setModel(new LevelListModel(coll.levels, ComboBox2));
    // Its width is fixed: measuring every line for a size hint would take seconds at that count.
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Every line is one row of text: the drop-down need not measure each to lay them out.
    if (auto* view = qobject_cast<QListView*>(ComboBox2->view())) view->setUniformItemSizes(true);
    ToolBar1->addWidget(ComboBox2);
    separator(ToolBar1, "ToolButton4");
    FlatEdit1 = new QLineEdit;
    FlatEdit1->setObjectName(QStringLiteral("FlatEdit1"));
    FlatEdit1->setMaxLength(23);
    FlatEdit1->setFixedWidth(159);
    FlatEdit1->setFixedHeight(21);
    FlatEdit1->setFocusPolicy(Qt::ClickFocus);
    ToolBar1->addWidget(FlatEdit1);
    ControlBar1->addToolBar(Qt::TopToolBarArea, ToolBar1);
    // Puts the next band on a row of its own; without the break it would be placed beside this
    // one.
    ControlBar1->addToolBarBreak(Qt::TopToolBarArea);

    // Row 2: the level options.
    ToolBar3 = band(ControlBar1, "ToolBar3", QStringLiteral("Опции"));
    separator(ToolBar3, "ToolButton3");
    FlatCheckBox2 = check_box("FlatCheckBox2", QStringLiteral("Gravitation"), 70);
    ToolBar3->addWidget(FlatCheckBox2);
    CheckBox1 = check_box("CheckBox1", QStringLiteral("    Freeze Zonks"), 96);
    ToolBar3->addWidget(CheckBox1);
    fcLabel1 = label("fcLabel1", QStringLiteral("Infotron Needed   "), 97, Qt::AlignRight | Qt::AlignVCenter);
    ToolBar3->addWidget(fcLabel1);
    FlatMaskEdit1 = new QLineEdit;
    FlatMaskEdit1->setObjectName(QStringLiteral("FlatMaskEdit1"));
    // Three characters at most, so a number typed here cannot exceed 999.
    FlatMaskEdit1->setMaxLength(3);
    FlatMaskEdit1->setFixedWidth(47);
    FlatMaskEdit1->setFixedHeight(22);
    FlatMaskEdit1->setFocusPolicy(Qt::ClickFocus);
    ToolBar3->addWidget(FlatMaskEdit1);
    FlatCheckBox1 = check_box("FlatCheckBox1", QStringLiteral("   All"), 39);
    ToolBar3->addWidget(FlatCheckBox1);
    fcLabel4 = label("fcLabel4", QStringLiteral("  Infotrons/Electrons"), 110, Qt::AlignRight | Qt::AlignVCenter);
    ToolBar3->addWidget(fcLabel4);
    fcLabel3 = label("fcLabel3", QStringLiteral("0/0"), 63, Qt::AlignCenter);
    QFont bold = fcLabel3->font();
    bold.setBold(true);
    fcLabel3->setFont(bold);
    ToolBar3->addWidget(fcLabel3);
    ControlBar1->addToolBar(Qt::TopToolBarArea, ToolBar3);
    ControlBar1->addToolBarBreak(Qt::TopToolBarArea);

    // Row 3: drawing tools and level copy.
    ToolBar4 = band(ControlBar1, "ToolBar4", QStringLiteral("Опции"));
    ToolGroup = new QActionGroup(this);
    ToolGroup->setObjectName(QStringLiteral("ToolGroup"));
    ToolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // Action and button share one name, which also selects the glyph. The action is made checkable
    // and joins ToolGroup, so pressing one tool releases the previous one.
    auto tool = [this](const char* name, const QString& hint) {
        QAction* a = ToolBar4->addAction(Glyph(QString::fromLatin1(name)), hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setCheckable(true);
        ToolGroup->addAction(a);
        if (auto* w = ToolBar4->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ToolButton51 = tool("ToolButton51", QStringLiteral("Single"));
    // An exclusive group keeps one tool down once one is checked, but does not check the first by
    // itself.
    ToolButton51->setChecked(true);
    ToolButton49 = tool("ToolButton49", QStringLiteral("Flood"));
    ToolButton50 = tool("ToolButton50", QStringLiteral("Group"));
    ToolButton53 = tool("ToolButton53", QStringLiteral("Select"));
    ToolButton53->setEnabled(false);
    ToolButton53->setVisible(false);
    ToolButton54 = tool("ToolButton54", QStringLiteral("Rectangle fill"));
    ToolButton55 = tool("ToolButton55", QStringLiteral("Rectangle"));
    separator(ToolBar4, "ToolButton52");
    // Unlike the tools, these are plain push buttons outside ToolGroup, so a click on them leaves
    // the current drawing tool down.
    auto button = [this](const char* name, const QString& hint) {
        QAction* a = ToolBar4->addAction(Glyph(QString::fromLatin1(name)), hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        if (auto* w = ToolBar4->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ToolButton1 = button("ToolButton1", QStringLiteral("Copy Level to clipboard"));
    ToolButton33 = button("ToolButton33", QStringLiteral("Paste Level from clipboard"));
    ControlBar1->addToolBar(Qt::TopToolBarArea, ToolBar4);
    ControlBar1->addToolBarBreak(Qt::TopToolBarArea);

    // Row 4: the object palette, two rows of buttons 23 pixels apart.
    ToolBar2 = band(ControlBar1, "ToolBar2", QStringLiteral("Объекты"));
    PaletteGroup = new QActionGroup(this);
    PaletteGroup->setObjectName(QStringLiteral("PaletteGroup"));
    PaletteGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    auto* palette = new QWidget;
    palette->setObjectName(QStringLiteral("Palette"));
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // The next free column for each row, indexed directly by info.row. Rows count from 1, so slot
    // 0 stays unused and a row must be 1 or 2: anything else would run off the array or give a
    // negative grid row.
    int column_in_row[3] = {0, 0, 0};
    // The table must fill Palette exactly: more than 41 entries would write past its end, and
    // fewer would leave null slots, which connect_handlers passes to connect() unchecked.
    for (size_t i = 0; i < kPaletteButtons.size(); ++i) {
        const PaletteButtonInfo& info = kPaletteButtons[i];
        const QString name = QString::fromLatin1(info.name);
        auto* a = new QAction(Glyph(name), QString(), this);
        a->setObjectName(name);
        a->setData(info.code);  // the tile code, as the button's Tag
        a->setToolTip(QString::fromLatin1(info.hint));
        // An ungrouped button is not checkable, so it can be clicked but does not stay down or
        // release the selected one.
        if (info.grouped) {
            a->setCheckable(true);
            PaletteGroup->addAction(a);
        }
        auto* b = new QToolButton(palette);
        b->setObjectName(name);
        // The button takes icon, hint and check state from the action and triggers it on a click,
        // so code need deal with the action alone.
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(23, 23);
        // The third button of row 2, for example, goes to grid row 1, column 2, and the counter
        // then moves on to 3.
        grid->addWidget(b, info.row - 1, column_in_row[info.row]++);
        Palette[i] = a;
    }
    // Has to follow the loop, as the lookup searches the slots just filled.
    ToolButton6 = PaletteButton(QStringLiteral("ToolButton6"));
    ToolBar2->addWidget(palette);
    ControlBar1->addToolBar(Qt::TopToolBarArea, ToolBar2);
    // ToolBar2 is left out: its buttons have a fixed size and show no text that could be shrunk.
    for (QToolBar* tb : {ToolBar1, ToolBar3, ToolBar4}) fit_band(tb, minimumWidth());

    // The view fills the middle.
    DXDraw = new TDXDraw(client);
    DXDraw->setObjectName(QStringLiteral("DXDraw"));
    // Without tracking, Qt reports mouse moves only while a button is held down.
    DXDraw->setMouseTracking(true);
    DXDraw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Lets the layout squeeze the view as far as necessary but not down to zero in either
    // direction.
    DXDraw->setMinimumSize(1, 1);
    column->addWidget(DXDraw, 1);
    LoadImageList50(ImageList50);

    // Never shown: the diagnostic dumps of the current level.
    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedHeight(60);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(11);
    // The editor is returned through the reference, which sets the member RichEdit1 or RichEdit2,
    // while the page itself is the return value. The caption goes on the tab.
    auto sheet = [this, &courier](const char* name, const char* editName, const QString& caption,
                                  QPlainTextEdit*& edit) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        edit = new QPlainTextEdit(page);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setFont(courier);
        fill->addWidget(edit);
        PageControl1->addTab(page, caption);
        return page;
    };
    TabSheet1 = sheet("TabSheet1", "RichEdit1", QStringLiteral("Korbalux"), RichEdit1);
    TabSheet2 = sheet("TabSheet2", "RichEdit2", QStringLiteral("Zintavor"), RichEdit2);
    PageControl1->setCurrentWidget(TabSheet2);
    // A hidden widget takes no room in the layout, so the fixed height above costs the view
    // nothing.
    PageControl1->setVisible(false);
    column->addWidget(PageControl1);

    // Five widths make five panels, numbered 0 to 4; WindowBeforeClose holds room for the same
    // five texts.
    fcStatusBar1 = new TfcStatusBar({110, 100, 110, 110, 110}, this);
    fcStatusBar1->setObjectName(QStringLiteral("fcStatusBar1"));
    fcStatusBar1->SetPanelText(0, QStringLiteral("format file: none"));
    setStatusBar(fcStatusBar1);

    // The timer is only configured here; its callback is attached in connect_handlers.
    DXTimer = new TDXTimer(this);
    DXTimer->setObjectName(QStringLiteral("DXTimer"));
    DXTimer->Interval = 0;
    DXTimer->ActiveOnly = true;

    dialogcol.Filter = kFilter;
    dialogsav.Filter = kFilter;
}

// Call once, after build_frame: it dereferences the members without checks, and a second call
// would run each connected handler twice per event. The lambdas drop the signal's argument and the
// results of N3Click and n5Click, which matter to other callers.
void Tfred::connect_handlers() {
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    connect(n5, &QAction::triggered, this, [this] { n5Click(); });
    connect(N9, &QAction::triggered, this, [this] { N9Click(); });
    connect(Statistics1, &QAction::triggered, this, [this] { Statistics1Click(); });
    connect(N18, &QAction::triggered, this, [this] { AAboutExecute(); });
    connect(AAbout, &QAction::triggered, this, [this] { AAboutExecute(); });

    // A bound item has flipped its own mark; the execute handler flips the action, and the
    // items then take the action's mark (the same value).
    struct Binding {
        QAction* action;
        QAction* viewItem;
        QAction* popupItem;
        // Pointers to members let one loop wire all three panels; they are applied to this window
        // when the signal arrives.
        void (Tfred::*execute)();
        QToolBar* Tfred::*toolbar;
    };
    const Binding bindings[] = {
        {APanel1, N11, N14, &Tfred::APanel1Execute, &Tfred::ToolBar1},
        {APanel2, N12, N15, &Tfred::APanel2Execute, &Tfred::ToolBar2},
        {APanel3, N13, N16, &Tfred::APanel3Execute, &Tfred::ToolBar3},
    };
    for (const Binding& b : bindings) {
        // Copied to locals for the lambdas to capture by value: the bindings array is gone once
        // this method returns, so a captured reference to b would dangle.
        QAction* viewItem = b.viewItem;
        QAction* popupItem = b.popupItem;
        auto execute = b.execute;
        // Connected to triggered, not toggled. The setChecked() calls below emit toggled alone, so
        // bringing the marks into line does not run the execute handler again.
        connect(viewItem, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        connect(popupItem, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        // Unchecking N11 turns APanel1 off, and this sets N11 and N14 to off. N11 already is, so
        // nothing happens there; N14 changes, and both menus agree.
        connect(b.action, &QAction::toggled, this, [viewItem, popupItem](bool on) {
            viewItem->setChecked(on);
            popupItem->setChecked(on);
        });
        // Triggered by code, the action has already flipped itself: only the toolbar follows.
        auto toolbar = b.toolbar;
        QAction* action = b.action;
        connect(action, &QAction::triggered, this, [this, toolbar, action] { (this->*toolbar)->setVisible(action->isChecked()); });
    }
    // The bar's height follows the bands that are shown.
    for (QToolBar* tb : {ToolBar1, ToolBar2, ToolBar3, ToolBar4})
        connect(tb, &QToolBar::visibilityChanged, ControlBar1, [this](bool) { ControlBar1->updateGeometry(); });
    connect(ControlBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->exec(ControlBar1->mapToGlobal(at)); });

    connect(ToolButton41, &QAction::triggered, this, [this] { N3Click(); });
    // activated is emitted for the user's choice alone, so selecting a level from code does not
    // run the handler; such code has to call ComboBox2Change itself if it wants the effect.
    connect(ComboBox2, &QComboBox::activated, this, [this](int) { ComboBox2Change(); });
    // textChanged, like toggled on the check boxes below, also fires when code changes the value.
    // Filling these widgets for a level therefore runs their edit handlers too.
    connect(FlatEdit1, &QLineEdit::textChanged, this, [this](const QString&) { FlatEdit11Change(); });
    connect(FlatCheckBox2, &QCheckBox::toggled, this, [this](bool) { FlatCheckBox21Click(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool) { Fgfdg(); });
    connect(FlatMaskEdit1, &QLineEdit::textChanged, this, [this](const QString&) { FlatMaskEdit1dChange(); });
    connect(FlatCheckBox1, &QCheckBox::toggled, this, [this](bool) { FlatCheckBox12Click(); });

    // Checking a tool from code does not emit triggered. A click on the tool that is already down
    // does, so the handlers must bear being run again for the same tool.
    connect(ToolButton51, &QAction::triggered, this, [this] { ToolButton51Click(); });
    connect(ToolButton49, &QAction::triggered, this, [this] { ToolButton49Click(); });
    connect(ToolButton50, &QAction::triggered, this, [this] { ToolButton50Click(); });
    connect(ToolButton54, &QAction::triggered, this, [this] { ToolButton54Click(); });
    connect(ToolButton55, &QAction::triggered, this, [this] { ToolButton55Click(); });
    connect(ToolButton1, &QAction::triggered, this, [this] { ToolButton1Click(); });
    connect(ToolButton33, &QAction::triggered, this, [this] { ToolButton33Click(); });
    for (QAction* a : Palette)
        connect(a, &QAction::triggered, this, [this, a] { ToolButton32Click(a); });

    for (QAction* a : {GravityOn, FreezeZonksOn, FreezeEnemiesOn, GravityOff, FreezeZonksoff, FreezeEnemiesOff})
        connect(a, &QAction::triggered, this, [this, a] { Clickgravity(a); });

    // The view and the timer take plain callbacks instead of signals, so each event has a single
    // handler and a new assignment replaces the old one.
    DXDraw->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { DXDrawMouseDown(b, s, x, y); };
    DXDraw->OnMouseMove = [this](TShiftState s, int x, int y) { DXDrawMouseMove(s, x, y); };
    DXDraw->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { DXDrawMouseUp(b, s, x, y); };
    DXTimer->OnTimer = [this](int lag) { DXTimerTimer(lag); };
}

// ---- the menu-change watch

Tfred::MenuItemLook Tfred::look_of(const QAction* a) {
    // The values follow the order of the fields in MenuItemLook; the two flags are both bool, so
    // swapping them would compile unnoticed.
    return {a->text(), a->isEnabled(), a->isVisible(), a->shortcut()};
}

// The present look of each item is stored along with installing the filter, so that the first
// later event has something to be compared with.
void Tfred::watch_menu(QWidget* menu) {
    menu->installEventFilter(this);
    for (QAction* a : menu->actions()) menu_looks_[a] = look_of(a);
}

bool Tfred::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // Actions added to the window itself are not menu changes and are skipped. The event is then
    // passed on in every case, so the menus still handle it.
    if ((t == QEvent::ActionAdded || t == QEvent::ActionRemoved || t == QEvent::ActionChanged) && watched != this)
        menu_event(event);
    return QMainWindow::eventFilter(watched, event);
}

// Whether the menu really changed: an item added or removed, or its caption, enabled state,
// visibility or short-cut changed. A check mark alone is no change.
bool Tfred::menu_event(QEvent* event) {
    // The cast holds because eventFilter lets just the three action event types through, and these
    // are carried by QActionEvent.
    auto* e = static_cast<QActionEvent*>(event);
    const QAction* a = e->action();
    bool changed = false;
    switch (event->type()) {
    case QEvent::ActionAdded:
        menu_looks_[a] = look_of(a);
        // A submenu that arrives later is watched too, so changes inside it are reported like
        // those in the menus present at the start.
        if (a->menu()) a->menu()->installEventFilter(this);
        changed = true;
        break;
    case QEvent::ActionRemoved:
        // Uses the pointer as a key without reading the action, which may be in its own
        // destructor. Erasing also matters because a new action could get the same address and
        // would be compared with the old look.
        menu_looks_.erase(a);
        changed = true;
        break;
    default: {
        const MenuItemLook now = look_of(a);
        auto it = menu_looks_.find(a);
        // An item with no stored look has nothing to be compared with and counts as changed; from
        // then on its look is known.
        if (it == menu_looks_.end()) {
            menu_looks_[a] = now;
            changed = true;
        } else {
            const MenuItemLook& was = it->second;
            changed = was.text != now.text || was.enabled != now.enabled || was.visible != now.visible ||
                      was.shortcut != now.shortcut;
            // Stored only after the comparison: was refers to this same entry, so an earlier write
            // would compare the new look with itself and find no change.
            it->second = now;
        }
        break;
    }
    }
    // The stored looks are updated even while the watch is off; only the call to the handler is
    // held back.
    if (changed && menu_watch_on_) MainMenu1Change();
    return changed;
}
