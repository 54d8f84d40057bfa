// Saving: exact length, the old file kept on every failure, links and rights respected.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "collection/save_file.h"
#include "tests/support/child_processes.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"

namespace {

// Lists a folder without "." and "..". The names are sorted because readdir promises no order and
// the tests compare whole lists. A folder that cannot be opened gives an empty list.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Follows symbolic links, as stat does, and keeps only the permission bits with setuid, setgid and
// sticky. A path that cannot be examined gives 0.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// umask can only be read by setting it, so a throwaway value goes in and the old one is put back
// at once. The mask belongs to the whole process, so another thread creating a file in between
// would get 022.
mode_t current_umask() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

CollectionState state_of(const std::vector<uint8_t>& image) {
    CollectionState s;
    load_into(s, image, FileFormat::korbalux);
    return s;
}

TEST(Save, WritesExactlyTheImageLength) {
    TempDir dir;
    const std::string path = dir.file("levels.dat");
    // Were the new bytes laid over the old file without cutting it, the tail of 0x11 would remain
    // and the comparison below would fail.
    ASSERT_TRUE(write_file(path, std::vector<uint8_t>(300000, 0x11)));  // longer old file
    const auto img = make_classic_image(3, 17);
    CollectionState s = state_of(img);
    s.collection_buf.back() = 0x99;  // the spare byte never reaches the file
    const SaveResult r = save_collection(s, path);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(read_file(path), img);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"levels.dat"});  // no temporary file left
}

TEST(Save, NewFileGetsTheUsualRights) {
    TempDir dir;
    const std::string path = dir.file("new.dat");
    const std::vector<uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(save_bytes(path, bytes.data(), 3).ok);
    EXPECT_EQ(read_file(path), bytes);
    // A new file gets what an ordinary create would give: with a umask of 022 that is 0644. The
    // mask is read at run time, so the test holds under other settings too.
    EXPECT_EQ(mode_of(path), 0666 & ~current_umask());
}

TEST(Save, KeepsThePermissionBitsOfTheOldFile) {
    // With the common umask of 022 a newly created file would get 0644, which is none of these, so
    // each mode has to be carried over from the old file.
    for (mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0600), mode_t(0755)}) {
        TempDir dir;
        const std::string path = dir.file("levels.dat");
        ASSERT_TRUE(write_file(path, {9, 9}));
        // Set with chmod after the file exists, because the umask does not filter chmod as it does
        // the mode given at creation.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const std::vector<uint8_t> bytes = {1, 2, 3, 4};
        ASSERT_TRUE(save_bytes(path, bytes.data(), 4).ok);
        EXPECT_EQ(mode_of(path), mode);
        EXPECT_EQ(read_file(path), bytes);
    }
}

TEST(Save, FollowsASymbolicLinkToTheRealFile) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
    const std::string real = dir.file("real/levels.dat");
    const std::string link = dir.file("link.dat");
    ASSERT_TRUE(write_file(real, {9, 9, 9}));
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // The target is relative, so it counts from the folder that holds the link, not from the
    // working directory.
    ASSERT_EQ(::symlink("real/levels.dat", link.c_str()), 0);
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    const SaveResult r = save_bytes(link, bytes.data(), 5);
    ASSERT_TRUE(r.ok) << r.error;
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and could not tell whether the save had
    // replaced the link by a plain file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(real), bytes);
    EXPECT_EQ(mode_of(real), 0640u);
    EXPECT_EQ(names_in(dir.file("real")), std::vector<std::string>{"levels.dat"});
}

TEST(Save, RefusesAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("levels.dat");
    const std::vector<uint8_t> old = {7, 7, 7, 7};
    ASSERT_TRUE(write_file(path, old));
    const auto img = make_classic_image(1);

    CollectionState empty;  // nothing loaded: collection_size 0
    // This state has a good image in its buffer and only its size is negative, so the refusal has
    // to come from collection_size.
    CollectionState failed = state_of(img);
    failed.collection_size = -1;
    for (const CollectionState* s : {&empty, &failed}) {
        const SaveResult r = save_collection(*s, path);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(read_file(path), old);
    }

    ASSERT_EQ(::mkdir(dir.file("folder.dat").c_str(), 0700), 0);
    const CollectionState s = state_of(img);
    // Here the state is good and the target is at fault: a folder, and a file in a folder that
    // does not exist, among them. Afterwards the folder must still be one and nothing new may lie
    // beside it.
    const std::string bad[] = {dir.file("folder.dat"), dir.file("missing/levels.dat"), ""};
    for (const auto& p : bad) {
        const SaveResult r = save_collection(s, p);
        EXPECT_FALSE(r.ok) << p;
        EXPECT_FALSE(r.error.empty()) << p;
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("folder.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder.dat", "levels.dat"}));
}

TEST(Save, DanglingLinkAndDeviceAreRefused) {
    TempDir dir;
    const std::string link = dir.file("dangling.dat");
    ASSERT_EQ(::symlink("nowhere/levels.dat", link.c_str()), 0);
    const std::vector<uint8_t> bytes = {1};
    EXPECT_FALSE(save_bytes(link, bytes.data(), 1).ok);
    // A plain open of a pipe for writing waits until a reader comes, and there is none here, so
    // the save has to refuse without such an open. The lstat below shows that the pipe was not
    // replaced by a file either.
    const std::string fifo = dir.file("pipe.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(save_bytes(fifo, bytes.data(), 1).ok);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The file may be written but nothing may be created beside it: refused, file untouched.
TEST(Save, FolderThatAllowsNoNewFileIsRefused) {
    TempDir dir;
    // Opened to everyone so that the ordinary user of run_unprivileged can reach the file inside,
    // even when the tests run as another user.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string folder = dir.file("ro");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string path = folder + "/levels.dat";
    const std::vector<uint8_t> old = {5, 5, 5};
    ASSERT_TRUE(write_file(path, old));
    // The file is writable by all, which leaves the folder's missing write right as the only
    // reason to refuse. The folder is closed last, since the file must first be created in it.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    // The outcome comes back as a number: 0 for a refusal that mentions the folder, 1 for a save
    // that went through, 2 for an error without that word. -1 means the switch of user was not
    // possible.
    const int r = run_unprivileged([&] {
        const std::vector<uint8_t> bytes = {1, 2, 3, 4};
        const SaveResult res = save_bytes(path, bytes.data(), 4);
        if (res.ok) return 1;
        if (res.error.find("folder") == std::string::npos) return 2;
        return 0;
    });
    if (r == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"levels.dat"});
}

TEST(Save, FileTheUserMayNotWriteIsRefused) {
    TempDir dir;
    // The folder lets everyone create and rename files, so replacing the file would succeed. Only
    // the file's own 0444 stands against the save, and the save must respect it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.file("levels.dat");
    const std::vector<uint8_t> old = {5, 5, 5};
    ASSERT_TRUE(write_file(path, old));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Run as an ordinary user because root may write a file whatever its permission bits say.
    const int r = run_unprivileged([&] {
        const std::vector<uint8_t> bytes = {1, 2, 3, 4};
        const SaveResult res = save_bytes(path, bytes.data(), 4);
        return !res.ok && !res.error.empty() ? 0 : 1;
    });
    if (r == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(mode_of(path), 0444u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"levels.dat"});
}

// A write that fails half-way (here: the file size limit) leaves the old file and no temporary.
TEST(Save, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("levels.dat");
    const std::vector<uint8_t> old(100, 3);
    ASSERT_TRUE(write_file(path, old));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error that save_bytes can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. Five records of 1536
    // bytes are 7680, well over 4096. Limit and signal handler are both restored before the
    // checks, as they act on the whole process.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto img = make_classic_image(5);
    const SaveResult r = save_bytes(path, img.data(), int64_t(img.size()));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"levels.dat"});
}

}  // namespace
