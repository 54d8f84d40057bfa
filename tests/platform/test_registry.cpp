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

#include "platform/registry.h"
#include "tests/support/fixtures.h"

namespace {

const char* const kKey = "\\Software\\Vosko\\quarvedt";

std::string text_of(const std::string& path) {
    auto bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

bool put_text(const std::string& path, const std::string& text) {
    return write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Every test gets a settings folder of its own, and no notice handler it did not set.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        TRegistry::OnNotice() = [this](const std::string& m) { notices_.push_back(m); };
    }
    void TearDown() override { TRegistry::OnNotice() = nullptr; }
    std::string store() const { return dir_.path() + "/Vosko/quarvedt.reg"; }

    ScopedConfigHome dir_;
    std::vector<std::string> notices_;
};

}  // namespace

TEST_F(Registry, TheStoreLivesUnderTheConfigFolder) {
    EXPECT_EQ(TRegistry::StorePath(), store());
    // A relative folder is not a place for settings: the home folder's .config is used instead.
    const char* home = std::getenv("HOME");
    std::string old_home = home ? home : "";
    setenv("XDG_CONFIG_HOME", "relative/place", 1);
    setenv("HOME", dir_.path().c_str(), 1);
    EXPECT_EQ(TRegistry::StorePath(), dir_.path() + "/.config/Vosko/quarvedt.reg");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(TRegistry::StorePath(), dir_.path() + "/.config/Vosko/quarvedt.reg");
    if (home) setenv("HOME", old_home.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(Registry, WritesTheExportFormatInCreationOrder) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteString("openfile", "C:\\levels\\\"my\" levels.dat");
        reg.WriteInteger("openlevel", 42);
        TRegistry reopen;
        ASSERT_TRUE(reopen.OpenKey("Software\\Vosko\\quarvedt\\reopen", true));  // no leading backslash
        reopen.WriteString("file0", "/home/u/Уровни.dat");
        reg.WriteInteger("wsMaximized", -1);
        reg.WriteString("openfile", "");  // in place: it stays first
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

TEST_F(Registry, NamesMatchWithoutCaseAndListAsFirstWritten) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vosko\\quarvedt\\forms\\fred", true));
    reg.WriteInteger("Top", 1);
    reg.WriteInteger("left", 2);
    reg.WriteInteger("top", 7);  // the same value as "Top"
    reg.WriteString("LEFT", "now a string");
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Top", "left"}));
    EXPECT_EQ(reg.ReadInteger("tOP"), 7);
    EXPECT_EQ(reg.ReadString("left"), "now a string");
    EXPECT_TRUE(reg.ValueExists("TOP"));

    // Key names too are matched without regard to case.
    TRegistry other;
    ASSERT_TRUE(other.OpenKey("\\SOFTWARE\\vosko\\QUARVEDT\\Forms\\FRED", false));
    EXPECT_EQ(other.ReadInteger("top"), 7);
    other.WriteInteger("width", 600);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Top", "left", "width"}));
}

TEST_F(Registry, ReadingTheWrongTypeOrAMissingValueRaises) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("openfile", "a.dat");
    reg.WriteInteger("openlevel", 5);
    EXPECT_THROW(reg.ReadInteger("openfile"), ERegistryException);
    EXPECT_THROW(reg.ReadString("openlevel"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
    EXPECT_THROW(reg.ReadString("missing"), ERegistryException);
    EXPECT_THROW(reg.ReadBool("openfile"), ERegistryException);
    EXPECT_TRUE(reg.ReadBool("openlevel"));
    try {
        reg.ReadString("openlevel");
    } catch (const ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find("openlevel"), std::string::npos);
    }
    // Writing the other type replaces data and type in place.
    reg.WriteInteger("openfile", 3);
    EXPECT_EQ(reg.ReadInteger("openfile"), 3);
    EXPECT_THROW(reg.ReadString("openfile"), ERegistryException);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"openfile", "openlevel"}));
}

TEST_F(Registry, TextsComeBackAsWritten) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    const std::vector<std::string> texts = {
        "", "plain", "back\\slash\\", "\"quoted\"", "tab\there", "Уровни ™",
        "line\nbreak", "cr\rlf\r\n", std::string("nul\0inside", 10), std::string("ends\0", 5), "\\\"",
    };
    for (size_t i = 0; i < texts.size(); ++i) reg.WriteString("v" + std::to_string(i), texts[i]);
    TRegistry again;
    ASSERT_TRUE(again.OpenKey(kKey, false));
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(again.ReadString("v" + std::to_string(i)), texts[i]) << i;
    // Names with quotes and backslashes too, and the unnamed value.
    reg.WriteInteger("a \"b\" \\c", 9);
    reg.WriteString("", "default");
    EXPECT_EQ(again.ReadInteger("a \"b\" \\c"), 9);
    EXPECT_EQ(again.ReadString(""), "default");
    EXPECT_EQ(again.GetValueNames().size(), texts.size() + 2);
    // Every line of the file is still one line of the format.
    auto doc = RegistryDocument::Parse(text_of(store()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Serialize(), text_of(store()));
}

TEST_F(Registry, DeleteValueSaysWhetherItWasThere) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("file0", "a");
    reg.WriteString("file1", "b");
    reg.WriteString("file2", "c");
    EXPECT_TRUE(reg.DeleteValue("FILE1"));
    EXPECT_FALSE(reg.DeleteValue("file1"));
    EXPECT_FALSE(reg.DeleteValue("nothing"));
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"file0", "file2"}));
    reg.WriteString("file1", "b again");  // a new value goes last
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"file0", "file2", "file1"}));
}

TEST_F(Registry, OpeningKeys) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kKey, false));
    EXPECT_FALSE(exists(store()));  // looking does not make a file
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_THROW(reg.ReadInteger("x"), ERegistryException);

    ASSERT_TRUE(reg.OpenKey("\\Software\\Vosko\\quarvedt\\reopen\\", true));
    EXPECT_TRUE(exists(store()));
    EXPECT_TRUE(reg.GetValueNames().empty());
    // The parents of a key exist as in the registry, without sections of their own.
    TRegistry parent;
    EXPECT_TRUE(parent.OpenKey("\\software\\vosko", false));
    EXPECT_FALSE(parent.OpenKey("\\Software\\Vosk", false));
    EXPECT_FALSE(parent.OpenKey("\\Software\\Vosko\\quarvedt\\reopen\\deeper", false));

    reg.WriteString("file0", "x");
    reg.CloseKey();
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_FALSE(reg.DeleteValue("file0"));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vosko\\quarvedt\\reopen", false));
    EXPECT_EQ(reg.ReadString("file0"), "x");
}

TEST_F(Registry, EveryObjectReadsTheFileAsItIsNow) {
    TRegistry a, b;
    ASSERT_TRUE(a.OpenKey(kKey, true));
    ASSERT_TRUE(b.OpenKey(kKey, true));
    a.WriteInteger("openlevel", 1);
    EXPECT_EQ(b.ReadInteger("openlevel"), 1);
    b.WriteInteger("openlevel", 2);
    EXPECT_EQ(a.ReadInteger("openlevel"), 2);
    // Even a change made behind the program's back.
    ASSERT_TRUE(put_text(store(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\r\n"
                                  "\"openlevel\"=dword:00000003\r\n"));
    EXPECT_EQ(a.ReadInteger("openlevel"), 3);
    EXPECT_TRUE(notices_.empty());
}

// The file is parsed once and again only when it changed. An edit in place that keeps the size,
// made within the same file time step, is still seen: a version that new is not trusted yet.
TEST_F(Registry, AnEditInPlaceOfTheSameSizeIsSeen) {
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openfile\"=\"";
    ASSERT_EQ(mkdir((dir_.path() + "/Vosko").c_str(), 0700), 0);
    ASSERT_TRUE(put_text(store(), head + "a.dat\"\n"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadString("openfile"), "a.dat");
    struct stat first {};
    ASSERT_EQ(stat(store().c_str(), &first), 0);
    ASSERT_TRUE(put_text(store(), head + "b.dat\"\n"));  // the same file, the same size
    struct stat second {};
    ASSERT_EQ(stat(store().c_str(), &second), 0);
    ASSERT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(reg.ReadString("openfile"), "b.dat");
    // Once the version is old it is trusted; the next edit has a time of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(reg.ReadString("openfile"), "b.dat");
    ASSERT_TRUE(put_text(store(), head + "c.dat\"\n"));
    EXPECT_EQ(reg.ReadString("openfile"), "c.dat");
}

TEST_F(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
    }
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < 200; ++i) {
                try {
                    TRegistry reg;  // a fresh object each time, as the editor's routines do
                    if (!reg.OpenKey(kKey, true)) ++failures;
                    reg.WriteInteger("p" + std::to_string(who) + "_" + std::to_string(i), i);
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
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.GetValueNames().size(), 400u);
    for (int who = 0; who < 2; ++who)
        for (int i = 0; i < 200; ++i) EXPECT_EQ(reg.ReadInteger("p" + std::to_string(who) + "_" + std::to_string(i)), i);
    // Nothing is left behind but the store and its lock.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "/Vosko"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"quarvedt.reg", "quarvedt.reg.lock"}));
}

TEST_F(Registry, TwoThreadsWritingAtOnceLoseNothing) {
    auto writer = [](int who) {
        for (int i = 0; i < 200; ++i) {
            TRegistry reg;
            if (reg.OpenKey(kKey, true)) reg.WriteString("t" + std::to_string(who) + "_" + std::to_string(i), "v");
        }
    };
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.GetValueNames().size(), 400u);
}

// A file that is no settings file is moved aside, the user told once with the kept copy's path; a
// second one goes to a name of its own, so the first copy is never replaced.
TEST_F(Registry, ANonSettingsFileIsMovedAsideToANameOfItsOwn) {
    ASSERT_EQ(mkdir((dir_.path() + "/Vosko").c_str(), 0700), 0);
    const std::string first = "Windows Registry Editor Version 5.00\n\"file0\"=\"/home/u/levels.dat\"\n";
    ASSERT_TRUE(put_text(store(), first));

    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kKey, false));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], "The settings file \"" + store() + "\" could not be read. It has been moved to \"" +
                               store() + ".bad\" and the settings start empty.");
    EXPECT_EQ(text_of(store() + ".bad"), first);
    EXPECT_FALSE(exists(store()));

    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteInteger("openlevel", 1);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"openlevel"}));
    EXPECT_EQ(notices_.size(), 1u);

    const std::string second("\x89PNG\r\n\x1a\n\0\0", 10);
    ASSERT_TRUE(put_text(store(), second));
    EXPECT_TRUE(reg.GetValueNames().empty());
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_NE(notices_[1].find("\"" + store() + ".bad.2\""), std::string::npos) << notices_[1];
    EXPECT_EQ(text_of(store() + ".bad"), first);
    EXPECT_EQ(text_of(store() + ".bad.2"), second);
}

TEST_F(Registry, ADamagedFileFoundByAWriteIsMovedAsideAndTheWriteKept) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteInteger("openlevel", 1);
    ASSERT_TRUE(put_text(store(), std::string("\x00\xff binary", 9)));
    reg.WriteInteger("openlevel", 2);  // the key comes back with the one value
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(reg.ReadInteger("openlevel"), 2);
    EXPECT_TRUE(exists(store() + ".bad"));
}

TEST_F(Registry, AStoreFolderThatCannotBeMadeStoresNothingQuietly) {
    ASSERT_TRUE(put_text(dir_.file("plainfile"), "x"));
    setenv("XDG_CONFIG_HOME", dir_.file("plainfile").c_str(), 1);  // Vosko would have to go inside a file
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kKey, true));
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_NO_THROW(reg.WriteString("openfile", "a"));
    EXPECT_NO_THROW(reg.WriteInteger("openlevel", 1));
    EXPECT_FALSE(reg.DeleteValue("openfile"));
    EXPECT_THROW(reg.ReadString("openfile"), ERegistryException);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(Registry, AReadOnlyStoreFolder) {
    // Prepared by this user, then tried by one who may not write there.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteInteger("openlevel", 4);
    }
    ASSERT_EQ(chmod(store().c_str(), 0644), 0);
    ASSERT_EQ(chmod((dir_.path() + "/Vosko").c_str(), 0555), 0);
    const std::string before = text_of(store());
    int rc = run_unprivileged([] {
        TRegistry reg;
        if (!reg.OpenKey(kKey, true)) return 1;         // the key is there: it opens
        if (reg.ReadInteger("openlevel") != 4) return 2;
        try {
            reg.WriteInteger("openlevel", 5);
            return 3;
        } catch (const ERegistryException&) {
        }
        TRegistry other;
        if (other.OpenKey("\\Software\\Vosko\\quarvedt\\reopen", true)) return 4;  // cannot be made
        if (!other.GetValueNames().empty()) return 5;
        return 0;
    });
    ASSERT_NE(rc, -1) << "could not run as an ordinary user";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(text_of(store()), before);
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
    auto doc = RegistryDocument::Parse(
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
    ASSERT_EQ(doc->keys.size(), 1u);  // the same key twice is one key
    EXPECT_EQ(doc->preamble, (std::vector<std::string>{"; settings of the level editor"}));
    const auto v = listed_values(doc->keys[0]);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].text, "C:\\a \"b\".dat");
    EXPECT_EQ(v[1].name, "OPENLEVEL");  // the later one counts, next to the earlier one
    EXPECT_EQ(v[1].type, RegistryValue::Dword);
    EXPECT_EQ(v[1].dword, 7u);
    EXPECT_EQ(v[2].name, "spaced");
    EXPECT_EQ(v[3].name, "");
    EXPECT_EQ(v[3].text, "unnamed");
    EXPECT_EQ(v[4].type, RegistryValue::String);
    EXPECT_EQ(v[4].text, "A\nB");
    EXPECT_NE(doc->FindKey("HKEY_CURRENT_USER\\SOFTWARE\\Vosko\\quarvedt"), nullptr);
    // Written back, every line read stays as it was (line ends become LF).
    EXPECT_EQ(doc->Serialize(),
              "REGEDIT4\n\n"
              "; settings of the level editor\n\n"
              "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n"
              "\"openfile\"=\"C:\\\\a \\\"b\\\".dat\"\n"
              "\"openlevel\"=DWORD:2A\n"
              "\"OPENLEVEL\"=dword:00000007\n"
              "  \"spaced\" = \"x\"  \n"
              "@=\"unnamed\"\n"
              "\"multi\"=hex(1):41,0a,\\\n"
              "  42,00\n"
              "\n");

    auto empty = RegistryDocument::Parse(" \n\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->keys.empty());
}

TEST(RegistryDocument, RefusesOnlyWhatIsNoSettingsFile) {
    for (const std::string& text : {
             std::string("Windows Registry Editor Version 5.00\n"),
             std::string("REGEDIT4 extra\n"),
             std::string("\"a\"=\"no header\"\nREGEDIT4\n"),
             std::string("REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"x\0y\"\n", 38),
             std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
         }) {
        EXPECT_FALSE(RegistryDocument::Parse(text)) << text;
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
        auto doc = RegistryDocument::Parse(text);
        ASSERT_TRUE(doc) << c.line;
        EXPECT_EQ(doc->Serialize(), text) << c.line;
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
    auto doc = RegistryDocument::Parse(sections);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Serialize(), sections);
    ASSERT_NE(doc->FindKey("HKEY_CURRENT_USER\\y"), nullptr);
    EXPECT_EQ(listed_values(*doc->FindKey("HKEY_CURRENT_USER\\y")).size(), 2u);
    EXPECT_EQ(doc->FindKey("HKEY_CURRENT_USER\\Software\\Old"), nullptr);

    // A byte list cut short by a blank line stays cut short when written back.
    const std::string cut = "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:01,\\\n\n\"b\"=\"x\"\n\n";
    auto cut_doc = RegistryDocument::Parse(cut);
    ASSERT_TRUE(cut_doc);
    EXPECT_EQ(cut_doc->Serialize(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:01,\\\n\n\"b\"=\"x\"\n\n");
    EXPECT_EQ(listed_values(cut_doc->keys[0]).size(), 2u);

    // A lone CR ends a line as LF and CRLF do.
    auto cr = RegistryDocument::Parse("REGEDIT4\r\r[HKEY_CURRENT_USER\\x]\r\"a\"=dword:00000002\r; note\r");
    ASSERT_TRUE(cr);
    ASSERT_NE(cr->FindKey("HKEY_CURRENT_USER\\x"), nullptr);
    EXPECT_EQ(listed_values(*cr->FindKey("HKEY_CURRENT_USER\\x"))[0].dword, 2u);
    EXPECT_EQ(cr->Serialize(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=dword:00000002\n; note\n\n");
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
            case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = char(rng() % 256); break;
            }
        }
        auto doc = RegistryDocument::Parse(text);
        if (!doc) continue;
        ++accepted;
        std::string once = doc->Serialize();
        auto again = RegistryDocument::Parse(once);
        ASSERT_TRUE(again) << text;
        ASSERT_EQ(again->Serialize(), once) << text;
    }
    EXPECT_GT(accepted, 100);  // the mutations reach past the first refusal
}
