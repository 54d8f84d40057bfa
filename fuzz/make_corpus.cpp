// Writes the fuzzers' starting corpus: small collections, settings files and numbers made here.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static void put(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// A classic level: a bordered map, a title, two special-port entries.
static std::string classic_level(int n) {
    std::string r(1536, '\0');
    for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 60; ++col)
            if (row == 0 || row == 23 || col == 0 || col == 59) r[size_t(row * 60 + col)] = 6;
    r[61] = 3; r[62] = 7; r[63] = 4; r[64] = 24; r[65] = 13; r[66] = 14; r[67] = 4; r[68] = 0;
    std::string title = "Level " + std::to_string(n);
    title.resize(23, ' ');
    r.replace(1446, 23, title);
    r[1444] = 1;
    r[1470] = 3;
    r[1471] = 2;                       // two ports
    r[1472] = 0; r[1473] = char(130);  // cell 65
    r[1478] = 0; r[1479] = char(132);  // cell 66
    return r;
}

static std::string ztv(int rows, int cols, int levels) {
    std::string img;
    for (int n = 0; n < levels; ++n) {
        std::string r(size_t(rows * cols + 96), '\0');
        r[8] = char(cols);
        r[10] = char(rows);
        for (int i = 0; i < rows * cols; ++i) r[size_t(20 + i)] = char((i * 7 + n) % 45);
        img += r;
    }
    return img;
}

int main(int argc, char** argv) {
    fs::path out = argc > 1 ? argv[1] : "corpus";
    // The collection fuzzer's first byte picks the format: even ztv, odd classic.
    put(out / "collection", "classic2", "\x01" + classic_level(1) + classic_level(2));
    put(out / "collection", "classic_partial", "\x01" + classic_level(1) + std::string(100, '\x04'));
    put(out / "collection", "ztv_3x4", "\x00" + ztv(3, 4, 3));
    put(out / "collection", "ztv_1x1", std::string("\x00", 1) + ztv(1, 1, 5));
    put(out / "collection", "ztv_short", std::string("\x00\x01\x02", 3));
    put(out / "settings_store", "empty", "REGEDIT4\n");
    put(out / "settings_store", "typical",
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openfile\"=\"/tmp/a b\\\"c.dat\"\n"
        "\"openlevel\"=dword:00000005\n\n[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen]\n"
        "\"file0\"=\"C:\\\\x.dat\"\n\"file1\"=\"/home/u/levels.ztv\"\n");
    for (const char* s : {"12", "-2147483648", "$1F", "0x7fffffff", "x", " +5 ", "$FFFFFFFF", "99999999999"})
        put(out / "trimmed_to_int", std::string("n") + std::to_string(std::hash<std::string>{}(s) % 100000), s);
    return 0;
}
