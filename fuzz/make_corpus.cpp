// Writes the fuzzers' starting corpus: small collections, settings files and numbers made here.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collection/record_layout.h"
#include "collection/tile_codes.h"

namespace fs = std::filesystem;

static void put(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// A classic level: a bordered map, a title, two special-port entries.
static std::string classic_level(int n) {
    const int rows = kClassicRows, cols = kClassicColumns;
    std::string r(kClassicRecordLength, '\0');
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (row == 0 || row == rows - 1 || col == 0 || col == cols - 1) r[size_t(row * cols + col)] = kHardware;
    // Row 1 from column 1.
    const int row_one[] = {kMerphy,   kExit, kInfotron, kElectron, kFirstSpecialPort, kFirstSpecialPort + 1,
                           kInfotron, 0};
    // Cells are stored row by row, so cols + 1 is row 1, column 1, just inside the border. The two
    // ports land in columns 5 and 6.
    for (int k = 0; k < 8; ++k) r[size_t(cols + 1 + k)] = char(row_one[k]);
    const size_t info = size_t(rows * cols);
    std::string title = "Level " + std::to_string(n);
    // Padded to the full field: replace() with a shorter text would shrink the record and shift
    // everything behind the title.
    title.resize(kTitleLength, ' ');
    r.replace(info + kTitleOffset, kTitleLength, title);
    r[info + kGravityOffset] = kGravityOn;
    r[info + kInfotronsNeededOffset] = 3;
    const size_t ports = info + kPortTableOffset;
    r[ports] = 2;  // two ports
    // A port's position is twice its cell number, high byte first: 65 * 2 = 130 gives the bytes 0
    // and 130.
    r[ports + 1] = 0;
    r[ports + 2] = char(130);  // cell 65
    r[ports + 1 + kPortEntryLength] = 0;
    r[ports + 2 + kPortEntryLength] = char(132);  // cell 66
    return r;
}

static std::string ztv(int rows, int cols, int levels) {
    std::string img;
    for (int n = 0; n < levels; ++n) {
        std::string r(size_t(rows * cols + kInfoBlockLength), '\0');
        r[kZtvColumnsByte] = char(cols);
        r[kZtvRowsByte] = char(rows);
        // The pattern runs through 0..44, so codes past the last tile, 40, turn up too: cell 6 of
        // level 0 in a 3 x 4 map gets 42. Adding n makes neighbouring levels differ.
        for (int i = 0; i < rows * cols; ++i) r[size_t(kZtvHeaderLength + i)] = char((i * 7 + n) % 45);
        img += r;
    }
    return img;
}

int main(int argc, char** argv) {
    fs::path out = argc > 1 ? argv[1] : "corpus";
    // The collection fuzzer's first byte picks the format: even ztv, odd classic.
    put(out / "collection", "classic2", "\x01" + classic_level(1) + classic_level(2));
    // 100 bytes are too few for a second record, so they form the partial tail that the fuzzer
    // checks for changes.
    put(out / "collection", "classic_partial", "\x01" + classic_level(1) + std::string(100, '\x04'));
    put(out / "collection", "ztv_3x4", "\x00" + ztv(3, 4, 3));
    put(out / "collection", "ztv_1x1", std::string("\x00", 1) + ztv(1, 1, 5));
    put(out / "collection", "ztv_short", std::string("\x00\x01\x02", 3));
    put(out / "settings_store", "empty", "REGEDIT4\n");
    put(out / "settings_store", "typical",
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openfile\"=\"/tmp/a b\\\"c.dat\"\n"
        "\"openlevel\"=dword:00000005\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen]\n"
        "\"file0\"=\"C:\\\\x.dat\"\n\"file1\"=\"/home/u/levels.ztv\"\n");
    // 99999999999 does not fit 32 bits, and the fuzzer expects 0 for it; -2147483648 is the lowest
    // value still in range. File names come from std::hash, so they can differ between standard
    // libraries.
    for (const char* s : {"12", "-2147483648", "$1F", "0x7fffffff", "x", " +5 ", "$FFFFFFFF", "99999999999"})
        put(out / "trimmed_to_int", std::string("n") + std::to_string(std::hash<std::string>{}(s) % 100000), s);
    return 0;
}
