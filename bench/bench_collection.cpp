// Decoding a collection beside a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "collection/decoder.h"
#include "collection/format.h"
#include "collection/record_layout.h"

namespace {

// An image of the given geometry, every byte a varied tile code or info value.
CollectionState make_state(const char* path, int rows, int cols, int levels) {
    const bool ztv = std::strstr(path, ".ztv") != nullptr;
    const int32_t level_size = rows * cols + kInfoBlockLength;
    std::vector<uint8_t> img(size_t(level_size) * size_t(levels) + 1, 0);
    for (size_t i = 0; i + 1 < img.size(); ++i) img[i] = uint8_t((i * 7 + i / 1536) % 41);
    if (ztv) {
        img[kZtvColumnsByte] = uint8_t(cols);
        img[kZtvRowsByte] = uint8_t(rows);
    }
    CollectionState s;
    const FormatDecision d = decide_format(path, img, int32_t(img.size() - 1));
    s.set_geometry(d.file_format, d.level_rows, d.level_cols, d.level_size);
    s.collection_size = int32_t(img.size() - 1);
    s.collection_buf = std::move(img);
    return s;
}

// As the window decodes: the records only, the level list making each line when it shows it.
void run_decode(benchmark::State& state, CollectionState s) {
    int32_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.levels.clear();
        s.levels.shrink_to_fit();
        state.ResumeTiming();
        benchmark::DoNotOptimize(decode_levels(s, listed));
        benchmark::DoNotOptimize(s.levels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.collection_size);
    state.counters["levels"] = double(s.levels.size());
}

void run_copy(benchmark::State& state, const CollectionState& s) {
    std::vector<uint8_t> dst(s.collection_buf.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), s.collection_buf.data(), size_t(s.collection_size));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.collection_size);
}

// The floor the record type sets: the same records with their heap blocks (the tile grid, the
// port table), filled with nothing read from the image.
void run_records_only(benchmark::State& state, const CollectionState& s) {
    const auto count = size_t(s.level_count());
    for (auto _ : state) {
        std::vector<LevelRecord> levels;
        levels.reserve(count);
        for (size_t n = 0; n < count; ++n) {
            LevelRecord& lv = levels.emplace_back();
            lv.tiles = TileGrid(size_t(s.level_rows), size_t(s.level_cols));
            lv.port_table.resize(kPortTableLength);
        }
        benchmark::DoNotOptimize(levels.data());
        state.PauseTiming();
        levels.clear();
        state.ResumeTiming();
    }
}

// 111 standard levels, 10,000 classic levels (15 MB), and 60 ztv levels of 255 x 255 (3.9 MB).
const CollectionState& classic111() {
    static const CollectionState s = make_state("levels.dat", 24, 60, 111);
    return s;
}
const CollectionState& classic10000() {
    static const CollectionState s = make_state("levels.dat", 24, 60, 10000);
    return s;
}
const CollectionState& ztv255() {
    static const CollectionState s = make_state("levels.ztv", 255, 255, 60);
    return s;
}

void BM_Decode_Classic111(benchmark::State& st) { run_decode(st, classic111()); }
void BM_Copy_Classic111(benchmark::State& st) { run_copy(st, classic111()); }
void BM_RecordsOnly_Classic111(benchmark::State& st) { run_records_only(st, classic111()); }
void BM_Decode_Classic10000(benchmark::State& st) { run_decode(st, classic10000()); }
void BM_Copy_Classic10000(benchmark::State& st) { run_copy(st, classic10000()); }
void BM_Decode_Ztv255x255(benchmark::State& st) { run_decode(st, ztv255()); }
void BM_Copy_Ztv255x255(benchmark::State& st) { run_copy(st, ztv255()); }

}  // namespace

BENCHMARK(BM_Decode_Classic111)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Copy_Classic111)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordsOnly_Classic111)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode_Classic10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy_Classic10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_Ztv255x255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy_Ztv255x255)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
