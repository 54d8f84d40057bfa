// The main window's costs: the level switch of a classic and of the largest ztv level, and the
// processor time of an idle window that shows an animated level.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "shell/tfred.h"

namespace {

QString g_folder;  // where the collections are written

// Level n's tiles: base with a hardware border, a few electrons and infotrons. No special port,
// so the switch shows no notice.
void fill_level(std::vector<uint8_t>& image, size_t start, int rows, int cols, int n) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint8_t t = 2;
            if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1) t = 6;
            else if ((r * 7 + c * 3 + n) % 17 == 0) t = 24;
            else if ((r + c * 5 + n) % 11 == 0) t = 4;
            else if ((r * 3 + c + n) % 13 == 0) t = 1;
            image[start + size_t(r) * size_t(cols) + size_t(c)] = t;
        }
}

std::vector<uint8_t> classic_image(int levels) {
    std::vector<uint8_t> image(size_t(levels) * 1536, 0);
    for (int n = 1; n <= levels; ++n) fill_level(image, size_t(n - 1) * 1536, 24, 60, n);
    return image;
}

std::vector<uint8_t> ztv_image(int rows, int cols, int levels) {
    const size_t size = size_t(rows) * size_t(cols) + 96;
    std::vector<uint8_t> image(size * size_t(levels), 0);
    for (int n = 1; n <= levels; ++n) {
        const size_t start = size * size_t(n - 1);
        image[start + 8] = uint8_t(cols);
        image[start + 10] = uint8_t(rows);
        fill_level(image, start + 20, rows, cols, n);
    }
    return image;
}

QString write(const QString& name, const std::vector<uint8_t>& bytes) {
    const QString path = g_folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        std::abort();
    return path;
}

std::unique_ptr<Tfred> window_with(const QString& path) {
    auto w = std::make_unique<Tfred>();
    w->dialogcol.FileName = path;
    w->openfilelevels();
    if (!w->coll.collection_loaded) std::abort();
    return w;
}

// Switches back and forth between two levels, as picking them in the list does.
void switch_levels(benchmark::State& state, const QString& path) {
    std::unique_ptr<Tfred> w = window_with(path);
    int next = 1;
    for (auto _ : state) {
        w->ComboBox2->setCurrentIndex(next);
        w->ComboBox2Change();
        next = 1 - next;
    }
    state.counters["sprites"] = double(w->SpriteEngine.Engine.Count());
}

void BM_LevelSwitch_Classic24x60(benchmark::State& state) {
    switch_levels(state, write(QStringLiteral("classic.dat"), classic_image(2)));
}
BENCHMARK(BM_LevelSwitch_Classic24x60)->Unit(benchmark::kMicrosecond);

void BM_LevelSwitch_Ztv255x255(benchmark::State& state) {
    switch_levels(state, write(QStringLiteral("big.ztv"), ztv_image(255, 255, 2)));
}
BENCHMARK(BM_LevelSwitch_Ztv255x255)->Unit(benchmark::kMillisecond);

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Ten seconds of an active, idle window showing a classic level with electrons: processor time
// used per wall second, as a share of one core.
void BM_IdleWindowCpu(benchmark::State& state) {
    std::unique_ptr<Tfred> w = window_with(write(QStringLiteral("idle.dat"), classic_image(1)));
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    for (auto _ : state) {
        const long long ticks0 = w->DXTimer->Ticks();
        const double cpu0 = cpu_seconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = cpu_seconds() - cpu0;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / seconds;
        state.counters["frames_per_second"] = double(w->DXTimer->Ticks() - ticks0) / seconds;
    }
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The window reads and writes the settings store: keep it away from the user's own.
    const QString config = QDir::tempPath() + QStringLiteral("/bench_window_XXXXXX");
    QByteArray config_path = config.toLocal8Bit();
    if (!mkdtemp(config_path.data())) return 1;
    setenv("XDG_CONFIG_HOME", config_path.constData(), 1);
    g_folder = QString::fromLocal8Bit(config_path);

    TApplication app(argc, argv);
    app.Title = QStringLiteral("Quarvel levels Editor");
    Dialogs::Install(std::make_unique<ScriptedDialogs>());
    Tfred::SetProgramFolder(g_folder);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(g_folder).removeRecursively();
    return 0;
}
