// The main window's costs: the level switch of a classic and of the largest ztv level, the
// processor time of an idle window that shows an animated level, the peak memory and the time to
// the first frame of a fresh program that opens one of the largest files the editor accepts, and
// the memory held after one of them is closed and another opened.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/self_child.h"
#include "collection/file_read.h"
#include "collection/record_layout.h"
#include "collection/tile_codes.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "window/main_window.h"
#include "tests/support/settings_setup.h"
#include "tests/support/main_window_probe.h"

namespace {

QString g_folder;  // where the collections are written

// Level n's tiles: base with a hardware border, a few electrons and infotrons. No special port,
// so the switch shows no notice.
void fill_level(std::vector<uint8_t>& image, size_t start, int rows, int cols, int n) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint8_t t = 2;
            if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1)
                t = kHardware;
            else if ((r * 7 + c * 3 + n) % 17 == 0)
                t = kElectron;
            else if ((r + c * 5 + n) % 11 == 0)
                t = kInfotron;
            else if ((r * 3 + c + n) % 13 == 0)
                t = 1;
            image[start + size_t(r) * size_t(cols) + size_t(c)] = t;
        }
}

std::vector<uint8_t> classic_image(int levels) {
    std::vector<uint8_t> image(size_t(levels) * kClassicRecordLength, 0);
    for (int n = 1; n <= levels; ++n)
        fill_level(image, size_t(n - 1) * kClassicRecordLength, kClassicRows, kClassicColumns, n);
    return image;
}

std::vector<uint8_t> ztv_image(int rows, int cols, int levels) {
    const size_t size = size_t(rows) * size_t(cols) + kInfoBlockLength;
    std::vector<uint8_t> image(size * size_t(levels), 0);
    for (int n = 1; n <= levels; ++n) {
        const size_t start = size * size_t(n - 1);
        image[start + kZtvColumnsByte] = uint8_t(cols);
        image[start + kZtvRowsByte] = uint8_t(rows);
        fill_level(image, start + kZtvHeaderLength, rows, cols, n);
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

std::unique_ptr<MainWindow> window_with(const QString& path) {
    auto w = std::make_unique<MainWindow>();
    w->load_collection_file(path);
    if (!MainWindowProbe(*w).coll().collection_loaded) std::abort();
    return w;
}

// Switches back and forth between two levels, as picking them in the list does.
void switch_levels(benchmark::State& state, const QString& path) {
    std::unique_ptr<MainWindow> w = window_with(path);
    const MainWindowProbe probe(*w);
    int next = 1;
    for (auto _ : state) {
        probe.ui().level_list->setCurrentIndex(next);
        w->level_chosen();
        next = 1 - next;
    }
    state.counters["sprites"] = double(probe.sprite_engine().root.count());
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
    std::unique_ptr<MainWindow> w = window_with(write(QStringLiteral("idle.dat"), classic_image(1)));
    const FrameTimer* timer = MainWindowProbe(*w).ui().frame_timer;
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    for (auto _ : state) {
        const long long ticks0 = timer->ticks();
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
        state.counters["frames_per_second"] = double(timer->ticks() - ticks0) / seconds;
    }
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// ---- The largest files: each opened by a fresh program, in a child process

// A 23-byte title with no blank at either end, so every level keeps all of it.
void put_title(std::vector<uint8_t>& image, size_t info, int n) {
    char title[kTitleLength + 1];
    std::snprintf(title, sizeof title, "Level %06d of the set", n % 1000000);
    std::memcpy(image.data() + info + kTitleOffset, title, kTitleLength);
}

// As many whole records of rows x cols as fit in 64 MiB, the rest a partial record, so the file
// is exactly the largest the editor opens.
std::vector<uint8_t> largest_image(bool ztv, int rows, int cols) {
    std::vector<uint8_t> image(size_t(kMaxCollectionBytes), 0x5A);
    const size_t header = ztv ? kZtvHeaderLength : 0;
    const size_t size = size_t(rows) * size_t(cols) + kInfoBlockLength;
    const int levels = int(image.size() / size);
    for (int n = 1; n <= levels; ++n) {
        const size_t start = size * size_t(n - 1);
        std::memset(image.data() + start, 0, size);
        if (ztv) {
            image[start + kZtvColumnsByte] = uint8_t(cols);
            image[start + kZtvRowsByte] = uint8_t(rows);
        }
        if (rows * cols > 0) fill_level(image, start + header, rows, cols, n);
        put_title(image, start + header + size_t(rows) * size_t(cols), n);
    }
    return image;
}

// Resident memory of this process now, in KiB (VmRSS); -1 when it cannot be read.
long resident_kib() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// Runs the frame timer until it has drawn one more frame; false after a minute without one.
bool wait_for_frame(MainWindow& w) {
    const FrameTimer* timer = MainWindowProbe(w).ui().frame_timer;
    const long long ticks0 = timer->ticks();
    QElapsedTimer waited;
    waited.start();
    while (timer->ticks() == ticks0) {
        if (waited.elapsed() > 60000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The child: a program of its own (this one, started again) that makes the main window, opens
// each file in turn (closing the one before), and says "frame" and its resident memory in KiB
// once the last file's first frame has been drawn.
int first_frame_child(int count, char** paths) {
    int argc = 1;
    char name[] = "bench_window";
    char* argv[] = {name, nullptr};
    EditorApplication app(argc, argv);
    app.title = QStringLiteral("Quarvel levels Editor");
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    MainWindow::set_program_folder(QFileInfo(QString::fromLocal8Bit(paths[0])).absolutePath());
    MainWindow w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !w.close_collection()) return 4;
        w.load_collection_file(QString::fromLocal8Bit(paths[i]));
        if (!MainWindowProbe(w).coll().collection_loaded) return 2;
        if (!wait_for_frame(w)) return 3;
    }
    std::printf("frame %ld\n", resident_kib());
    std::fflush(stdout);
    return 0;
}

// What one child reported: the time from its start to its "frame" line, its resident memory then
// and its peak resident memory as the kernel kept it (its own rusage, given back by wait4).
struct ChildRun {
    bool shown = false;
    double first_frame_s = -1;
    double resident_mb = 0;
    double peak_mb = 0;
};

ChildRun run_child(const std::vector<QByteArray>& files) {
    std::vector<std::string> args = {"--first-frame-child"};
    for (const QByteArray& f : files) args.emplace_back(f.toStdString());
    const SelfChildRun child = run_self(args, "\n");
    ChildRun run;
    run.first_frame_s = child.mark_s;
    long resident_kib = -1;
    run.shown = child.exited_ok && run.first_frame_s >= 0 &&
                std::sscanf(child.said.c_str(), "frame %ld", &resident_kib) == 1 && resident_kib > 0;
    run.resident_mb = double(resident_kib) / 1024.0;
    run.peak_mb = child.peak_mb;
    return run;
}

// Starts a fresh program on the file, and measures from its start to its first frame, and its
// peak resident memory.
void open_largest(benchmark::State& state, const QString& name, bool ztv, int rows, int cols) {
    const QString path = write(name, largest_image(ztv, rows, cols));
    const double file_mb = double(kMaxCollectionBytes) / (1024.0 * 1024.0);
    const double limit_mb = 3 * file_mb + 100;
    for (auto _ : state) {
        const ChildRun run = run_child({QFile::encodeName(path)});
        if (!run.shown) {
            state.SkipWithError("the child did not show the file");
            break;
        }
        state.SetIterationTime(run.first_frame_s);
        state.counters["first_frame_s"] = run.first_frame_s;
        state.counters["peak_rss_mb"] = run.peak_mb;
        state.counters["limit_mb"] = limit_mb;
        state.counters["peak_rss_percent_of_limit"] = 100.0 * run.peak_mb / limit_mb;
    }
    QFile::remove(path);
}

// The largest file of the smallest levels opened and closed, then the largest 255 x 255 ztv
// opened: the memory the program then holds beside a fresh program that opened only the second.
void BM_CloseThenOpenLargest(benchmark::State& state) {
    const QByteArray small = QFile::encodeName(write(QStringLiteral("largest1.ztv"), largest_image(true, 1, 1)));
    const QByteArray big = QFile::encodeName(write(QStringLiteral("largest255.ztv"), largest_image(true, 255, 255)));
    for (auto _ : state) {
        const ChildRun fresh = run_child({big});
        const ChildRun after = run_child({small, big});
        if (!fresh.shown || !after.shown) {
            state.SkipWithError("a child did not show the file");
            break;
        }
        state.SetIterationTime(after.first_frame_s);
        state.counters["fresh_rss_mb"] = fresh.resident_mb;
        state.counters["after_close_rss_mb"] = after.resident_mb;
        state.counters["rss_over_fresh_mb"] = after.resident_mb - fresh.resident_mb;
    }
    QFile::remove(QFile::decodeName(small));
    QFile::remove(QFile::decodeName(big));
}

void BM_OpenLargest_Ztv255x255(benchmark::State& state) {
    open_largest(state, QStringLiteral("largest255.ztv"), true, 255, 255);
}
void BM_OpenLargest_Ztv0x0(benchmark::State& state) { open_largest(state, QStringLiteral("largest0.ztv"), true, 0, 0); }
void BM_OpenLargest_Classic(benchmark::State& state) {
    open_largest(state, QStringLiteral("largest.dat"), false, 24, 60);
}
BENCHMARK(BM_OpenLargest_Ztv255x255)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenLargest_Ztv0x0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenLargest_Classic)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CloseThenOpenLargest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 3 && std::strcmp(argv[1], "--first-frame-child") == 0) return first_frame_child(argc - 2, argv + 2);
    // The window reads and writes the settings store: keep it away from the user's own.
    const ScopedConfigHome config;
    g_folder = QString::fromStdString(config.path());

    EditorApplication app(argc, argv);
    app.title = QStringLiteral("Quarvel levels Editor");
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    MainWindow::set_program_folder(g_folder);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
