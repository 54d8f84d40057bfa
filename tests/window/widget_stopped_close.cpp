// Close that stops (its save did not happen, or a step before the discard failed) leaves the window
// as it was before Close began; a paint after it lands on its own byte. Save as that raises keeps
// the old file. A right click with no level freezes nothing.

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "editor/tile_table.h"
#include "platform/settings_store.h"
#include "tests/window/window_levels.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

namespace fs = std::filesystem;

const QString kTitle = QStringLiteral("Quarvel levels Editor");

// What a stopped Close must leave as it found it.
struct WindowState {
    FileFormat format = FileFormat::none;
    QStringList panels;
    bool save = false, save_as = false, close = false, copy_level = false, level_toolbar = false;
    QString title;
    QString path;
    bool loaded = false, level_loaded = false, modified = false;
    std::vector<uint8_t> image;
    size_t levels = 0;
    QStringList level_list;
    int current = -1;
    int cell_sprites = 0;  // the view's sprites but the cursor images
    double vx = 0, vy = 0;
    bool frame_timer = false;
};

WindowState state_of(MainWindow& w) {
    const MainWindowProbe probe(w);
    WindowState s;
    s.format = probe.coll().file_format;
    for (int i = 0; i < 5; ++i) s.panels << probe.ui().status_panels->panel_text(i);
    s.save = probe.ui().save_item->isEnabled();
    s.save_as = probe.ui().save_as_item->isEnabled();
    s.close = probe.ui().close_item->isEnabled();
    s.copy_level = probe.ui().copy_level_button->isEnabled();
    s.level_toolbar = probe.ui().level_bar->isEnabled();
    s.title = w.windowTitle();
    s.path = probe.coll().path;
    s.loaded = probe.coll().collection_loaded;
    s.level_loaded = probe.coll().level_loaded;
    s.modified = probe.coll().collection_modified;
    s.image.assign(probe.coll().collection_buf.begin(),
                   probe.coll().collection_buf.begin() + probe.coll().collection_size);
    s.levels = probe.coll().levels.size();
    for (int i = 0; i < probe.ui().level_list->count(); ++i) s.level_list << probe.ui().level_list->itemText(i);
    s.current = probe.ui().level_list->currentIndex();
    s.cell_sprites = probe.sprite_engine().root.count() - (probe.ed().cursor_image ? 1 : 0);
    for (TileSprite* g : probe.ed().group_cursor_images) s.cell_sprites -= g ? 1 : 0;
    s.vx = probe.sprite_engine().root.x();
    s.vy = probe.sprite_engine().root.y();
    s.frame_timer = probe.ui().frame_timer->enabled();
    return s;
}

void expect_same(const WindowState& was, const WindowState& now) {
    EXPECT_EQ(now.format, was.format);
    EXPECT_EQ(now.panels.join(" | ").toStdString(), was.panels.join(" | ").toStdString());
    EXPECT_EQ(now.save, was.save);
    EXPECT_EQ(now.save_as, was.save_as);
    EXPECT_EQ(now.close, was.close);
    EXPECT_EQ(now.copy_level, was.copy_level);
    EXPECT_EQ(now.level_toolbar, was.level_toolbar);
    EXPECT_EQ(now.title.toStdString(), was.title.toStdString());
    EXPECT_EQ(now.path.toStdString(), was.path.toStdString());
    EXPECT_EQ(now.loaded, was.loaded);
    EXPECT_EQ(now.level_loaded, was.level_loaded);
    EXPECT_EQ(now.modified, was.modified);
    EXPECT_TRUE(now.image == was.image);
    EXPECT_EQ(now.levels, was.levels);
    EXPECT_EQ(now.level_list.join("|").toStdString(), was.level_list.join("|").toStdString());
    EXPECT_EQ(now.current, was.current);
    EXPECT_EQ(now.cell_sprites, was.cell_sprites);
    EXPECT_EQ(now.vx, was.vx);
    EXPECT_EQ(now.vy, was.vy);
    EXPECT_EQ(now.frame_timer, was.frame_timer);
}

// The file offsets at which two images differ (a length difference counts from the shorter end).
std::vector<size_t> differing_bytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> out;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
    return out;
}

class StoppedCloseTest : public WindowTest {
protected:
    // Chooses tile code on the palette and paints cell (row, col) with one left click.
    void paint(int row, int col, int code) {
        choose_tile(code);
        ASSERT_EQ(ed().chosen_tile, code);
        QTest::mouseMove(view(), at(row, col));
        QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, at(row, col));
        QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, at(row, col));
    }
};

// A way for Close to stop: what makes its save (or a step) fail, what mends that afterwards, and
// the message it gives.
struct StopCase {
    const char* name;
    std::function<void(MainWindow&, const std::string& folder, const QString& path)> spoil;
    std::function<void(MainWindow&, const std::string& folder, const QString& path)> mend;
    std::function<QString(const QString& path)> message;
    bool message_is_prefix;
};

struct Collection {
    const char* name;
    std::vector<uint8_t> image;
    std::string file;
    int first_offset;   // file byte of level 1's cell (2, 3)
    int second_offset;  // file byte of level 1's cell (5, 7)
    const char* panel0;
    const char* panel1;
};

TEST_F(StoppedCloseTest, EveryWayCloseStopsLeavesTheWindowAsItWas) {
    const std::vector<StopCase> cases = {
        {"the file's folder is gone",
         [](MainWindow&, const std::string& folder, const QString&) { fs::remove_all(folder); },
         [](MainWindow&, const std::string& folder, const QString&) { fs::create_directory(folder); },
         [](const QString& path) { return "The file is not saved \"" + path + "\": "; }, true},
        {"the path is a folder",
         [](MainWindow&, const std::string&, const QString& path) {
             fs::remove(path.toStdString());
             fs::create_directory(path.toStdString());
         },
         [](MainWindow&, const std::string&, const QString& path) { fs::remove(path.toStdString()); },
         [](const QString& path) { return "The file is not saved \"" + path + "\": "; }, true},
        {"no name to save under",
         [](MainWindow& w, const std::string&, const QString&) { MainWindowProbe(w).coll().path.clear(); },
         [](MainWindow& w, const std::string&, const QString& path) { MainWindowProbe(w).coll().path = path; },
         [](const QString&) { return QStringLiteral("Declare a name of the file"); }, false},
        {"the question box fails (step 4)",
         [this](MainWindow&, const std::string&, const QString&) {
             dialogs().on_question = [](const QString&) { throw std::runtime_error("no box"); };
         },
         [this](MainWindow&, const std::string&, const QString&) { dialogs().on_question = nullptr; },
         [](const QString&) { return QStringLiteral("Ошибка закрытия коллекции уровней № 4"); }, false},
        {"the program's folder is gone",
         [this](MainWindow&, const std::string&, const QString&) {
             MainWindow::set_program_folder(QString::fromStdString(files.file("no-such-folder")));
         },
         [this](MainWindow&, const std::string&, const QString&) {
             MainWindow::set_program_folder(QString::fromStdString(program.path()));
         },
         [](const QString&) { return QStringLiteral("Ошибка закрытия коллекции уровней № 4"); }, false},
    };
    // ztv: 10 rows of 12, a 20-byte header in front of each record's tiles.
    const std::vector<Collection> collections = {
        {"classic", plain_classic(2), "levels.dat", 123, 307, "format file: korbalux", "size: 111/24/60"},
        {"ztv", plain_ztv(10, 12, 2), "levels.ztv", 47, 87, "format file: ztv", "size: ?"},
    };

    int round = 0;
    for (const Collection& c : collections) {
        for (const StopCase& k : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            MainWindow& w = restart();
            MainWindow::set_program_folder(QString::fromStdString(program.path()));
            const std::string folder = files.file("sub" + std::to_string(++round));
            fs::create_directory(folder);
            const QString path = QString::fromStdString(folder + "/" + c.file);
            ASSERT_TRUE(write_file(path.toStdString(), c.image));
            show();
            open(path);
            ASSERT_TRUE(coll().collection_loaded);
            ASSERT_EQ(c.image[size_t(c.first_offset)], 2);
            ASSERT_EQ(c.image[size_t(c.second_offset)], 2);

            paint(2, 3, 4);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(coll().collection_modified);
            w.frame_tick(0);  // the caption's "*"
            const WindowState before = state_of(w);
            ASSERT_EQ(before.panels[0].toStdString(), c.panel0);
            ASSERT_EQ(before.panels[1].toStdString(), c.panel1);
            ASSERT_FALSE(before.panels[2].isEmpty());  // the cursor texts of the paint
            ASSERT_EQ(before.panels[4].toStdString(), "Engine.x=16, y=16");
            ASSERT_EQ(before.title.toStdString(), (kTitle + ". File collection levels: " + path + "*").toStdString());
            ASSERT_TRUE(before.frame_timer);

            k.spoil(w, folder, path);
            dialogs().records.clear();
            dialogs().answers.push_back(true);
            QString panel0_at_message = QStringLiteral("(no message)");
            dialogs().on_message = [&](const QString&) { panel0_at_message = ui().status_panels->panel_text(0); };
            EXPECT_FALSE(w.close_collection());
            dialogs().on_message = nullptr;
            ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
            const QString want = k.message(coll().path.isEmpty() ? path : coll().path);
            if (k.message_is_prefix)
                EXPECT_TRUE(messages()[0].startsWith(want)) << messages()[0].toStdString();
            else
                EXPECT_EQ(messages()[0].toStdString(), want.toStdString());
            EXPECT_EQ(panel0_at_message.toStdString(), c.panel0);
            k.mend(w, folder, path);

            expect_same(before, state_of(w));
            // What Close may leave done: the cleared tool and cursor image.
            EXPECT_EQ(ed().cursor_image, nullptr);
            EXPECT_EQ(ed().chosen_tile, -1);

            // A paint now lands on its own byte, and Save writes exactly the two painted ones.
            paint(5, 7, 4);
            if (HasFatalFailure()) return;
            EXPECT_TRUE(w.save_file());
            const std::vector<uint8_t> got = read_file(path.toStdString());
            EXPECT_EQ(differing_bytes(c.image, got),
                      std::vector<size_t>({size_t(c.first_offset), size_t(c.second_offset)}));
            EXPECT_EQ(got[size_t(c.first_offset)], 4);
            EXPECT_EQ(got[size_t(c.second_offset)], 4);
        }
    }
}

// The user's way through it: a ztv file in a folder, a paint, the folder removed, File/Exit
// answered Yes; the folder back, a second paint, File/Exit and Yes again.
TEST_F(StoppedCloseTest, ExitAfterAFailedSaveAtExitWritesExactlyThePaintedBytes) {
    const std::string folder = files.file("kept");
    fs::create_directory(folder);
    const std::vector<uint8_t> image = plain_ztv(10, 12, 2);
    const QString path = QString::fromStdString(folder + "/levels.ztv");
    ASSERT_TRUE(write_file(path.toStdString(), image));
    show();
    open(path);
    MainWindow& w = win();
    ASSERT_TRUE(coll().collection_loaded);
    paint(2, 3, 4);
    if (HasFatalFailure()) return;

    fs::remove_all(folder);
    dialogs().answers.push_back(true);
    w.exit_program();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The file is not saved \"" + path + "\": ")) << messages()[0].toStdString();
    EXPECT_EQ(ui().status_panels->panel_text(0).toStdString(), "format file: ztv");

    fs::create_directory(folder);
    paint(5, 7, 4);
    if (HasFatalFailure()) return;
    dialogs().answers.push_back(true);
    w.exit_program();
    EXPECT_FALSE(w.isVisible());
    const std::vector<uint8_t> got = read_file(path.toStdString());
    // 47 = the 20-byte header + row 2 x 12 + column 3; 87 = 20 + 5 x 12 + 7.
    EXPECT_EQ(differing_bytes(image, got), std::vector<size_t>({47, 87}));
    EXPECT_EQ(got[47], 4);
    EXPECT_EQ(got[87], 4);
}

// Save as whose Save raises (the program's folder cannot be entered): nothing moves to the new name.
TEST_F(StoppedCloseTest, SaveAsWhoseSaveRaisesKeepsTheOldFile) {
    const QString path = put_file("levels.dat", plain_classic(1));
    open(path);
    MainWindow& w = win();
    coll().collection_buf[100] = 9;
    coll().collection_modified = true;
    const QString other = QString::fromStdString(files.file("other.dat"));
    MainWindow::set_program_folder(QString::fromStdString(files.file("no-such-folder")));
    dialogs().files.push_back(other);
    EXPECT_ANY_THROW(w.save_file_as());
    EXPECT_EQ(coll().path, path);
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(probe().base_caption(), kTitle + ". File collection levels: " + path);
    EXPECT_FALSE(fs::exists(other.toStdString()));

    // The next Save and Close go to the old file.
    MainWindow::set_program_folder(QString::fromStdString(program.path()));
    EXPECT_TRUE(w.save_file());
    EXPECT_EQ(read_file(path.toStdString())[100], 9);
    EXPECT_FALSE(fs::exists(other.toStdString()));
    EXPECT_TRUE(w.close_collection());
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", true));
    std::vector<std::string> listed;
    for (const std::string& n : reg.value_names()) listed.push_back(reg.read_string(n));
    EXPECT_EQ(listed, std::vector<std::string>({path.toStdString()}));
}

// A right click before any collection is open, then Open: the map is drawn and a paint shows.
TEST_F(StoppedCloseTest, RightClickWithoutALevelThenOpenDrawsAndPaints) {
    MainWindow& w = win();
    show();
    ASSERT_TRUE(ui().frame_timer->enabled());
    QTest::mousePress(view(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseRelease(view(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_FALSE(ed().right_down);

    std::vector<uint8_t> image = plain_classic(1);
    set_tile(image, classic_geometry(), 1, 8, 9, 4);  // an infotron to compare the painted cell with
    const QString path = put_file("levels.dat", image);
    open(path);
    ASSERT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(ui().frame_timer->enabled());
    long long ticks = ui().frame_timer->ticks();
    spin(150);
    EXPECT_GT(ui().frame_timer->ticks(), ticks);
    const QPoint infotron = at(8, 9);
    const QPoint target = at(3, 4);
    ASSERT_NE(ui().map_view->front_image().pixel(target), ui().map_view->front_image().pixel(infotron));

    paint(3, 4, 4);
    if (HasFatalFailure()) return;
    w.clear_cursor_image();  // the cursor image would cover the cell
    ticks = ui().frame_timer->ticks();
    spin(150);
    EXPECT_GT(ui().frame_timer->ticks(), ticks);
    EXPECT_EQ(ui().map_view->front_image().pixel(target), ui().map_view->front_image().pixel(infotron));
    EXPECT_EQ(w.windowTitle(), kTitle + ". File collection levels: " + path + "*");
}

// An error report stops the timer; the next level shown starts it again.
TEST_F(StoppedCloseTest, ALevelShownAfterAnErrorReportIsDrawn) {
    open(put_file("levels.dat", plain_classic(2)));
    MainWindow& w = win();
    show();
    w.show_error(QStringLiteral("Error in something"));
    ASSERT_FALSE(ui().frame_timer->enabled());
    ui().level_list->setCurrentIndex(1);
    emit ui().level_list->activated(1);
    ASSERT_EQ(w.current_index(), 1);
    EXPECT_TRUE(ui().frame_timer->enabled());
    const long long ticks = ui().frame_timer->ticks();
    spin(150);
    EXPECT_GT(ui().frame_timer->ticks(), ticks);
}

}  // namespace
