#pragma once
// The main window: one class over the files of window/, split by concern (components.cpp builds
// the components; file_commands, level_view, tools, painting, mouse, properties, special_ports,
// reopen_list, placement, lifecycle, menus hold the handlers). Handlers stay thin: read the
// widgets, call the plain rule in collection/ or editor/, write the widgets. Widgets and state
// are private; the tests reach them through MainWindowProbe (tests/support).

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <array>
#include <vector>

#include "editor/editor_state.h"
#include "editor/special_ports.h"
#include "editor/tool.h"
#include "platform/dialogs.h"
#include "platform/drawing_surface.h"
#include "platform/frame_timer.h"
#include "platform/sprites.h"
#include "platform/status_panels.h"
#include "window/collection_document.h"
#include "window/main_window_ui.h"
#include "window/menu_change_watch.h"

class QAction;
class ReopenMenuItem;

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // ---- what the menus, the widgets and the application call

    // File (file_commands.cpp) and level copy (level_copy_commands.cpp)
    void open_collection();  // File/Open
    // Open without the dialog (Reopen, the start-up restore): path becomes the current one.
    void load_collection_file(const QString& path);
    void new_collection();            // File/New
    bool save_file();                 // Save; false when nothing was written
    void save_file_as();              // Save as
    bool close_collection();          // Close; false when it did not close
    void copy_current_level();        // Copy Level
    void paste_into_current_level();  // Paste Level
    void exit_program();              // File/Exit
    void rebuild_reopen_menu();
    void reopen_file(ReopenMenuItem* sender);

    // Menus and toolbar toggles (menus.cpp), statistics (statistics_command.cpp)
    void toggle_levels_panel();
    void toggle_objects_panel();
    void toggle_tools_panel();
    void show_about();
    void show_statistics();

    // The level, its view and its properties (level_switch.cpp, level_view.cpp, tools.cpp,
    // mouse.cpp, properties.cpp, special_ports.cpp)
    void level_chosen();
    void frame_tick(int lag_count);
    void palette_clicked(QAction* sender);
    void tool_chosen(QAction* sender);  // a button of tool_buttons
    void clear_cursor_image();
    void clear_tool();
    void view_mouse_down(MouseButton button, ShiftState shift, int x, int y);
    void view_mouse_move(ShiftState shift, int x, int y);
    void view_mouse_up(MouseButton button, ShiftState shift, int x, int y);
    void title_edited();
    void gravity_toggled();
    void freeze_zonks_toggled();
    void infotrons_needed_edited();
    void all_toggled();
    void port_item_clicked(QAction* sender);
    // The current level's record, or nullptr when no level is current.
    LevelRecord* current_level();
    int current_index() const;  // level_list's selected index, -1 when none

    // Every box follows the frame timer rule.
    // An expected condition: timer off, the box, timer on again.
    void show_notice(const QString& text);
    // An error report: timer off, the box; the timer stays off.
    void show_error(const QString& text);
    // An exception the application caught: reported as an error, after "Ошибка. ".
    void show_exception(const QString& message);

    // The caption as the user reads it: the collection's, then "*" while it holds unsaved edits.
    QString full_caption() const;
    // Replaces the caption (the mark goes with it; the next frame adds it back when due).
    void set_caption(const QString& caption);

    // Where the program file lives; made the working folder at start, Save and New.
    static QString program_folder();
    // Tests put the program's folder elsewhere (empty: the real one again).
    static void set_program_folder(const QString& folder);
    // Makes program_folder() the working folder; throws when it cannot (start, Save and New stop).
    static void enter_program_folder();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MainWindowProbe;  // the tests' one way in (tests/support/main_window_probe.h)

    // ---- state
    CollectionDocument coll_;
    EditorState ed_;
    // Handed to the application at start, where the about box reads them.
    QString build_version_ = " ";
    QString build_date_;
    std::vector<ReopenMenuItem*> reopen_items_;
    QString base_caption_;         // the caption without the trailing "*"
    bool caption_marked_ = false;  // the frame handler's trailing "*" is shown
    PortChecks port_checks_;       // the marks the popup was prepared with
    bool shown_once_ = false;
    bool closing_from_exit_ = false;  // the shutdown was asked for by File/Exit

    // ---- components (components.cpp builds them)
    MainWindowUi ui_;
    PictureList tile_pictures_;
    SpriteEngine sprite_engine_;
    // The dialogs keep their folder, title and filter between runs; the file name they are
    // given is the current path, and the one they return becomes it.
    OpenDialog open_dialog_;
    SaveDialog save_dialog_;
    MenuChangeWatch menu_watch_;

    // The drawing tools' buttons in toolbar order (tools.cpp), Select, which is no tool, standing
    // between Group and Rectangle fill: each one's member, object name and hint, and the cursor
    // picture that follows the pointer while it is down (nullptr: the chosen tile's own). A button
    // carries its tool as its data.
    struct ToolButton {
        Tool tool;
        QAction* MainWindowUi::*button;
        const char* name;
        const char* hint;
        const char* cursor_picture;
    };
    static const std::array<ToolButton, 5> tool_buttons;

    void build_frame();       // components.cpp
    void connect_handlers();  // components.cpp
    // The title edit's validator: refuses characters that have no Windows-1251 byte.
    void install_title_validator();

    // ---- life cycle and menus (lifecycle.cpp, menus.cpp)
    void set_up();
    void on_show();
    // Returns false when the window must stay open (unsaved edits that could not be saved).
    bool shut_down();
    void on_resize();
    // Brings the menu and the toggles back in line with the state after each real menu change.
    void menu_changed();
    // Empties the Reopen submenu and makes its entries anew; false when a value is no path.
    bool fill_reopen_menu();
    void show_caption();

    // ---- file commands (file_commands.cpp)
    bool show_collection();
    void create_new_collection();
    // What Close changes before it can still stop: a stopped Close puts it back, so the window
    // is as it was before Close began.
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

    // ---- tools, painting, special ports (tools.cpp, painting.cpp, special_ports.cpp)
    // The drawing tool whose button is down (Single when, oddly, none is).
    Tool current_tool() const;
    TileSprite* create_cursor_image(const std::string& name);
    void clear_group_cursor_images();
    // A tool chosen before any tile paints with "Clear".
    void choose_clear_when_none();
    void paint_at_pixel(int x, int y);
    void paint_cell(int col, int row);
    void show_counters(const LevelRecord& level);
    // The level's title in the title edit, shown from its start.
    void show_title(const LevelRecord& level);
    // The right-button path of a release over the view: the special-port popup.
    void special_port_release(int x, int y);
    // Puts the check marks of port_menu to marks (they are set only when the popup is prepared).
    void set_port_checks(const PortChecks& marks);
    // The screen point of view pixel (x, y), where the popup opens.
    QPoint popup_point(int x, int y) const;
};
