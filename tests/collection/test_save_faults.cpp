// Save under faults: a full disk, the file replaced by a folder behind the editor's back, and the
// program killed in the middle of writing. The file on disk is always a whole collection.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "collection/file_read.h"
#include "collection/save_file.h"
#include "tests/support/child_processes.h"
#include "tests/support/collection_loading.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"

namespace {

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The temporary files a save leaves beside "levels.dat" when it is stopped half-way.
bool is_save_temp(const std::string& name) { return name.rfind(".levels.dat.save-", 0) == 0; }

// Opens the collection as the editor does: read whole, format by extension, decoded.
CollectionState open_collection(const std::string& path) {
    const FileImage img = read_collection_file(path);
    if (img.size <= 0) throw std::runtime_error("cannot open " + path + ": " + img.error);
    CollectionState s;
    load_into(s, std::vector<uint8_t>(img.block.begin(), img.block.begin() + img.size), FileFormat::korbalux);
    return s;
}

// The size limit stops the write half-way, as a full disk does: the save says so and the old file
// stays whole, however much of the new one would have fitted.
TEST(SaveFaults, FullDiskFailsWithTheReasonAndKeepsTheOldFile) {
    const std::vector<uint8_t> image = make_classic_image(40, 300);  // 61,740 bytes
    struct Case {
        size_t old_size;
        int64_t limit;
        bool fits;
    };
    const Case cases[] = {
        {100, 0, false},                          // not one byte may be written
        {100, 4096, false},                       // a few blocks
        {100, int64_t(image.size()) - 1, false},  // all but the last byte
        {200000, 4096, false},                    // the old file is larger than the limit
        {100, int64_t(image.size()), true},       // exactly room enough: the limit is the cause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("old " + std::to_string(c.old_size) + " bytes, limit " + std::to_string(c.limit));
        TempDir dir;
        const std::string path = dir.file("levels.dat");
        const std::vector<uint8_t> old(c.old_size, 0x33);
        ASSERT_TRUE(write_file(path, old));

        const ChildResult r = run_in_child(
            [&](std::string& reason) {
                const SaveResult res = save_bytes(path, image.data(), int64_t(image.size()));
                reason = res.error;
                return res.ok ? 1 : 0;
            },
            c.limit);
        if (c.fits) {
            EXPECT_EQ(r.status, 1) << r.text;
            EXPECT_EQ(read_file(path), image);
        } else {
            EXPECT_EQ(r.status, 0) << "the save did not fail";
            EXPECT_EQ(r.text, std::strerror(EFBIG));
            EXPECT_EQ(read_file(path), old);
        }
        EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"levels.dat"});  // no temporary left
    }
}

// Opened from a file which is then replaced by a folder of the same name (by another program, or
// the user): the save refuses and the folder keeps all it holds; once the folder is gone again
// the edits can still be saved.
TEST(SaveFaults, FileReplacedByAFolderAfterOpenIsRefused) {
    enum Replacement { EmptyFolder, FullFolder, LinkToAFolder };
    for (Replacement how : {EmptyFolder, FullFolder, LinkToAFolder}) {
        SCOPED_TRACE(int(how));
        TempDir dir;
        const std::string path = dir.file("levels.dat");
        const std::vector<uint8_t> image = make_classic_image(3, 10);
        ASSERT_TRUE(write_file(path, image));
        CollectionState s = open_collection(path);
        ASSERT_EQ(s.levels.size(), 3u);
        s.collection_buf[1500] ^= 0xFF;  // an edit
        s.collection_modified = true;

        ASSERT_EQ(::unlink(path.c_str()), 0);
        std::string folder = path;
        if (how == LinkToAFolder) {
            folder = dir.file("elsewhere");
            ASSERT_EQ(::symlink("elsewhere", path.c_str()), 0);
        }
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::vector<uint8_t> note = {'k', 'e', 'e', 'p'};
        if (how != EmptyFolder) {
            ASSERT_TRUE(write_file(folder + "/note.txt", note));
        }
        const auto before = folder_names(dir.path());

        const SaveResult r = save_collection(s, path);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("folder"), std::string::npos) << r.error;
        EXPECT_TRUE(is_folder(folder));
        EXPECT_EQ(folder_names(dir.path()), before);  // no temporary beside it
        if (how == EmptyFolder) {
            EXPECT_TRUE(folder_names(folder).empty());
        } else {
            EXPECT_EQ(folder_names(folder), std::vector<std::string>{"note.txt"});
            EXPECT_EQ(read_file(folder + "/note.txt"), note);
        }

        // The image still holds the edit: with the folder out of the way it reaches the disk.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(save_collection(s, path).ok);
        std::vector<uint8_t> want = image;
        want[1500] ^= 0xFF;
        EXPECT_EQ(read_file(path), want);
    }
}

// A save killed at any moment (200 random points, the same ones every run) leaves under the
// collection's name either the whole old file or the whole new one; a save to a new name leaves
// nothing or the whole new file. A temporary file may stay behind, never under that name.
TEST(SaveFaults, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    TempDir dir;
    const std::string path = dir.file("levels.dat");
    const std::vector<uint8_t> old_image = make_classic_image(2000);  // 3 MB
    std::vector<uint8_t> new_image = make_classic_image(2048, 100);   // longer, and other bytes
    for (size_t i = 0; i < new_image.size(); i += 7) new_image[i] ^= 0xA5;

    int round_no = -1;
    bool had_old = true;
    bool target_is_old = false;  // the last round left the old file as it was
    auto prepare = [&] {
        ++round_no;
        for (const std::string& name : folder_names(dir.path()))
            if (name != "levels.dat" || !target_is_old) ::unlink(dir.file(name).c_str());
        // Every fourth round is a save to a name that does not exist yet.
        had_old = round_no % 4 != 3;
        if (!had_old) {
            ::unlink(path.c_str());
        } else if (!target_is_old && !write_file(path, old_image)) {
            throw std::runtime_error("cannot prepare " + path);
        }
        target_is_old = false;
    };
    auto work = [&] { return save_bytes(path, new_image.data(), int64_t(new_image.size())).ok ? 0 : 1; };

    int old_seen = 0, new_seen = 0, none_seen = 0, temps_left = 0;
    auto check = [&](int round) {
        for (const std::string& name : folder_names(dir.path())) {
            if (name == "levels.dat") continue;
            EXPECT_TRUE(is_save_temp(name)) << "round " << round << ": " << name;
            ++temps_left;
        }
        if (!exists(path)) {
            EXPECT_FALSE(had_old) << "round " << round << ": the old file is gone";
            ++none_seen;
            return !had_old;
        }
        const std::vector<uint8_t> now = read_file(path);
        if (now == new_image) {
            ++new_seen;
        } else if (had_old && now == old_image) {
            ++old_seen;
            target_is_old = true;
        } else {
            ADD_FAILURE() << "round " << round << ": the file holds " << now.size() << " bytes of neither";
            return false;
        }
        return true;
    };

    const KillFigures f = kill_repeatedly(200, 20240601, prepare, work, check);
    ASSERT_TRUE(f.calibrated) << "an undisturbed save failed";
    EXPECT_EQ(f.rounds, 200);
    EXPECT_EQ(f.failed, 0);
    // The kills fell both before and after the new file took the name.
    EXPECT_GT(old_seen + none_seen, 0);
    EXPECT_GT(new_seen, 0);
    std::cout << "[ figures  ] save lifetime " << f.lifetime_us << " us; " << f.killed << " killed, " << f.finished
              << " done; old " << old_seen << ", new " << new_seen << ", none " << none_seen << ", temporaries left "
              << temps_left << "\n";
}

}  // namespace
