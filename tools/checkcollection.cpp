// checkcollection: compares a saved classic collection byte by byte with the original plus the
// edits that were made to it, and names every byte that differs (level, cell or info byte).
//
//   checkcollection ORIGINAL SAVED [EDIT ...]
//     cell:LEVEL:ROW:COL:CODE                 one cell holds CODE
//     box:LEVEL:TOP:LEFT:BOTTOM:RIGHT:CODE    every cell of the box holds CODE
//     title:LEVEL:TEXT                        the title bytes are TEXT, blank-padded to 23
// Exit code 0 when the files agree, 1 when they differ, 2 on bad arguments or unreadable files.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds the expected file in memory by applying the edits to the original's bytes, then compares
// the result with the saved file. The collection is treated as fixed records of 24 * 60 cell bytes
// followed by 96 info bytes, 1536 in all. Edits are parsed by apply() and written through picture,
// which checks each position and value; where() does the reverse and turns a file offset back into
// a level and a place in it. Edits must be applied before the comparison, and they act in command
// line order, so a later one overwrites an earlier one.
constexpr int kRows = 24;
constexpr int kCols = 60;
constexpr int kRecord = kRows * kCols + 96;
constexpr int kTitleAt = 6;
constexpr int kTitleLength = 23;

bool read_whole(const char* path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Once max_parts - 1 parts are cut off, the rest stays whole, separators included. The result has
// at least one part, even for an empty string, so callers may read the first.
std::vector<std::string> split(const std::string& s, char sep, size_t max_parts) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < max_parts) {
        const size_t at = s.find(sep, start);
        if (at == std::string::npos) break;
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
}

bool number(const std::string& s, int& out) {
    // On an empty string strtol stops at the terminator at once, which the check of end below
    // would accept as a number.
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = int(v);
    return true;
}

// Holds a reference, so edits change the caller's vector directly.
struct picture {
    std::vector<unsigned char>& bytes;
    bool set(int level, int64_t offset_in_record, int value) {
        // Levels count from 1: level 2 with offset 0 is byte 1536. The 64-bit product cannot
        // overflow for large level numbers.
        const int64_t at = int64_t(level - 1) * kRecord + offset_in_record;
        if (level < 1 || at < 0 || at >= int64_t(bytes.size()) || value < 0 || value > 255) return false;
        bytes[size_t(at)] = static_cast<unsigned char>(value);
        return true;
    }
    bool cell(int level, int row, int col, int code) {
        // Without this check a column of 60 would land silently in the first cell of the next row.
        if (row < 0 || row >= kRows || col < 0 || col >= kCols) return false;
        return set(level, int64_t(row) * kCols + col, code);
    }
};

bool apply(picture& image, const std::string& edit) {
    // Three parts at most, so a title may contain colons: "title:4:A:B" sets "A:B".
    const std::vector<std::string> head = split(edit, ':', 3);
    if (head.size() == 3 && head[0] == "title") {
        int level = 0;
        if (!number(head[1], level) || head[2].size() > size_t(kTitleLength)) return false;
        std::string padded = head[2];
        padded.resize(size_t(kTitleLength), ' ');
        // The title fills bytes 1446 to 1468 of the record. The cast to unsigned char matters
        // where char is signed: a byte above 127 would turn negative and set() would refuse it.
        for (int k = 0; k < kTitleLength; ++k)
            if (!image.set(level, kRows * kCols + kTitleAt + k, static_cast<unsigned char>(padded[size_t(k)])))
                return false;
        return true;
    }
    // A box has seven parts; the eighth place lets a surplus field show up in the count, so the
    // edit is refused.
    const std::vector<std::string> p = split(edit, ':', 8);
    std::vector<int> v;
    for (size_t i = 1; i < p.size(); ++i) {
        int n = 0;
        if (!number(p[i], n)) return false;
        v.push_back(n);
    }
    if (p[0] == "cell" && v.size() == 4) return image.cell(v[0], v[1], v[2], v[3]);
    if (p[0] == "box" && v.size() == 6) {
        // Both corners belong to the box. A cell outside the level fails the whole edit, after
        // earlier cells were written, but main() then stops without comparing.
        for (int r = v[1]; r <= v[3]; ++r)
            for (int c = v[2]; c <= v[4]; ++c)
                if (!image.cell(v[0], r, c, v[5])) return false;
        return true;
    }
    return false;
}

// Byte 1661 is 1536 + 125, so it reads as level 2, cell row 2 col 5. Rows and columns count from
// 0, levels from 1.
std::string where(size_t offset) {
    std::ostringstream out;
    const size_t level = offset / kRecord + 1;
    const size_t in_record = offset % kRecord;
    out << "byte " << offset << " (level " << level << ", ";
    if (in_record < size_t(kRows * kCols))
        out << "cell row " << in_record / kCols << " col " << in_record % kCols << ")";
    else
        out << "info byte " << in_record - kRows * kCols << ")";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: checkcollection ORIGINAL SAVED [EDIT ...]\n");
        return 2;
    }
    std::vector<unsigned char> expected, saved;
    if (!read_whole(argv[1], expected)) {
        std::fprintf(stderr, "checkcollection: cannot read %s\n", argv[1]);
        return 2;
    }
    if (!read_whole(argv[2], saved)) {
        std::fprintf(stderr, "checkcollection: cannot read %s\n", argv[2]);
        return 2;
    }
    picture image{expected};
    for (int i = 3; i < argc; ++i)
        if (!apply(image, argv[i])) {
            std::fprintf(stderr, "checkcollection: bad edit %s\n", argv[i]);
            return 2;
        }

    int differences = 0;
    if (saved.size() != expected.size()) {
        std::printf("size: expected %zu bytes, the saved file has %zu\n", expected.size(), saved.size());
        ++differences;
    }
    // When the sizes differ, only the shared length is compared; the surplus counts as the single
    // difference noted above.
    const size_t common = std::min(saved.size(), expected.size());
    for (size_t i = 0; i < common; ++i) {
        if (saved[i] == expected[i]) continue;
        // Counting goes on past 30 so that the total below is right, while the output stays short.
        if (++differences <= 30) std::printf("%s: expected %d, saved %d\n", where(i).c_str(), expected[i], saved[i]);
    }
    if (differences > 30) std::printf("... %d differences in all\n", differences);
    if (differences == 0) std::printf("the saved file is as expected (%zu bytes)\n", saved.size());
    return differences == 0 ? 0 : 1;
}
