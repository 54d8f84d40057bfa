#pragma once
// The main window: one class over the files of window/, split by concern (components.cpp builds
// the components; file_commands, level_view, tools, painting, mouse, properties, special_ports,
// reopen_list, placement, lifecycle, menus hold the handlers). Handlers stay thin: read the
// widgets, call the plain rule in collection/ or editor/, write the widgets.

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "collection/collection_state.h"
#include "editor/editor_state.h"
#include "editor/special_ports.h"
#include "editor/tool.h"
#include "platform/dialogs.h"
#include "platform/drawing_surface.h"
#include "platform/frame_timer.h"
#include "platform/sprites.h"
#include "platform/status_panels.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class LevelListModel;
class QToolBar;
class QToolButton;

// A Reopen entry: a menu item that carries the path it reopens.
class ReopenMenuItem;

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- state (plain structs)
    CollectionState coll;
    EditorState ed;
    QString build_version = " ";
    QString build_date;
    std::vector<ReopenMenuItem*> reopen_items;
    QString base_caption;  // the caption without the trailing "*"
    bool caption_marked = false;  // the frame handler's trailing "*" is shown
    // The caption as the user reads it: base_caption, then "*" while marked.
    QString full_caption() const;
    // Replaces the caption (the mark goes with it; the next frame adds it back when due).
    void set_caption(const QString& caption);
    // Shows full_caption() as the window title.
    void show_caption();

    // ---- frame (window/components.cpp builds every component)
    QMainWindow* band_area = nullptr;  // holds the four movable bands
    QToolBar* level_bar = nullptr;     // level panel
    QToolBar* options_bar = nullptr;   // level options ("Опции")
    QToolBar* tools_bar = nullptr;     // drawing tools and level copy ("Опции")
    QToolBar* palette_bar = nullptr;   // object palette ("Объекты")

    QAction* save_button = nullptr;   // "Save"
    QLabel* level_label = nullptr;    // "Level"
    QComboBox* level_list = nullptr;  // level list
    LevelListModel* level_lines = nullptr;  // level_list's lines, made from the records when shown
    QLineEdit* title_edit = nullptr;  // title edit

    QCheckBox* gravity_box = nullptr;            // "Gravitation"
    QCheckBox* freeze_zonks_box = nullptr;       // "    Freeze Zonks"
    QLabel* infotrons_needed_label = nullptr;    // "Infotron Needed   "
    QLineEdit* infotrons_needed_edit = nullptr;  // infotrons needed
    QCheckBox* all_box = nullptr;                // "   All"
    QLabel* counters_caption = nullptr;          // "  Infotrons/Electrons"
    QLabel* counters_label = nullptr;            // counters "i/e"

    QActionGroup* tool_group = nullptr;      // the tool buttons, exclusive
    QAction* single_tool = nullptr;          // "Single"
    QAction* flood_tool = nullptr;           // "Flood"
    QAction* group_tool = nullptr;           // "Group"
    QAction* select_tool = nullptr;          // "Select" (hidden, disabled)
    QAction* rectangle_fill_tool = nullptr;  // "Rectangle fill"
    QAction* rectangle_tool = nullptr;       // "Rectangle"
    // The drawing tools' buttons in toolbar order (tools.cpp), Select, which is no tool, standing
    // between Group and Rectangle fill: each one's member, component name and hint, and the cursor
    // picture that follows the pointer while it is down (nullptr: the chosen tile's own). A button
    // carries its tool as its data.
    struct ToolButton {
        Tool tool;
        QAction* MainWindow::*button;
        const char* name;
        const char* hint;
        const char* cursor_picture;
    };
    static const std::array<ToolButton, 5> tool_buttons;
    QAction* copy_level_button = nullptr;    // "Copy Level to clipboard"
    QAction* paste_level_button = nullptr;   // "Paste Level from clipboard"

    QActionGroup* palette_group = nullptr;                     // the 35 grouped palette buttons
    std::array<QAction*, 41> palette_buttons{};                // in palette order (kPaletteButtons)
    QAction* clear_button = nullptr;                           // "Clear", tile 0
    QAction* palette_button_named(const QString& name) const;  // by component name

    DrawingSurface* map_view = nullptr;
    PictureList tile_pictures;
    SpriteEngine sprite_engine;
    FrameTimer* frame_timer = nullptr;

    QTabWidget* dump_pages = nullptr;        // never shown
    QWidget* classic_dump_page = nullptr;    // "Korbalux"
    QWidget* ztv_dump_page = nullptr;        // "Zintavor", the active page
    QPlainTextEdit* classic_dump = nullptr;  // "Korbalux"
    QPlainTextEdit* ztv_dump = nullptr;      // "Zintavor"
    StatusPanels* status_panels = nullptr;

    QMenuBar* main_menu = nullptr;
    QMenu* file_menu = nullptr;    // File
    QAction* new_item = nullptr;   // New
    QAction* open_item = nullptr;  // Open, Ctrl+O
    QMenu* reopen_menu = nullptr;  // its submenu; reopen_item is its entry in File
    QAction* reopen_item = nullptr;
    QAction* save_item = nullptr;           // Save
    QAction* save_as_item = nullptr;        // Save as ..
    QAction* close_item = nullptr;          // Close
    QAction* exit_item = nullptr;           // Exit, Alt+X
    QMenu* view_menu = nullptr;             // View
    QAction* view_levels_item = nullptr;    // Panel levels    -> levels_panel_action
    QAction* view_objects_item = nullptr;   // Panel object    -> objects_panel_action
    QAction* view_tools_item = nullptr;     // Panel tools     -> tools_panel_action
    QMenu* service_menu = nullptr;          // Service
    QAction* statistics_item = nullptr;     // Ctrl+S
    QMenu* help_menu = nullptr;             // Help
    QAction* about_item = nullptr;          // About -> about_action (Ctrl+F1)
    QMenu* bands_menu = nullptr;            // control bar's context menu: bands_levels_item, bands_objects_item, bands_tools_item
    QAction* bands_levels_item = nullptr;   // Panel levels    -> levels_panel_action
    QAction* bands_objects_item = nullptr;  // Panel objects   -> objects_panel_action
    QAction* bands_tools_item = nullptr;    // Panel tools     -> tools_panel_action

    QAction* levels_panel_action = nullptr;
    QAction* objects_panel_action = nullptr;
    QAction* tools_panel_action = nullptr;
    QAction* about_action = nullptr;

    QMenu* port_menu = nullptr;  // special port popup
    QAction* gravity_on = nullptr;
    QAction* freeze_zonks_on = nullptr;
    QAction* freeze_enemies_on = nullptr;
    QAction* gravity_off = nullptr;
    QAction* freeze_zonks_off = nullptr;
    QAction* freeze_enemies_off = nullptr;

    OpenDialog open_dialog;
    SaveDialog save_dialog;

    // ---- life cycle and menus (lifecycle.cpp, menus.cpp, reopen_list.cpp)
    void set_up();
    void on_show();
    // Returns false when the window must stay open (unsaved edits that could not be saved).
    bool shut_down();
    void on_resize();
    void exit_program();
    void show_exception(const QString& message);
    void toggle_levels_panel();
    void toggle_objects_panel();
    void toggle_tools_panel();
    void show_about();
    void menu_changed();
    // Reopen list
    void rebuild_reopen_menu();
    void reopen_file(ReopenMenuItem* sender);

    // ---- message helpers: every box follows the frame timer rule
    // An expected condition: timer off, the box, timer on again.
    void show_notice(const QString& text);
    // An error report: timer off, the box; the timer stays off.
    void show_error(const QString& text);

    // ---- file commands and level copy (file_commands.cpp, level_copy_commands.cpp)
    void open_collection();            // File/Open
    void load_collection_file();
    bool show_collection();
    void new_collection();            // File/New
    void create_new_collection();
    bool save_file();                 // Save; false when nothing was written
    void save_file_as();              // Save as
    bool close_collection();          // Close; false when it did not close
    void copy_current_level();        // Copy Level
    void paste_into_current_level();  // Paste Level

    // ---- level view, tools, painting, mouse, properties (level_switch.cpp, level_view.cpp,
    // tools.cpp, painting.cpp, mouse.cpp, properties.cpp)
    void level_chosen();
    void frame_tick(int lag_count);
    void palette_clicked(QAction* sender);  // palette
    void tool_chosen(QAction* sender);      // a tool button of tool_buttons
    TileSprite* create_cursor_image(const std::string& name);
    void clear_cursor_image();
    void clear_group_cursor_images();
    void clear_tool();
    void paint_at_pixel(int x, int y);
    void paint_cell(int col, int row);
    void view_mouse_down(MouseButton button, ShiftState shift, int x, int y);
    void view_mouse_move(ShiftState shift, int x, int y);
    void view_mouse_up(MouseButton button, ShiftState shift, int x, int y);
    void title_edited();
    void gravity_toggled();
    void freeze_zonks_toggled();
    void infotrons_needed_edited();
    void all_toggled();
    void port_item_clicked(QAction* sender);

    // ---- the current tool, special ports, the title's characters (tools.cpp, special_ports.cpp,
    // properties.cpp)
    // The drawing tool whose button is down (Single when, oddly, none is).
    Tool current_tool() const;
    // The right-button path of a release over the view: the special-port popup.
    void special_port_release(int x, int y);
    // Puts the check marks of port_menu to marks (they are set only when the popup is prepared).
    void set_port_checks(const PortChecks& marks);
    PortChecks port_checks;  // the marks the popup was prepared with
    // The title edit's validator: refuses characters that have no Windows-1251 byte.
    // Called once the frame is built.
    void install_title_validator();

    // ---- statistics (statistics_command.cpp)
    void show_statistics();

    // The current level's record, or nullptr when no level is current.
    LevelRecord* current_level();
    int current_index() const;  // level_list's selected index, -1 when none

    // Where the program file lives; made the working folder at start, Save and New.
    static QString program_folder();
    // Tests put the program's folder elsewhere (empty: the real one again).
    static void set_program_folder(const QString& folder);

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What Close changes before it can still stop (window/file_commands.cpp): a stopped Close
    // puts it back, so the window is as it was before Close began.
    struct WindowBeforeClose {
        FileFormat file_format = FileFormat::none;
        std::array<QString, 5> panels;
        bool save = false, save_as = false, close = false, copy_level = false, level_toolbar = false;
        QString caption;
        bool caption_marked = false;
        bool frame_timer = false;
    };
    WindowBeforeClose window_before_close() const;
    void restore_after_stopped_close(const WindowBeforeClose& before);
    // Close has stopped: the window as before, then the message, then the frame timer as before.
    void stop_close(const WindowBeforeClose& before, const QString& message, bool notice);

    void build_frame();       // window/components.cpp
    void connect_handlers();  // window/components.cpp
    // Menu changes: the menu bar and every menu report added, removed and changed items here.
    void watch_menu(QWidget* menu);
    bool menu_event(QEvent* event);
    struct MenuItemLook {
        QString text;
        bool enabled = true;
        bool visible = true;
        QKeySequence shortcut;
    };
    static MenuItemLook look_of(const QAction* a);
    std::map<const QAction*, MenuItemLook> menu_looks_;
    bool menu_watch_on_ = false;
    // While held, menu changes are gathered and the handler runs once when the hold ends:
    // rebuilding a long Reopen submenu would otherwise draw a frame for every entry.
    int menu_changes_held_ = 0;
    bool menu_change_pending_ = false;
    void hold_menu_changes();
    void release_menu_changes();
    bool shown_once_ = false;
    bool closing_from_exit_ = false;  // the shutdown was asked for by File/Exit
};

// The one main window.
extern MainWindow* main_window;
