#pragma once
// Level images built by our own code for the tests (no level file comes from anywhere else).
//
// Every level n of a fixture image differs from the others:
//   tile (row, col)     = fixture_tile(n, row, col)   (codes 0..40 except the special ports 13..16,
//                                                       so no level warns about them)
//   info 4 (gravity)    = n odd ? 1 : 0
//   info 6..28 (title)  = "Level n", blank-padded to 23 bytes
//   info 29 (freeze)    = n % 3 == 0 ? 2 : 0
//   info 30 (needed)    = n % 256
//   info 31 (ports)     = 0
//   every other info byte = fixture_info(n, k)        (the seven port slots too)
// A ztv image also carries the columns at file byte 8 and the rows at file byte 10 (and the same two
// bytes in every record's header).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "collection/collection_state.h"
#include "collection/record_address.h"
#include "platform/picture_set.h"

// The geometry of a classic (24 x 60) and a ztv (rows x cols) image.
LevelGeometry classic_geometry();
LevelGeometry ztv_geometry(int rows, int cols);

uint8_t fixture_tile(int n, int row, int col);
uint8_t fixture_info(int n, int k);
// "Level n" blank-padded to 23 bytes, as it stands in the record.
std::string fixture_title_bytes(int n);

// levels whole records, then extra_bytes bytes of a partial record (value 0x5A).
std::vector<uint8_t> make_classic_image(int levels, int extra_bytes = 0);
std::vector<uint8_t> make_ztv_image(int rows, int cols, int levels, int extra_bytes = 0);

// Bytes of level n (1-based) of an image, through the one addressing rule. Throws std::out_of_range
// when the address is outside the image.
void set_tile(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col, uint8_t code);
void set_info(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k, uint8_t value);
uint8_t get_tile(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col);
uint8_t get_info(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k);
// The 23 title bytes of level n (pad_right to 23 blanks; a longer title is cut).
void set_title(std::vector<uint8_t>& image, const LevelGeometry& g, int n, const std::string& title);

// A fresh folder (mkdtemp under $TMPDIR or /tmp), removed with everything in it at destruction,
// read-only folders inside included.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Whole-file helpers for tests; write_file returns false on any failure, read_file throws
// std::runtime_error when the file cannot be read.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& path);

// Runs fn as an ordinary user and returns its result (0..254): directly when not root; as root in a forked
// child that has become "nobody" (65534), since root may read and write anything. The child sees
// only what "nobody" may reach (make a TempDir 0777 first). -1 when root could not be given up.
int run_unprivileged(const std::function<int()>& fn);

// The names in a folder (without "." and ".."), sorted; empty when it cannot be read.
std::vector<std::string> folder_names(const std::string& folder);

// What a forked child gave back: its exit code (0..255), -1 when it did not exit by itself, and
// the text it left in text.
struct ChildResult {
    int status = -1;
    std::string text;
};
// Runs fn in a forked child and waits for it. With file_size_limit >= 0 no file of the child may
// grow beyond that many bytes (RLIMIT_FSIZE, as a full disk would stop it): such a write fails
// with EFBIG, as SIGXFSZ is ignored there.
ChildResult run_in_child(const std::function<int(std::string& text)>& fn, int64_t file_size_limit = -1);

// Kills a child at random moments of its work, again and again. Each round runs prepare(), forks
// a child that runs work() (its result is its exit code), and sends it SIGKILL after a delay;
// then check() looks at what the child left (the child is reaped by then) and returns false to
// stop. The delays come from a fixed-seed sequence, spread over 0 .. 1.5 x the lifetime of an
// undisturbed child (measured first), so most kills land while it works and some after it is done.
struct KillFigures {
    bool calibrated = false;      // an undisturbed child finished with 0
    long long lifetime_us = 0;    // its lifetime, fork to reaping (the median of three)
    int rounds = 0;               // rounds run
    int killed = 0;               // children the kill stopped before they were done
    int finished = 0;             // children that were done before the kill came
    int failed = 0;               // children that ended by themselves with a result other than 0
};
KillFigures kill_repeatedly(int rounds, uint32_t seed, const std::function<void()>& prepare,
                            const std::function<int()>& work, const std::function<bool(int round)>& check);

// Fills s as Open does: format and geometry (decide_format on "levels.ztv" or "levels.dat"), the
// image plus one spare zero byte, its size; then decodes the levels and marks the collection loaded
// (not modified). Returns the level list's lines.
std::vector<std::string> load_into(CollectionState& s, const std::vector<uint8_t>& image, FileFormat format);

// decode_levels, and the level list's line of each level decoded whole, as the list shows it
// (level_list_line(number, title)); lines of an earlier decoding are replaced. False when memory
// runs out; the records and lines made until then stay.
bool decode_with_lines(CollectionState& s, std::vector<std::string>& lines);

// The tile and cursor pictures by name with the sizes and pattern sizes the image list gives them
// (no pixels): what the painting rules need of the image list.
PictureSet tile_picture_set();

// Points XDG_CONFIG_HOME (where the settings store lives) at a fresh folder for the object's life,
// then puts back what was there.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    bool had_old_ = false;
    std::string old_;
};

// While it lives, a settings change waits up to two minutes for the lock instead of a second: for
// tests of contention, which must not give up on a loaded machine.
class LongLockWait {
public:
    LongLockWait();
    ~LongLockWait();
    LongLockWait(const LongLockWait&) = delete;
    LongLockWait& operator=(const LongLockWait&) = delete;

private:
    int was_;
};

// Another process holding an exclusive flock on path (a second editor stopped in a debugger): a
// forked child takes it and keeps it until the object goes.
class HeldFileLock {
public:
    explicit HeldFileLock(const std::string& path);
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
    bool held() const { return held_; }

private:
    int pid_ = -1;
    int release_ = -1;  // the child lets go when this closes
    bool held_ = false;
};
