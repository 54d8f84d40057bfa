#pragma once
// The main window: its components keep their designer names (member name == objectName), and
// its handlers live with the subsystem that owns them (collection/, editor/, shell/, statistics/).
// Handlers stay thin: read the widgets, call the plain rule, write the widgets.

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "collection/collectionstate.h"
#include "editor/editorstate.h"
#include "editor/specports.h"  // editing
#include "editor/tool.h"       // editing
#include "platform/dialogs.h"
#include "platform/dxdraw.h"
#include "platform/dxtimer.h"
#include "platform/spriteengine.h"
#include "platform/statusbar.h"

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
class QToolBar;
class QToolButton;

// A Reopen entry: a menu item that carries the path it reopens.
class mymenuitem;

class Tfred : public QMainWindow {
public:
    explicit Tfred(QWidget* parent = nullptr);
    ~Tfred() override;

    // ---- state (plain structs, names as the editor has always used them)
    CollectionState coll;
    EditorState ed;
    QString build_version = " ";
    QString build_date;
    std::vector<mymenuitem*> reopen_items;
    QString base_caption;  // the caption without the trailing "*"
    bool caption_marked = false;  // the frame handler's trailing "*" is shown
    // The caption as the user reads it: base_caption, then "*" while marked.
    QString Caption() const;
    // Replaces the caption (the mark goes with it; the next frame adds it back when due).
    void SetCaption(const QString& caption);
    // Shows Caption() as the window title.
    void show_caption();

    // ---- frame (shell/tfred_frame.cpp builds every component)
    QMainWindow* ControlBar1 = nullptr;  // holds the four movable bands
    QToolBar* ToolBar1 = nullptr;        // level panel
    QToolBar* ToolBar3 = nullptr;        // level options ("Опции")
    QToolBar* ToolBar4 = nullptr;        // drawing tools and level copy ("Опции")
    QToolBar* ToolBar2 = nullptr;        // object palette ("Объекты")

    QAction* ToolButton41 = nullptr;  // "Save"
    QLabel* fcLabel2 = nullptr;       // "Level"
    QComboBox* ComboBox2 = nullptr;   // level list
    QLineEdit* FlatEdit1 = nullptr;   // title edit

    QCheckBox* FlatCheckBox2 = nullptr;  // "Gravitation"
    QCheckBox* CheckBox1 = nullptr;      // "    Freeze Zonks"
    QLabel* fcLabel1 = nullptr;          // "Infotron Needed   "
    QLineEdit* FlatMaskEdit1 = nullptr;  // infotrons needed
    QCheckBox* FlatCheckBox1 = nullptr;  // "   All"
    QLabel* fcLabel4 = nullptr;          // "  Infotrons/Electrons"
    QLabel* fcLabel3 = nullptr;          // counters "i/e"

    QActionGroup* ToolGroup = nullptr;  // the tool buttons, exclusive
    QAction* ToolButton51 = nullptr;    // "Single"
    QAction* ToolButton49 = nullptr;    // "Flood"
    QAction* ToolButton50 = nullptr;    // "Group"
    QAction* ToolButton53 = nullptr;    // "Select" (hidden, disabled)
    QAction* ToolButton54 = nullptr;    // "Rectangle fill"
    QAction* ToolButton55 = nullptr;    // "Rectangle"
    QAction* ToolButton1 = nullptr;     // "Copy Level to clipboard"
    QAction* ToolButton33 = nullptr;    // "Paste Level from clipboard"

    QActionGroup* PaletteGroup = nullptr;     // the 35 grouped palette buttons
    std::array<QAction*, 41> Palette{};       // in palette order (kPaletteButtons)
    QAction* ToolButton6 = nullptr;           // "Clear", tile 0
    QAction* PaletteButton(const QString& name) const;  // by component name

    TDXDraw* DXDraw = nullptr;
    TDXImageList ImageList50;
    TDXSpriteEngine SpriteEngine;
    TDXTimer* DXTimer = nullptr;

    QTabWidget* PageControl1 = nullptr;  // never shown
    QWidget* TabSheet1 = nullptr;         // "Korbalux"
    QWidget* TabSheet2 = nullptr;         // "Zintavor", the active page
    QPlainTextEdit* RichEdit1 = nullptr;  // "Korbalux"
    QPlainTextEdit* RichEdit2 = nullptr;  // "Zintavor"
    TfcStatusBar* fcStatusBar1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr;  // File
    QAction* N6 = nullptr;      // New
    QAction* N2 = nullptr;      // Open, Ctrl+O
    QMenu* Reopen = nullptr;    // its submenu; ReopenItem is its entry in File
    QAction* ReopenItem = nullptr;
    QAction* N3 = nullptr;      // Save
    QAction* N4 = nullptr;      // Save as ..
    QAction* n5 = nullptr;      // Close
    QAction* N9 = nullptr;      // Exit, Alt+X
    QMenu* N10 = nullptr;       // View
    QAction* N11 = nullptr;     // Panel levels    -> APanel1
    QAction* N12 = nullptr;     // Panel object    -> APanel2
    QAction* N13 = nullptr;     // Panel tools     -> APanel3
    QMenu* service1 = nullptr;  // Service
    QAction* Statistics1 = nullptr;  // Ctrl+S
    QMenu* N17 = nullptr;       // Help
    QAction* N18 = nullptr;     // About -> AAbout (Ctrl+F1)
    QMenu* PopupMenu1 = nullptr;  // control bar's context menu: N14, N15, N16
    QAction* N14 = nullptr;     // Panel levels    -> APanel1
    QAction* N15 = nullptr;     // Panel objects   -> APanel2
    QAction* N16 = nullptr;     // Panel tools     -> APanel3

    QAction* APanel1 = nullptr;
    QAction* APanel2 = nullptr;
    QAction* APanel3 = nullptr;
    QAction* AAbout = nullptr;

    QMenu* PopupMenu2 = nullptr;  // special port popup
    QAction* GravityOn = nullptr;
    QAction* FreezeZonksOn = nullptr;
    QAction* FreezeEnemiesOn = nullptr;
    QAction* GravityOff = nullptr;
    QAction* FreezeZonksoff = nullptr;
    QAction* FreezeEnemiesOff = nullptr;

    TOpenDialog dialogcol;
    TSaveDialog dialogsav;

    // ---- shell (shell/)
    void FormCreate();
    void FormShow();
    // Returns false when the window must stay open (unsaved edits that could not be saved).
    bool FormClose();
    void FormResize();
    void N9Click();
    void ApplicationEvents1Exception(const QString& message);
    void APanel1Execute();
    void APanel2Execute();
    void APanel3Execute();
    void AAboutExecute();
    void MainMenu1Change();
    // Reopen list
    void recreatemenureopen();
    void reopenfile(mymenuitem* sender);

    // ---- message helpers: every box follows the frame timer rule
    // An expected condition: timer off, the box, timer on again.
    void Notice(const QString& text);
    // An error report: timer off, the box; the timer stays off.
    void ErrorReport(const QString& text);

    // ---- collection (collection/)
    void N2Click();            // File/Open
    void openfilelevels();
    bool drawcollection();
    void N6Click();            // File/New
    void createfilelevels();
    bool N3Click();            // Save; false when nothing was written
    void N4Click();            // Save as
    bool n5Click();            // Close; false when it did not close
    void ToolButton1Click();   // Copy Level
    void ToolButton33Click();  // Paste Level

    // ---- editor (editor/)
    void ComboBox2Change();
    void DXTimerTimer(int lagCount);
    void ToolButton32Click(QAction* sender);  // palette
    void ToolButton51Click();
    void ToolButton49Click();
    void ToolButton50Click();
    void ToolButton54Click();
    void ToolButton55Click();
    TtmpSprite* create_curimage(const std::string& name);
    void clear_curimage();
    void clear_group_curimage();
    void clear_tool();
    void updateimageobject(int x, int y);
    void updateimageobject_KOOR(int col, int row);
    void Pereshetinf();
    void DXDrawMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DXDrawMouseMove(TShiftState shift, int x, int y);
    void DXDrawMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void FlatEdit11Change();
    void FlatCheckBox21Click();
    void Fgfdg();
    void FlatMaskEdit1dChange();
    void FlatCheckBox12Click();
    void Clickgravity(QAction* sender);

    // editing
    // The drawing tool whose button is down (Single when, oddly, none is).
    Tool current_tool() const;
    // The right-button path of a release over the view: the special-port popup.
    void specport_release(int x, int y);
    // Puts the check marks of PopupMenu2 to marks (they are set only when the popup is prepared).
    void set_port_checks(const PortChecks& marks);
    PortChecks port_checks;  // the marks the popup was prepared with
    // The title edit's validator: refuses characters that have no Windows-1251 byte.
    // Called once the frame is built.
    void editing_setup();
    // end editing

    // ---- statistics (statistics/)
    void Statistics1Click();

    // The current level's record, or nullptr when no level is current.
    record_level* current_level();
    int current_index() const;  // ComboBox2's selected index, -1 when none

    // Where the program file lives; made the working folder at start, Save and New.
    static QString ProgramFolder();
    // Tests put the program's folder elsewhere (empty: the real one again).
    static void SetProgramFolder(const QString& folder);

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What Close changes before it can still stop (collection/fred_file.cpp): a stopped Close
    // puts it back, so the window is as it was before Close began.
    struct WindowBeforeClose {
        uint8_t format_file = 0;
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

    void build_frame();       // shell/tfred_frame.cpp
    void connect_handlers();  // shell/tfred_frame.cpp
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
    bool shown_once_ = false;
    bool in_menu_change_ = false;
    bool closing_from_exit_ = false;  // the shutdown was asked for by File/Exit
};

// The one main window.
extern Tfred* fred;
