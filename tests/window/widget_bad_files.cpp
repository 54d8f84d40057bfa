// Bad files on the real window: whatever File/Open is given (empty, tiny, odd geometry, huge, odd
// names, no file at all), the user gets the system's message, no file on disk changes, and the
// window stays usable. And a Save that fails keeps the edits and says what went wrong.

#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "collection/file_read.h"
#include "collection/record_address.h"
#include "editor/tile_table.h"
#include "platform/settings_store.h"
#include "tests/window/window_levels.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

namespace fs = std::filesystem;

const QString kTitle = QStringLiteral("Quarvel levels Editor");

QString qpath(const std::string& path) { return QString::fromStdString(path); }

// A classic image of 20 MiB: 13,653 whole records and 512 bytes of one more.
std::vector<uint8_t> twenty_megabytes() {
    const std::vector<uint8_t> block = make_classic_image(111);
    std::vector<uint8_t> image;
    image.reserve(20u << 20);
    while (image.size() < (20u << 20)) {
        const size_t take = std::min(block.size(), (20u << 20) - image.size());
        image.insert(image.end(), block.begin(), block.begin() + long(take));
    }
    return image;
}

struct BadFile {
    const char* label;
    std::string name;  // inside the test's files folder
    enum Kind { Bytes, Folder, Fifo, Device, Unreadable, DanglingLink, Oversized } kind;
    std::function<std::vector<uint8_t>()> bytes;  // Bytes and Unreadable
    const char* message;                          // what the user is told; "%1" stands for the path; "" nothing
    bool loaded;                                  // the collection is open afterwards
    int levels;
    FileFormat format;       // file_format afterwards
    LevelGeometry geometry;  // of a loaded collection
};

const char* const kNotOpened = "The file is not opened \"%1\"";

const BadFile kBadFiles[] = {
    {"Empty",
     "empty.dat",
     BadFile::Bytes,
     [] { return std::vector<uint8_t>{}; },
     kNotOpened,
     false,
     0,
     FileFormat::none,
     {}},
    {"OneByte", "one.dat", BadFile::Bytes, [] { return std::vector<uint8_t>{7}; }, "", true, 0, FileFormat::korbalux,
     classic_geometry()},
    {"TenBytesNamedZtv", "ten.ztv", BadFile::Bytes, [] { return std::vector<uint8_t>(10, 60); }, "", true, 0,
     FileFormat::ztv, ztv_geometry(0, 0)},
    {"ZtvGeometryZero", "flat.ztv", BadFile::Bytes, [] { return make_ztv_image(0, 0, 3); }, "", true, 3,
     FileFormat::ztv, ztv_geometry(0, 0)},
    {"ZtvNoRows", "norows.ztv", BadFile::Bytes, [] { return make_ztv_image(0, 60, 3); }, "", true, 3, FileFormat::ztv,
     ztv_geometry(0, 60)},
    {"Ztv255x255", "huge.ztv", BadFile::Bytes, [] { return make_ztv_image(255, 255, 2, 1000); }, "", true, 2,
     FileFormat::ztv, ztv_geometry(255, 255)},
    {"ClassicPartialRecord", "partial.dat", BadFile::Bytes,
     [] {
         std::vector<uint8_t> b = plain_classic(2);
         b.resize(b.size() + 700, 0x5A);
         return b;
     },
     "", true, 2, FileFormat::korbalux, classic_geometry()},
    {"ZtvPartialRecord", "partial.ztv", BadFile::Bytes, [] { return make_ztv_image(10, 12, 3, 50); }, "", true, 3,
     FileFormat::ztv, ztv_geometry(10, 12)},
    {"Classic20MB", "big.dat", BadFile::Bytes, twenty_megabytes, "", true, 13653, FileFormat::korbalux,
     classic_geometry()},
    {"BlanksQuotesNonAscii", "a b \"c\" ÄÖ ж.dat", BadFile::Bytes, [] { return plain_classic(3); }, "", true, 3,
     FileFormat::korbalux, classic_geometry()},
    {"MarkupInTheName",
     "<img src=x>.dat",
     BadFile::Bytes,
     [] { return std::vector<uint8_t>{}; },
     kNotOpened,
     false,
     0,
     FileFormat::none,
     {}},
    {"Unreadable",
     "locked.dat",
     BadFile::Unreadable,
     [] { return plain_classic(1); },
     kNotOpened,
     false,
     0,
     FileFormat::none,
     {}},
    {"FolderChosenAsFile", "folder.dat", BadFile::Folder, nullptr, kNotOpened, false, 0, FileFormat::none, {}},
    {"Fifo", "pipe.dat", BadFile::Fifo, nullptr, kNotOpened, false, 0, FileFormat::none, {}},
    // Read whole, an endless device would never end.
    {"LinkToADevice", "zero.dat", BadFile::Device, nullptr, kNotOpened, false, 0, FileFormat::none, {}},
    // Past the largest collection the editor takes (a sparse file: no 64 MiB are written).
    {"Over64MiB", "huge.dat", BadFile::Oversized, nullptr, kNotOpened, false, 0, FileFormat::none, {}},
    {"DanglingLink",
     "dangling.dat",
     BadFile::DanglingLink,
     nullptr,
     "File \"%1\" not found",
     false,
     0,
     FileFormat::none,
     {}},
};

// What stands on disk under a name: a file's size and rights, a folder's names, or the kind of
// thing it is (a file's bytes are compared on their own).
std::string disk_state(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) {
        std::string s = "folder:";
        for (const std::string& n : folder_names(path)) s += " " + n;
        return s;
    }
    return "file of " + std::to_string(st.st_size) + " bytes, mode " + std::to_string(st.st_mode & 07777);
}

// The first palette button of a tile code.
QAction* palette_button(MainWindow& w, int code) {
    const MainWindowProbe probe(w);
    for (const PaletteButtonInfo& info : kPaletteButtons)
        if (info.code == code) return probe.ui().palette_button_named(QString::fromLatin1(info.name));
    return nullptr;
}

void PrintTo(const BadFile& f, std::ostream* os) { *os << f.label; }

class BadFiles : public WindowTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, MessageAndNothingLost) {
    const BadFile& f = GetParam();
    if (f.kind == BadFile::Unreadable && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    MainWindow& w = win();
    show();

    // A collection saved with an edit just before.
    const QString good = put_file("good.dat", plain_classic(2));
    open(good);
    ASSERT_TRUE(coll().collection_loaded);
    coll().collection_buf[200] = 4;
    coll().levels[0].tiles[3][20] = 4;  // byte 200 is row 3, column 20
    coll().collection_modified = true;
    ASSERT_TRUE(w.save_file());
    const std::vector<uint8_t> saved = read_file(good.toStdString());
    ASSERT_EQ(saved[200], 4);

    const std::string path = files.file(f.name);
    std::vector<uint8_t> bytes;
    switch (f.kind) {
        case BadFile::Bytes:
        case BadFile::Unreadable:
            bytes = f.bytes();
            ASSERT_TRUE(write_file(path, bytes));
            if (f.kind == BadFile::Unreadable) {
                ASSERT_EQ(::chmod(path.c_str(), 0), 0);
            }
            break;
        case BadFile::Folder:
            ASSERT_TRUE(fs::create_directory(path));
            ASSERT_TRUE(write_file(path + "/inside.dat", plain_classic(1)));
            break;
        case BadFile::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case BadFile::Device:
            ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
            break;
        case BadFile::DanglingLink:
            ASSERT_EQ(::symlink("nowhere/levels.dat", path.c_str()), 0);
            break;
        case BadFile::Oversized:
            ASSERT_TRUE(write_file(path, {}));
            ASSERT_EQ(::truncate(path.c_str(), off_t(kMaxCollectionBytes + 1)), 0);
            break;
    }
    const std::string before = disk_state(path);

    dialogs().records.clear();
    std::vector<bool> timer_during;
    dialogs().on_message = [&](const QString&) { timer_during.push_back(ui().frame_timer->enabled()); };
    ui().frame_timer->set_enabled(false);
    open(qpath(path));
    dialogs().on_message = nullptr;

    // The message, with the path as it is: blanks, quotes, markup and all.
    const QString expected = QString::fromUtf8(f.message).replace(QStringLiteral("%1"), qpath(path));
    if (expected.isEmpty()) {
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    } else {
        EXPECT_EQ(messages(), QStringList{expected});
        EXPECT_EQ(timer_during, std::vector<bool>{false});  // shown with the frames stopped
        EXPECT_TRUE(ui().frame_timer->enabled());           // and running again after it
    }

    // A sane window: it shows exactly what it holds.
    EXPECT_EQ(coll().collection_loaded, f.loaded);
    EXPECT_EQ(coll().file_format, f.format);
    EXPECT_EQ(int(coll().levels.size()), f.levels);
    EXPECT_EQ(ui().level_list->count(), f.levels);
    EXPECT_EQ(w.current_index(), f.levels > 0 ? 0 : -1);
    EXPECT_EQ(w.current_level() != nullptr, f.loaded && f.levels > 0);
    EXPECT_EQ(ui().save_as_item->isEnabled(), f.loaded);
    EXPECT_EQ(ui().close_item->isEnabled(), f.loaded);
    EXPECT_EQ(ui().level_bar->isEnabled(), f.loaded);
    EXPECT_FALSE(coll().collection_modified);
    if (f.loaded) {
        EXPECT_EQ(w.windowTitle(), kTitle + ". File collection levels: " + qpath(path));
        EXPECT_EQ(coll().level_rows, f.geometry.rows);
        EXPECT_EQ(coll().level_cols, f.geometry.cols);
        EXPECT_EQ(coll().level_size, f.geometry.level_size);
        EXPECT_EQ(coll().collection_size, int32_t(bytes.size()));
    } else {
        EXPECT_EQ(w.windowTitle(), kTitle);
    }

    // Frames, the last level and a stroke of paint on cell (1, 1) cope with any geometry; the
    // image changes at that cell's byte or nowhere.
    w.frame_tick(0);
    if (f.levels > 1) {
        ui().level_list->setCurrentIndex(f.levels - 1);
        w.level_chosen();
        EXPECT_EQ(size_t(probe().sprite_engine().root.count()), size_t(f.geometry.rows) * size_t(f.geometry.cols));
    }
    const std::vector<uint8_t> image_before = coll().collection_buf;
    QAction* zonk = palette_button(w, 1);
    ASSERT_NE(zonk, nullptr);
    zonk->trigger();
    ShiftState none, left;
    left.left = true;
    w.view_mouse_move(none, 37, 37);
    w.view_mouse_down(left_button, left, 37, 37);
    w.view_mouse_up(left_button, none, 37, 37);
    w.frame_tick(0);
    const bool has_cell = f.loaded && f.levels > 0 && f.geometry.rows > 1 && f.geometry.cols > 1;
    std::vector<uint8_t> want = image_before;
    if (has_cell) want[size_t(f.geometry.tile_offset(f.levels, 1, 1))] = 1;
    EXPECT_TRUE(coll().collection_buf == want) << "the stroke changed other bytes";
    if (has_cell) {
        EXPECT_TRUE(coll().collection_modified);
        EXPECT_EQ(coll().levels[size_t(f.levels - 1)].tiles[1][1], 1);
    } else {
        EXPECT_FALSE(coll().collection_modified);
    }

    // Nothing on disk changed, and the good collection opens again as it was saved (an edit of
    // the bad one is dropped: the close prompt is answered No).
    EXPECT_EQ(disk_state(path), before);
    if (f.kind == BadFile::Bytes) {
        EXPECT_TRUE(read_file(path) == bytes) << "the bad file changed";
    }
    EXPECT_EQ(read_file(good.toStdString()), saved);
    dialogs().records.clear();
    open(good);
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels.size(), 2u);
    EXPECT_EQ(coll().levels[0].tiles[3][20], 4);
    EXPECT_EQ(disk_state(path), before);
    for (const auto& r : dialogs().records) EXPECT_NE(r.kind, ScriptedDialogs::Record::Message) << r.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.label); });

// ---- a Save that fails

enum class SaveFault { ReplacedByAFolder, ReadOnlyFolder };

class FailedSave : public WindowTest, public ::testing::WithParamInterface<SaveFault> {};

// The edit stays in memory and marked, the user is told which file failed and why, and neither
// Close nor the close box throws the collection away; once the cause is gone, Save writes it.
TEST_P(FailedSave, KeepsTheEditsAndSaysWhy) {
    const SaveFault fault = GetParam();
    if (fault == SaveFault::ReadOnlyFolder && ::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    MainWindow& w = win();
    show();
    const std::string folder = files.file("sub");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string path = folder + "/levels.dat";
    const std::vector<uint8_t> image = plain_classic(2);
    ASSERT_TRUE(write_file(path, image));
    open(qpath(path));
    ASSERT_TRUE(coll().collection_loaded);

    // An edit through the model: record and image.
    const size_t at = size_t(classic_geometry().tile_offset(2, 5, 7));
    coll().levels[1].tiles[5][7] = 19;
    coll().collection_buf[at] = 19;
    coll().collection_modified = true;
    w.frame_tick(0);
    const QString marked = kTitle + ". File collection levels: " + qpath(path) + "*";
    ASSERT_EQ(w.windowTitle(), marked);

    const std::vector<uint8_t> note = {'n', 'o', 't', 'e'};
    if (fault == SaveFault::ReplacedByAFolder) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_TRUE(fs::create_directory(path));
        ASSERT_TRUE(write_file(path + "/note.txt", note));
    } else {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    const std::string before = disk_state(path);

    dialogs().records.clear();
    EXPECT_FALSE(w.save_file());
    ASSERT_EQ(messages().size(), 1);
    const QString said = messages()[0];
    EXPECT_TRUE(said.contains("\"" + qpath(path) + "\"")) << said.toStdString();
    EXPECT_TRUE(said.contains(fault == SaveFault::ReplacedByAFolder ? "folder" : "cannot create"))
        << said.toStdString();
    EXPECT_TRUE(coll().collection_modified);
    w.frame_tick(0);
    EXPECT_EQ(w.windowTitle(), marked);

    // Close answered Yes: the save fails again and the collection stays.
    dialogs().records.clear();
    dialogs().answers.push_back(true);
    EXPECT_FALSE(w.close_collection());
    ASSERT_FALSE(dialogs().records.empty());
    EXPECT_EQ(dialogs().records.front().kind, ScriptedDialogs::Record::Question);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(coll().levels.size(), 2u);
    EXPECT_EQ(ui().level_list->count(), 2);
    EXPECT_EQ(coll().path, qpath(path));

    // The close box answered Yes: the window stays open with the collection.
    dialogs().answers.push_back(true);
    EXPECT_FALSE(close_window());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels[1].tiles[5][7], 19);
    EXPECT_EQ(coll().collection_buf[at], 19);
    EXPECT_EQ(disk_state(path), before);  // the folder as it was, nothing written beside it
    EXPECT_EQ(folder_names(files.path()), (std::vector<std::string>{"sub"}));

    // The cause removed: the next Save writes the edit.
    if (fault == SaveFault::ReplacedByAFolder)
        fs::remove_all(path);
    else
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    dialogs().records.clear();
    EXPECT_TRUE(w.save_file());
    EXPECT_TRUE(messages().isEmpty());
    std::vector<uint8_t> want = image;
    want[at] = 19;
    EXPECT_EQ(read_file(path), want);
    w.frame_tick(0);
    EXPECT_EQ(w.windowTitle(), kTitle + ". File collection levels: " + qpath(path));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, ::testing::Values(SaveFault::ReplacedByAFolder, SaveFault::ReadOnlyFolder),
                         [](const ::testing::TestParamInfo<SaveFault>& info) {
                             return std::string(info.param == SaveFault::ReplacedByAFolder ? "ReplacedByAFolder"
                                                                                           : "ReadOnlyFolder");
                         });

// ---- odd names through a restart

using OddNames = WindowTest;

// A name the settings store must quote or escape comes back whole: the next start reopens the
// same file at the same level, and the reopen list holds it as it was.
TEST_F(OddNames, SurviveARestart) {
    const std::string names[] = {"a b \"c\" ÄÖ ж.dat", "<img src=x>.dat", "two\nlines.dat",
                                 "back\\slash [x]=\"y\";.dat", "  blank ends  "};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const QString path = put_file(name, plain_classic(3));
        MainWindow& w = win();
        show();
        open(path);
        ASSERT_TRUE(coll().collection_loaded);
        ui().level_list->setCurrentIndex(1);
        w.level_chosen();
        ASSERT_TRUE(close_window());

        MainWindow& again = restart();
        dialogs().records.clear();
        show();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        EXPECT_TRUE(coll().collection_loaded);
        EXPECT_EQ(coll().path, path);
        EXPECT_EQ(again.current_index(), 1);
        EXPECT_EQ(again.windowTitle(), kTitle + ". File collection levels: " + path);

        SettingsStore reg;
        ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", true));
        const std::vector<std::string> values = reg.value_names();
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(QString::fromStdString(reg.read_string(values.back())), path);  // the newest entry
        ASSERT_TRUE(close_window());
        restart();
    }
}

}  // namespace
