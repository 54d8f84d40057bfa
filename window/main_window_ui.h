#pragma once
// The main window's widgets and actions, as components.cpp builds them (what a designer's Ui::
// class holds). The window owns them through Qt's parent chain; this only points at them. Each
// one carries its member's name as its object name; a caption in quotes is the text it shows.

#include <QString>
#include <array>

#include "collection/tile_codes.h"

class DrawingSurface;
class FrameTimer;
class LevelListModel;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QWidget;
class StatusPanels;

struct MainWindowUi {
    // The control bar: a window of its own inside the main one, so its four bands can move.
    QMainWindow* band_area = nullptr;
    QToolBar* level_bar = nullptr;
    QToolBar* options_bar = nullptr;  // "Опции"
    QToolBar* tools_bar = nullptr;    // "Опции" too, as it always was
    QToolBar* palette_bar = nullptr;  // "Объекты"

    QAction* save_button = nullptr;  // "Save"
    QLabel* level_label = nullptr;   // "Level"
    QComboBox* level_list = nullptr;
    LevelListModel* level_lines = nullptr;  // level_list's lines, made from the records when shown
    QLineEdit* title_edit = nullptr;

    QCheckBox* gravity_box = nullptr;          // "Gravitation"
    QCheckBox* freeze_zonks_box = nullptr;     // "    Freeze Zonks"
    QLabel* infotrons_needed_label = nullptr;  // "Infotron Needed   "
    QLineEdit* infotrons_needed_edit = nullptr;
    QCheckBox* all_box = nullptr;        // "   All"
    QLabel* counters_caption = nullptr;  // "  Infotrons/Electrons"
    QLabel* counters_label = nullptr;    // "infotrons/electrons" of the current level

    QActionGroup* tool_group = nullptr;  // only one tool is down at a time
    QAction* single_tool = nullptr;
    QAction* flood_tool = nullptr;
    QAction* group_tool = nullptr;
    QAction* select_tool = nullptr;  // hidden and disabled: a button the toolbar always had, no tool
    QAction* rectangle_fill_tool = nullptr;
    QAction* rectangle_tool = nullptr;
    QAction* copy_level_button = nullptr;   // "Copy Level to clipboard"
    QAction* paste_level_button = nullptr;  // "Paste Level from clipboard"

    QActionGroup* palette_group = nullptr;                   // the 35 tiles of which one is chosen at a time
    std::array<QAction*, kTileCodeCount> palette_buttons{};  // in palette order (kPaletteButtons)
    QAction* clear_button = nullptr;                         // "Clear", tile 0
    // A palette button by its object name; nullptr when none has it.
    QAction* palette_button_named(const QString& name) const;

    DrawingSurface* map_view = nullptr;
    FrameTimer* frame_timer = nullptr;

    // Never shown: the diagnostic dumps of the current level.
    QTabWidget* dump_pages = nullptr;
    QWidget* classic_dump_page = nullptr;  // "Korbalux"
    QWidget* ztv_dump_page = nullptr;      // "Zintavor", the active page
    QPlainTextEdit* classic_dump = nullptr;
    QPlainTextEdit* ztv_dump = nullptr;
    StatusPanels* status_panels = nullptr;

    QMenuBar* main_menu = nullptr;
    QMenu* file_menu = nullptr;    // "File"
    QAction* new_item = nullptr;   // "New"
    QAction* open_item = nullptr;  // "Open", Ctrl+O
    QMenu* reopen_menu = nullptr;  // "Reopen"; reopen_item is its entry in File
    QAction* reopen_item = nullptr;
    QAction* save_item = nullptr;     // "Save"
    QAction* save_as_item = nullptr;  // "Save as .."
    QAction* close_item = nullptr;    // "Close"
    QAction* exit_item = nullptr;     // "Exit", Alt+X
    QMenu* view_menu = nullptr;       // "View"
    // "Panel tools" (here and in bands_menu) shows and hides the options band, as it always did.
    QAction* view_levels_item = nullptr;    // "Panel levels"
    QAction* view_objects_item = nullptr;   // "Panel object"
    QAction* view_tools_item = nullptr;     // "Panel tools"
    QMenu* service_menu = nullptr;          // "Service"
    QAction* statistics_item = nullptr;     // "Statistics", Ctrl+S
    QMenu* help_menu = nullptr;             // "Help"
    QAction* about_item = nullptr;          // "About", Ctrl+F1
    QMenu* bands_menu = nullptr;            // the control bar's context menu
    QAction* bands_levels_item = nullptr;   // "Panel levels"
    QAction* bands_objects_item = nullptr;  // "Panel objects"
    QAction* bands_tools_item = nullptr;    // "Panel tools"

    // Each band's shown state, which the View and context menu items mirror.
    QAction* levels_panel_action = nullptr;
    QAction* objects_panel_action = nullptr;
    QAction* tools_panel_action = nullptr;
    QAction* about_action = nullptr;

    // The special-port popup: one item for each state of each flag.
    QMenu* port_menu = nullptr;
    QAction* gravity_on = nullptr;
    QAction* freeze_zonks_on = nullptr;
    QAction* freeze_enemies_on = nullptr;
    QAction* gravity_off = nullptr;
    QAction* freeze_zonks_off = nullptr;
    QAction* freeze_enemies_off = nullptr;
};
