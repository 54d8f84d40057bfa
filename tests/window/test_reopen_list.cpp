// The reopen list in the settings store: numbering, duplicates, the 25-value cap, odd names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings_store.h"
#include "window/reopen_list.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"

namespace {

const char* const kKey = "\\Software\\Vosko\\quarvedt\\reopen";

using Values = std::vector<std::pair<std::string, std::string>>;

class ReopenList : public ::testing::Test {
protected:
    // Every value of the key as (name, text), in listed order; "#n" for an integer.
    static Values values() {
        SettingsStore reg;
        EXPECT_TRUE(reg.open_key(kKey, true));
        Values out;
        for (const std::string& name : reg.value_names()) {
            try {
                out.emplace_back(name, reg.read_string(name));
            } catch (const SettingsError&) {
                out.emplace_back(name, "#" + std::to_string(reg.read_integer(name)));
            }
        }
        return out;
    }
    static void put(const std::string& name, const std::string& text) { write_setting_string(kKey, name, text); }
    static void put_int(const std::string& name, int32_t v) { write_setting_integer(kKey, name, v); }
    // file<first> .. file<first + count - 1> naming /c/<n>.dat
    static void fill(int first, int count) {
        for (int n = first; n < first + count; ++n) put("file" + std::to_string(n), "/c/" + std::to_string(n) + ".dat");
    }
    static bool has(const Values& v, const std::string& name) {
        for (const auto& [n, t] : v)
            if (n == name) return true;
        return false;
    }

    ScopedConfigHome home_;
};

TEST_F(ReopenList, FirstValueIsFile0AndTheNextPathFile1) {
    add_reopen_path("/levels/a.dat");
    EXPECT_EQ(values(), (Values{{"file0", "/levels/a.dat"}}));
    add_reopen_path("/levels/b.dat");
    EXPECT_EQ(values(), (Values{{"file0", "/levels/a.dat"}, {"file1", "/levels/b.dat"}}));
}

TEST_F(ReopenList, EmptyPathLeavesTheKeyAlone) {
    add_reopen_path("");
    EXPECT_TRUE(values().empty());
    put("file3", "/x.dat");
    add_reopen_path("");
    EXPECT_EQ(values(), (Values{{"file3", "/x.dat"}}));
}

TEST_F(ReopenList, ListedPathMovesToTheTop) {
    add_reopen_path("/a.dat");
    add_reopen_path("/b.dat");
    add_reopen_path("/a.dat");
    EXPECT_EQ(values(), (Values{{"file1", "/b.dat"}, {"file2", "/a.dat"}}));
}

// File names differ by letter case on this system: both collections stay listed.
TEST_F(ReopenList, PathsCompareWithLetterCase) {
    fill(0, 8);  // file0..file7
    put("file3", "/Levels/Set.DAT");
    add_reopen_path("/levels/set.dat");
    const Values v = values();
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[3], (std::pair<std::string, std::string>{"file3", "/Levels/Set.DAT"}));
    EXPECT_EQ(v.back(), (std::pair<std::string, std::string>{"file8", "/levels/set.dat"}));

    add_reopen_path("/Levels/Set.DAT");  // the exact text: moves to the top
    const Values w = values();
    EXPECT_EQ(w.size(), 9u);
    EXPECT_FALSE(has(w, "file3"));
    EXPECT_EQ(w.back(), (std::pair<std::string, std::string>{"file9", "/Levels/Set.DAT"}));
}

struct CapCase {
    const char* what;
    std::string path;
    size_t left;
    bool file0_left;
};

class ReopenCap : public ReopenList, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ReopenCap, TwentyFiveValuesAtMost) {
    fill(0, 25);
    add_reopen_path(QString::fromStdString(GetParam().path));
    const Values v = values();
    EXPECT_EQ(v.size(), GetParam().left) << GetParam().what;
    EXPECT_EQ(has(v, "file0"), GetParam().file0_left) << GetParam().what;
    EXPECT_EQ(v.back(), (std::pair<std::string, std::string>{"file25", GetParam().path}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReopenCap,
                         ::testing::Values(CapCase{"a new path drops the lowest", "/new.dat", 25, false},
                                           CapCase{"a listed path, not the lowest", "/c/7.dat", 24, false},
                                           CapCase{"the lowest path itself", "/c/0.dat", 25, false}));

TEST_F(ReopenList, TwentyFourValuesKeepTheLowest) {
    fill(0, 24);
    add_reopen_path("/new.dat");
    const Values v = values();
    EXPECT_EQ(v.size(), 25u);
    EXPECT_TRUE(has(v, "file0"));
}

TEST_F(ReopenList, OddNamesCountAsNumberZero) {
    put("file", "/plain.dat");
    put("fileabc", "/letters.dat");
    add_reopen_path("/next.dat");
    EXPECT_EQ(values().back(), (std::pair<std::string, std::string>{"file1", "/next.dat"}));
}

// A name that reads as 0 ranks with file0, as the oldest: with 25 names it is the one dropped.
TEST_F(ReopenList, OddNameMakesTheLowestZero) {
    put("fileabc", "/letters.dat");
    fill(5, 24);
    add_reopen_path("/new.dat");
    const Values v = values();
    EXPECT_EQ(v.size(), 25u);
    EXPECT_FALSE(has(v, "fileabc"));
    EXPECT_TRUE(has(v, "file5"));
    EXPECT_EQ(v.back().first, "file29");
}

// Whatever numbers stand in the key, it keeps 25 values at most, the oldest go and a new value
// takes a name of its own.
struct NumbersCase {
    const char* what;
    std::vector<std::string> before;  // names, each naming "/c/<name>.dat"
    int additions;                    // of "/new<k>.dat"
    std::vector<std::string> after;
    friend void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.what; }
};

// "file<first>" .. "file<first + count - 1>"
std::vector<std::string> names(long long first, int count) {
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.push_back("file" + std::to_string(first + k));
    return out;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ReopenNumbers : public ReopenList, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(ReopenNumbers, TwentyFiveValuesWhateverTheNumbers) {
    const NumbersCase& c = GetParam();
    for (const std::string& name : c.before) put(name, "/c/" + name + ".dat");
    for (int k = 0; k < c.additions; ++k) add_reopen_path(QString::fromStdString("/new" + std::to_string(k) + ".dat"));
    std::vector<std::string> after;
    for (const auto& [name, text] : values()) after.push_back(name);
    EXPECT_EQ(after, c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReopenNumbers,
    ::testing::Values(NumbersCase{"numbers past 10^9 and past 2^31", names(2147483623, 25), 3, names(2147483626, 25)},
                      NumbersCase{"a number past 64 bits is the highest",
                                  names(0, 24) + std::vector<std::string>{"file99999999999999999999"}, 1,
                                  names(1, 23) + std::vector<std::string>{"file99999999999999999999",
                                                                          "file100000000000000000000"}},
                      NumbersCase{"more than 25 in the key", names(0, 28), 1, names(4, 25)},
                      NumbersCase{"names that read as 0 go first, the one listed first before the other",
                                  std::vector<std::string>{"file", "file5", "filexyz"} + names(6, 22), 2,
                                  std::vector<std::string>{"file5"} + names(6, 24)}));

TEST_F(ReopenList, NumberPast32BitsGetsAName) {
    put("file2147483647", "/top.dat");
    add_reopen_path("/next.dat");
    EXPECT_EQ(values().back(), (std::pair<std::string, std::string>{"file2147483648", "/next.dat"}));
    // That name no longer reads as a number; the next addition must not overwrite it.
    add_reopen_path("/third.dat");
    EXPECT_EQ(
        values(),
        (Values{{"file2147483647", "/top.dat"}, {"file2147483648", "/next.dat"}, {"file2147483649", "/third.dat"}}));
}

TEST_F(ReopenList, ValueOfAnotherTypeIsPassedOver) {
    put("file0", "/a.dat");
    put_int("file1", 42);
    EXPECT_NO_THROW(add_reopen_path("/b.dat"));
    EXPECT_EQ(values(), (Values{{"file0", "/a.dat"}, {"file1", "#42"}, {"file2", "/b.dat"}}));
    EXPECT_NO_THROW(remove_reopen_path("/a.dat"));
    EXPECT_EQ(values(), (Values{{"file1", "#42"}, {"file2", "/b.dat"}}));
}

TEST_F(ReopenList, DeleteTakesTheLastMatchOnly) {
    put("file0", "/same.dat");
    put("file1", "/other.dat");
    put("file2", "/same.dat");
    put("file3", "/SAME.dat");
    remove_reopen_path("/same.dat");
    EXPECT_EQ(values(), (Values{{"file0", "/same.dat"}, {"file1", "/other.dat"}, {"file3", "/SAME.dat"}}));
    remove_reopen_path("/absent.dat");
    EXPECT_EQ(values().size(), 3u);
}

// Two editors adding at once: each addition lists, writes and deletes as one change, so no entry
// number is taken twice and nothing is lost but what the cap drops: 400 additions from an empty key
// took the numbers 0 to 399, and the 25 highest stand, each process's in its own order.
TEST_F(ReopenList, TwoProcessesAddingAtOnceTakeEveryNumberOnce) {
    // The race is the point here, not the time limit: on a loaded machine an addition may wait long.
    LongLockWait long_wait;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            char c;
            while (read(go[0], &c, 1) > 0) {}
            for (int i = 0; i < 200; ++i)
                add_reopen_path(
                    QString::fromStdString("/c/p" + std::to_string(who) + "-" + std::to_string(i) + ".dat"));
            _exit(0);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);  // both start now
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const Values v = values();
    ASSERT_EQ(v.size(), 25u);
    int last[2] = {-1, -1};
    std::set<std::string> paths;
    for (size_t k = 0; k < v.size(); ++k) {
        EXPECT_EQ(v[k].first, "file" + std::to_string(375 + k));
        paths.insert(v[k].second);
        // "/c/p<who>-<i>.dat"
        const int who = v[k].second[4] - '0';
        const int i = std::stoi(v[k].second.substr(6));
        ASSERT_TRUE(who == 0 || who == 1) << v[k].second;
        EXPECT_GT(i, last[who]) << v[k].second;
        last[who] = i;
    }
    EXPECT_EQ(paths.size(), 25u);
    // The last addition of each process is among them.
    EXPECT_TRUE(paths.count("/c/p0-199.dat") || paths.count("/c/p1-199.dat"));
}

}  // namespace
