// Settings files as users' machines have them, each started and exited by the real window: what
// the program reads from them, and that after Exit every line it does not own is still there,
// byte for byte. Then the store's faults at Exit: a lock held elsewhere, a read-only file, a link.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/settings_store.h"
#include "tests/window/window_levels.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_files.h"
#include "tests/support/window_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The lines of a text, ends (LF, CRLF, lone CR) taken off.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// What the window took from the store: its placement and Reopen entries as created, and the
// collection, level and messages after its first showing.
struct Read {
    QRect placement;  // left, top, width, height
    bool maximized = false;
    bool file_open = false;  // the collection of the file named in the store is loaded
    QString current_path;    // "@FILE@" for that file
    int level_index = -1;
    QStringList reopen;  // submenu captions, newest first
    size_t reopen_elements = 0;
    QStringList messages;  // "@STORE@" for the store's path
};

struct Case {
    const char* name;
    std::string settings;  // "@FILE@": the collection's path
    Read read;
    std::vector<std::string> kept;  // lines the program does not own, in their order
};

const std::string kMain = "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n";
const std::string kForm = "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\forms\\fred]\n";
const std::string kReopen = "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen]\n";
const std::string kPlacement =
    "\"top\"=dword:00000064\n\"left\"=dword:00000032\n\"width\"=dword:000002bc\n\"height\"=dword:000001f4\n"
    "\"wsMaximized\"=dword:00000000\n";
const std::string kOpen = "\"openfile\"=\"@FILE@\"\n\"openlevel\"=dword:00000003\n";
const std::string kList = "\"file0\"=\"/old/a.dat\"\n\"file1\"=\"@FILE@\"\n";

// A store that reads as it should: placement 50,100 700x500, level 3 of the file, two entries.
const Read kGood{QRect(50, 100, 700, 500), false, true, "@FILE@", 2, {"@FILE@", "/old/a.dat"}, 2, {}};
// What a first start reads: a quarter and a half of the 800 x 800 screen of the offscreen
// platform, then the window's minimum size of 600 x 400; nothing open.
const Read kFirstStart{QRect(200, 200, 600, 400), false, false, "", -1, {}, 0, {}};

std::vector<Case> cases() {
    std::vector<Case> out;
    out.push_back({"a damaged line in each key",
                   "REGEDIT4\n\n" + kMain + "this line is damaged\n" + kOpen + "\n" + kForm + kPlacement +
                       "\"unfinished=\n\n" + kReopen + kList + "= no name\n\n",
                   kGood,
                   {"this line is damaged", "\"unfinished=", "= no name"}});
    out.push_back({"every value type the store does not use",
                   "REGEDIT4\n\n" + kMain + kOpen + "\"colours\"=hex:01,02,ff\n" +
                       "\"expand\"=hex(2):25,00,48,00,00,00\n\n" + kForm + kPlacement +
                       "\"multi\"=hex(7):41,00,00,\\\n  42,00,00,00\n\"qword\"=hex(b):01,00,00,00,00,00,00,00\n\n" +
                       kReopen + kList + "\n",
                   kGood,
                   {"\"colours\"=hex:01,02,ff", "\"expand\"=hex(2):25,00,48,00,00,00", "\"multi\"=hex(7):41,00,00,\\",
                    "  42,00,00,00", "\"qword\"=hex(b):01,00,00,00,00,00,00,00"}});
    {
        // The newest first: the two paths are made, then the oldest value stops the rebuild.
        Read r = kGood;
        r.reopen = {"@FILE@", "/old/a.dat"};
        r.reopen_elements = 3;
        r.messages = {"Error in Recreatemenuopen"};  // a value that is not a string in the list
        out.push_back({"a value type the store does not use in the Reopen list",
                       "REGEDIT4\n\n" + kMain + kOpen + "\n" + kForm + kPlacement + "\n" + kReopen +
                           "\"file0\"=hex(2):41,00,00,00\n\"file1\"=\"/old/a.dat\"\n\"file2\"=\"@FILE@\"\n\n",
                       r,
                       {"\"file0\"=hex(2):41,00,00,00"}});
    }
    out.push_back({"deletion lines",
                   "REGEDIT4\n\n" + kMain + kOpen +
                       "\"gone\"=-\n\n[-HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\old]\n\n" + kForm + kPlacement +
                       "\n" + kReopen + kList + "\n[-HKEY_CURRENT_USER\\Software\\Other]\n\"under\"=\"it\"\n",
                   kGood,
                   {"\"gone\"=-", "[-HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\old]",
                    "[-HKEY_CURRENT_USER\\Software\\Other]", "\"under\"=\"it\""}});
    {
        Read r = kFirstStart;
        r.messages = {
            "The settings file \"@STORE@\" could not be read. It has been moved to \"@STORE@.bad\" and the "
            "settings start empty."};
        out.push_back({"binary bytes", std::string("REGEDIT4\n\0\0\x01\x02\xff\xfe", 12) + kMain + kOpen, r, {}});
    }
    out.push_back({"an empty file", "", kFirstStart, {}});
    out.push_back({"CR-only line ends",
                   replace_all("REGEDIT4\n\n; kept note\n\n" + kMain + kOpen + "\"other\"=\"x\"\n\n" + kForm +
                                   kPlacement + "\n" + kReopen + kList,
                               "\n", "\r"),
                   kGood,
                   {"; kept note", "\"other\"=\"x\""}});
    {
        // Far beyond the screen: cut to its available area. Off the screen: as stored.
        Read r = kGood;
        r.placement = QRect(-100, -200, 800, 800);
        r.level_index = 0;
        out.push_back({"huge numbers",
                       "REGEDIT4\n\n" + kMain + "\"openfile\"=\"@FILE@\"\n\"openlevel\"=dword:7fffffff\n\n" + kForm +
                           "\"top\"=dword:ffffff38\n\"left\"=dword:ffffff9c\n\"width\"=dword:7fffffff\n\"height\"="
                           "dword:7fffffff\n\n" +
                           kReopen + kList + "\n",
                       r,
                       {}});
    }
    {
        Read r = kGood;
        r.placement = QRect(50, 100, 600, 400);  // the window's minimum size
        r.level_index = 0;
        out.push_back({"negative numbers",
                       "REGEDIT4\n\n" + kMain + "\"openfile\"=\"@FILE@\"\n\"openlevel\"=dword:fffffffb\n\n" + kForm +
                           "\"top\"=dword:00000064\n\"left\"=dword:00000032\n\"width\"=dword:ffffff00\n\"height\"="
                           "dword:ffffffff\n"
                           "\"wsMaximized\"=dword:ffffffff\n\n" +
                           kReopen + kList + "\n",
                       r,
                       {}});
        out.back().read.maximized = true;
    }
    {
        // Nothing the store holds reads as the type asked for: every value takes its default.
        Read r = kFirstStart;
        r.reopen = {"/old/b.dat"};
        r.reopen_elements = 2;
        r.messages = {"Error in Recreatemenuopen"};
        out.push_back(
            {"wrong types for every value",
             "REGEDIT4\n\n" + kMain + "\"openfile\"=dword:00000001\n\"openlevel\"=\"3\"\n\n" + kForm +
                 "\"top\"=\"100\"\n\"left\"=\"50\"\n\"width\"=\"700\"\n\"height\"=\"500\"\n\"wsMaximized\"=\"1\"\n\n" +
                 kReopen + "\"file0\"=dword:00000005\n\"file1\"=\"/old/b.dat\"\n\n",
             r,
             {"\"file0\"=dword:00000005", "\"file1\"=\"/old/b.dat\""}});
    }
    {
        // The level alone is of the wrong type: level 1 stays on view, inert, the current path empty.
        Read r = kGood;
        r.file_open = false;
        r.current_path = "";
        r.level_index = 0;
        out.push_back({"a wrongly typed level",
                       "REGEDIT4\n\n" + kMain + "\"openfile\"=\"@FILE@\"\n\"openlevel\"=\"3\"\n\n" + kForm +
                           kPlacement + "\n" + kReopen + kList + "\n",
                       r,
                       {}});
    }
    return out;
}

class SettingsFiles : public WindowTest {
protected:
    std::string store() const { return config.path() + "/Vosko/quarvedt.reg"; }
    void put_store(const std::string& text) {
        fs::create_directories(config.path() + "/Vosko");
        for (const auto& entry : fs::directory_iterator(config.path() + "/Vosko")) fs::remove(entry.path());
        ASSERT_TRUE(write_file(store(), std::vector<uint8_t>(text.begin(), text.end())));
    }
    Read read_now(MainWindow& w) {
        Read r;
        r.placement = QRect(w.pos(), w.size());
        r.maximized = (w.windowState() & Qt::WindowMaximized) != 0;
        for (const QAction* a : ui().reopen_menu->actions()) r.reopen << a->text();
        r.reopen_elements = probe().reopen_items().size();
        return r;
    }
};

TEST_F(SettingsFiles, EachFileIsReadAndWhatTheProgramDoesNotOwnStays) {
    const QString file = put_file("levels.dat", plain_classic(6));
    const QString quiet_store = QString::fromStdString(store());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string settings = replace_all(c.settings, "@FILE@", file.toStdString());
        put_store(settings);
        dialogs().records.clear();
        MainWindow& w = restart();
        Read got = read_now(w);
        show();
        got.file_open = coll().collection_loaded;
        got.current_path = coll().path;
        got.level_index = ui().level_list->currentIndex();
        got.messages = messages();

        auto expand = [&](QString s) {
            return s.replace(QStringLiteral("@FILE@"), file).replace(QStringLiteral("@STORE@"), quiet_store);
        };
        if (c.read.maximized) {
            EXPECT_EQ(got.placement.size(), c.read.placement.size());  // the platform places a maximized window
        } else {
            EXPECT_EQ(got.placement, c.read.placement);
        }
        EXPECT_EQ(got.maximized, c.read.maximized);
        EXPECT_EQ(got.file_open, c.read.file_open);
        EXPECT_EQ(got.current_path, expand(c.read.current_path));
        EXPECT_EQ(got.level_index, c.read.level_index);
        QStringList reopen;
        for (const QString& s : c.read.reopen) reopen << expand(s);
        EXPECT_EQ(got.reopen, reopen);
        EXPECT_EQ(got.reopen_elements, c.read.reopen_elements);
        QStringList said;
        for (const QString& s : c.read.messages) said << expand(s);
        EXPECT_EQ(got.messages, said);

        // Exit; then every line the program does not own is there, in its order, byte for byte.
        dialogs().answers.push_back(false);
        EXPECT_TRUE(close_window());
        const std::vector<std::string> after = lines_of(text_of(store()));
        size_t at = 0;
        for (const std::string& line : c.kept) {
            while (at < after.size() && after[at] != line) ++at;
            EXPECT_LT(at, after.size()) << "lost: " << line << "\n" << text_of(store());
        }
        if (c.settings.find('\0') != std::string::npos) {
            EXPECT_EQ(text_of(store() + ".bad"), settings);  // the kept copy, whole
        }
        // Whatever the file held, the next start reads what this Exit wrote.
        RegistryDocument doc = RegistryDocument::parse(text_of(store())).value_or(RegistryDocument{});
        EXPECT_NE(doc.find_key("HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\forms\\fred"), nullptr);
    }
}

// Another program holds the store's lock: the first write at Exit gives up after about a second and
// the others at once; the save question still comes, the edits are saved, and the window closes.
TEST_F(SettingsFiles, ALockHeldElsewhereDoesNotFreezeExit) {
    const QString file = put_file("levels.dat", plain_classic(3));
    open(file);
    show();
    ASSERT_TRUE(coll().collection_loaded);
    const std::string before = text_of(store());
    coll().collection_buf[10] = 5;
    coll().collection_modified = true;
    HeldFileLock holder(store() + ".lock");
    ASSERT_TRUE(holder.held());
    dialogs().records.clear();
    dialogs().answers.push_back(true);
    const auto start = std::chrono::steady_clock::now();
    win().exit_program();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(win().isVisible());
    ASSERT_EQ(dialogs().records.size(), 1u);
    EXPECT_EQ(dialogs().records[0].kind, ScriptedDialogs::Record::Question);
    EXPECT_EQ(read_file(file.toStdString())[10], 5);
    EXPECT_EQ(text_of(store()), before);
    EXPECT_LT(took, 20.0);  // it ends: before, it waited for the lock for ever
    std::cout << "[ figures  ] Exit with the lock held took " << took << " s\n";
}

// A read-only settings file is the same after a whole run; a linked one stays a link and its
// target takes what Exit writes.
TEST_F(SettingsFiles, AReadOnlyFileStaysAndALinkIsFollowed) {
    const QString file = put_file("levels.dat", plain_classic(6));
    const std::string settings =
        replace_all("REGEDIT4\n\n" + kMain + kOpen + "\n" + kForm + kPlacement + "\n" + kReopen + kList + "\n",
                    "@FILE@", file.toStdString());
    put_store(settings);
    ASSERT_EQ(chmod(store().c_str(), 0444), 0);
    restart();
    show();
    EXPECT_EQ(ui().level_list->currentIndex(), 2);
    ui().level_list->setCurrentIndex(4);
    emit ui().level_list->activated(4);
    EXPECT_TRUE(close_window());
    EXPECT_EQ(text_of(store()), settings);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    chmod(store().c_str(), 0644);

    const std::string target = files.file("dotfiles-quarvedt.reg");
    ASSERT_TRUE(write_file(target, std::vector<uint8_t>(settings.begin(), settings.end())));
    fs::remove(store());
    ASSERT_EQ(symlink(target.c_str(), store().c_str()), 0);
    restart();
    show();
    ui().level_list->setCurrentIndex(4);
    emit ui().level_list->activated(4);
    EXPECT_TRUE(close_window());
    struct stat st {};
    ASSERT_EQ(lstat(store().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const auto doc = RegistryDocument::parse(text_of(target));
    ASSERT_TRUE(doc);
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt", false));
    EXPECT_EQ(reg.read_integer("openlevel"), 5);
    EXPECT_NE(text_of(target).find("\"openlevel\"=dword:00000005"), std::string::npos);
}

}  // namespace
