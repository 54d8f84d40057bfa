// One frame of the level view as the frame handler draws it: fill, animation step, sprites, flip,
// on a 1000 x 600 surface; a classic 24 x 60 level and the largest ztv level, 255 x 255.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "editor/cellsprites.h"
#include "platform/application.h"
#include "platform/dxdraw.h"
#include "platform/spriteengine.h"

namespace {

// Pictures like the tile set's: opaque ones, ones with a colour key, and the 30-frame electron.
void add_pictures(TDXImageList& list) {
    for (int i = 0; i < 3; ++i) {
        QImage img(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) img.setPixelColor(x, y, QColor(40 * i + x * 8, y * 12, 90));
        list.Add("opaque" + std::to_string(i), img, 16, 16, false, 0);
    }
    for (int i = 0; i < 3; ++i) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::white);  // the key: a round picture on a white ground
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 49) img.setPixelColor(x, y, QColor(200, 60 * i, 20));
        list.Add("keyed" + std::to_string(i), img, 16, 16, true, 0xFFFFFF);
    }
    QImage electron(80, 96, QImage::Format_RGB32);
    electron.fill(Qt::black);  // the key
    for (int f = 0; f < 30; ++f) {
        const int ox = (f % 5) * 16, oy = (f / 5) * 16;
        for (int k = 0; k < 16; ++k) {
            electron.setPixelColor(ox + k, oy + (k + f) % 16, QColor(255, 255, 120));
            electron.setPixelColor(ox + (k + f) % 16, oy + k, QColor(120, 200, 255));
        }
    }
    list.Add("pomj", electron, 16, 16, true, 0x000000);
}

// A level as the level switch builds it: one sprite per cell, row by row, the view offset (16, 16).
// About half the cells opaque, four in ten keyed, one in ten an animated electron.
void build_level(TSpriteEngine& root, const TDXImageList& list, int rows, int cols) {
    root.Clear();
    root.SetPos(16, 16);
    uint32_t seed = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            seed = seed * 134775813u + 1u;
            const uint32_t pick = uint32_t((uint64_t(seed) * 10u) >> 32);
            const int item = pick < 5 ? int(pick % 3) : pick < 9 ? 3 + int(pick % 3) : 6;
            auto* s = new TtmpSprite(&root);
            s->SetPos(c * 16.0, r * 16.0);
            s->Image = &list.Items[item];
            s->Width = 16;
            s->Height = 16;
            if (item == 6) {
                s->AnimLooped = true;
                s->AnimCount = list.Items[item].PatternCount();
                s->AnimSpeed = 0.144;
                s->AnimPos = double((r * 7 + c) % 30);
            }
        }
}

// The frame handler's animation step is the editor's own.
void animate(TSpriteEngine& root) { animate_sprites(root); }

// The same step with the type compared before the general cast: what the cast costs.
void animate_typeid_first(TSpriteEngine& root) {
    const int32_t n = root.Count();
    for (int32_t i = 0; i < n; ++i) {
        TSprite* c = root.Items(i);
        auto* s = typeid(*c) == typeid(TtmpSprite) ? static_cast<TtmpSprite*>(c) : dynamic_cast<TtmpSprite*>(c);
        if (!s || !s->AnimLooped) continue;
        s->AnimPos = s->AnimPos + s->AnimSpeed;
        if (double(s->AnimCount) < s->AnimPos + 1.0) s->AnimPos = s->AnimPos - s->AnimCount;
    }
}

struct Scene {
    TDXImageList list;
    TSpriteEngine root;
    std::unique_ptr<TDXDraw> draw;
    Scene(int rows, int cols) {
        add_pictures(list);
        build_level(root, list, rows, cols);
        draw = std::make_unique<TDXDraw>();
        draw->resize(1000, 600);
        draw->Initialize();
        DrawSprites(draw->Surface(), root, list);  // sorts the draw list once, as the first frame does
    }
};

void BM_Frame(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        scene.draw->Fill(0);
        animate(scene.root);
        DrawSprites(scene.draw->Surface(), scene.root, scene.list);
        scene.draw->Flip();
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = double(scene.root.Count());
}

// The parts of a frame one by one.
void BM_Fill(benchmark::State& state) {
    Scene scene(1, 1);
    for (auto _ : state) {
        scene.draw->Fill(0);
        benchmark::ClobberMemory();
    }
}

void BM_Animate(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        animate(scene.root);
        benchmark::ClobberMemory();
    }
}

void BM_AnimateTypeidFirst(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        animate_typeid_first(scene.root);
        benchmark::ClobberMemory();
    }
}

void BM_DrawSprites(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        DrawSprites(scene.draw->Surface(), scene.root, scene.list);
        benchmark::ClobberMemory();
    }
}

// Only the walk over the draw list: the view lies far from every sprite.
void BM_DrawSpritesNoneVisible(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    scene.root.SetPos(-1e6, -1e6);
    for (auto _ : state) {
        DrawSprites(scene.draw->Surface(), scene.root, scene.list);
        benchmark::ClobberMemory();
    }
}

// A frame that also puts the front image on the (offscreen) window, as a repaint would.
void BM_FramePainted(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    scene.draw->show();
    for (auto _ : state) {
        scene.draw->Fill(0);
        animate(scene.root);
        DrawSprites(scene.draw->Surface(), scene.root, scene.list);
        scene.draw->Flip();
        scene.draw->repaint();
    }
}

BENCHMARK(BM_Frame)->Args({24, 60})->Args({255, 255})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animate)->Args({24, 60})->Args({255, 255})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimateTypeidFirst)->Args({24, 60})->Args({255, 255})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSprites)->Args({24, 60})->Args({255, 255})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSpritesNoneVisible)->Args({255, 255})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePainted)->Args({24, 60})->Args({255, 255})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
