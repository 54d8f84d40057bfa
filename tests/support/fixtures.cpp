/*
 * Builds level images with predictable bytes and the surroundings tests need: temporary folders,
 * file helpers, forked children, a loaded collection state and picture sizes. Both image makers
 * share make_image and fill_level, and the tile, info and title writers all pass through checked,
 * so an address outside the image throws instead of writing. TempDir, ScopedConfigHome,
 * LongLockWait and HeldFileLock each undo their effect in the destructor, so the order in which
 * they go out of scope matters. The forking helpers return exit codes and piped text, since a
 * child's memory is its own.
 */
#include "tests/support/fixtures.h"

#include "editor/tile_table.h"
#include "platform/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <stdexcept>

#include "collection/decoder.h"
#include "collection/format.h"
#include "collection/record_layout.h"
#include "collection/tile_codes.h"

namespace fs = std::filesystem;

LevelGeometry classic_geometry() { return {kClassicRows, kClassicColumns, kClassicRecordLength, 0}; }
LevelGeometry ztv_geometry(int rows, int cols) { return {rows, cols, rows * cols + kInfoBlockLength, kZtvHeaderLength}; }

uint8_t fixture_tile(int n, int row, int col) {
    // The remainder is 0..36, and values from the first special port on move up past the ports.
    // Level 1, row 2, column 0 gives 7 + 6 + 0 = 13, which becomes 17; 12 stays 12 and 36 becomes
    // 40. The tiles repeat every 37 levels.
    const int v = (n * 7 + row * 3 + col) % 37;
    return uint8_t(v < kFirstSpecialPort ? v : v + (kLastSpecialPort - kFirstSpecialPort + 1));
}
// Wraps at a byte: level 20 with k = 0 gives 261, stored as 5.
uint8_t fixture_info(int n, int k) { return uint8_t((n * 13 + k * 5 + 1) & 0xFF); }

std::string fixture_title_bytes(int n) {
    std::string t = "Level " + std::to_string(n);
    t.resize(23, ' ');
    return t;
}

namespace {

size_t checked(const std::vector<uint8_t>& image, int64_t off) {
    // An offset equal to the size already throws, as the last valid byte is size - 1.
    if (off < 0 || uint64_t(off) >= image.size()) throw std::out_of_range("fixture address outside the image");
    return size_t(off);
}

void fill_level(std::vector<uint8_t>& img, const LevelGeometry& g, int n) {
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) set_tile(img, g, n, r, c, fixture_tile(n, r, c));
    // The pattern goes over the whole info block first and the named fields then overwrite their
    // own bytes. In the other order the pattern would wipe out the title, gravity and the rest.
    for (int k = 0; k < g.info_length(); ++k) set_info(img, g, n, k, fixture_info(n, k));
    set_info(img, g, n, kGravityOffset, n % 2 == 1 ? kGravityOn : 0);
    set_title(img, g, n, fixture_title_bytes(n));
    set_info(img, g, n, kFreezeZonksOffset, n % 3 == 0 ? kFreezeZonksOn : 0);
    // Level 255 needs 255, level 256 needs 0 and level 257 needs 1.
    set_info(img, g, n, kInfotronsNeededOffset, uint8_t(n % 256));
    set_info(img, g, n, kPortTableOffset, 0);
}

std::vector<uint8_t> make_image(const LevelGeometry& g, int levels, int extra_bytes, bool ztv) {
    // Every byte starts as 0x5A. The records are written over it, so with at least one level just
    // the extra bytes at the end keep that value.
    std::vector<uint8_t> img(size_t(levels) * size_t(g.level_size) + size_t(extra_bytes), 0x5A);
    for (int n = 1; n <= levels; ++n) {
        if (ztv) {
            auto start = size_t(g.record_start(n));
            // The header first counts up 0, 1, 2 and so on; columns and rows must be set
            // afterwards, or the count would overwrite them.
            for (int h = 0; h < g.header; ++h) img[start + size_t(h)] = uint8_t(h);
            img[start + kZtvColumnsByte] = uint8_t(g.cols);
            img[start + kZtvRowsByte] = uint8_t(g.rows);
        }
        fill_level(img, g, n);
    }
    // Even a partial first record tells its geometry.
    if (ztv && levels == 0) {
        // Each byte is tested by itself: 9 extra bytes reach the columns at byte 8 but not the
        // rows at byte 10, and 11 bytes hold both.
        if (img.size() > kZtvColumnsByte) img[kZtvColumnsByte] = uint8_t(g.cols);
        if (img.size() > kZtvRowsByte) img[kZtvRowsByte] = uint8_t(g.rows);
    }
    return img;
}

}  // namespace

std::vector<uint8_t> make_classic_image(int levels, int extra_bytes) {
    return make_image(classic_geometry(), levels, extra_bytes, false);
}

std::vector<uint8_t> make_ztv_image(int rows, int cols, int levels, int extra_bytes) {
    return make_image(ztv_geometry(rows, cols), levels, extra_bytes, true);
}

void set_tile(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col, uint8_t code) {
    image[checked(image, g.tile_offset(n, row, col))] = code;
}
void set_info(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k, uint8_t value) {
    image[checked(image, g.info_offset(n, k))] = value;
}
uint8_t get_tile(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col) {
    return image[checked(image, g.tile_offset(n, row, col))];
}
uint8_t get_info(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k) {
    return image[checked(image, g.info_offset(n, k))];
}
void set_title(std::vector<uint8_t>& image, const LevelGeometry& g, int n, const std::string& title) {
    std::string t = title;
    t.resize(kTitleLength, ' ');
    for (int i = 0; i < kTitleLength; ++i) set_info(image, g, n, kTitleOffset + i, uint8_t(t[size_t(i)]));
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would be made directly under the root.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/quarvel-test-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable copy that ends
    // in a null byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // The filesystem calls report through ec where they can, because an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    // Tests make folders read-only; give them back their rights so everything can go.
    ::chmod(path_.c_str(), 0700);
    // The iterator enters a folder only on the next increment, so the chmod in the body comes in
    // time for the walk to go down into it.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Links are left out because chmod follows them and would change a folder outside the
        // temporary one.
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, and a failed flush sets the stream's fail state. The result is
    // therefore taken after close, when a full disk has had its chance to show.
    out.close();
    return bool(out);
}

std::vector<uint8_t> read_file(const std::string& path) {
    // Straight into a block of the file's size: the fault tests compare files of several MB
    // hundreds of times.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path);
    struct stat st {};
    // One byte more than the size, so that the end shows without growing the block.
    std::vector<uint8_t> bytes(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? size_t(st.st_size) + 1 : 65536);
    size_t done = 0;
    while (true) {
        // A read into no space would return 0 and look like the end of the file, so a full block
        // doubles first. The block is never empty, so doubling always makes room.
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            throw std::runtime_error("cannot read " + path);
        }
        if (got == 0) break;
        done += size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

int run_unprivileged(const std::function<int()>& fn) {
    // Here fn runs in the caller's process and its changes to captured variables stay. As root it
    // runs in a fork and they are lost, so a test that must work both ways can rely only on the
    // return value and on files.
    if (::geteuid() != 0) return fn();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Exit code 255 is kept for a failed change of user. setuid comes last because it takes
        // away the right to make the other two calls.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
        const int r = fn();
        ::_exit(r & 0xFF);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    const int r = WEXITSTATUS(status);
    return r == 255 ? -1 : r;
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(name);
        }
        ::closedir(d);
    }
    // readdir gives names in no fixed order; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

ChildResult run_in_child(const std::function<int(std::string& text)>& fn, int64_t file_size_limit) {
    ChildResult result;
    int fds[2];
    // Until a child has exited by itself, each return hands back the default status of -1.
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (file_size_limit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{};
            if (::getrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(255);
            // The hard limit is kept as it was read, since an ordinary user may not raise it again
            // once lowered.
            lim.rlim_cur = rlim_t(file_size_limit);
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(255);
        }
        std::string text;
        // Stays 254 when fn throws, because the assignment is then never reached. The text says
        // what was thrown, so the caller can tell this from an fn that returned 254.
        int rc = 254;
        try {
            rc = fn(text);
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        } catch (...) {
            text = "exception";
        }
        // The pipe is no file: the size limit does not stop it.
        for (size_t done = 0; done < text.size();) {
            const ssize_t put = ::write(fds[1], text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            done += size_t(put);
        }
        ::_exit(rc & 0xFF);
    }
    ::close(fds[1]);
    char buf[4096];
    // Reads to the end before waiting, so a child with a long text is never stuck on a full pipe.
    // The end shows only because the parent has closed its own write end.
    while (true) {
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.text.append(buf, size_t(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

namespace {

long long now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleep_us(long long us) {
    // 2500000 us becomes 2 s and 500000000 ns; the nanosecond part has to stay below one second.
    timespec t{time_t(us / 1000000), long(us % 1000000) * 1000};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

pid_t start_child(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A throw from work leaves 254, which kill_repeatedly treats as a failure, not as a
        // finished child.
        int rc = 254;
        try {
            rc = work();
        } catch (...) {
        }
        ::_exit(rc & 0xFF);
    }
    return pid;
}

int reap(pid_t pid) {
    int status = 0;
    // Waits again after a signal. Any other error gives -1, which callers must rule out before
    // they use the status macros.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

}  // namespace

KillFigures kill_repeatedly(int rounds, uint32_t seed, const std::function<void()>& prepare,
                            const std::function<int()>& work, const std::function<bool(int round)>& check) {
    KillFigures f;
    long long lifetimes[3];
    for (long long& lifetime : lifetimes) {
        prepare();
        const long long t0 = now_us();
        const pid_t pid = start_child(work);
        if (pid < 0) return f;
        const int status = reap(pid);
        lifetime = now_us() - t0;
        // One bad calibration run ends the call with calibrated false and no rounds, as there is
        // no lifetime to spread the kills over.
        if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return f;
    }
    // The median: the first run often pays for a cold cache.
    std::sort(std::begin(lifetimes), std::end(lifetimes));
    // Times of 900, 400 and 420 us sort to 400, 420, 900 and give 420.
    f.lifetime_us = lifetimes[1];
    f.calibrated = true;

    // minstd_rand's sequence is fixed by the standard, so every run draws the same fractions.
    std::minstd_rand rng(seed);
    const double span = 1.5 * double(f.lifetime_us);
    for (int round = 0; round < rounds; ++round) {
        // Dividing by the count of possible values keeps the fraction in 0 up to but not including
        // 1. With a lifetime of 2000 us the span is 3000: 0.5 kills after 1500 us, within the
        // work, and 0.9 after 2700 us, past the usual end.
        const double fraction = double(rng() - std::minstd_rand::min()) /
                                double(std::minstd_rand::max() - std::minstd_rand::min() + 1);
        prepare();
        const pid_t pid = start_child(work);
        if (pid < 0) break;
        sleep_us((long long)(fraction * span));
        ::kill(pid, SIGKILL);
        const int status = reap(pid);
        ++f.rounds;
        // The status decides, not the kill call, which also succeeds on a child that has exited
        // but is not yet reaped. An end by another signal or a failed wait counts as failed.
        if (status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++f.killed;
        else if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++f.finished;
        else
            ++f.failed;
        // The round is already counted when check stops the loop, so rounds includes the one it
        // rejected.
        if (!check(round)) break;
    }
    return f;
}

bool decode_with_lines(CollectionState& s, std::vector<std::string>& lines) {
    const size_t first = s.levels.size();
    // The lines' block is taken before decoding, so a decoder that runs out of memory part way
    // still leaves the lines of the records it made.
    lines.reserve(size_t(std::max(s.level_count(), 0)));
    int32_t listed = 0;
    const bool decoded = decode_levels(s, listed);
    size_t made = 0;
    try {
        lines.resize(size_t(listed));
        for (; made < size_t(listed); ++made) {
            const LevelRecord& lv = s.levels[first + made];
            lines[made] = level_list_line(lv.number, lv.title);
        }
    } catch (const std::bad_alloc&) {
        // The line being made when memory ran out is dropped with the unfilled ones behind it.
        lines.resize(made);
        return false;
    }
    return decoded;
}

std::vector<std::string> load_into(CollectionState& s, const std::vector<uint8_t>& image, FileFormat format) {
    auto size = int32_t(image.size());
    FormatDecision d = decide_format(format == FileFormat::ztv ? "levels.ztv" : "levels.dat", image, size);
    s.set_geometry(d.file_format, d.level_rows, d.level_cols, d.level_size);
    s.collection_buf.assign(image.begin(), image.end());
    s.collection_buf.push_back(0);
    // The size leaves out the spare zero byte: an image of 1000 bytes has a buffer of 1001 and a
    // size of 1000.
    s.collection_size = size;
    // With the old levels gone, decode_with_lines starts at index 0 and the lines match s.levels
    // one to one.
    s.levels.clear();
    std::vector<std::string> lines;
    decode_with_lines(s, lines);
    s.collection_loaded = true;
    s.collection_modified = false;
    return lines;
}

PictureSet tile_picture_set() {
    PictureSet p;
    auto add = [&](const std::string& name, int w, int h, int pw, int ph) {
        // The first entry of a name wins, so tile codes that share a picture add it once.
        if (p.find_or_null(name)) return;
        PictureItem it;
        it.name = name;
        it.width = w;
        it.height = h;
        it.pattern_width = pw;
        it.pattern_height = ph;
        p.add(it);
    };
    for (int code = 0; code <= kLastTileCode; ++code) {
        const std::string name = picture_of_code(code);
        // This picture is larger than its pattern: 80 x 96 holds 5 x 6 patterns of 16 x 16.
        if (name == kElectronPicture) add(name, 80, 96, 16, 16);
        else add(name, 16, 16, 16, 16);
    }
    add("unkown", 15, 15, 16, 16);
    add("zalivka", 13, 13, 0, 0);
    add("Rectangle", 14, 14, 0, 0);
    add("RectangleFill", 14, 14, 0, 0);
    return p;
}

ScopedConfigHome::ScopedConfigHome() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Unset and empty are different states, so a flag records which one to restore. The value is
    // copied because setenv may make the old pointer invalid.
    had_old_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome() {
    // This body runs before dir_ is destroyed, so the variable no longer names the folder when it
    // is removed.
    if (had_old_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

HeldFileLock::HeldFileLock(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // While any copy of this end is open the child's read cannot end, so the child gives up
        // its own.
        close(release[1]);
        int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        // flock waits for any other holder, and the constructor waits with it, blocked on the
        // ready pipe.
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        char c = 'x';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        // No byte is ever sent. The read returns 0 when the parent closes its end, or when the
        // parent dies, and the exit then frees the lock.
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    held_ = pid_ > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
}

HeldFileLock::~HeldFileLock() {
    // The wait must come second: the child stays in its read until this end closes. Once waitpid
    // returns, the lock is free for the next step of the test.
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

// The setter's return value is kept and handed back at the end, so nested objects restore
// correctly when destroyed in reverse order.
LongLockWait::LongLockWait() : was_(SettingsStore::set_lock_wait_ms(120000)) {}
LongLockWait::~LongLockWait() { SettingsStore::set_lock_wait_ms(was_); }
