#include "collection/decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "collection/recordaddress.h"
#include "collection/textutil.h"

namespace {

// " " + P(v) for every byte value, P(v) being the value right-aligned in three characters with
// blanks on the left. Dumps are written four characters at a time from this table.
struct ByteTexts {
    std::array<std::array<char, 4>, 256> text{};
    ByteTexts() {
        for (int v = 0; v < 256; ++v) {
            const std::string p = " " + padleft(std::to_string(v), 3, " ");
            std::copy(p.begin(), p.end(), text[size_t(v)].begin());
        }
    }
    // Writes " " + P(v) at out and returns the position behind it.
    char* put(char* out, uint8_t v) const {
        std::memcpy(out, text[v].data(), 4);
        return out + 4;
    }
    // Writes P(v) alone.
    char* put_bare(char* out, uint8_t v) const {
        std::memcpy(out, text[v].data() + 1, 3);
        return out + 3;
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

constexpr size_t classic_dump_length() {
    size_t n = kClassicLines.size() - 1;  // line feeds
    for (const auto& l : kClassicLines) n += size_t(l.last - l.first + 1) * 4 - 1 + l.note.size();
    return n;
}

struct TileCounts {
    int32_t infotrons = 0;  // code 4
    int32_t electrons = 0;  // code 24
};

// Tile bytes to codes, counting infotrons and electrons on the way: the decoder's inner loop,
// sixteen bytes at a time where the processor has SSE2.
void widen_and_count(const uint8_t* src, int32_t* dst, size_t n, TileCounts& counts) {
    size_t i = 0;
    int32_t infotrons = 0;
    int32_t electrons = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i four = _mm_set1_epi8(4);
    const __m128i twentyfour = _mm_set1_epi8(24);
    while (i + 16 <= n) {
        // Byte counters hold at most 255 hits each, so they are summed every 255 blocks.
        __m128i inf = zero;
        __m128i ele = zero;
        for (int blocks = 0; blocks < 255 && i + 16 <= n; ++blocks, i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            inf = _mm_sub_epi8(inf, _mm_cmpeq_epi8(b, four));
            ele = _mm_sub_epi8(ele, _mm_cmpeq_epi8(b, twentyfour));
            const __m128i lo = _mm_unpacklo_epi8(b, zero);
            const __m128i hi = _mm_unpackhi_epi8(b, zero);
            auto* d = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(d, _mm_unpacklo_epi16(lo, zero));
            _mm_storeu_si128(d + 1, _mm_unpackhi_epi16(lo, zero));
            _mm_storeu_si128(d + 2, _mm_unpacklo_epi16(hi, zero));
            _mm_storeu_si128(d + 3, _mm_unpackhi_epi16(hi, zero));
        }
        const __m128i si = _mm_sad_epu8(inf, zero);
        const __m128i se = _mm_sad_epu8(ele, zero);
        infotrons += _mm_cvtsi128_si32(si) + _mm_cvtsi128_si32(_mm_srli_si128(si, 8));
        electrons += _mm_cvtsi128_si32(se) + _mm_cvtsi128_si32(_mm_srli_si128(se, 8));
    }
#endif
    for (; i < n; ++i) {
        dst[i] = src[i];
        infotrons += src[i] == 4;
        electrons += src[i] == 24;
    }
    counts.infotrons += infotrons;
    counts.electrons += electrons;
}

constexpr int kZtvHeaderBytes = 20;
constexpr int kZtvWindowBytes = 241;

// Whole records that lie inside both the counted size and the block.
int32_t whole_records(const CollectionState& s) {
    if (s.level_size <= 0 || s.collection_size <= 0) return 0;
    const int64_t have = std::min<int64_t>(s.collection_size, int64_t(s.collection_buf.size()));
    return int32_t(have / s.level_size);
}

void append_classic_dump(std::string& out, const uint8_t* info) {
    const ByteTexts& p = byte_texts();
    const size_t old = out.size();
    out.resize(old + classic_dump_length());
    char* w = out.data() + old;
    for (size_t i = 0; i < kClassicLines.size(); ++i) {
        const DumpLine& line = kClassicLines[i];
        if (i != 0) *w++ = '\n';
        w = p.put_bare(w, info[line.first]);
        for (int k = line.first + 1; k <= line.last; ++k) w = p.put(w, info[k]);
        std::memcpy(w, line.note.data(), line.note.size());
        w += line.note.size();
    }
}

// The header, then a window that starts 20 bytes before the info block (so it shows those 20
// bytes, the 76 info bytes and the start of the next record). The window stops at the image's
// end: a value at or past collection_size is never read, so the last level's dump is shorter.
void append_ztv_dump(std::string& out, const CollectionState& s, const LevelGeometry& g, int32_t n) {
    const ByteTexts& p = byte_texts();
    const uint8_t* buf = s.collection_buf.data();
    const int64_t end = std::min<int64_t>(s.collection_size, int64_t(s.collection_buf.size()));
    const int64_t r = g.record_start(n);
    const int64_t head = std::clamp<int64_t>(end - r, 0, kZtvHeaderBytes);
    const int64_t w0 = r + int64_t(g.rows) * g.cols;
    const int64_t window = std::clamp<int64_t>(end - w0, 0, kZtvWindowBytes);
    const size_t old = out.size();
    out.resize(old + size_t(head + window) * 4 + 3);
    char* w = out.data() + old;
    for (int64_t k = 0; k < head; ++k) w = p.put(w, buf[r + k]);
    std::memcpy(w, " | ", 3);
    w += 3;
    for (int64_t k = 0; k < window; ++k) w = p.put(w, buf[w0 + k]);
}

}  // namespace

std::string level_list_line(int32_t n, const std::string& title) {
    // padleft(n, 3, "0") + " " + title, built in place: the decoder makes one per level.
    char num[16];
    const auto res = std::to_chars(num, num + sizeof num, n);
    const size_t len = size_t(res.ptr - num);
    std::string line;
    line.reserve(std::max<size_t>(len, 3) + 1 + title.size());
    if (len < 3) line.append(3 - len, '0');
    line.append(num, len);
    line.push_back(' ');
    line += title;
    return line;
}

bool decode_levels(CollectionState& s, std::vector<std::string>& lines) {
    try {
        lines.clear();
        const LevelGeometry g = LevelGeometry::of(s);
        const int32_t count = whole_records(s);
        if (count < 1) return true;
        const uint8_t* buf = s.collection_buf.data();
        const bool ztv = s.format_file == format_ztv;
        const size_t rows = size_t(std::max(g.rows, 0));
        const size_t cols = size_t(std::max(g.cols, 0));
        const size_t cells = rows * cols;

        s.levels.reserve(s.levels.size() + size_t(count));
        lines.reserve(size_t(count));
        for (int32_t n = 1; n <= count; ++n) {
            const uint8_t* info = buf + g.info_offset(n, 0);

            const char* t0 = reinterpret_cast<const char*>(info + 6);
            const char* t1 = t0 + 23;
            while (t0 < t1 && static_cast<unsigned char>(*t0) <= 32) ++t0;
            while (t1 > t0 && static_cast<unsigned char>(t1[-1]) <= 32) --t1;

            s.levels.emplace_back();
            record_level& lv = s.levels.back();
            lv.title.assign(t0, t1);
            lv.number = n;
            lv.infotrons = 0;
            lv.electrons = 0;
            lv.infotronsneeded = info[30];
            lv.gravity = info[4] == 1;
            lv.freezezonks = info[29] == 2;
            if (!ztv) lv.specports.assign(reinterpret_cast<const char*>(info + 31), 43);

            if (ztv)
                append_ztv_dump(lv.infotext, s, g, n);
            else
                append_classic_dump(lv.infotext, info);

            // The level's tiles lie row after row without a gap, as the grid keeps them: widen
            // them in one pass over every cell.
            TileCounts counts;
            lv.tiles.assign_for_overwrite(rows, cols);
            if (cells > 0) widen_and_count(buf + g.tile_offset(n, 0, 0), lv.tiles.data(), cells, counts);
            lv.infotrons = counts.infotrons;
            lv.electrons = counts.electrons;

            lines.push_back(level_list_line(n, lv.title));
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::string classic_infotext(const CollectionState& s, int32_t n) {
    std::string out;
    if (n < 1 || n > whole_records(s)) return out;
    const LevelGeometry g = LevelGeometry::of(s);
    if (g.info_length() < 96) return out;
    append_classic_dump(out, s.collection_buf.data() + g.info_offset(n, 0));
    return out;
}

std::string ztv_infotext(const CollectionState& s, int32_t n) {
    std::string out;
    if (n < 1 || n > whole_records(s)) return out;
    append_ztv_dump(out, s, LevelGeometry::of(s), n);
    return out;
}
