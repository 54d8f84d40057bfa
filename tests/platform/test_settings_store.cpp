// The settings store: one REGEDIT4 file under XDG_CONFIG_HOME, changed under a lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings_store.h"
#include "tests/support/child_processes.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"

namespace {

const char* const kKey = "\\Software\\Vosko\\quarvedt";

bool put_text(const std::string& path, const std::string& text) {
    return write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Every test gets a settings folder of its own, and no notice handler it did not set.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::on_notice() = [this](const std::string& m) { notices_.push_back(m); };
    }
    void TearDown() override { SettingsStore::on_notice() = nullptr; }
    std::string store() const { return dir_.path() + "/Vosko/quarvedt.reg"; }

    ScopedConfigHome dir_;
    std::vector<std::string> notices_;
};

}  // namespace

TEST_F(SettingsStoreTest, TheStoreLivesUnderTheConfigFolder) {
    EXPECT_EQ(SettingsStore::store_path(), store());
    // A relative folder is not a place for settings: the home folder's .config is used instead.
    const char* home = std::getenv("HOME");
    std::string old_home = home ? home : "";
    setenv("XDG_CONFIG_HOME", "relative/place", 1);
    setenv("HOME", dir_.path().c_str(), 1);
    EXPECT_EQ(SettingsStore::store_path(), dir_.path() + "/.config/Vosko/quarvedt.reg");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore::store_path(), dir_.path() + "/.config/Vosko/quarvedt.reg");
    if (home)
        setenv("HOME", old_home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(SettingsStoreTest, WritesTheExportFormatInCreationOrder) {
    {
        SettingsStore reg;
        ASSERT_TRUE(reg.open_key(kKey, true));
        reg.write_string("openfile", "C:\\levels\\\"my\" levels.dat");
        reg.write_integer("openlevel", 42);
        SettingsStore reopen;
        ASSERT_TRUE(reopen.open_key("Software\\Vosko\\quarvedt\\reopen", true));  // no leading backslash
        reopen.write_string("file0", "/home/u/Уровни.dat");
        reg.write_integer("wsMaximized", -1);
        reg.write_string("openfile", "");  // in place: it stays first
    }
    EXPECT_EQ(text_of(store()),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n"
              "\"openfile\"=\"\"\n"
              "\"openlevel\"=dword:0000002a\n"
              "\"wsMaximized\"=dword:ffffffff\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen]\n"
              "\"file0\"=\"/home/u/Уровни.dat\"\n"
              "\n");
    EXPECT_TRUE(notices_.empty());
}

TEST_F(SettingsStoreTest, NamesMatchWithoutCaseAndListAsFirstWritten) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\forms\\fred", true));
    reg.write_integer("Top", 1);
    reg.write_integer("left", 2);
    reg.write_integer("top", 7);  // the same value as "Top"
    reg.write_string("LEFT", "now a string");
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"Top", "left"}));
    EXPECT_EQ(reg.read_integer("tOP"), 7);
    EXPECT_EQ(reg.read_string("left"), "now a string");
    EXPECT_TRUE(reg.value_exists("TOP"));

    // Key names too are matched without regard to case.
    SettingsStore other;
    ASSERT_TRUE(other.open_key("\\SOFTWARE\\vosko\\QUARVEDT\\Forms\\FRED", false));
    EXPECT_EQ(other.read_integer("top"), 7);
    other.write_integer("width", 600);
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"Top", "left", "width"}));
}

TEST_F(SettingsStoreTest, ReadingTheWrongTypeOrAMissingValueRaises) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    reg.write_string("openfile", "a.dat");
    reg.write_integer("openlevel", 5);
    EXPECT_THROW(reg.read_integer("openfile"), SettingsError);
    EXPECT_THROW(reg.read_string("openlevel"), SettingsError);
    EXPECT_THROW(reg.read_integer("missing"), SettingsError);
    EXPECT_THROW(reg.read_string("missing"), SettingsError);
    EXPECT_THROW(reg.read_bool("openfile"), SettingsError);
    EXPECT_TRUE(reg.read_bool("openlevel"));
    try {
        reg.read_string("openlevel");
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("openlevel"), std::string::npos);
    }
    // Writing the other type replaces data and type in place.
    reg.write_integer("openfile", 3);
    EXPECT_EQ(reg.read_integer("openfile"), 3);
    EXPECT_THROW(reg.read_string("openfile"), SettingsError);
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"openfile", "openlevel"}));
}

TEST_F(SettingsStoreTest, TextsComeBackAsWritten) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    const std::vector<std::string> texts = {
        "",
        "plain",
        "back\\slash\\",
        "\"quoted\"",
        "tab\there",
        "Уровни ™",
        "line\nbreak",
        "cr\rlf\r\n",
        std::string("nul\0inside", 10),
        std::string("ends\0", 5),
        "\\\"",
    };
    for (size_t i = 0; i < texts.size(); ++i) reg.write_string("v" + std::to_string(i), texts[i]);
    SettingsStore again;
    ASSERT_TRUE(again.open_key(kKey, false));
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(again.read_string("v" + std::to_string(i)), texts[i]) << i;
    // Names with quotes and backslashes too, and the unnamed value.
    reg.write_integer("a \"b\" \\c", 9);
    reg.write_string("", "default");
    EXPECT_EQ(again.read_integer("a \"b\" \\c"), 9);
    EXPECT_EQ(again.read_string(""), "default");
    EXPECT_EQ(again.value_names().size(), texts.size() + 2);
    // Every line of the file is still one line of the format.
    auto doc = RegistryDocument::parse(text_of(store()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->serialize(), text_of(store()));
}

TEST_F(SettingsStoreTest, DeleteValueSaysWhetherItWasThere) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    reg.write_string("file0", "a");
    reg.write_string("file1", "b");
    reg.write_string("file2", "c");
    EXPECT_TRUE(reg.delete_value("FILE1"));
    EXPECT_FALSE(reg.delete_value("file1"));
    EXPECT_FALSE(reg.delete_value("nothing"));
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"file0", "file2"}));
    reg.write_string("file1", "b again");  // a new value goes last
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"file0", "file2", "file1"}));
}

TEST_F(SettingsStoreTest, OpeningKeys) {
    SettingsStore reg;
    EXPECT_FALSE(reg.open_key(kKey, false));
    EXPECT_FALSE(exists(store()));  // looking does not make a file
    EXPECT_TRUE(reg.value_names().empty());
    EXPECT_THROW(reg.read_integer("x"), SettingsError);

    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\reopen\\", true));
    EXPECT_TRUE(exists(store()));
    EXPECT_TRUE(reg.value_names().empty());
    // The parents of a key exist as in the registry, without sections of their own.
    SettingsStore parent;
    EXPECT_TRUE(parent.open_key("\\software\\vosko", false));
    EXPECT_FALSE(parent.open_key("\\Software\\Vosk", false));
    EXPECT_FALSE(parent.open_key("\\Software\\Vosko\\quarvedt\\reopen\\deeper", false));

    reg.write_string("file0", "x");
    reg.close_key();
    EXPECT_TRUE(reg.value_names().empty());
    EXPECT_FALSE(reg.delete_value("file0"));
    ASSERT_TRUE(reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", false));
    EXPECT_EQ(reg.read_string("file0"), "x");
}

TEST_F(SettingsStoreTest, EveryObjectReadsTheFileAsItIsNow) {
    SettingsStore a, b;
    ASSERT_TRUE(a.open_key(kKey, true));
    ASSERT_TRUE(b.open_key(kKey, true));
    a.write_integer("openlevel", 1);
    EXPECT_EQ(b.read_integer("openlevel"), 1);
    b.write_integer("openlevel", 2);
    EXPECT_EQ(a.read_integer("openlevel"), 2);
    // Even a change made behind the program's back.
    ASSERT_TRUE(put_text(store(),
                         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\r\n"
                         "\"openlevel\"=dword:00000003\r\n"));
    EXPECT_EQ(a.read_integer("openlevel"), 3);
    EXPECT_TRUE(notices_.empty());
}

// The file is parsed once and again only when it changed. An edit in place that keeps the size,
// made within the same file time step, is still seen: a version that new is not trusted yet.
TEST_F(SettingsStoreTest, AnEditInPlaceOfTheSameSizeIsSeen) {
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openfile\"=\"";
    ASSERT_EQ(mkdir((dir_.path() + "/Vosko").c_str(), 0700), 0);
    ASSERT_TRUE(put_text(store(), head + "a.dat\"\n"));
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, false));
    EXPECT_EQ(reg.read_string("openfile"), "a.dat");
    struct stat first {};
    ASSERT_EQ(stat(store().c_str(), &first), 0);
    ASSERT_TRUE(put_text(store(), head + "b.dat\"\n"));  // the same file, the same size
    struct stat second {};
    ASSERT_EQ(stat(store().c_str(), &second), 0);
    ASSERT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(reg.read_string("openfile"), "b.dat");
    // Once the version is old it is trusted; the next edit has a time of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(reg.read_string("openfile"), "b.dat");
    ASSERT_TRUE(put_text(store(), head + "c.dat\"\n"));
    EXPECT_EQ(reg.read_string("openfile"), "c.dat");
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    // The race is the point here, not the time limit: on a loaded machine a write may wait long.
    LongLockWait long_wait;
    {
        SettingsStore reg;
        ASSERT_TRUE(reg.open_key(kKey, true));
    }
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < 200; ++i) {
                try {
                    SettingsStore reg;  // a fresh object each time, as the editor's routines do
                    if (!reg.open_key(kKey, true)) ++failures;
                    reg.write_integer("p" + std::to_string(who) + "_" + std::to_string(i), i);
                } catch (...) {
                    ++failures;
                }
            }
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, false));
    EXPECT_EQ(reg.value_names().size(), 400u);
    for (int who = 0; who < 2; ++who)
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(reg.read_integer("p" + std::to_string(who) + "_" + std::to_string(i)), i);
    // Nothing is left behind but the store and its lock.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "/Vosko"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"quarvedt.reg", "quarvedt.reg.lock"}));
}

TEST_F(SettingsStoreTest, TwoThreadsWritingAtOnceLoseNothing) {
    auto writer = [](int who) {
        for (int i = 0; i < 200; ++i) {
            SettingsStore reg;
            if (reg.open_key(kKey, true)) reg.write_string("t" + std::to_string(who) + "_" + std::to_string(i), "v");
        }
    };
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, false));
    EXPECT_EQ(reg.value_names().size(), 400u);
}

// A file that is no settings file is moved aside, the user told once with the kept copy's path; a
// second one goes to a name of its own, so the first copy is never replaced.
TEST_F(SettingsStoreTest, ANonSettingsFileIsMovedAsideToANameOfItsOwn) {
    ASSERT_EQ(mkdir((dir_.path() + "/Vosko").c_str(), 0700), 0);
    const std::string first = "Windows Registry Editor Version 5.00\n\"file0\"=\"/home/u/levels.dat\"\n";
    ASSERT_TRUE(put_text(store(), first));

    SettingsStore reg;
    EXPECT_FALSE(reg.open_key(kKey, false));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], "The settings file \"" + store() + "\" could not be read. It has been moved to \"" +
                               store() + ".bad\" and the settings start empty.");
    EXPECT_EQ(text_of(store() + ".bad"), first);
    EXPECT_FALSE(exists(store()));

    ASSERT_TRUE(reg.open_key(kKey, true));
    reg.write_integer("openlevel", 1);
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"openlevel"}));
    EXPECT_EQ(notices_.size(), 1u);

    const std::string second("\x89PNG\r\n\x1a\n\0\0", 10);
    ASSERT_TRUE(put_text(store(), second));
    EXPECT_TRUE(reg.value_names().empty());
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_NE(notices_[1].find("\"" + store() + ".bad.2\""), std::string::npos) << notices_[1];
    EXPECT_EQ(text_of(store() + ".bad"), first);
    EXPECT_EQ(text_of(store() + ".bad.2"), second);
}

TEST_F(SettingsStoreTest, ADamagedFileFoundByAWriteIsMovedAsideAndTheWriteKept) {
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, true));
    reg.write_integer("openlevel", 1);
    ASSERT_TRUE(put_text(store(), std::string("\x00\xff binary", 9)));
    reg.write_integer("openlevel", 2);  // the key comes back with the one value
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(reg.read_integer("openlevel"), 2);
    EXPECT_TRUE(exists(store() + ".bad"));
}

TEST_F(SettingsStoreTest, AStoreFolderThatCannotBeMadeStoresNothingQuietly) {
    ASSERT_TRUE(put_text(dir_.file("plainfile"), "x"));
    setenv("XDG_CONFIG_HOME", dir_.file("plainfile").c_str(), 1);  // Vosko would have to go inside a file
    SettingsStore reg;
    EXPECT_FALSE(reg.open_key(kKey, true));
    EXPECT_TRUE(reg.value_names().empty());
    EXPECT_NO_THROW(reg.write_string("openfile", "a"));
    EXPECT_NO_THROW(reg.write_integer("openlevel", 1));
    EXPECT_FALSE(reg.delete_value("openfile"));
    EXPECT_THROW(reg.read_string("openfile"), SettingsError);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(SettingsStoreTest, AReadOnlyStoreFolder) {
    // Prepared by this user, then tried by one who may not write there.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
    {
        SettingsStore reg;
        ASSERT_TRUE(reg.open_key(kKey, true));
        reg.write_integer("openlevel", 4);
    }
    ASSERT_EQ(chmod(store().c_str(), 0644), 0);
    ASSERT_EQ(chmod((dir_.path() + "/Vosko").c_str(), 0555), 0);
    const std::string before = text_of(store());
    int rc = run_unprivileged([] {
        SettingsStore reg;
        if (!reg.open_key(kKey, true)) return 1;  // the key is there: it opens
        if (reg.read_integer("openlevel") != 4) return 2;
        try {
            reg.write_integer("openlevel", 5);
            return 3;
        } catch (const SettingsError&) {}
        SettingsStore other;
        if (other.open_key("\\Software\\Vosko\\quarvedt\\reopen", true)) return 4;  // cannot be made
        if (!other.value_names().empty()) return 5;
        return 0;
    });
    ASSERT_NE(rc, -1) << "could not run as an ordinary user";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(text_of(store()), before);
}

// A key given in two sections: both stay where they stand, the later value counts, and a write
// changes that value's own line alone; a new value goes to the later section.
TEST_F(SettingsStoreTest, AKeyGivenTwiceKeepsBothSections) {
    ASSERT_EQ(mkdir((dir_.path() + "/Vosko").c_str(), 0700), 0);
    const std::string main = "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n";
    const std::string other = "[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"y\"\n\n";
    ASSERT_TRUE(put_text(store(), "REGEDIT4\n\n" + main + "\"openfile\"=\"a.dat\"\n\"openlevel\"=dword:00000001\n\n" +
                                      other + main + "\"OpenLevel\"=dword:00000002\n\"extra\"=\"e\"\n\n"));
    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, false));
    EXPECT_EQ(reg.read_integer("openlevel"), 2);
    EXPECT_EQ(reg.value_names(), (std::vector<std::string>{"openfile", "OpenLevel", "extra"}));

    reg.edit_key([](SettingsStore::KeyEdit& key) {
        key.write_integer("openlevel", 5);
        key.write_string("openfile", "b.dat");
        key.write_integer("new", 6);
    });
    EXPECT_EQ(text_of(store()), "REGEDIT4\n\n" + main + "\"openfile\"=\"b.dat\"\n\"openlevel\"=dword:00000001\n\n" +
                                    other + main +
                                    "\"OpenLevel\"=dword:00000005\n\"extra\"=\"e\"\n\"new\"=dword:00000006\n\n");
    EXPECT_EQ(reg.read_integer("openlevel"), 5);

    // A deletion takes the earlier copy too, which would stand for the value otherwise.
    EXPECT_TRUE(reg.delete_value("OPENLEVEL"));
    EXPECT_FALSE(reg.value_exists("openlevel"));
    EXPECT_EQ(text_of(store()), "REGEDIT4\n\n" + main + "\"openfile\"=\"b.dat\"\n\n" + other + main +
                                    "\"extra\"=\"e\"\n\"new\"=dword:00000006\n\n");
    EXPECT_TRUE(notices_.empty());
}

// ---- the reader on its own ----

// The values a key lists, in order (kept lines and shadowed copies name none).
static std::vector<RegistryValue> listed_values(const RegistryKeyData& key) {
    std::vector<RegistryValue> out;
    for (const RegistryValue& v : key.values)
        if (v.listed()) out.push_back(v);
    return out;
}

TEST(RegistryDocument, ReadsWhatTheEditorAndPeopleWrite) {
    auto doc = RegistryDocument::parse(
        "\xEF\xBB\xBFREGEDIT4\r\n"
        "\r\n"
        "; settings of the level editor\r\n"
        "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\r\n"
        "\"openfile\"=\"C:\\\\a \\\"b\\\".dat\"\r\n"
        "\"openlevel\"=DWORD:2A\r\n"
        "  \"spaced\" = \"x\"  \r\n"
        "@=\"unnamed\"\r\n"
        "\"multi\"=hex(1):41,0a,\\\r\n"
        "  42,00\r\n"
        "[hkey_current_user\\software\\vosko\\QUARVEDT]\r\n"
        "\"OPENLEVEL\"=dword:00000007\r\n");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->keys.size(), 2u);  // the same key twice: two sections, each where it stands
    EXPECT_EQ(doc->preamble, (std::vector<std::string>{"; settings of the level editor"}));
    const auto v = listed_values(doc->keys[0]);
    ASSERT_EQ(v.size(), 4u);  // "openlevel" is shadowed by the later section's
    EXPECT_EQ(v[0].text, "C:\\a \"b\".dat");
    EXPECT_EQ(v[1].name, "spaced");
    EXPECT_EQ(v[2].name, "");
    EXPECT_EQ(v[2].text, "unnamed");
    EXPECT_EQ(v[3].type, RegistryValue::String);
    EXPECT_EQ(v[3].text, "A\nB");
    const auto later = listed_values(doc->keys[1]);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].name, "OPENLEVEL");
    EXPECT_EQ(later[0].type, RegistryValue::Dword);
    EXPECT_EQ(later[0].dword, 7u);
    EXPECT_EQ(doc->find_key("HKEY_CURRENT_USER\\SOFTWARE\\Vosko\\quarvedt"), &doc->keys[1]);
    // Written back, every line read stays as it was (line ends become LF).
    EXPECT_EQ(doc->serialize(),
              "REGEDIT4\n\n"
              "; settings of the level editor\n\n"
              "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n"
              "\"openfile\"=\"C:\\\\a \\\"b\\\".dat\"\n"
              "\"openlevel\"=DWORD:2A\n"
              "  \"spaced\" = \"x\"  \n"
              "@=\"unnamed\"\n"
              "\"multi\"=hex(1):41,0a,\\\n"
              "  42,00\n"
              "\n"
              "[hkey_current_user\\software\\vosko\\QUARVEDT]\n"
              "\"OPENLEVEL\"=dword:00000007\n"
              "\n");

    auto empty = RegistryDocument::parse(" \n\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->keys.empty());
}

TEST(RegistryDocument, RefusesOnlyWhatIsNoSettingsFile) {
    for (const std::string& text : {
             std::string("Windows Registry Editor Version 5.00\n"),
             std::string("REGEDIT4 extra\n"),
             std::string("\"a\"=\"no header\"\nREGEDIT4\n"),
             std::string("REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"x\0y\"\n", 38),
             std::string("\x7f"
                         "ELF\x02\x01\x01\0\0\0",
                         10),
         }) {
        EXPECT_FALSE(RegistryDocument::parse(text)) << text;
    }
}

// Lines it cannot read, and values of types it does not use, are kept where they stand and written
// back byte for byte; a named one is listed and reads as a value of another type.
TEST(RegistryDocument, KeepsWhatItCannotRead) {
    struct Case {
        std::string line;
        bool names_a;  // the line is a value "a" of a type the store does not use
    };
    const Case cases[] = {
        {"\"a\"=\"open", true},
        {"\"a\"=\"x\" trailing", true},
        {"\"a\"=\"bad \\n escape\"", true},
        {"\"a\"", false},
        {"a=\"unquoted name\"", false},
        {"\"a\"=dword:", true},
        {"\"a\"=dword:123456789", true},
        {"\"a\"=dword:12g4", true},
        {"\"a\"=hex:01,02", true},
        {"\"a\"=hex(2):25,00,00,00", true},
        {"\"a\"=hex(7):41,00,00,00", true},
        {"\"a\"=hex(1):4", true},
        {"\"a\"=hex(1):41,", true},
        {"\"a\"=-", true},
        {"\"a\"=42", true},
        {"REGEDIT4", false},
        {"\x01\x02\xfe binary-looking but no zero byte", false},
    };
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"before\"=\"b\"\n";
    for (const Case& c : cases) {
        const std::string text = head + c.line + "\n\"after\"=dword:00000001\n\n";
        auto doc = RegistryDocument::parse(text);
        ASSERT_TRUE(doc) << c.line;
        EXPECT_EQ(doc->serialize(), text) << c.line;
        const auto v = listed_values(doc->keys[0]);
        std::vector<std::string> names;
        for (const auto& value : v) names.push_back(value.name);
        EXPECT_EQ(names, c.names_a ? (std::vector<std::string>{"before", "a", "after"})
                                   : (std::vector<std::string>{"before", "after"}))
            << c.line;
        if (c.names_a) {
            EXPECT_EQ(v[1].type, RegistryValue::Other) << c.line;
        }
    }

    // Sections it does not use keep every line under them; lines before the first section stay too.
    const std::string sections =
        "REGEDIT4\n\n"
        "\"stray\"=\"before any key\"\n\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\n"
        "\"not\"=\"a value here\"\n\n"
        "[HKEY_CURRENT_USER\\x\n"
        "\"b\"=\"under a damaged section\"\n\n"
        "[]\n\n"
        "[HKEY_CURRENT_USER\\y]\n"
        "\"c\"=hex(7):41,00,\\\n"
        "  42,00,00,00\n"
        "\"d\"=\"d\"\n\n";
    auto doc = RegistryDocument::parse(sections);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->serialize(), sections);
    ASSERT_NE(doc->find_key("HKEY_CURRENT_USER\\y"), nullptr);
    EXPECT_EQ(listed_values(*doc->find_key("HKEY_CURRENT_USER\\y")).size(), 2u);
    EXPECT_EQ(doc->find_key("HKEY_CURRENT_USER\\Software\\Old"), nullptr);

    // A byte list cut short by a blank line stays cut short when written back.
    const std::string cut = "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:01,\\\n\n\"b\"=\"x\"\n\n";
    auto cut_doc = RegistryDocument::parse(cut);
    ASSERT_TRUE(cut_doc);
    EXPECT_EQ(cut_doc->serialize(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:01,\\\n\n\"b\"=\"x\"\n\n");
    EXPECT_EQ(listed_values(cut_doc->keys[0]).size(), 2u);

    // A lone CR ends a line as LF and CRLF do.
    auto cr = RegistryDocument::parse("REGEDIT4\r\r[HKEY_CURRENT_USER\\x]\r\"a\"=dword:00000002\r; note\r");
    ASSERT_TRUE(cr);
    ASSERT_NE(cr->find_key("HKEY_CURRENT_USER\\x"), nullptr);
    EXPECT_EQ(listed_values(*cr->find_key("HKEY_CURRENT_USER\\x"))[0].dword, 2u);
    EXPECT_EQ(cr->serialize(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=dword:00000002\n; note\n\n");
}

// Every line the store does not own comes back exactly as it stood, in its place: the text
// written back is the text read, byte for byte.
TEST(RegistryDocument, WhatItDoesNotOwnComesBackByteForByte) {
    const std::string head = "REGEDIT4\n\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a byte list continued under a deletion section",
         "[-HKEY_CURRENT_USER\\Software\\Old]\n\"c\"=hex(7):41,00,\\\n  42,00,\\\n  00,00\n\"d\"=\"x\"\n\n"},
        {"a byte list continued under a damaged section", "[HKEY_CURRENT_USER\\x\n\"c\"=hex:01,\\\n02\n; note\n\n"},
        {"a byte list cut short by a blank line under a deletion section",
         "[-HKEY_CURRENT_USER\\Software\\Old]\n\"c\"=hex:01,\\\n\n\"d\"=\"x\"\n\n"},
        {"a key given twice, another between",
         "[HKEY_CURRENT_USER\\x]\n\"a\"=\"1\"\n\n[HKEY_CURRENT_USER\\y]\n\"b\"=\"2\"\n\n"
         "[hkey_current_user\\X]\n\"a\"=\"3\"\n\"c\"=dword:00000004\n\n"},
        {"a value given twice in one section, another between",
         "[HKEY_CURRENT_USER\\x]\n\"a\"=\"1\"\n\"b\"=\"2\"\n\"A\"=\"3\"\n\n"},
        {"blanks around section lines",
         "  [HKEY_CURRENT_USER\\x]\t\n\"a\"=\"1\"\n\n\t[-HKEY_CURRENT_USER\\y] \n\n [HKEY_CURRENT_USER\\z\n\n"},
    };
    for (const auto& [name, body] : cases) {
        auto doc = RegistryDocument::parse(head + body);
        ASSERT_TRUE(doc) << name;
        EXPECT_EQ(doc->serialize(), head + body) << name;
    }
}

TEST(RegistryDocument, SurvivesGarbageAndWhatItReadsItWritesBack) {
    const std::string seed =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openfile\"=\"a\\\\b\\\"c\"\n"
        "\"openlevel\"=dword:0000002a\n\"t\"=hex(1):0d,0a,00\n@=\"\"\n\n[HKEY_CURRENT_USER\\x]\n";
    static const char pieces[] = "[]\"\\=@:,;-\r\n \tREGDITdworhex(1)0aF\xEF\xBB\xBF";
    const std::string alphabet = std::string(pieces, sizeof pieces);  // the closing zero byte too
    std::mt19937 rng(12345);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seed;
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
            switch (rng() % 3) {
                case 0:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = char(rng() % 256);
                    break;
            }
        }
        auto doc = RegistryDocument::parse(text);
        if (!doc) continue;
        ++accepted;
        std::string once = doc->serialize();
        auto again = RegistryDocument::parse(once);
        ASSERT_TRUE(again) << text;
        ASSERT_EQ(again->serialize(), once) << text;
    }
    EXPECT_GT(accepted, 100);  // the mutations reach past the first refusal
}
