// File/Reopen on the real window: the submenu built from the store, and choosing an entry.

#include <QFile>
#include <QMenu>
#include <QtTest/QTest>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_names.h"
#include "platform/settings_store.h"
#include "window/reopen_list.h"
#include "tests/support/level_images.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

const char* const kKey = "\\Software\\Vosko\\quarvedt\\reopen";

class ReopenMenu : public WindowTest {
protected:
    static void put(const std::string& name, const std::string& text) { write_setting_string(kKey, name, text); }
    static void put_int(const std::string& name, int32_t v) { write_setting_integer(kKey, name, v); }
    static std::vector<std::string> listed_paths() {
        SettingsStore reg;
        EXPECT_TRUE(reg.open_key(kKey, true));
        std::vector<std::string> out;
        for (const std::string& n : reg.value_names()) out.push_back(reg.read_string(n));
        return out;
    }
    QStringList captions() {
        QStringList out;
        for (const QAction* a : ui().reopen_menu->actions()) out << a->text();
        return out;
    }
    // The submenu entry that reopens path.
    ReopenMenuItem* entry(const QString& path) {
        for (ReopenMenuItem* m : probe().reopen_items())
            if (m && m->file_path == path) return m;
        return nullptr;
    }
};

TEST_F(ReopenMenu, NewestFirstWithFullPaths) {
    put("file0", "/levels/old.dat");
    put("file1", "/levels/mid.dat");
    put("file2", "/levels/R&D.dat");
    MainWindow& w = restart();
    EXPECT_EQ(captions(), QStringList({"/levels/R&&D.dat", "/levels/mid.dat", "/levels/old.dat"}));
    ASSERT_EQ(probe().reopen_items().size(), 3u);
    // Element i still matches the i-th listed value.
    EXPECT_EQ(probe().reopen_items()[0]->file_path, "/levels/old.dat");
    EXPECT_EQ(probe().reopen_items()[2]->file_path, "/levels/R&D.dat");
    EXPECT_EQ(probe().reopen_items()[2]->toolTip(), "/levels/R&D.dat");
    EXPECT_EQ(probe().reopen_items()[2]->statusTip(), "");  // a status tip would hide the status panels
    EXPECT_TRUE(ui().reopen_item->isEnabled());

    // A rebuild replaces the entries instead of adding to them.
    w.rebuild_reopen_menu();
    w.rebuild_reopen_menu();
    EXPECT_EQ(ui().reopen_menu->actions().size(), 3);
    EXPECT_EQ(probe().reopen_items().size(), 3u);
}

TEST_F(ReopenMenu, OneEntryLeavesReopenDisabled) {
    put("file0", "/levels/only.dat");
    MainWindow& w = restart();
    EXPECT_EQ(captions(), QStringList({"/levels/only.dat"}));
    EXPECT_FALSE(ui().reopen_item->isEnabled());
    put("file1", "/levels/two.dat");
    w.rebuild_reopen_menu();
    EXPECT_TRUE(ui().reopen_item->isEnabled());
}

TEST_F(ReopenMenu, ValueOfAnotherTypeStopsTheRebuildWithItsMessage) {
    put("file0", "/levels/a.dat");
    put_int("file1", 7);
    put("file2", "/levels/c.dat");
    MainWindow& w = restart();
    EXPECT_TRUE(messages().contains("Error in Recreatemenuopen"));
    // Entries made before the failure stay, and there is still one element per listed name:
    // element i stands for the i-th value, those not reached stay empty.
    EXPECT_EQ(captions(), QStringList({"/levels/c.dat"}));
    ASSERT_EQ(probe().reopen_items().size(), 3u);
    EXPECT_EQ(probe().reopen_items()[0], nullptr);
    EXPECT_EQ(probe().reopen_items()[1], nullptr);
    ASSERT_NE(probe().reopen_items()[2], nullptr);
    EXPECT_EQ(probe().reopen_items()[2]->file_path, "/levels/c.dat");

    // Such a value never keeps a good file from entering the list or from being closed.
    const QString good = put_file("good.dat", make_classic_image(3));
    open(good);
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_TRUE(ui().reopen_item->isEnabled());  // the menu changes of the open count three names
    {
        SettingsStore reg;
        ASSERT_TRUE(reg.open_key(kKey, true));
        EXPECT_EQ(reg.read_string("file3"), good.toStdString());
    }
    EXPECT_TRUE(w.close_collection());
    EXPECT_FALSE(coll().collection_loaded);
}

// Two editors adding paths and rebuilding at once, as Close does: each addition drops the oldest
// value, and a rebuild that listed that value must still show it, never fail.
TEST_F(ReopenMenu, TwoEditorsAddingAndRebuildingNeverFail) {
    for (int n = 0; n < 25; ++n) put("file" + std::to_string(n), "/levels/" + std::to_string(n) + ".dat");
    MainWindow& w = restart();
    ASSERT_TRUE(messages().isEmpty());
    LongLockWait long_wait;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(go[1]);
        char c;
        while (read(go[0], &c, 1) > 0) {}
        for (int i = 0; i < 300; ++i) add_reopen_path(QString::fromStdString("/other/" + std::to_string(i) + ".dat"));
        _exit(0);
    }
    close(go[0]);
    close(go[1]);  // the other editor starts now

    int status = 0;
    int rebuilds = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && messages().isEmpty()) {
        // Mostly rebuilds: a rebuild is short beside an addition, which waits for the disk.
        if (rebuilds % 32 == 31) add_reopen_path(QString::fromStdString("/mine/" + std::to_string(rebuilds) + ".dat"));
        w.rebuild_reopen_menu();
        ++rebuilds;
    }
    if (!messages().isEmpty()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(messages(), QStringList()) << "after " << rebuilds << " rebuilds";
    EXPECT_TRUE(ui().frame_timer->enabled());
    w.rebuild_reopen_menu();
    EXPECT_EQ(probe().reopen_items().size(), 25u);
    QStringList shown = captions();
    shown.removeDuplicates();
    EXPECT_EQ(shown.size(), 25);
}

TEST_F(ReopenMenu, MissingFileKeepsTheCollectionAndDropsTheValue) {
    const QString good = put_file("good.dat", make_classic_image(3));
    open(good);
    MainWindow& w = win();
    ASSERT_TRUE(coll().collection_loaded);
    const QString gone = QString::fromStdString(files.file("gone.dat"));
    put("file7", gone.toStdString());
    w.rebuild_reopen_menu();
    dialogs().records.clear();

    ReopenMenuItem* item = entry(gone);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(messages(), QStringList({"File not found \"" + gone + "\""}));
    EXPECT_TRUE(coll().path.isEmpty());
    EXPECT_TRUE(coll().collection_loaded);     // not closed
    EXPECT_TRUE(ui().frame_timer->enabled());  // a notice turns it on again
    for (const std::string& p : listed_paths()) EXPECT_NE(p, gone.toStdString());
    // The entry stays until the next rebuild; choosing it again only shows the notice.
    ASSERT_EQ(entry(gone), item);
    item->trigger();
    EXPECT_EQ(messages().size(), 2);
}

// A path whose bytes are no UTF-8 (a name from another system) keeps them: the entry opens that
// file, a missing one's value goes and no other, and Close and exit store the same bytes again.
TEST_F(ReopenMenu, PathNotUtf8KeepsItsBytes) {
    const std::string name = files.file("caf\xE9.dat");  // byte 0xE9 alone
    ASSERT_TRUE(write_file(name, make_classic_image(3)));
    const std::string gone = files.file("gon\xE9.dat");
    const std::string gone_replaced = files.file("gon\xEF\xBF\xBD.dat");  // U+FFFD in its place
    put("file0", gone_replaced);
    put("file1", gone);
    put("file2", name);
    restart();
    ASSERT_EQ(probe().reopen_items().size(), 3u);
    EXPECT_EQ(probe().reopen_items()[2]->text(), QString::fromStdString(files.file("caf\xEF\xBF\xBD.dat")));

    probe().reopen_items()[1]->trigger();
    EXPECT_EQ(messages(), QStringList({"File not found \"" + QString::fromStdString(gone_replaced) + "\""}));
    EXPECT_EQ(listed_paths(), (std::vector<std::string>{gone_replaced, name}));

    probe().reopen_items()[2]->trigger();
    EXPECT_EQ(messages().size(), 1);
    ASSERT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels.size(), 3u);
    EXPECT_EQ(path_bytes(coll().path), name);

    {
        SettingsStore reg;
        ASSERT_TRUE(reg.open_key(kKey, true));
        for (const std::string& n : reg.value_names()) reg.delete_value(n);
    }
    ASSERT_TRUE(close_window());
    EXPECT_EQ(listed_paths(), (std::vector<std::string>{name}));
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt", false));
    EXPECT_EQ(reg.read_string("openfile"), name);
    // and the next start opens it again
    restart();
    show();
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_EQ(path_bytes(coll().path), name);
}

TEST_F(ReopenMenu, ChosenFileOpensAfterTheSavePrompt) {
    const QString first = put_file("first.dat", make_classic_image(3));
    const QString second = put_file("second.dat", make_classic_image(5));
    open(first);
    open(second);
    MainWindow& w = win();
    ASSERT_EQ(coll().path, second);
    coll().collection_modified = true;
    dialogs().records.clear();
    dialogs().answers.push_back(false);  // do not save

    // The entry is freed by Close's rebuild while its own handler runs.
    ReopenMenuItem* item = entry(first);
    ASSERT_NE(item, nullptr);
    item->trigger();

    ASSERT_FALSE(dialogs().records.empty());
    EXPECT_EQ(dialogs().records[0].kind, ScriptedDialogs::Record::Question);
    EXPECT_EQ(coll().path, first);
    EXPECT_EQ(probe().open_dialog().title, "Open");
    EXPECT_TRUE(coll().collection_loaded);
    EXPECT_EQ(coll().levels.size(), 3u);
    EXPECT_EQ(listed_paths().back(), first.toStdString());  // newest again
    EXPECT_EQ(ui().reopen_menu->actions().size(), 2);
    EXPECT_EQ(ui().reopen_menu->actions()[0]->text(), second);  // Close put the closed one on top,
    // and the open of first added it after that rebuild: the menu shows it at the next one.
    w.rebuild_reopen_menu();
    EXPECT_EQ(ui().reopen_menu->actions()[0]->text(), first);
}

// Through the menu itself: the menu activates an entry that Close frees on the way.
TEST_F(ReopenMenu, ChosenFromTheOpenSubmenu) {
    const QString first = put_file("first.dat", make_classic_image(3));
    const QString second = put_file("second.dat", make_classic_image(5));
    open(first);
    open(second);
    show();
    ui().reopen_menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui().reopen_menu, 1000));
    ReopenMenuItem* item = entry(first);
    ASSERT_NE(item, nullptr);
    const QRect where = ui().reopen_menu->actionGeometry(item);
    ASSERT_FALSE(where.isEmpty());
    QTest::mouseClick(ui().reopen_menu, Qt::LeftButton, Qt::NoModifier, where.center());
    EXPECT_EQ(coll().path, first);
    EXPECT_EQ(coll().levels.size(), 3u);
}

TEST_F(ReopenMenu, FailedSaveKeepsTheOpenCollection) {
    const QString other = put_file("other.dat", make_classic_image(5));
    const QString current = put_file("current.dat", make_classic_image(3));
    open(other);
    open(current);
    coll().collection_modified = true;
    // The current file's place is taken by a folder: the save cannot write it.
    std::filesystem::remove(files.file("current.dat"));
    std::filesystem::create_directory(files.file("current.dat"));
    dialogs().answers.push_back(true);  // save

    entry(other)->trigger();
    EXPECT_EQ(coll().path, current);
    EXPECT_TRUE(coll().collection_modified);
    EXPECT_EQ(coll().levels.size(), 3u);
}

}  // namespace
