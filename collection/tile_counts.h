#pragma once
// The one way cells are counted by code: the decoder's infotron and electron counts, the
// statistics window's count of every code, and the checks that the kept counts are a full count.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "collection/tile_codes.h"
#include "collection/tile_grid.h"

// How many of cells hold codes[k], for each k. The cells are compared 64 at a time into byte
// counters, which are summed before they can wrap (63 rounds of four); a plain loop over the bytes
// would be left unvectorised.
template <size_t N>
std::array<int32_t, N> count_codes(std::span<const uint8_t> cells, const std::array<uint8_t, N>& codes) {
    using Bytes = uint8_t __attribute__((vector_size(16)));
    std::array<Bytes, N> wanted{};
    for (size_t k = 0; k < N; ++k) wanted[k] = Bytes{} + codes[k];
    std::array<int32_t, N> counts{};
    auto add_up = [&](const std::array<Bytes, N>& lanes) {
        for (size_t k = 0; k < N; ++k)
            for (int lane = 0; lane < 16; ++lane) counts[k] += lanes[k][lane];
    };
    auto load = [](const uint8_t* p) {
        Bytes b;
        std::memcpy(&b, p, 16);
        return b;
    };
    // A hit compares as all ones: -1.
    auto hits = [](Bytes b, Bytes code) { return reinterpret_cast<Bytes>(b == code); };
    const uint8_t* p = cells.data();
    const size_t n = cells.size();
    size_t i = 0;
    while (n - i >= 64) {
        const size_t rounds = std::min<size_t>(63, (n - i) / 64);  // four hits a lane a round
        std::array<Bytes, N> lanes{};
        for (size_t r = 0; r < rounds; ++r, i += 64) {
            const Bytes b0 = load(p + i);
            const Bytes b1 = load(p + i + 16);
            const Bytes b2 = load(p + i + 32);
            const Bytes b3 = load(p + i + 48);
            // Unrolled, so that the counters stay in registers; as a loop they live in memory
            // and the count takes twice as long.
#pragma GCC unroll 64
            for (size_t k = 0; k < N; ++k)
                lanes[k] -= hits(b0, wanted[k]) + hits(b1, wanted[k]) + hits(b2, wanted[k]) + hits(b3, wanted[k]);
        }
        add_up(lanes);
    }
    if (n - i >= 16) {
        std::array<Bytes, N> lanes{};
        for (; n - i >= 16; i += 16) {
            const Bytes b = load(p + i);
#pragma GCC unroll 64
            for (size_t k = 0; k < N; ++k) lanes[k] -= hits(b, wanted[k]);
        }
        add_up(lanes);
    }
    for (; i < n; ++i)
        for (size_t k = 0; k < N; ++k) counts[k] += p[i] == codes[k];
    return counts;
}

struct InfotronElectronCount {
    int32_t infotrons = 0;
    int32_t electrons = 0;
};

// The cells of tiles holding an infotron or an electron.
inline InfotronElectronCount count_infotrons_electrons(const TileGrid& tiles) {
    const auto n = count_codes<2>(tiles.cells(), {uint8_t(kInfotron), uint8_t(kElectron)});
    return {n[0], n[1]};
}
