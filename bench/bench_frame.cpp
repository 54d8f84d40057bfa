// One frame of the level view as the frame handler draws it: fill, animation step, sprites, flip,
// on a 1000 x 600 surface; a classic 24 x 60 level and the largest ztv level, 255 x 255.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "editor/cell_sprites.h"
#include "platform/application.h"
#include "platform/drawing_surface.h"
#include "platform/sprites.h"

namespace {

// Pictures like the tile set's: opaque ones, ones with a colour key, and the 30-frame electron.
void add_pictures(PictureList& list) {
    for (int i = 0; i < 3; ++i) {
        QImage img(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) img.setPixelColor(x, y, QColor(40 * i + x * 8, y * 12, 90));
        list.add("opaque" + std::to_string(i), img, 16, 16, false, 0);
    }
    for (int i = 0; i < 3; ++i) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::white);  // the key: a round picture on a white ground
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 49)
                    img.setPixelColor(x, y, QColor(200, 60 * i, 20));
        list.add("keyed" + std::to_string(i), img, 16, 16, true, 0xFFFFFF);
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
    list.add("pomj", electron, 16, 16, true, 0x000000);
}

// A level as the level switch builds it: one sprite per cell, row by row, the view offset (16, 16).
// About half the cells opaque, four in ten keyed, one in ten an animated electron.
void build_level(RootSprite& root, const PictureList& list, int rows, int cols) {
    root.clear();
    root.set_pos(16, 16);
    uint32_t seed = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            seed = seed * 134775813u + 1u;
            const uint32_t pick = uint32_t((uint64_t(seed) * 10u) >> 32);
            const int item = pick < 5 ? int(pick % 3) : pick < 9 ? 3 + int(pick % 3) : 6;
            auto* s = new TileSprite(&root);
            s->set_pos(c * 16.0, r * 16.0);
            s->picture = &list.items[item];
            s->width = 16;
            s->height = 16;
            if (item == 6) {
                s->anim_looped = true;
                s->anim_count = list.items[item].pattern_count();
                s->anim_speed = 0.144;
                s->anim_pos = double((r * 7 + c) % 30);
            }
        }
}

// The frame handler's animation step is the editor's own.
void animate(RootSprite& root) { animate_sprites(root); }

// The same step with the type compared before the general cast: what the cast costs.
void animate_typeid_first(RootSprite& root) {
    const int32_t n = root.count();
    for (int32_t i = 0; i < n; ++i) {
        Sprite* c = root.items(i);
        auto* s = typeid(*c) == typeid(TileSprite) ? static_cast<TileSprite*>(c) : dynamic_cast<TileSprite*>(c);
        if (!s || !s->anim_looped) continue;
        s->anim_pos = s->anim_pos + s->anim_speed;
        if (double(s->anim_count) < s->anim_pos + 1.0) s->anim_pos = s->anim_pos - s->anim_count;
    }
}

struct Scene {
    PictureList list;
    RootSprite root;
    std::unique_ptr<DrawingSurface> draw;
    Scene(int rows, int cols) {
        add_pictures(list);
        build_level(root, list, rows, cols);
        draw = std::make_unique<DrawingSurface>();
        draw->resize(1000, 600);
        draw->initialize();
        draw_sprites(draw->surface(), root, list);  // sorts the draw list once, as the first frame does
    }
};

void BM_Frame(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        scene.draw->fill(0);
        animate(scene.root);
        draw_sprites(scene.draw->surface(), scene.root, scene.list);
        scene.draw->flip();
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = double(scene.root.count());
}

// The parts of a frame one by one.
void BM_Fill(benchmark::State& state) {
    Scene scene(1, 1);
    for (auto _ : state) {
        scene.draw->fill(0);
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
        draw_sprites(scene.draw->surface(), scene.root, scene.list);
        benchmark::ClobberMemory();
    }
}

// Only the walk over the draw list: the view lies far from every sprite.
void BM_DrawSpritesNoneVisible(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    scene.root.set_pos(-1e6, -1e6);
    for (auto _ : state) {
        draw_sprites(scene.draw->surface(), scene.root, scene.list);
        benchmark::ClobberMemory();
    }
}

// A frame that also puts the front image on the (offscreen) window, as a repaint would.
void BM_FramePainted(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    scene.draw->show();
    for (auto _ : state) {
        scene.draw->fill(0);
        animate(scene.root);
        draw_sprites(scene.draw->surface(), scene.root, scene.list);
        scene.draw->flip();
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
    EditorApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
