#include "collection/decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>

#include "collection/record_address.h"
#include "collection/record_layout.h"
#include "collection/text_util.h"
#include "collection/tile_counts.h"

namespace {

// " " + P(v) for every byte value, P(v) being the value right-aligned in three characters with
// blanks on the left. Dumps are written four characters at a time from this table.
struct ByteTexts {
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::array<char, 4>, 256> trailing{};  // P(v) + " "
    ByteTexts() {
        for (int v = 0; v < 256; ++v) {
            const std::string p = pad_left(std::to_string(v), 3, " ");
            const std::string lead = " " + p;
            const std::string trail = p + " ";
            std::copy(lead.begin(), lead.end(), text[size_t(v)].begin());
            std::copy(trail.begin(), trail.end(), trailing[size_t(v)].begin());
        }
    }
    // Writes " " + P(v) at out and returns the position behind it.
    char* put(char* out, uint8_t v) const {
        std::memcpy(out, text[v].data(), 4);
        return out + 4;
    }
};

const ByteTexts& byte_texts() {
    static const ByteTexts t;
    return t;
}

// One line of the classic dump: the info offsets first..last, then the annotation.
struct DumpLine {
    int first;
    int last;
    std::string_view note;
};

// The annotations are fixed texts; their blanks line the columns up in the dump window.
constexpr std::array<DumpLine, 13> kClassicLines = {{
    {1, 3, "               1-3      Неизученные коды      "},
    {4, 4, "                       4        Гравитация при старте (0 - несомость, 1 - гравитация)"},
    {5, 5, "                       5        Неизученный код в классической всегда 32 а в других что попало"},
    {29, 29,
     "                       29       Замирание камней (2 включить, 0 выключить) возможно какойто код "
     "замирание врагов а может и забыли сделать 1"},
    {31, 31,
     "                       31       Количество специальных портов (не более 7). В Кварвеле ошибочно "
     "используется при =2 инициализация портов"},
    {32, 37, "   32-37    Характеристика порта № 1"},
    {38, 43, "   38-43    Характеристика порта № 2"},
    {44, 49, "   44-49    Характеристика порта № 3"},
    {50, 55, "   50-55    Характеристика порта № 4"},
    {56, 61, "   56-61    Характеристика порта № 5"},
    {62, 67, "   62-67    Характеристика порта № 6"},
    {68, 73, "   68-73    Характеристика порта № 7"},
    {74, 95, "   74-95   Неизученные коды"},
}};

// Each value in the dump is written with the blank behind it, which is the next value's
// separator or the note's first character.
static_assert(std::ranges::all_of(kClassicLines,
                                  [](const auto& l) { return !l.note.empty() && l.note.front() == ' '; }));

constexpr size_t classic_dump_length() {
    size_t n = kClassicLines.size() - 1;  // line feeds
    for (const auto& l : kClassicLines) n += size_t(l.last - l.first + 1) * 4 - 1 + l.note.size();
    return n;
}

// How far a ztv dump reads from the end of the tiles.
constexpr int kZtvWindowBytes = 241;

// Whole records that lie inside both the counted size and the block.
int32_t whole_records(const CollectionState& s) {
    if (s.level_size <= 0 || s.collection_size <= 0) return 0;
    const int64_t have = std::min<int64_t>(s.collection_size, int64_t(s.collection_buf.size()));
    return int32_t(have / s.level_size);
}

// The classic dump with every value's three characters left blank, and where each value goes:
// a level's dump is one copy of it with the values written into their places.
struct ClassicDumpTemplate {
    static constexpr size_t kValues = [] {
        size_t n = 0;
        for (const auto& l : kClassicLines) n += size_t(l.last - l.first + 1);
        return n;
    }();
    std::string text;
    std::array<uint16_t, kValues> at{};     // where the value's three characters start
    std::array<uint8_t, kValues> offset{};  // which info byte it shows
    ClassicDumpTemplate() {
        text.reserve(classic_dump_length());
        size_t v = 0;
        for (size_t i = 0; i < kClassicLines.size(); ++i) {
            const DumpLine& line = kClassicLines[i];
            if (i != 0) text += '\n';
            for (int k = line.first; k <= line.last; ++k, ++v) {
                if (k != line.first) text += ' ';
                at[v] = uint16_t(text.size());
                offset[v] = uint8_t(k);
                text.append(3, ' ');
            }
            text += line.note;
        }
    }
};

const ClassicDumpTemplate& classic_dump_template() {
    static const ClassicDumpTemplate t;
    return t;
}

void append_classic_dump(std::string& out, const uint8_t* info) {
    const ByteTexts& p = byte_texts();
    const ClassicDumpTemplate& t = classic_dump_template();
    const size_t old = out.size();
    if (old == 0)
        out = t.text;  // one block of the right size, no clearing first
    else
        out += t.text;
    char* w = out.data() + old;
    // Every value is followed by a blank (the next value's or the note's first), so each one
    // goes in as one four-character store.
    for (size_t v = 0; v < ClassicDumpTemplate::kValues; ++v)
        std::memcpy(w + t.at[v], p.trailing[info[t.offset[v]]].data(), 4);
}

// The header, then a window that starts 20 bytes before the info block (so it shows those 20
// bytes, the 76 info bytes and the start of the next record). The window stops at the image's
// end: a value at or past collection_size is never read, so the last level's dump is shorter.
void append_ztv_dump(std::string& out, const CollectionState& s, const LevelGeometry& g, int32_t n) {
    const ByteTexts& p = byte_texts();
    const uint8_t* buf = s.collection_buf.data();
    const int64_t end = std::min<int64_t>(s.collection_size, int64_t(s.collection_buf.size()));
    const int64_t r = g.record_start(n);
    const int64_t head = std::clamp<int64_t>(end - r, 0, kZtvHeaderLength);
    const int64_t w0 = r + int64_t(g.rows) * g.cols;
    const int64_t window = std::clamp<int64_t>(end - w0, 0, kZtvWindowBytes);
    const size_t old = out.size();
    out.resize(old + size_t(head + window) * 4 + 3);
    char* w = out.data() + old;
    for (int64_t k = 0; k < head; ++k) w = p.put(w, buf[r + k]);
    std::memcpy(w, " | ", 3);  // NOLINT(bugprone-not-null-terminated-result): the separator inside the text
    w += 3;
    for (int64_t k = 0; k < window; ++k) w = p.put(w, buf[w0 + k]);
}

}  // namespace

namespace {

// pad_left(n, 3, "0") + " " + title into out.
void put_list_line(std::string& out, int32_t n, const char* title, size_t title_len) {
    char head[16];
    char* h = head;
    const auto res = std::to_chars(head + 3, head + sizeof head - 1, n);
    const auto len = size_t(res.ptr - (head + 3));
    if (len < 3) {
        h = head + len;  // zeros in front make it three digits
        std::memset(h, '0', 3 - len);
    } else {
        h = head + 3;
    }
    *res.ptr = ' ';
    const auto head_len = size_t(res.ptr + 1 - h);
    out.resize(head_len + title_len);
    std::memcpy(out.data(), h, head_len);
    if (title_len) std::memcpy(out.data() + head_len, title, title_len);
}

}  // namespace

std::string level_list_line(int32_t n, const std::string& title) {
    std::string line;
    put_list_line(line, n, title.data(), title.size());
    return line;
}

bool decode_levels(CollectionState& s, int32_t& listed) {
    listed = 0;
    try {
        const LevelGeometry g = LevelGeometry::of(s);
        const int32_t count = whole_records(s);
        if (count < 1) return true;
        const uint8_t* buf = s.collection_buf.data();
        const bool ztv = s.file_format == FileFormat::ztv;
        const size_t rows = size_t(std::max(g.rows, 0));
        const size_t cols = size_t(std::max(g.cols, 0));

        s.levels.reserve(s.levels.size() + size_t(count));
        for (int32_t n = 1; n <= count; ++n) {
            const uint8_t* info = buf + g.info_offset(n, 0);

            const char* t0 = reinterpret_cast<const char*>(info + kTitleOffset);
            const char* t1 = t0 + kTitleLength;
            while (t0 < t1 && static_cast<unsigned char>(*t0) <= 32) ++t0;
            while (t1 > t0 && static_cast<unsigned char>(t1[-1]) <= 32) --t1;

            LevelRecord& lv = s.levels.emplace_back();
            lv.title.assign(t0, t1);
            lv.number = n;
            lv.infotrons_needed = info[kInfotronsNeededOffset];
            lv.gravity = info[kGravityOffset] == kGravityOn;
            lv.freeze_zonks = info[kFreezeZonksOffset] == kFreezeZonksOn;
            if (!ztv) lv.port_table.assign(reinterpret_cast<const char*>(info + kPortTableOffset), kPortTableLength);

            // The level's tiles lie row after row without a gap, as the grid keeps them: one copy.
            lv.tiles.assign_bytes(rows, cols, buf + g.tile_offset(n, 0, 0));
            const InfotronElectronCount counts = count_infotrons_electrons(lv.tiles);
            lv.infotrons = counts.infotrons;
            lv.electrons = counts.electrons;
            listed = n;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::string level_dump(const CollectionState& s, int32_t n) {
    std::string out;
    if (n < 1 || n > whole_records(s)) return out;
    const LevelGeometry g = LevelGeometry::of(s);
    if (s.file_format == FileFormat::ztv)
        append_ztv_dump(out, s, g, n);
    else if (s.file_format == FileFormat::korbalux && g.info_length() >= kInfoBlockLength)
        append_classic_dump(out, s.collection_buf.data() + g.info_offset(n, 0));
    return out;
}

const std::string& level_info_text(CollectionState& s, int32_t index) {
    LevelRecord& lv = s.levels.at(size_t(index));
    // A dump is never empty once made, so empty means not made yet.
    if (lv.info_text.empty()) lv.info_text = level_dump(s, index + 1);
    return lv.info_text;
}

void keep_dumps_before_writing(CollectionState& s, int32_t n) {
    const int32_t made = int32_t(std::min<size_t>(s.levels.size(), size_t(std::max(whole_records(s), 0))));
    if (n < 1 || n > made) return;
    const LevelGeometry g = LevelGeometry::of(s);
    int32_t first = n;
    if (s.file_format == FileFormat::ztv && g.level_size > 0) {
        // Level m's window runs from its record's start + rows x cols for 241 bytes, so it can
        // reach into the records of the levels behind it.
        const int64_t reach = int64_t(g.rows) * g.cols + kZtvWindowBytes;
        while (first > 1 && g.record_start(first - 1) + reach > g.record_start(n)) --first;
    }
    for (int32_t m = first; m <= n; ++m) level_info_text(s, m - 1);
}
