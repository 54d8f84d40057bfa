// The settings store under faults: a full disk during a write, and the program killed while it
// writes. The store is always a readable file holding the values before or after a whole change.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings_store.h"
#include "tests/support/child_processes.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"

namespace {

const char* const kKey = "\\Software\\Vosko\\quarvedt";
const char* const kKeyPath = "HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt";
const char* const kReopenKey = "\\Software\\Vosko\\quarvedt\\reopen";

// The store before the change: a few dozen values, so that a write takes a moment.
RegistryDocument old_settings() {
    RegistryDocument doc;
    RegistryKeyData& key = doc.find_or_add_key(kKeyPath);
    for (int i = 0; i < 60; ++i) {
        RegistryValue v;
        v.name = "v" + std::to_string(1000 + i);
        v.text = "value " + std::to_string(i) + " " + std::string(120, char('a' + i % 26));
        key.values.push_back(v);
    }
    RegistryValue level;
    level.type = RegistryValue::Dword;
    level.name = "openlevel";
    level.dword = 3;
    key.values.push_back(level);
    return doc;
}

const std::string kLongText(2000, 'n');

// The changes a child makes, each one write of the store, and the same on a document.
void change_on_store(int step) {
    SettingsStore reg;
    if (!reg.open_key(kKey, true)) throw SettingsError("cannot open the key");
    switch (step) {
        case 0:
            reg.write_string("V1010", kLongText);
            break;  // in place, the store grows
        case 1:
            reg.write_integer("openlevel", 7);
            break;
        case 2:
            if (!reg.delete_value("v1050")) throw SettingsError("not deleted");
            break;
        default:
            break;
    }
}

void change_on_document(RegistryDocument& doc, int step) {
    RegistryKeyData& key = *doc.find_key(kKeyPath);
    auto find = [&](const std::string& name) {
        for (auto it = key.values.begin(); it != key.values.end(); ++it)
            if (it->name == name) return it;
        throw std::logic_error("no value " + name);
    };
    switch (step) {
        case 0:
            find("v1010")->text = kLongText;
            break;
        case 1:
            find("openlevel")->dword = 7;
            break;
        case 2:
            key.values.erase(find("v1050"));
            break;
        default:
            break;
    }
}

class SettingsStoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::on_notice() = [this](const std::string& m) { notices_.push_back(m); };
        old_text_ = old_settings().serialize();
    }
    void TearDown() override { SettingsStore::on_notice() = nullptr; }
    std::string folder() const { return dir_.path() + "/Vosko"; }
    std::string store() const { return folder() + "/quarvedt.reg"; }
    // The store as it was before the change, and nothing else in its folder.
    void put_old_store() {
        std::filesystem::create_directories(folder());
        for (const std::string& name : folder_names(folder())) std::filesystem::remove(folder() + "/" + name);
        ASSERT_TRUE(write_file(store(), std::vector<uint8_t>(old_text_.begin(), old_text_.end())));
    }

    ScopedConfigHome dir_;
    std::vector<std::string> notices_;
    std::string old_text_;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each kind of store write stopped by the file size limit, as by a full disk: the write is
// reported, the store keeps its old text byte for byte, and no temporary stays behind.
TEST_F(SettingsStoreFaults, FullDiskDuringAWriteKeepsTheOldStore) {
    enum Op { Write, NewKey, Delete };
    RegistryDocument after_write = old_settings();
    change_on_document(after_write, 0);
    RegistryDocument after_key = old_settings();
    after_key.find_or_add_key("HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen");
    RegistryDocument after_delete = old_settings();
    change_on_document(after_delete, 2);
    const auto old_size = int64_t(old_text_.size());
    const auto write_size = int64_t(after_write.serialize().size());
    const auto key_size = int64_t(after_key.serialize().size());
    const auto delete_size = int64_t(after_delete.serialize().size());
    ASSERT_GT(write_size, old_size);
    ASSERT_LT(delete_size, old_size);

    struct Case {
        Op op;
        int64_t limit;
        bool fits;
        std::string after;  // the store once the change is written
    };
    const Case cases[] = {
        {Write, 0, false, {}},
        {Write, old_size / 2, false, {}},
        {Write, old_size, false, {}},  // the old store would fit, the new one does not
        {Write, write_size - 1, false, {}},
        {Write, write_size, true, after_write.serialize()},
        {NewKey, key_size - 1, false, {}},
        {NewKey, key_size, true, after_key.serialize()},
        {Delete, delete_size - 1, false, {}},
        {Delete, delete_size, true, after_delete.serialize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("op " + std::to_string(int(c.op)) + ", limit " + std::to_string(c.limit));
        put_old_store();
        const ChildResult r = run_in_child(
            [&](std::string& said) {
                SettingsStore reg;
                switch (c.op) {
                    case Write:
                        if (!reg.open_key(kKey, true)) return 10;  // there already: nothing written
                        try {
                            reg.write_string("v1010", kLongText);
                        } catch (const SettingsError& e) {
                            said = e.what();
                            return 0;
                        }
                        return 1;
                    case NewKey:
                        return reg.open_key(kReopenKey, true) ? 1 : 0;
                    case Delete:
                        if (!reg.open_key(kKey, true)) return 10;
                        return reg.delete_value("v1050") ? 1 : 0;
                }
                return 11;
            },
            c.limit);
        if (c.fits) {
            EXPECT_EQ(r.status, 1) << r.text;
            EXPECT_EQ(text_of(store()), c.after);
        } else {
            EXPECT_EQ(r.status, 0) << r.text;
            EXPECT_EQ(text_of(store()), old_text_);
            if (c.op == Write) {
                EXPECT_EQ(r.text, "Cannot write the settings file \"" + store() + "\"");
            }
        }
        EXPECT_EQ(folder_names(folder()), (std::vector<std::string>{"quarvedt.reg", "quarvedt.reg.lock"}));
    }
    EXPECT_TRUE(notices_.empty());
}

// A child makes three changes, one store write each, and is killed at 200 random moments (the
// same ones every run): the store always reads, and holds exactly the values before the first
// change or after one of them; nothing is moved aside as damaged. A temporary a killed write left
// goes at the next write, and nothing but the store and its lock stays.
TEST_F(SettingsStoreFaults, KilledWriterLeavesAWholeStore) {
    std::vector<std::string> states;  // states[j]: the store after j changes
    RegistryDocument doc = old_settings();
    states.push_back(doc.serialize());
    for (int step = 0; step < 3; ++step) {
        change_on_document(doc, step);
        states.push_back(doc.serialize());
    }
    ASSERT_EQ(states[0], old_text_);

    auto prepare = [&] { put_old_store(); };
    auto work = [] {
        for (int step = 0; step < 3; ++step) change_on_store(step);
        return 0;
    };
    std::vector<int> seen(states.size(), 0);
    int temps_left = 0;
    auto check = [&](int round) {
        for (const std::string& name : folder_names(folder())) {
            if (name == "quarvedt.reg" || name == "quarvedt.reg.lock") continue;
            EXPECT_EQ(name.rfind(".quarvedt.reg.save-", 0), 0u) << "round " << round << ": " << name;
            EXPECT_NE(name, "quarvedt.reg.bad") << "round " << round;
            ++temps_left;
        }
        const std::string text = text_of(store());
        if (!RegistryDocument::parse(text)) {
            ADD_FAILURE() << "round " << round << ": the store does not read";
            return false;
        }
        size_t state = states.size();
        for (size_t j = 0; j < states.size(); ++j)
            if (text == states[j]) state = j;
        if (state == states.size()) {
            ADD_FAILURE() << "round " << round << ": the store holds another value set (" << text.size() << " bytes)";
            return false;
        }
        ++seen[state];
        change_on_store(1);
        EXPECT_EQ(folder_names(folder()), (std::vector<std::string>{"quarvedt.reg", "quarvedt.reg.lock"}))
            << "round " << round;
        return true;
    };

    const KillFigures f = kill_repeatedly(200, 20240602, prepare, work, check);
    ASSERT_TRUE(f.calibrated) << "an undisturbed writer failed";
    EXPECT_EQ(f.rounds, 200);
    EXPECT_EQ(f.failed, 0);
    EXPECT_GT(seen.front(), 0);
    EXPECT_GT(seen.back(), 0);
    // And the store a killed writer left takes the next change as usual.
    put_old_store();
    change_on_store(1);
    RegistryDocument once = old_settings();
    change_on_document(once, 1);
    EXPECT_EQ(text_of(store()), once.serialize());
    EXPECT_TRUE(notices_.empty());
    std::cout << "[ figures  ] writer lifetime " << f.lifetime_us << " us; " << f.killed << " killed, " << f.finished
              << " done; states after 0/1/2/3 changes: " << seen[0] << "/" << seen[1] << "/" << seen[2] << "/"
              << seen[3] << ", temporaries left by the kills " << temps_left << "\n";
}

// A change under the lock clears the copies killed writes left, and only those: the user's own
// files beside the store stay, whatever they are called.
TEST_F(SettingsStoreFaults, OnlyTheCopiesOfAKilledWriteAreCleared) {
    struct Case {
        const char* name;
        bool folder;
        bool stays;
    };
    const Case cases[] = {
        {"quarvedt.reg.backup", false, true},         // the user's copy
        {"quarvedt.reg.bad", false, true},            // a damaged file moved aside
        {"quarvedt.reg.Ab12Z9", false, true},         // not the name a write gives its copy
        {".quarvedt.reg.save-Ab12Z9", false, false},  // a killed write's copy
        {".quarvedt.reg.save-00000a", false, false},
        {".quarvedt.reg.save-Ab12Z", false, true},  // one letter short
        {".quarvedt.reg.save-Ab_2Z9", false, true},
        {".quarvedt.reg.save-Folder", true, true},  // a folder is no copy of a file
        {".other.reg.save-Ab12Z9", false, true},    // another file's
    };
    put_old_store();
    for (const Case& c : cases) {
        const std::string path = folder() + "/" + c.name;
        if (c.folder) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            ASSERT_TRUE(write_file(path, {'k', 'e', 'e', 'p'}));
        }
    }
    change_on_store(1);
    for (const Case& c : cases) {
        struct stat st {};
        EXPECT_EQ(lstat((folder() + "/" + c.name).c_str(), &st) == 0, c.stays) << c.name;
    }
    EXPECT_EQ(text_of(folder() + "/quarvedt.reg.backup"), "keep");
    RegistryDocument doc = old_settings();
    change_on_document(doc, 1);
    EXPECT_EQ(text_of(store()), doc.serialize());
}

// A settings path that is no regular file, or a file that cannot be read: reading never waits,
// the thing stays where and as it is, nothing is kept, and the user is told once. Each row runs
// in a child as an ordinary user (root reads any file), with an alarm in case a read blocks.
TEST_F(SettingsStoreFaults, ASettingsPathThatIsNoRegularFileIsLeftAlone) {
    const std::string not_regular = "The settings file \"" + store() +
                                    "\" could not be read. It is not a regular file, so it is left as it is and the "
                                    "settings are not kept.";
    const std::string unreadable = "The settings file \"" + store() +
                                   "\" could not be read (Permission denied), so it is left as it is and the settings "
                                   "are not kept.";
    const std::string fifo = dir_.path() + "/a-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    struct Case {
        const char* name;
        std::function<void()> make;  // puts the thing at the store's path
        mode_t type;                 // what lstat says it is afterwards
        std::string notice;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(store().c_str(), 0666), 0); }, S_IFIFO, not_regular},
        {"a link to a FIFO", [&] { ASSERT_EQ(symlink(fifo.c_str(), store().c_str()), 0); }, S_IFLNK, not_regular},
        {"a link to /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", store().c_str()), 0); }, S_IFLNK, not_regular},
        {"a folder",
         [&] {
             ASSERT_EQ(mkdir(store().c_str(), 0777), 0);
             ASSERT_TRUE(write_file(store() + "/inside", {'x'}));
         },
         S_IFDIR, not_regular},
        {"an unreadable file",
         [&] {
             ASSERT_TRUE(write_file(store(), std::vector<uint8_t>(old_text_.begin(), old_text_.end())));
             ASSERT_EQ(chmod(store().c_str(), 0), 0);
         },
         S_IFREG, unreadable},
    };
    ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_old_store();
        std::filesystem::remove(store());
        ASSERT_EQ(chmod(folder().c_str(), 0777), 0);
        c.make();
        const ChildResult r = run_in_child([&](std::string&) {
            return run_unprivileged([&] {
                alarm(20);
                std::vector<std::string> told;
                SettingsStore::on_notice() = [&](const std::string& m) { told.push_back(m); };
                SettingsStore reg;
                if (reg.open_key(kKey, false)) return 1;
                if (reg.open_key(kKey, true)) return 2;  // it cannot be made there
                reg.write_integer("openlevel", 9);       // no key open: stores nothing, quietly
                if (!reg.value_names().empty()) return 3;
                SettingsStore again;
                if (again.open_key(kReopenKey, true)) return 4;
                if (told != std::vector<std::string>{c.notice}) return 5;  // once in the run
                return 0;
            });
        });
        EXPECT_EQ(r.status, 0) << "past 5: it blocked or died";
        struct stat st {};
        ASSERT_EQ(lstat(store().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        EXPECT_EQ(folder_names(folder()), (std::vector<std::string>{"quarvedt.reg", "quarvedt.reg.lock"}));
        if (c.type == S_IFDIR) {
            EXPECT_EQ(folder_names(store()), std::vector<std::string>{"inside"});
            std::filesystem::remove_all(store());
        }
        if (c.type == S_IFREG) {
            EXPECT_EQ(st.st_mode & 07777, 0u);
            chmod(store().c_str(), 0644);
            EXPECT_EQ(text_of(store()), old_text_);
        }
    }
    EXPECT_TRUE(notices_.empty());  // the parent read nothing
}

// A lock held elsewhere: reads go on at once, a write gives up after about a second and fails as
// a failed write does, and the store is not touched.
TEST_F(SettingsStoreFaults, ALockHeldElsewhereMakesAWriteGiveUpAndReadsGoOn) {
    put_old_store();
    HeldFileLock holder(store() + ".lock");
    ASSERT_TRUE(holder.held());

    SettingsStore reg;
    ASSERT_TRUE(reg.open_key(kKey, false));
    EXPECT_EQ(reg.read_integer("openlevel"), 3);
    EXPECT_EQ(reg.value_names().size(), 61u);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(reg.write_integer("openlevel", 9), SettingsError);
    const double waited = seconds_since(start);
    // It did wait for the other editor, and then gave up instead of freezing.
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 10.0);
    EXPECT_FALSE(reg.delete_value("v1000"));
    SettingsStore other;
    EXPECT_FALSE(other.open_key(kReopenKey, true));  // making a key is a write too
    EXPECT_EQ(text_of(store()), old_text_);
    std::cout << "[ figures  ] a write gave up after " << waited << " s\n";
}

// A settings file without write permission is the user's: it stays as it is, for root too, and
// every write fails. A read-only file that is no settings file is not moved either.
TEST_F(SettingsStoreFaults, AReadOnlyStoreIsLeftAsItIs) {
    for (const std::string& text : {old_text_, std::string("not a settings file\n")}) {
        put_old_store();
        ASSERT_TRUE(write_file(store(), std::vector<uint8_t>(text.begin(), text.end())));
        ASSERT_EQ(chmod(store().c_str(), 0444), 0);
        SettingsStore reg;
        if (reg.open_key(kKey, true)) {
            EXPECT_EQ(reg.read_integer("openlevel"), 3);
            EXPECT_THROW(reg.write_integer("openlevel", 9), SettingsError);
            EXPECT_THROW(reg.write_string("new", "x"), SettingsError);
            EXPECT_FALSE(reg.delete_value("v1000"));
        } else {
            EXPECT_NE(text, old_text_);
        }
        EXPECT_FALSE(reg.open_key(kReopenKey, true));
        EXPECT_EQ(text_of(store()), text);
        struct stat st {};
        ASSERT_EQ(stat(store().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(folder_names(folder()), (std::vector<std::string>{"quarvedt.reg", "quarvedt.reg.lock"}));
        chmod(store().c_str(), 0644);
    }
    // The pinned file that is no settings file is not moved, and the user is told once.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0],
              "The settings file \"" + store() +
                  "\" could not be read. It is read-only, so it is left as it is and the settings are not kept.");
}

// A settings file that is a symbolic link (a dotfiles checkout): the link stays, its target takes
// the change. Relative and absolute links, a chain of two, and a link whose target is not there yet.
TEST_F(SettingsStoreFaults, ALinkedStoreUpdatesItsTarget) {
    const std::string dotfiles = dir_.path() + "/dotfiles";
    std::filesystem::create_directories(dotfiles + "/deeper");
    struct Case {
        std::string link_text;  // what the link says
        std::string target;     // the file that must change
        bool target_exists;
    };
    const Case cases[] = {
        {dotfiles + "/quarvedt.reg", dotfiles + "/quarvedt.reg", true},
        {"../dotfiles/quarvedt.reg", dotfiles + "/quarvedt.reg", true},
        {"../dotfiles/second-link", dotfiles + "/deeper/final.reg", true},
        {dotfiles + "/not-yet.reg", dotfiles + "/not-yet.reg", false},
    };
    std::filesystem::remove(dotfiles + "/second-link");
    ASSERT_EQ(symlink("deeper/final.reg", (dotfiles + "/second-link").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link_text);
        put_old_store();
        std::filesystem::remove(store());
        std::filesystem::remove(c.target);
        if (c.target_exists) {
            ASSERT_TRUE(write_file(c.target, std::vector<uint8_t>(old_text_.begin(), old_text_.end())));
        }
        ASSERT_EQ(symlink(c.link_text.c_str(), store().c_str()), 0);

        SettingsStore reg;
        ASSERT_TRUE(reg.open_key(kKey, true));
        reg.write_integer("openlevel", 7);
        struct stat st {};
        ASSERT_EQ(lstat(store().c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        std::string expected;
        if (c.target_exists) {
            RegistryDocument doc = old_settings();
            change_on_document(doc, 1);
            expected = doc.serialize();
        } else {
            expected = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openlevel\"=dword:00000007\n\n";
        }
        EXPECT_EQ(text_of(c.target), expected);
        EXPECT_EQ(reg.read_integer("openlevel"), 7);
    }
    EXPECT_TRUE(notices_.empty());
}

}  // namespace
