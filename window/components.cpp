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

#include "collection/record_layout.h"
#include "editor/tile_table.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/text_fit.h"
#include "images/pictures.h"
#include "window/level_list_model.h"
#include "window/main_window.h"

MainWindow* main_window = nullptr;

namespace {

const QString kFilter = QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv");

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

QMenu* top_menu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// A band of the control bar: flat, sized to its contents, movable only within the bar.
QToolBar* band(QMainWindow* bar, const char* name, const QString& caption) {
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
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A band wider than the narrowest window, as a wider font than the layout's makes it, steps the
// font of its texts down a pixel at a time until it fits, rather than have them cut.
void fit_band(QToolBar* band, int width) {
    QList<QWidget*> texts;
    for (QWidget* w : band->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) texts << w;
    for (int px = QFontInfo(band->font()).pixelSize() - 1; px >= 6 && band->sizeHint().width() > width; --px) {
        for (QWidget* w : texts) {
            QFont f = w->font();
            f.setPixelSize(px);
            w->setFont(f);
        }
        band->layout()->invalidate();
    }
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    main_window = this;
    // The store tells once when it had to move aside a file that is no settings file.
    SettingsStore::on_notice() = [this](const std::string& message) {
        const QString text = QString::fromStdString(message);
        if (frame_timer) show_notice(text);
        else Dialogs::current().show_message(text);
    };
    setObjectName(QStringLiteral("fred"));
    build_frame();
    install_title_validator();
    connect_handlers();
    // Lay the frame out now, so the view has its size when it is initialised.
    layout()->activate();
    centralWidget()->layout()->activate();
    // The menu has finished loading: from now on every change of it runs the change handler.
    watch_menu(main_menu);
    for (QAction* a : main_menu->actions())
        if (a->menu()) watch_menu(a->menu());
    watch_menu(reopen_menu);
    menu_watch_on_ = true;
    menu_changed();
    set_up();
}

MainWindow::~MainWindow() {
    menu_watch_on_ = false;
    // Reopen entries are children of the submenu; the list must not outlive them.
    reopen_items.clear();
    // The level list reads the records, which go before the widgets do.
    if (level_lines) level_lines->show_levels(0);
    if (main_window == this) {
        main_window = nullptr;
        SettingsStore::on_notice() = nullptr;  // it calls into this window
        if (EditorApplication* app = application()) app->on_exception = nullptr;  // it calls into this window
    }
}

QString MainWindow::full_caption() const { return caption_marked ? base_caption + QLatin1Char('*') : base_caption; }

void MainWindow::set_caption(const QString& caption) {
    base_caption = caption;
    caption_marked = false;
    show_caption();
}

void MainWindow::show_caption() {
    // "[*]" would be taken for Qt's modified-marker placeholder; "[*][*]" shows it literally.
    QString shown = full_caption();
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown);
}

QAction* MainWindow::palette_button_named(const QString& name) const {
    for (QAction* a : palette_buttons)
        if (a && a->objectName() == name) return a;
    return nullptr;
}

void MainWindow::build_frame() {
    setFont(layout_font(11));  // laid out for MS Sans Serif, height -11
    resize(1008, 453);
    setMinimumSize(600, 400);

    // ---- menu
    main_menu = new QMenuBar(this);
    main_menu->setObjectName(QStringLiteral("main_menu"));
    setMenuBar(main_menu);

    file_menu = top_menu(main_menu, "file_menu", QStringLiteral("File"));
    new_item = menu_item(file_menu, "new_item", QStringLiteral("New"));
    new_item->setToolTip(QStringLiteral("Create"));
    separator_item(file_menu, "file_separator_1");
    open_item = menu_item(file_menu, "open_item", QStringLiteral("Open"));
    open_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    reopen_menu = file_menu->addMenu(QStringLiteral("Reopen"));
    reopen_menu->setObjectName(QStringLiteral("reopen_menu"));
    reopen_item = reopen_menu->menuAction();
    reopen_item->setObjectName(QStringLiteral("reopen_item"));
    separator_item(file_menu, "file_separator_2");
    save_item = menu_item(file_menu, "save_item", QStringLiteral("Save"));
    save_item->setEnabled(false);
    save_as_item = menu_item(file_menu, "save_as_item", QStringLiteral("Save as .."));
    save_as_item->setEnabled(false);
    close_item = menu_item(file_menu, "close_item", QStringLiteral("Close"));
    close_item->setEnabled(false);
    separator_item(file_menu, "file_separator_3");
    exit_item = menu_item(file_menu, "exit_item", QStringLiteral("Exit"));
    exit_item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    // The toolbar toggles; menu items show their check marks.
    auto toggle = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    levels_panel_action = toggle("levels_panel_action", QStringLiteral("Панель уровней"));
    objects_panel_action = toggle("objects_panel_action", QStringLiteral("Панель объектов"));
    tools_panel_action = toggle("tools_panel_action", QStringLiteral("Панель инструментов"));
    about_action = new QAction(QStringLiteral("О программе"), this);
    about_action->setObjectName(QStringLiteral("about_action"));
    // The About item carries the short-cut; two actions on one key would cancel each other out.
    about_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    about_action->setShortcutContext(Qt::WidgetShortcut);

    auto bound_item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu_item(menu, name, caption);
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    view_menu = top_menu(main_menu, "view_menu", QStringLiteral("View"));
    view_levels_item = bound_item(view_menu, "view_levels_item", QStringLiteral("Panel levels"));
    view_objects_item = bound_item(view_menu, "view_objects_item", QStringLiteral("Panel object"));
    view_tools_item = bound_item(view_menu, "view_tools_item", QStringLiteral("Panel tools"));

    service_menu = top_menu(main_menu, "service_menu", QStringLiteral("Service"));
    statistics_item = menu_item(service_menu, "statistics_item", QStringLiteral("Statistics"));
    statistics_item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    help_menu = top_menu(main_menu, "help_menu", QStringLiteral("Help"));
    about_item = menu_item(help_menu, "about_item", QStringLiteral("About"));
    about_item->setShortcut(about_action->shortcut());

    bands_menu = new QMenu(this);
    bands_menu->setObjectName(QStringLiteral("bands_menu"));
    bands_levels_item = bound_item(bands_menu, "bands_levels_item", QStringLiteral("Panel levels"));
    bands_objects_item = bound_item(bands_menu, "bands_objects_item", QStringLiteral("Panel objects"));
    bands_tools_item = bound_item(bands_menu, "bands_tools_item", QStringLiteral("Panel tools"));

    port_menu = new QMenu(this);
    port_menu->setObjectName(QStringLiteral("port_menu"));
    auto port_item = [this](const char* name, const QString& caption) {
        QAction* a = menu_item(port_menu, name, caption);
        a->setCheckable(true);
        return a;
    };
    gravity_on = port_item("gravity_on", QStringLiteral("Gravity On"));
    freeze_zonks_on = port_item("freeze_zonks_on", QStringLiteral("Freeze Zonks On"));
    freeze_enemies_on = port_item("freeze_enemies_on", QStringLiteral("Freeze Enemies On"));
    separator_item(port_menu, "port_separator");
    gravity_off = port_item("gravity_off", QStringLiteral("Gravity Off"));
    freeze_zonks_off = port_item("freeze_zonks_off", QStringLiteral("Freeze Zonks Off"));
    freeze_enemies_off = port_item("freeze_enemies_off", QStringLiteral("Freeze Enemies Off"));

    // ---- client area: control bar, view, hidden page control; status bar below
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    band_area = new QMainWindow(client);
    band_area->setWindowFlags(Qt::Widget);  // the constructor always makes a window
    band_area->setObjectName(QStringLiteral("band_area"));
    band_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    band_area->setDockOptions(QMainWindow::DockOptions());
    band_area->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(band_area);

    // Row 1: the level panel.
    level_bar = band(band_area, "level_bar", QString());
    level_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    save_button = level_bar->addAction(QStringLiteral("Save"));
    save_button->setObjectName(QStringLiteral("save_button"));
    save_button->setEnabled(false);
    if (auto* w = level_bar->widgetForAction(save_button)) {
        w->setObjectName(QStringLiteral("save_button"));
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
        w->setMinimumSize(37, 21);
    }
    separator(level_bar, "level_bar_separator_1");
    level_label = label("level_label", QStringLiteral("Level"), 65, Qt::AlignCenter);
    level_label->setFixedWidth(65);
    level_bar->addWidget(level_label);
    separator(level_bar, "level_bar_separator_2");
    level_list = new QComboBox;
    level_list->setObjectName(QStringLiteral("level_list"));
    level_list->setEditable(false);
    level_list->setFixedWidth(184);
    level_list->setFocusPolicy(Qt::StrongFocus);
    auto* list_style = new ScrollingListStyle(QApplication::style()->name());
    list_style->setParent(level_list);
    level_list->setStyle(list_style);
    // Lines made from the records when shown: the largest collections hold 700,000 levels, and a
    // standard item per line would take several times the file's size.
    level_lines = new LevelListModel(coll.levels, level_list);
    level_list->setModel(level_lines);
    // Its width is fixed: measuring every line for a size hint would take seconds at that count.
    level_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Every line is one row of text: the drop-down need not measure each to lay them out.
    if (auto* view = qobject_cast<QListView*>(level_list->view())) view->setUniformItemSizes(true);
    level_bar->addWidget(level_list);
    separator(level_bar, "level_bar_separator_3");
    title_edit = new QLineEdit;
    title_edit->setObjectName(QStringLiteral("title_edit"));
    title_edit->setMaxLength(kTitleLength);
    title_edit->setFixedWidth(159);
    title_edit->setFixedHeight(21);
    title_edit->setFocusPolicy(Qt::ClickFocus);
    level_bar->addWidget(title_edit);
    band_area->addToolBar(Qt::TopToolBarArea, level_bar);
    band_area->addToolBarBreak(Qt::TopToolBarArea);

    // Row 2: the level options.
    options_bar = band(band_area, "options_bar", QStringLiteral("Опции"));
    separator(options_bar, "options_bar_separator");
    gravity_box = check_box("gravity_box", QStringLiteral("Gravitation"), 70);
    options_bar->addWidget(gravity_box);
    freeze_zonks_box = check_box("freeze_zonks_box", QStringLiteral("    Freeze Zonks"), 96);
    options_bar->addWidget(freeze_zonks_box);
    infotrons_needed_label = label("infotrons_needed_label", QStringLiteral("Infotron Needed   "), 97, Qt::AlignRight | Qt::AlignVCenter);
    options_bar->addWidget(infotrons_needed_label);
    infotrons_needed_edit = new QLineEdit;
    infotrons_needed_edit->setObjectName(QStringLiteral("infotrons_needed_edit"));
    infotrons_needed_edit->setMaxLength(3);
    infotrons_needed_edit->setFixedWidth(47);
    infotrons_needed_edit->setFixedHeight(22);
    infotrons_needed_edit->setFocusPolicy(Qt::ClickFocus);
    options_bar->addWidget(infotrons_needed_edit);
    all_box = check_box("all_box", QStringLiteral("   All"), 39);
    options_bar->addWidget(all_box);
    counters_caption = label("counters_caption", QStringLiteral("  Infotrons/Electrons"), 110, Qt::AlignRight | Qt::AlignVCenter);
    options_bar->addWidget(counters_caption);
    counters_label = label("counters_label", QStringLiteral("0/0"), 63, Qt::AlignCenter);
    QFont bold = counters_label->font();
    bold.setBold(true);
    counters_label->setFont(bold);
    options_bar->addWidget(counters_label);
    band_area->addToolBar(Qt::TopToolBarArea, options_bar);
    band_area->addToolBarBreak(Qt::TopToolBarArea);

    // Row 3: drawing tools and level copy.
    tools_bar = band(band_area, "tools_bar", QStringLiteral("Опции"));
    tool_group = new QActionGroup(this);
    tool_group->setObjectName(QStringLiteral("tool_group"));
    tool_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    auto tool = [this](const char* name, const QString& hint) {
        QAction* a = tools_bar->addAction(button_glyph(QString::fromLatin1(name)), hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setCheckable(true);
        tool_group->addAction(a);
        if (auto* w = tools_bar->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name));
        return a;
    };
    for (const ToolButton& b : tool_buttons) {
        if (b.tool == Tool::RectangleFill) {
            select_tool = tool("select_tool", QStringLiteral("Select"));
            select_tool->setEnabled(false);
            select_tool->setVisible(false);
        }
        QAction* a = tool(b.name, QString::fromLatin1(b.hint));
        a->setData(int(b.tool));
        this->*b.button = a;
    }
    single_tool->setChecked(true);
    separator(tools_bar, "tools_bar_separator");
    auto button = [this](const char* name, const QString& hint) {
        QAction* a = tools_bar->addAction(button_glyph(QString::fromLatin1(name)), hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        if (auto* w = tools_bar->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name));
        return a;
    };
    copy_level_button = button("copy_level_button", QStringLiteral("Copy Level to clipboard"));
    paste_level_button = button("paste_level_button", QStringLiteral("Paste Level from clipboard"));
    band_area->addToolBar(Qt::TopToolBarArea, tools_bar);
    band_area->addToolBarBreak(Qt::TopToolBarArea);

    // Row 4: the object palette, two rows of buttons 23 pixels apart.
    palette_bar = band(band_area, "palette_bar", QStringLiteral("Объекты"));
    palette_group = new QActionGroup(this);
    palette_group->setObjectName(QStringLiteral("palette_group"));
    palette_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    auto* palette = new QWidget;
    palette->setObjectName(QStringLiteral("palette"));
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    int column_in_row[3] = {0, 0, 0};
    for (size_t i = 0; i < kPaletteButtons.size(); ++i) {
        const PaletteButtonInfo& info = kPaletteButtons[i];
        const QString name = QString::fromLatin1(info.name);
        auto* a = new QAction(button_glyph(name), QString(), this);
        a->setObjectName(name);
        a->setData(info.code);  // the tile code, as the button's Tag
        a->setToolTip(QString::fromLatin1(info.hint));
        if (info.grouped) {
            a->setCheckable(true);
            palette_group->addAction(a);
        }
        auto* b = new QToolButton(palette);
        b->setObjectName(name);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(23, 23);
        grid->addWidget(b, info.row - 1, column_in_row[info.row]++);
        palette_buttons[i] = a;
    }
    clear_button = palette_button_named(QStringLiteral("clear_button"));
    palette_bar->addWidget(palette);
    band_area->addToolBar(Qt::TopToolBarArea, palette_bar);
    for (QToolBar* tb : {level_bar, options_bar, tools_bar}) fit_band(tb, minimumWidth());

    // The view fills the middle.
    map_view = new DrawingSurface(client);
    map_view->setObjectName(QStringLiteral("map_view"));
    map_view->setMouseTracking(true);
    map_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    map_view->setMinimumSize(1, 1);
    column->addWidget(map_view, 1);
    load_tile_pictures(tile_pictures);

    // Never shown: the diagnostic dumps of the current level.
    dump_pages = new QTabWidget(client);
    dump_pages->setObjectName(QStringLiteral("dump_pages"));
    dump_pages->setFixedHeight(60);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(11);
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
        dump_pages->addTab(page, caption);
        return page;
    };
    classic_dump_page = sheet("classic_dump_page", "classic_dump", QStringLiteral("Korbalux"), classic_dump);
    ztv_dump_page = sheet("ztv_dump_page", "ztv_dump", QStringLiteral("Zintavor"), ztv_dump);
    dump_pages->setCurrentWidget(ztv_dump_page);
    dump_pages->setVisible(false);
    column->addWidget(dump_pages);

    status_panels = new StatusPanels({110, 100, 110, 110, 110}, this);
    status_panels->setObjectName(QStringLiteral("status_panels"));
    status_panels->set_panel_text(0, QStringLiteral("format file: none"));
    setStatusBar(status_panels);

    frame_timer = new FrameTimer(this);
    frame_timer->setObjectName(QStringLiteral("frame_timer"));
    frame_timer->interval = 0;
    frame_timer->active_only = true;

    open_dialog.filter = kFilter;
    save_dialog.filter = kFilter;
}

void MainWindow::connect_handlers() {
    connect(new_item, &QAction::triggered, this, [this] { new_collection(); });
    connect(open_item, &QAction::triggered, this, [this] { open_collection(); });
    connect(save_item, &QAction::triggered, this, [this] { save_file(); });
    connect(save_as_item, &QAction::triggered, this, [this] { save_file_as(); });
    connect(close_item, &QAction::triggered, this, [this] { close_collection(); });
    connect(exit_item, &QAction::triggered, this, [this] { exit_program(); });
    connect(statistics_item, &QAction::triggered, this, [this] { show_statistics(); });
    connect(about_item, &QAction::triggered, this, [this] { show_about(); });
    connect(about_action, &QAction::triggered, this, [this] { show_about(); });

    // A bound item has flipped its own mark; the execute handler flips the action, and the
    // items then take the action's mark (the same value).
    struct Binding {
        QAction* action;
        QAction* view_item;
        QAction* popup_item;
        void (MainWindow::*execute)();
        QToolBar* MainWindow::*toolbar;
    };
    const Binding bindings[] = {
        {levels_panel_action, view_levels_item, bands_levels_item, &MainWindow::toggle_levels_panel, &MainWindow::level_bar},
        {objects_panel_action, view_objects_item, bands_objects_item, &MainWindow::toggle_objects_panel, &MainWindow::palette_bar},
        {tools_panel_action, view_tools_item, bands_tools_item, &MainWindow::toggle_tools_panel, &MainWindow::options_bar},
    };
    for (const Binding& b : bindings) {
        QAction* view_item = b.view_item;
        QAction* popup_item = b.popup_item;
        auto execute = b.execute;
        connect(view_item, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        connect(popup_item, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        connect(b.action, &QAction::toggled, this, [view_item, popup_item](bool on) {
            view_item->setChecked(on);
            popup_item->setChecked(on);
        });
        // Triggered by code, the action has already flipped itself: only the toolbar follows.
        auto toolbar = b.toolbar;
        QAction* action = b.action;
        connect(action, &QAction::triggered, this, [this, toolbar, action] { (this->*toolbar)->setVisible(action->isChecked()); });
    }
    // The bar's height follows the bands that are shown.
    for (QToolBar* tb : {level_bar, palette_bar, options_bar, tools_bar})
        connect(tb, &QToolBar::visibilityChanged, band_area, [this](bool) { band_area->updateGeometry(); });
    connect(band_area, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { bands_menu->exec(band_area->mapToGlobal(at)); });

    connect(save_button, &QAction::triggered, this, [this] { save_file(); });
    connect(level_list, &QComboBox::activated, this, [this](int) { level_chosen(); });
    connect(title_edit, &QLineEdit::textChanged, this, [this](const QString&) { title_edited(); });
    connect(gravity_box, &QCheckBox::toggled, this, [this](bool) { gravity_toggled(); });
    connect(freeze_zonks_box, &QCheckBox::toggled, this, [this](bool) { freeze_zonks_toggled(); });
    connect(infotrons_needed_edit, &QLineEdit::textChanged, this, [this](const QString&) { infotrons_needed_edited(); });
    connect(all_box, &QCheckBox::toggled, this, [this](bool) { all_toggled(); });

    for (const ToolButton& b : tool_buttons) {
        QAction* a = this->*b.button;
        connect(a, &QAction::triggered, this, [this, a] { tool_chosen(a); });
    }
    connect(copy_level_button, &QAction::triggered, this, [this] { copy_current_level(); });
    connect(paste_level_button, &QAction::triggered, this, [this] { paste_into_current_level(); });
    for (QAction* a : palette_buttons)
        connect(a, &QAction::triggered, this, [this, a] { palette_clicked(a); });

    for (QAction* a : {gravity_on, freeze_zonks_on, freeze_enemies_on, gravity_off, freeze_zonks_off, freeze_enemies_off})
        connect(a, &QAction::triggered, this, [this, a] { port_item_clicked(a); });

    map_view->on_mouse_down = [this](MouseButton b, ShiftState s, int x, int y) { view_mouse_down(b, s, x, y); };
    map_view->on_mouse_move = [this](ShiftState s, int x, int y) { view_mouse_move(s, x, y); };
    map_view->on_mouse_up = [this](MouseButton b, ShiftState s, int x, int y) { view_mouse_up(b, s, x, y); };
    frame_timer->on_tick = [this](int lag) { frame_tick(lag); };
}

// ---- the menu-change watch

MainWindow::MenuItemLook MainWindow::look_of(const QAction* a) {
    return {a->text(), a->isEnabled(), a->isVisible(), a->shortcut()};
}

void MainWindow::watch_menu(QWidget* menu) {
    menu->installEventFilter(this);
    for (QAction* a : menu->actions()) menu_looks_[a] = look_of(a);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if ((t == QEvent::ActionAdded || t == QEvent::ActionRemoved || t == QEvent::ActionChanged) && watched != this)
        menu_event(event);
    return QMainWindow::eventFilter(watched, event);
}

// Whether the menu really changed: an item added or removed, or its caption, enabled state,
// visibility or short-cut changed. A check mark alone is no change.
bool MainWindow::menu_event(QEvent* event) {
    auto* e = static_cast<QActionEvent*>(event);
    const QAction* a = e->action();
    bool changed = false;
    switch (event->type()) {
    case QEvent::ActionAdded:
        menu_looks_[a] = look_of(a);
        if (a->menu()) a->menu()->installEventFilter(this);
        changed = true;
        break;
    case QEvent::ActionRemoved:
        menu_looks_.erase(a);
        changed = true;
        break;
    default: {
        const MenuItemLook now = look_of(a);
        auto it = menu_looks_.find(a);
        if (it == menu_looks_.end()) {
            menu_looks_[a] = now;
            changed = true;
        } else {
            const MenuItemLook& was = it->second;
            changed = was.text != now.text || was.enabled != now.enabled || was.visible != now.visible ||
                      was.shortcut != now.shortcut;
            it->second = now;
        }
        break;
    }
    }
    if (changed && menu_watch_on_) {
        if (menu_changes_held_ > 0)
            menu_change_pending_ = true;
        else
            menu_changed();
    }
    return changed;
}

void MainWindow::hold_menu_changes() { ++menu_changes_held_; }

void MainWindow::release_menu_changes() {
    if (--menu_changes_held_ > 0 || !menu_change_pending_) return;
    menu_change_pending_ = false;
    menu_changed();
}
