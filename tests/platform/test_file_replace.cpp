// Replacing a file whole, as the collection save and the settings store do: what ends where, the
// rights kept, links followed, and nothing left beside the file when it is refused.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_files.h"

namespace {

// Runs a table of targets through follow_links and then replace_file, and compares the outcome
// with what each row expects. A row first builds its own folder, then the name is followed to its
// end, and that end, not the name, is what gets replaced. Rows that depend on refused rights run
// the replacement as an ordinary user. Afterwards the test checks text and rights on success, or
// the untouched target on refusal, and in both cases the names left in the folders.
const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::string kNew = "the new text";

// Follows links, so it gives the rights of the file at the end. A failed stat gives 0, the same as
// a file with no rights at all.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(FileReplace, EachKindOfTarget) {
    // A row with a null holds expects a refusal, and then error must match the whole message. If
    // mode is 0 as well, there is no target to look at afterwards.
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> make;  // the folder as the writer finds it
        const char* name;                                  // what the writer is given
        bool ordinary_user;                                // root could write anyway
        int link_error;                                    // what following the name says
        const char* end;                                   // where the links lead, in dir
        const char* error;                                 // @DIR@ stands for the folder
        const char* holds;                                 // the file that holds the new text
        mode_t mode;                                       // its rights afterwards
        std::vector<std::string> names;                    // in dir afterwards
    };
    // The chmod comes after the write so that the umask has no say in the rights a row starts
    // with.
    auto file = [](const std::string& path, mode_t mode) {
        ASSERT_TRUE(write_file(path, kOld));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    const Case cases[] = {
        {"a regular file",
         [&](const std::string& d) { file(d + "/f.dat", 0640); },
         "f.dat",
         false,
         0,
         "f.dat",
         "",
         "f.dat",
         0640,
         {"f.dat"}},
        {"a new file", [](const std::string&) {}, "f.dat", false, 0, "f.dat", "", "f.dat", 0600, {"f.dat"}},
        {"a link",
         [&](const std::string& d) {
             ASSERT_EQ(::mkdir((d + "/real").c_str(), 0755), 0);
             // 0604 differs from the 0600 given to replace_file, so a match afterwards shows the
             // rights came from the file behind the link.
             file(d + "/real/f.dat", 0604);
             ASSERT_EQ(::symlink((d + "/real/f.dat").c_str(), (d + "/f.dat").c_str()), 0);
         },
         "f.dat",
         false,
         0,
         "real/f.dat",
         "",
         "real/f.dat",
         0604,
         {"f.dat", "real"}},
        {"a relative link chain",
         [&](const std::string& d) {
             ASSERT_EQ(::mkdir((d + "/real").c_str(), 0755), 0);
             ASSERT_EQ(::mkdir((d + "/sub").c_str(), 0755), 0);
             file(d + "/real/f.dat", 0640);
             // Each relative link counts from the folder it stands in: f.dat leads to sub/next,
             // and from sub on to ../real/f.dat. The end is expected as sub/../real/f.dat, with
             // the ".." left in.
             ASSERT_EQ(::symlink("sub/next", (d + "/f.dat").c_str()), 0);
             ASSERT_EQ(::symlink("../real/f.dat", (d + "/sub/next").c_str()), 0);
         },
         "f.dat",
         false,
         0,
         "sub/../real/f.dat",
         "",
         "real/f.dat",
         0640,
         {"f.dat", "real", "sub"}},
        {"a link to nothing",
         [](const std::string& d) { ASSERT_EQ(::symlink("gone/f.dat", (d + "/f.dat").c_str()), 0); },
         "f.dat",
         false,
         ENOENT,
         "gone/f.dat",
         "No such file or directory",
         nullptr,
         0,
         {"f.dat"}},
        {"a read-only file",
         [&](const std::string& d) { file(d + "/f.dat", 0444); },
         "f.dat",
         true,
         0,
         "f.dat",
         "Permission denied",
         nullptr,
         0444,
         {"f.dat"}},
        {"a folder that cannot be written",
         [&](const std::string& d) {
             ASSERT_EQ(::mkdir((d + "/ro").c_str(), 0777), 0);
             file(d + "/ro/f.dat", 0666);
             // The rights are taken away last, since the file could not be made in the folder
             // afterwards. The file itself is 0666, so only the folder can cause the refusal.
             ASSERT_EQ(::chmod((d + "/ro").c_str(), 0555), 0);
         },
         "ro/f.dat",
         true,
         0,
         "ro/f.dat",
         "cannot create a file in the folder \"@DIR@/ro\" (Permission denied); the file was left unchanged",
         nullptr,
         0666,
         {"ro"}},
        {"a folder in the file's place",
         [](const std::string& d) { ASSERT_EQ(::mkdir((d + "/f.dat").c_str(), 0700), 0); },
         "f.dat",
         false,
         0,
         "f.dat",
         "is a folder",
         nullptr,
         0700,
         {"f.dat"}},
        {"a FIFO",
         [](const std::string& d) { ASSERT_EQ(::mkfifo((d + "/f.dat").c_str(), 0600), 0); },
         "f.dat",
         false,
         0,
         "f.dat",
         "not a regular file",
         nullptr,
         0600,
         {"f.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The ordinary user must be able to create files here. It also means that the read-only
        // row is refused for the file's own rights, not for the folder's.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        c.make(dir.path());
        const std::string path = dir.file(c.name);
        std::string error = c.error;
        if (const size_t at = error.find("@DIR@"); at != std::string::npos) error.replace(at, 5, dir.path());

        const LinkEnd end = follow_links(path);
        EXPECT_EQ(end.path, dir.file(c.end));
        EXPECT_EQ(end.error, c.link_error);
        ReplaceResult r;
        // The outcome is folded into 0 or 1 to serve as a status for run_unprivileged, where -1
        // means that it could not run.
        auto replace = [&] {
            r = replace_file(end.path, kNew, 0600);
            return r.replaced == (c.holds != nullptr) && r.error == error ? 0 : 1;
        };
        if (c.ordinary_user) {
            const int status = run_unprivileged(replace);
            if (status == -1) {
                std::cout << "[ skipped  ] " << c.what << ": cannot run as an ordinary user\n";
                continue;
            }
            EXPECT_EQ(status, 0) << "the result differs";
        } else {
            EXPECT_EQ(replace(), 0) << r.replaced << " " << r.error;
        }

        if (c.holds) {
            EXPECT_EQ(text_of(dir.file(c.holds)), kNew);
            EXPECT_EQ(mode_of(dir.file(c.holds)), c.mode);
        } else if (c.mode != 0) {
            // lstat looks at the target itself without opening it. Only a regular file is read
            // back: a folder has no text, and opening a FIFO with no writer would wait.
            struct stat st {};
            ASSERT_EQ(::lstat(end.path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            if (S_ISREG(st.st_mode)) {
                EXPECT_EQ(read_file(end.path), kOld);
            }
        }
        // This covers the top folder alone. The target may lie deeper, as in real or ro, so the
        // loop below looks in the target's own folder.
        EXPECT_EQ(folder_names(dir.path()), c.names);
        // No copy stays beside the target (a copy's name starts with a dot).
        for (const std::string& name : folder_names(folder_of(end.path))) EXPECT_NE(name[0], '.') << name;
    }
}

}  // namespace
