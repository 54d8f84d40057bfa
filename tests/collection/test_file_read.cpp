// Reading a collection file whole, and what it refuses.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "collection/file_read.h"
#include "tests/support/child_processes.h"
#include "tests/support/level_images.h"
#include "tests/support/temp_files.h"

namespace {

// size counts the file's own bytes, while block is one byte longer, so block.size() must not be
// taken for the file's length.
TEST(FileRead, ReadsTheWholeFileWithOneSpareZero) {
    TempDir dir;
    const auto img = make_classic_image(2, 5);
    ASSERT_TRUE(write_file(dir.file("a.dat"), img));
    const FileImage f = read_collection_file(dir.file("a.dat"));
    ASSERT_EQ(f.size, int32_t(img.size()));
    ASSERT_EQ(f.block.size(), img.size() + 1);
    // This form of std::equal reads img.size() bytes from block without knowing its end; the
    // ASSERT on block.size() above keeps it inside.
    EXPECT_TRUE(std::equal(img.begin(), img.end(), f.block.begin()));
    EXPECT_EQ(f.block.back(), 0);
    EXPECT_TRUE(f.error.empty());
}

TEST(FileRead, EmptyFileGivesSizeZeroAndOneZeroByte) {
    TempDir dir;
    ASSERT_TRUE(write_file(dir.file("e.dat"), {}));
    const FileImage f = read_collection_file(dir.file("e.dat"));
    EXPECT_EQ(f.size, 0);
    // An empty file is a success: size 0 and a block of one zero byte. A refusal gives size -1 and
    // a block with no bytes at all.
    EXPECT_EQ(f.block, std::vector<uint8_t>{0});
}

TEST(FileRead, RefusesWhatIsNoRegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("folder.dat").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);  // must not wait for a writer
    const std::string paths[] = {dir.file("folder.dat"),    dir.file("pipe.dat"),
                                 dir.file("missing.dat"),   "/dev/null",
                                 dir.file("missing/x.dat"), ""};
    for (const auto& p : paths) {
        const FileImage f = read_collection_file(p);
        // A refusal shows in three fields together: size -1, an empty block and an error text.
        // out_of_memory stays false, so a caller can tell a refused path from a failed allocation.
        EXPECT_EQ(f.size, -1) << p;
        EXPECT_TRUE(f.block.empty()) << p;
        EXPECT_FALSE(f.error.empty()) << p;
        EXPECT_FALSE(f.out_of_memory) << p;
    }
}

TEST(FileRead, FollowsASymbolicLink) {
    TempDir dir;
    ASSERT_TRUE(write_file(dir.file("real.dat"), {1, 2}));
    // The link's target is relative, so it resolves against the link's own directory, not the
    // directory the test runs in.
    ASSERT_EQ(::symlink("real.dat", dir.file("link.dat").c_str()), 0);
    EXPECT_EQ(read_collection_file(dir.file("link.dat")).size, 2);
}

TEST(FileRead, SizeLimit) {
    TempDir dir;
    // Each pair holds the file's length and the size expected back. The limit itself is still
    // accepted and one byte more is refused. 5 << 30 is 5368709120, which cut to 32 bits would be
    // 1073741824, a plausible positive size; the cast to int64_t comes before the shift because
    // int could not hold the result.
    const std::pair<int64_t, int32_t> cases[] = {{kMaxCollectionBytes, int32_t(kMaxCollectionBytes)},
                                                 {kMaxCollectionBytes + 1, -1},
                                                 {int64_t(5) << 30, -1}};  // beyond 32 bits' reach
    for (const auto& [bytes, size] : cases) {
        const std::string p = dir.file("big.dat");
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, bytes), 0);  // sparse
        ::close(fd);
        const FileImage f = read_collection_file(p);
        EXPECT_EQ(f.size, size) << bytes;
        if (size < 0)
            EXPECT_TRUE(f.block.empty());
        else
            EXPECT_EQ(f.block.size(), size_t(size) + 1);
        ::unlink(p.c_str());
    }
}

TEST(FileRead, UnreadableFileIsRefused) {
    TempDir dir;
    // The ordinary user must be able to pass through the directory, so that the refusal comes from
    // the file's own mode 0000.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string p = dir.file("secret.dat");
    ASSERT_TRUE(write_file(p, {1, 2, 3}));
    ASSERT_EQ(::chmod(p.c_str(), 0000), 0);
    // Root may read a file whatever its mode, so the read has to run without privileges. The
    // result comes back as a number: 0 for a proper refusal, 1 for anything else, -1 when the
    // switch of user was not possible.
    const int r = run_unprivileged([&] {
        const FileImage f = read_collection_file(p);
        return f.size == -1 && f.block.empty() && !f.error.empty() ? 0 : 1;
    });
    if (r == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(r, 0);
}

}  // namespace
