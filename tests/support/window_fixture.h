#pragma once
// A fresh main window for widget tests: scripted dialogs, an empty settings store and a program
// folder of its own, both in temporary folders.

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "collection/record_address.h"
#include "platform/dialogs.h"
#include "window/main_window.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"
#include "tests/support/main_window_probe.h"

class QAction;
class QObject;

// The names of root's widgets and actions that do not say what they are in snake_case ("N9",
// "ToolButton51"); empty when all do. Left out: unnamed parts, Qt's own (qt_..., _q_..., and
// whatever lies inside them) and other windows, which keep their form names.
std::vector<std::string> names_not_snake_case(const QObject& root);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Destroys the window (without its shutdown) and makes a new one on the same store, as a
    // restart does. show() runs its first showing.
    MainWindow& restart();
    // Shows the window and makes it the active one, so the frame timer ticks.
    void show();
    // Shuts the window down as the close box does; false when it stayed open.
    bool close_window();

    // Writes bytes to a file in files and returns its path.
    QString put_file(const std::string& name, const std::vector<uint8_t>& bytes);
    // File/Open of path, through the scripted open dialog.
    void open(const QString& path);
    // Writes image to a file in files, shows the window and opens the file; the path is kept in
    // opened_path and the collection's record layout in geometry. Fails the test when the
    // collection did not load.
    void open_image(const std::vector<uint8_t>& image, const std::string& name = "levels.dat");
    QString opened_path;
    LevelGeometry geometry;
    // The open collection's bytes as they stand in memory.
    std::vector<uint8_t> image();
    // Runs the event loop for ms milliseconds.
    static void spin(int ms);
    // Clicks the button of action on the tools band, as the user does.
    void click_tools_button(QAction* action);
    // Clicks the first palette button of tile code (the real button on the objects band).
    void choose_tile(int code);
    // The pixel a few steps inside cell (row, col) of the map view, at the view offset (16, 16).
    static QPoint at(int row, int col) { return QPoint(16 + col * 16 + 5, 16 + row * 16 + 5); }

    MainWindow& win() { return *window_; }
    // The window's private parts, through the probe.
    MainWindowProbe probe() { return MainWindowProbe(*window_); }
    MainWindowUi& ui() { return probe().ui(); }
    CollectionDocument& coll() { return probe().coll(); }
    EditorState& ed() { return probe().ed(); }
    DrawingSurface* view() { return ui().map_view; }
    ScriptedDialogs& dialogs() { return *dialogs_; }
    QStringList messages() const { return dialogs_->messages(); }

    ScopedConfigHome config;  // XDG_CONFIG_HOME, put back after the test
    TempDir program;          // the program's folder (New and Save of a bare name land here)
    TempDir files;            // collections the test writes

private:
    void make_window();
    std::unique_ptr<MainWindow> window_;
    ScriptedDialogs* dialogs_ = nullptr;
};
