// The main window's frame: every component with its name, caption, hint, short-cut and start
// state, and the wiring of their events to the handlers.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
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

#include "collection/record_layout.h"
#include "editor/tile_table.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/text_fit.h"
#include "images/pictures.h"
#include "window/level_list_model.h"
#include "window/main_window.h"

namespace {

// The newest window: the store's notices and the application's exceptions go to it, and only it
// takes those hooks back when it goes.
MainWindow* hooks_owner = nullptr;

const QString kFilter = QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv");

// The menu owns the action it makes, so the returned pointer is borrowed and dies with the menu.
QAction* menu_item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A separator is an action too, and gets an object name like the real items so that it can be
// looked up the same way.
QAction* separator_item(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The menu and the action that stands for it in the bar are two objects; both get the same name,
// so a lookup by name must also give the type.
QMenu* top_menu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// A band of the control bar: flat, sized to its contents, movable only within the bar.
QToolBar* band(QMainWindow* bar, const char* name, const QString& caption) {
    // The parent gives the band an owner but no place: it shows up in the rows once build_frame
    // passes it to addToolBar.
    auto* tb = new QToolBar(caption, bar);
    tb->setObjectName(QString::fromLatin1(name));
    tb->setMovable(true);
    tb->setFloatable(false);
    tb->setAllowedAreas(Qt::TopToolBarArea);
    tb->setIconSize(QSize(16, 16));
    // Qt's own show/hide action would change the band behind the back of the panel actions,
    // leaving the menu marks wrong; visibility goes through the bindings in connect_handlers.
    tb->toggleViewAction()->setVisible(false);
    return tb;
}

QAction* separator(QToolBar* tb, const char* name) {
    QAction* a = tb->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The box has no parent yet; QToolBar::addWidget takes it over. The width is a minimum, so a wider
// font can push it out, while the height is fixed to keep the row even.
QCheckBox* check_box(const char* name, const QString& caption, int width) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    c->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
    // Focus by click leaves the box out of the Tab order.
    c->setFocusPolicy(Qt::ClickFocus);
    c->setMinimumWidth(width);
    c->setFixedHeight(22);
    return c;
}

// Like check_box, this returns a widget without a parent for addWidget to take over. The plain
// text format shows a caption literally even if it looks like markup.
QLabel* label(const char* name, const QString& caption, int width, Qt::Alignment align) {
    auto* l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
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
    // QComboBox respects its maximum of visible lines for a list that cannot be edited only where
    // this hint is 0; all other hints pass through to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A band wider than the narrowest window, as a wider font than the layout's makes it, steps the
// font of its texts down a pixel at a time until it fits, rather than have them cut.
void fit_band(QToolBar* band, int width) {
    // Labels and buttons, check boxes included, have captions that would be cut; line edits and
    // the level list are left out and keep their font.
    QList<QWidget*> texts;
    for (QWidget* w : band->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) texts << w;
    // QFontInfo gives real pixels even for a font set in points. With a 13 pixel font the loop
    // tries 12, 11 and so on down to 6, stopping at the first size that fits. A band that fits
    // from the start is left untouched, and one still too wide at 6 stays at 6.
    for (int px = QFontInfo(band->font()).pixelSize() - 1; px >= 6 && band->sizeHint().width() > width; --px) {
        for (QWidget* w : texts) {
            // Starting from the widget's own font keeps its other traits, such as the bold of the
            // Save button and the counters.
            QFont f = w->font();
            f.setPixelSize(px);
            w->setFont(f);
        }
        // The layout caches its size hint; dropping it makes the loop condition measure the new
        // font and not the previous one.
        band->layout()->invalidate();
    }
}

}  // namespace

// The order of the steps matters: the frame is built first, then the handlers are connected, then
// the layout is forced, then the menu watch goes on, and set_up runs last on a finished window.
// Initial marks and texts set while building therefore reach no handler.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), menu_watch_([this] { menu_changed(); }) {
    // A second window takes the hooks over from the first, and they do not return to the first
    // when the second goes.
    hooks_owner = this;
    // The store tells once when it had to move aside a file that is no settings file.
    SettingsStore::on_notice() = [this](const std::string& message) {
        // The frame timer is the last object build_frame makes, so a set pointer means the frame
        // is there for show_notice. A notice that comes earlier, while the window is still being
        // built, goes to the message dialog.
        const QString text = QString::fromStdString(message);
        if (ui_.frame_timer)
            show_notice(text);
        else
            Dialogs::current().show_message(text);
    };
    // Never renamed: the settings keep the window's placement under the key "forms\fred".
    setObjectName(QStringLiteral("fred"));
    // Everything below works through the pointers in ui_ that this call fills.
    build_frame();
    install_title_validator();
    connect_handlers();
    // Lay the frame out now, so the view has its size when it is initialised.
    layout()->activate();
    // The outer layout has just given the central widget its size; this one can now divide that
    // size between the bands and the view. In the other order it would divide a stale size.
    centralWidget()->layout()->activate();
    // The menu has finished loading: from now on every change of it runs the change handler.
    menu_watch_.watch(ui_.main_menu);
    // The menus hanging directly from the bar are watched one by one; an entry without a submenu
    // has nothing to watch.
    for (QAction* a : ui_.main_menu->actions())
        if (a->menu()) menu_watch_.watch(a->menu());
    // Reopen sits inside File, so the loop over the bar's own entries does not reach it.
    menu_watch_.watch(ui_.reopen_menu);
    menu_watch_.switch_on();
    // Run once by hand, for the menu as it was filled before the watch went on.
    menu_changed();
    set_up();
}

MainWindow::~MainWindow() {
    // This comes first because the menus are taken apart later, in part by the base class after
    // this class's members are gone; a change reported then would call menu_changed on a window
    // half destroyed.
    menu_watch_.switch_off();
    // Reopen entries are children of the submenu; the list must not outlive them.
    reopen_items_.clear();
    // The level list reads the records, which go before the widgets do.
    if (ui_.level_lines) ui_.level_lines->show_levels(0);
    // With window A made before window B, destroying A leaves the hooks to B, while destroying B
    // clears them.
    if (hooks_owner == this) {
        hooks_owner = nullptr;
        SettingsStore::on_notice() = nullptr;                                     // it calls into this window
        if (EditorApplication* app = application()) app->on_exception = nullptr;  // it calls into this window
    }
}

// The asterisk is added on the fly and is not kept in base_caption_, so "a.ztv" reads "a.ztv*"
// while marked and marking twice cannot add two.
QString MainWindow::full_caption() const { return caption_marked_ ? base_caption_ + QLatin1Char('*') : base_caption_; }

// A new caption drops the mark, so code that wants both must set the caption first and mark it
// afterwards.
void MainWindow::set_caption(const QString& caption) {
    base_caption_ = caption;
    caption_marked_ = false;
    show_caption();
}

void MainWindow::show_caption() {
    // "[*]" would be taken for Qt's modified-marker placeholder; "[*][*]" shows it literally.
    QString shown = full_caption();
    // For a file called "a[*].ztv" Qt is handed "a[*][*].ztv" and displays "a[*].ztv". The change
    // is made on a copy, so full_caption keeps returning the unescaped text.
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown);
}

// A linear search that steps over empty slots, so it finds a button only after build_frame has
// filled its slot; an unknown name gives null.
QAction* MainWindowUi::palette_button_named(const QString& name) const {
    for (QAction* a : palette_buttons)
        if (a && a->objectName() == name) return a;
    return nullptr;
}

// Builds from top to bottom and connects nothing. The widgets belong to their Qt parents, and ui_
// keeps borrowed pointers to them. Some steps lean on earlier ones: the bands need band_area,
// clear_button needs the filled palette, and fit_band needs bands that already hold their widgets.
void MainWindow::build_frame() {
    // Set before any child exists: children inherit this font, and the widths that fit_band
    // measures depend on it.
    setFont(layout_font(11));  // laid out for MS Sans Serif, height -11
    resize(1008, 453);
    // The 600 is also the width that fit_band gets through minimumWidth(), so a smaller minimum
    // here can shrink the texts of the bands.
    setMinimumSize(600, 400);

    // ---- menu
    ui_.main_menu = new QMenuBar(this);
    ui_.main_menu->setObjectName(QStringLiteral("main_menu"));
    setMenuBar(ui_.main_menu);

    ui_.file_menu = top_menu(ui_.main_menu, "file_menu", QStringLiteral("File"));
    ui_.new_item = menu_item(ui_.file_menu, "new_item", QStringLiteral("New"));
    ui_.new_item->setToolTip(QStringLiteral("Create"));
    separator_item(ui_.file_menu, "file_separator_1");
    ui_.open_item = menu_item(ui_.file_menu, "open_item", QStringLiteral("Open"));
    ui_.open_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ui_.reopen_menu = ui_.file_menu->addMenu(QStringLiteral("Reopen"));
    ui_.reopen_menu->setObjectName(QStringLiteral("reopen_menu"));
    // The action that stands for the submenu in File; disabling it greys out the whole Reopen
    // entry.
    ui_.reopen_item = ui_.reopen_menu->menuAction();
    ui_.reopen_item->setObjectName(QStringLiteral("reopen_item"));
    separator_item(ui_.file_menu, "file_separator_2");
    ui_.save_item = menu_item(ui_.file_menu, "save_item", QStringLiteral("Save"));
    // Save, Save as and Close start greyed out, as does the Save button of the level bar, because
    // the frame is built with no collection open.
    ui_.save_item->setEnabled(false);
    ui_.save_as_item = menu_item(ui_.file_menu, "save_as_item", QStringLiteral("Save as .."));
    ui_.save_as_item->setEnabled(false);
    ui_.close_item = menu_item(ui_.file_menu, "close_item", QStringLiteral("Close"));
    ui_.close_item->setEnabled(false);
    separator_item(ui_.file_menu, "file_separator_3");
    ui_.exit_item = menu_item(ui_.file_menu, "exit_item", QStringLiteral("Exit"));
    ui_.exit_item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    // The toolbar toggles; menu items show their check marks.
    auto toggle = [this](const char* name, const QString& caption) {
        // These actions are put in no menu or toolbar here: they hold the state of a panel, and
        // the bound menu items mirror it. They start checked to match bands that start visible.
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    ui_.levels_panel_action = toggle("levels_panel_action", QStringLiteral("Панель уровней"));
    ui_.objects_panel_action = toggle("objects_panel_action", QStringLiteral("Панель объектов"));
    ui_.tools_panel_action = toggle("tools_panel_action", QStringLiteral("Панель инструментов"));
    ui_.about_action = new QAction(QStringLiteral("О программе"), this);
    ui_.about_action->setObjectName(QStringLiteral("about_action"));
    // The About item carries the short-cut; two actions on one key would cancel each other out.
    ui_.about_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    // The action is added to no widget here, so with this context its key triggers nothing; it
    // holds the sequence that about_item copies below.
    ui_.about_action->setShortcutContext(Qt::WidgetShortcut);

    // The mark has to start equal to that of the panel action, since connect_handlers copies it
    // over only when the action changes.
    auto bound_item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu_item(menu, name, caption);
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    ui_.view_menu = top_menu(ui_.main_menu, "view_menu", QStringLiteral("View"));
    ui_.view_levels_item = bound_item(ui_.view_menu, "view_levels_item", QStringLiteral("Panel levels"));
    ui_.view_objects_item = bound_item(ui_.view_menu, "view_objects_item", QStringLiteral("Panel object"));
    ui_.view_tools_item = bound_item(ui_.view_menu, "view_tools_item", QStringLiteral("Panel tools"));

    ui_.service_menu = top_menu(ui_.main_menu, "service_menu", QStringLiteral("Service"));
    ui_.statistics_item = menu_item(ui_.service_menu, "statistics_item", QStringLiteral("Statistics"));
    ui_.statistics_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    ui_.help_menu = top_menu(ui_.main_menu, "help_menu", QStringLiteral("Help"));
    ui_.about_item = menu_item(ui_.help_menu, "about_item", QStringLiteral("About"));
    ui_.about_item->setShortcut(ui_.about_action->shortcut());

    // This pop-up is not on the menu bar, so the window owns it; a right click on the bands opens
    // it. Its three items mirror those of the View menu.
    ui_.bands_menu = new QMenu(this);
    ui_.bands_menu->setObjectName(QStringLiteral("bands_menu"));
    ui_.bands_levels_item = bound_item(ui_.bands_menu, "bands_levels_item", QStringLiteral("Panel levels"));
    ui_.bands_objects_item = bound_item(ui_.bands_menu, "bands_objects_item", QStringLiteral("Panel objects"));
    ui_.bands_tools_item = bound_item(ui_.bands_menu, "bands_tools_item", QStringLiteral("Panel tools"));

    ui_.port_menu = new QMenu(this);
    ui_.port_menu->setObjectName(QStringLiteral("port_menu"));
    // Unlike the bound items these start unmarked, and no action group ties an On item to its Off
    // item. Qt flips the mark of the clicked item alone, before port_item_clicked runs.
    auto port_item = [this](const char* name, const QString& caption) {
        QAction* a = menu_item(ui_.port_menu, name, caption);
        a->setCheckable(true);
        return a;
    };
    ui_.gravity_on = port_item("gravity_on", QStringLiteral("Gravity On"));
    ui_.freeze_zonks_on = port_item("freeze_zonks_on", QStringLiteral("Freeze Zonks On"));
    ui_.freeze_enemies_on = port_item("freeze_enemies_on", QStringLiteral("Freeze Enemies On"));
    separator_item(ui_.port_menu, "port_separator");
    ui_.gravity_off = port_item("gravity_off", QStringLiteral("Gravity Off"));
    ui_.freeze_zonks_off = port_item("freeze_zonks_off", QStringLiteral("Freeze Zonks Off"));
    ui_.freeze_enemies_off = port_item("freeze_enemies_off", QStringLiteral("Freeze Enemies Off"));

    // ---- client area: control bar, view, hidden page control; status bar below
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    // A second main window used as a plain child: its toolbar area gives the bands rows, breaks
    // and dragging, separate from the outer window.
    ui_.band_area = new QMainWindow(client);
    ui_.band_area->setWindowFlags(Qt::Widget);  // the constructor always makes a window
    ui_.band_area->setObjectName(QStringLiteral("band_area"));
    // The fixed height policy holds the area at the height its bands ask for, and the view below
    // takes what remains.
    ui_.band_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui_.band_area->setDockOptions(QMainWindow::DockOptions());
    // Qt's default here would be its own list of toolbars; the custom policy emits a signal
    // instead, which connect_handlers uses to open bands_menu.
    ui_.band_area->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(ui_.band_area);

    // Row 1: the level panel.
    ui_.level_bar = band(ui_.band_area, "level_bar", QString());
    ui_.level_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ui_.save_button = ui_.level_bar->addAction(QStringLiteral("Save"));
    ui_.save_button->setObjectName(QStringLiteral("save_button"));
    ui_.save_button->setEnabled(false);
    // The toolbar makes a button widget for the action, and the bold font and minimum size can be
    // set only on that widget. It shares its name with the action.
    if (auto* w = ui_.level_bar->widgetForAction(ui_.save_button)) {
        w->setObjectName(QStringLiteral("save_button"));
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
        w->setMinimumSize(37, 21);
    }
    separator(ui_.level_bar, "level_bar_separator_1");
    ui_.level_label = label("level_label", QStringLiteral("Level"), 65, Qt::AlignCenter);
    // This turns the minimum width from label() into a fixed one, so a changing text does not push
    // the controls to its right about.
    ui_.level_label->setFixedWidth(65);
    ui_.level_bar->addWidget(ui_.level_label);
    separator(ui_.level_bar, "level_bar_separator_2");
    ui_.level_list = new QComboBox;
    ui_.level_list->setObjectName(QStringLiteral("level_list"));
    ui_.level_list->setEditable(false);
    ui_.level_list->setFixedWidth(184);
    ui_.level_list->setFocusPolicy(Qt::StrongFocus);
    // Built from the style's name, so the proxy gets a base style of its own. Given the
    // application's style object, QProxyStyle would take ownership of it and delete it along with
    // the combo box.
    auto* list_style = new ScrollingListStyle(QApplication::style()->name());
    // setStyle does not take ownership; the parent is what gets the style deleted with the list.
    list_style->setParent(ui_.level_list);
    ui_.level_list->setStyle(list_style);
    // Lines made from the records when shown: the largest collections hold 700,000 levels, and a
    // standard item per line would take several times the file's size.
    ui_.level_lines = new LevelListModel(coll_.levels, ui_.level_list);
    ui_.level_list->setModel(ui_.level_lines);
    // Its width is fixed: measuring every line for a size hint would take seconds at that count.
    ui_.level_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Every line is one row of text: the drop-down need not measure each to lay them out.
    if (auto* view = qobject_cast<QListView*>(ui_.level_list->view())) view->setUniformItemSizes(true);
    ui_.level_bar->addWidget(ui_.level_list);
    separator(ui_.level_bar, "level_bar_separator_3");
    ui_.title_edit = new QLineEdit;
    ui_.title_edit->setObjectName(QStringLiteral("title_edit"));
    ui_.title_edit->setMaxLength(kTitleLength);
    ui_.title_edit->setFixedWidth(159);
    ui_.title_edit->setFixedHeight(21);
    ui_.title_edit->setFocusPolicy(Qt::ClickFocus);
    ui_.level_bar->addWidget(ui_.title_edit);
    ui_.band_area->addToolBar(Qt::TopToolBarArea, ui_.level_bar);
    // The break makes the next band start a new row; without it the bands would line up side by
    // side.
    ui_.band_area->addToolBarBreak(Qt::TopToolBarArea);

    // Row 2: the level options.
    ui_.options_bar = band(ui_.band_area, "options_bar", QStringLiteral("Опции"));
    separator(ui_.options_bar, "options_bar_separator");
    ui_.gravity_box = check_box("gravity_box", QStringLiteral("Gravitation"), 70);
    ui_.options_bar->addWidget(ui_.gravity_box);
    // The blanks in this caption and some others are part of the spacing, and they count in the
    // width that fit_band measures.
    ui_.freeze_zonks_box = check_box("freeze_zonks_box", QStringLiteral("    Freeze Zonks"), 96);
    ui_.options_bar->addWidget(ui_.freeze_zonks_box);
    ui_.infotrons_needed_label =
        label("infotrons_needed_label", QStringLiteral("Infotron Needed   "), 97, Qt::AlignRight | Qt::AlignVCenter);
    ui_.options_bar->addWidget(ui_.infotrons_needed_label);
    ui_.infotrons_needed_edit = new QLineEdit;
    ui_.infotrons_needed_edit->setObjectName(QStringLiteral("infotrons_needed_edit"));
    // Three characters are enough for numbers up to 999; the limit counts characters and does not
    // check for digits.
    ui_.infotrons_needed_edit->setMaxLength(3);
    ui_.infotrons_needed_edit->setFixedWidth(47);
    ui_.infotrons_needed_edit->setFixedHeight(22);
    ui_.infotrons_needed_edit->setFocusPolicy(Qt::ClickFocus);
    ui_.options_bar->addWidget(ui_.infotrons_needed_edit);
    ui_.all_box = check_box("all_box", QStringLiteral("   All"), 39);
    ui_.options_bar->addWidget(ui_.all_box);
    ui_.counters_caption =
        label("counters_caption", QStringLiteral("  Infotrons/Electrons"), 110, Qt::AlignRight | Qt::AlignVCenter);
    ui_.options_bar->addWidget(ui_.counters_caption);
    ui_.counters_label = label("counters_label", QStringLiteral("0/0"), 63, Qt::AlignCenter);
    QFont bold = ui_.counters_label->font();
    bold.setBold(true);
    ui_.counters_label->setFont(bold);
    ui_.options_bar->addWidget(ui_.counters_label);
    ui_.band_area->addToolBar(Qt::TopToolBarArea, ui_.options_bar);
    ui_.band_area->addToolBarBreak(Qt::TopToolBarArea);

    // Row 3: drawing tools and level copy.
    ui_.tools_bar = band(ui_.band_area, "tools_bar", QStringLiteral("Опции"));
    ui_.tool_group = new QActionGroup(this);
    ui_.tool_group->setObjectName(QStringLiteral("tool_group"));
    ui_.tool_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // The name picks the picture as well as naming the action and its widget, so renaming a button
    // here also changes which glyph is asked for.
    auto button = [this](const char* name, const QString& hint) {
        QAction* a = ui_.tools_bar->addAction(button_glyph(QString::fromLatin1(name)), hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        if (auto* w = ui_.tools_bar->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // A tool is a button that stays down: the exclusive group releases the previous tool when
    // another is checked. The two level copy buttons are made with button() alone and so stay out
    // of the group.
    auto tool = [this, &button](const char* name, const QString& hint) {
        QAction* a = button(name, hint);
        a->setCheckable(true);
        ui_.tool_group->addAction(a);
        return a;
    };
    for (const ToolButton& b : tool_buttons) {
        // Select is made outside the table's own entries and put in just before RectangleFill, so
        // its place follows that entry. It is disabled and hidden, and the loop over tool_buttons
        // in connect_handlers does not connect it.
        if (b.tool == Tool::RectangleFill) {
            ui_.select_tool = tool("select_tool", QStringLiteral("Select"));
            ui_.select_tool->setEnabled(false);
            ui_.select_tool->setVisible(false);
        }
        QAction* a = tool(b.name, QString::fromLatin1(b.hint));
        // Each table entry carries a pointer to the ui_ field that receives its action;
        // connect_handlers reads the same field back.
        ui_.*b.button = a;
    }
    // The first tool is marked without running tool_chosen: nothing is connected yet, and
    // setChecked does not emit triggered in any case.
    ui_.single_tool->setChecked(true);
    separator(ui_.tools_bar, "tools_bar_separator");
    ui_.copy_level_button = button("copy_level_button", QStringLiteral("Copy Level to clipboard"));
    ui_.paste_level_button = button("paste_level_button", QStringLiteral("Paste Level from clipboard"));
    ui_.band_area->addToolBar(Qt::TopToolBarArea, ui_.tools_bar);
    ui_.band_area->addToolBarBreak(Qt::TopToolBarArea);

    // Row 4: the object palette, two rows of buttons 23 pixels apart.
    ui_.palette_bar = band(ui_.band_area, "palette_bar", QStringLiteral("Объекты"));
    ui_.palette_group = new QActionGroup(this);
    ui_.palette_group->setObjectName(QStringLiteral("palette_group"));
    ui_.palette_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    auto* palette = new QWidget;
    palette->setObjectName(QStringLiteral("palette"));
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Rows in the table count from 1, so slot 0 stays unused and three slots serve two rows.
    int column_in_row[3] = {0, 0, 0};
    for (size_t i = 0; i < kPaletteButtons.size(); ++i) {
        const PaletteButtonInfo& info = kPaletteButtons[i];
        const QString name = QString::fromLatin1(info.name);
        auto* a = new QAction(button_glyph(name), QString(), this);
        a->setObjectName(name);
        a->setData(info.code);  // the tile code, as the button's Tag
        a->setToolTip(QString::fromLatin1(info.hint));
        // Grouped entries are a choice of which one stays marked; the others are plain push
        // buttons, and clicking one leaves the marked choice alone.
        if (info.grouped) {
            a->setCheckable(true);
            ui_.palette_group->addAction(a);
        }
        auto* b = new QToolButton(palette);
        b->setObjectName(name);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(23, 23);
        // The first entry with row 2 goes to grid row 1, column 0, and the next one of that row to
        // column 1, whatever entries of row 1 stand between them in the table. A row number above
        // 2 would run past the counters.
        grid->addWidget(b, info.row - 1, column_in_row[info.row]++);
        // The slot number equals the entry's index in kPaletteButtons, so either can be used to
        // find the other.
        ui_.palette_buttons[i] = a;
    }
    ui_.clear_button = ui_.palette_button_named(QStringLiteral("clear_button"));
    ui_.palette_bar->addWidget(palette);
    ui_.band_area->addToolBar(Qt::TopToolBarArea, ui_.palette_bar);
    // Done once the bands hold their widgets, as the measured width depends on them. The palette
    // is left out because its buttons are icons of a fixed size, with no text to shrink.
    for (QToolBar* tb : {ui_.level_bar, ui_.options_bar, ui_.tools_bar}) fit_band(tb, minimumWidth());

    // The view fills the middle.
    ui_.map_view = new DrawingSurface(client);
    ui_.map_view->setObjectName(QStringLiteral("map_view"));
    // With tracking on, moves arrive even while no mouse button is held.
    ui_.map_view->setMouseTracking(true);
    ui_.map_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The view may shrink almost to nothing when the window is small, but its size never reaches
    // zero.
    ui_.map_view->setMinimumSize(1, 1);
    // The stretch of 1 hands the spare height to the view; the other parts of the column have
    // none.
    column->addWidget(ui_.map_view, 1);
    load_tile_pictures(tile_pictures_);

    // Never shown: the diagnostic dumps of the current level.
    ui_.dump_pages = new QTabWidget(client);
    ui_.dump_pages->setObjectName(QStringLiteral("dump_pages"));
    ui_.dump_pages->setFixedHeight(60);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(11);
    // Builds one tab with a text field that fills it. The field is handed back through the
    // reference, straight into its ui_ member, and the page is the return value.
    auto sheet = [this, &courier](const char* name, const char* edit_name, const QString& caption,
                                  QPlainTextEdit*& edit) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        edit = new QPlainTextEdit(page);
        edit->setObjectName(QString::fromLatin1(edit_name));
        edit->setFont(courier);
        fill->addWidget(edit);
        ui_.dump_pages->addTab(page, caption);
        return page;
    };
    ui_.classic_dump_page = sheet("classic_dump_page", "classic_dump", QStringLiteral("Korbalux"), ui_.classic_dump);
    ui_.ztv_dump_page = sheet("ztv_dump_page", "ztv_dump", QStringLiteral("Zintavor"), ui_.ztv_dump);
    ui_.dump_pages->setCurrentWidget(ui_.ztv_dump_page);
    // Hidden explicitly, so showing the window does not show it as well, and the column reserves
    // no height for it.
    ui_.dump_pages->setVisible(false);
    column->addWidget(ui_.dump_pages);

    ui_.status_panels = new StatusPanels({110, 100, 110, 110, 110}, this);
    ui_.status_panels->setObjectName(QStringLiteral("status_panels"));
    ui_.status_panels->set_panel_text(0, QStringLiteral("format file: none"));
    setStatusBar(ui_.status_panels);

    ui_.frame_timer = new FrameTimer(this);
    ui_.frame_timer->setObjectName(QStringLiteral("frame_timer"));
    ui_.frame_timer->interval = 0;
    ui_.frame_timer->active_only = true;

    open_dialog_.filter = kFilter;
    save_dialog_.filter = kFilter;
}

// Has to run exactly once, after build_frame: a second call would make each signal run its handler
// twice. The window is the context object of most connections, so Qt drops them when it goes.
void MainWindow::connect_handlers() {
    connect(ui_.new_item, &QAction::triggered, this, [this] { new_collection(); });
    connect(ui_.open_item, &QAction::triggered, this, [this] { open_collection(); });
    connect(ui_.save_item, &QAction::triggered, this, [this] { save_file(); });
    connect(ui_.save_as_item, &QAction::triggered, this, [this] { save_file_as(); });
    connect(ui_.close_item, &QAction::triggered, this, [this] { close_collection(); });
    connect(ui_.exit_item, &QAction::triggered, this, [this] { exit_program(); });
    connect(ui_.statistics_item, &QAction::triggered, this, [this] { show_statistics(); });
    connect(ui_.about_item, &QAction::triggered, this, [this] { show_about(); });
    connect(ui_.about_action, &QAction::triggered, this, [this] { show_about(); });

    // A bound item has flipped its own mark; the execute handler flips the action, and the
    // items then take the action's mark (the same value).
    struct Binding {
        // One row per panel. The handler and the toolbar are member pointers, so a single loop can
        // wire the three panels alike.
        QAction* action;
        QAction* view_item;
        QAction* popup_item;
        void (MainWindow::*execute)();
        QToolBar* MainWindowUi::*toolbar;
    };
    const Binding bindings[] = {
        {ui_.levels_panel_action, ui_.view_levels_item, ui_.bands_levels_item, &MainWindow::toggle_levels_panel,
         &MainWindowUi::level_bar},
        {ui_.objects_panel_action, ui_.view_objects_item, ui_.bands_objects_item, &MainWindow::toggle_objects_panel,
         &MainWindowUi::palette_bar},
        {ui_.tools_panel_action, ui_.view_tools_item, ui_.bands_tools_item, &MainWindow::toggle_tools_panel,
         &MainWindowUi::options_bar},
    };
    for (const Binding& b : bindings) {
        // The lambdas outlive the local table, so they capture copies of the pointers and not a
        // reference to the row.
        QAction* view_item = b.view_item;
        QAction* popup_item = b.popup_item;
        auto execute = b.execute;
        connect(view_item, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        connect(popup_item, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        // Say both items are marked and the one in View is clicked: it goes off, the handler turns
        // the action off, and this clears the pop-up's item while the clicked one already agrees.
        // It cannot loop, since setChecked emits no triggered.
        connect(b.action, &QAction::toggled, this, [view_item, popup_item](bool on) {
            view_item->setChecked(on);
            popup_item->setChecked(on);
        });
        // Triggered by code, the action has already flipped itself: only the toolbar follows.
        auto toolbar = b.toolbar;
        QAction* action = b.action;
        connect(action, &QAction::triggered, this,
                [this, toolbar, action] { (ui_.*toolbar)->setVisible(action->isChecked()); });
    }
    // The bar's height follows the bands that are shown.
    for (QToolBar* tb : {ui_.level_bar, ui_.palette_bar, ui_.options_bar, ui_.tools_bar})
        connect(tb, &QToolBar::visibilityChanged, ui_.band_area, [this](bool) { ui_.band_area->updateGeometry(); });
    // The point arrives in the coordinates of band_area, while exec wants screen coordinates.
    connect(ui_.band_area, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ui_.bands_menu->exec(ui_.band_area->mapToGlobal(at)); });

    connect(ui_.save_button, &QAction::triggered, this, [this] { save_file(); });
    // activated comes from a choice by the user; selecting a line from code does not emit it and
    // so does not run level_chosen.
    connect(ui_.level_list, &QComboBox::activated, this, [this](int) { level_chosen(); });
    // Unlike activated above, textChanged and toggled also fire when code changes the value, so
    // the handlers from here to all_toggled run while a level is being put into the controls too,
    // unless signals are blocked.
    connect(ui_.title_edit, &QLineEdit::textChanged, this, [this](const QString&) { title_edited(); });
    connect(ui_.gravity_box, &QCheckBox::toggled, this, [this](bool) { gravity_toggled(); });
    connect(ui_.freeze_zonks_box, &QCheckBox::toggled, this, [this](bool) { freeze_zonks_toggled(); });
    connect(ui_.infotrons_needed_edit, &QLineEdit::textChanged, this,
            [this](const QString&) { infotrons_needed_edited(); });
    connect(ui_.all_box, &QCheckBox::toggled, this, [this](bool) { all_toggled(); });

    for (const ToolButton& b : tool_buttons) {
        QAction* a = ui_.*b.button;
        connect(a, &QAction::triggered, this, [this, a] { tool_chosen(a); });
    }
    connect(ui_.copy_level_button, &QAction::triggered, this, [this] { copy_current_level(); });
    connect(ui_.paste_level_button, &QAction::triggered, this, [this] { paste_into_current_level(); });
    // Grouped and plain buttons share one handler, which gets the action itself and can read the
    // tile code from its data. Clicking the button already marked still emits triggered, so the
    // handler runs again.
    for (QAction* a : ui_.palette_buttons) connect(a, &QAction::triggered, this, [this, a] { palette_clicked(a); });

    for (QAction* a : {ui_.gravity_on, ui_.freeze_zonks_on, ui_.freeze_enemies_on, ui_.gravity_off,
                       ui_.freeze_zonks_off, ui_.freeze_enemies_off})
        connect(a, &QAction::triggered, this, [this, a] { port_item_clicked(a); });

    // These are callbacks, not signals: each holds one handler, and assigning another would
    // replace it.
    ui_.map_view->on_mouse_down = [this](MouseButton b, ShiftState s, int x, int y) { view_mouse_down(b, s, x, y); };
    ui_.map_view->on_mouse_move = [this](ShiftState s, int x, int y) { view_mouse_move(s, x, y); };
    ui_.map_view->on_mouse_up = [this](MouseButton b, ShiftState s, int x, int y) { view_mouse_up(b, s, x, y); };
    ui_.frame_timer->on_tick = [this](int lag) { frame_tick(lag); };
}
