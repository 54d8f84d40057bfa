// The settings store at sizes users' files reach: one parse of a 1 MB file of 20,000 sections and
// of a key of 40,000 values, and, with such a file, a fresh program's start until its main window
// shows and its Exit.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "window/main_window.h"
#include "bench/self_child.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"
#include "tests/support/main_window_probe.h"

namespace {

std::string g_folder;  // the settings and the collection live here

constexpr int kSections = 20000;
constexpr size_t kSectionsBytes = 1000000;
constexpr int kValues = 40000;

// 20,000 sections of one value each, other programs' settings, padded to 1 MB in all.
std::string other_sections() {
    std::string text = "REGEDIT4\n\n";
    const size_t fixed = std::strlen("[HKEY_CURRENT_USER\\Other\\p00000]\n\"s\"=\"\"\n\n");
    const size_t pad = kSectionsBytes / kSections - fixed;
    for (int n = 0; n < kSections; ++n) {
        char line[128];
        std::snprintf(line, sizeof line, "[HKEY_CURRENT_USER\\Other\\p%05d]\n\"s\"=\"", n);
        text += line;
        text += std::string(pad, char('a' + n % 26));
        text += "\"\n\n";
    }
    return text;
}

// One key of 40,000 values.
std::string many_values() {
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other\\many]\n";
    for (int n = 0; n < kValues; ++n) {
        char line[128];
        std::snprintf(line, sizeof line, "\"file%05d\"=\"/home/user/levels/collection %05d.dat\"\n", n, n);
        text += line;
    }
    return text + "\n";
}

void parse(benchmark::State& state, const std::string& text, size_t keys) {
    for (auto _ : state) {
        auto doc = RegistryDocument::parse(text);
        if (!doc || doc->keys.size() != keys) state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(doc);
    }
    state.counters["file_mb"] = double(text.size()) / 1e6;
}

void BM_ParseStore_20000Sections(benchmark::State& state) { parse(state, other_sections(), kSections); }
BENCHMARK(BM_ParseStore_20000Sections)->Unit(benchmark::kMillisecond);

void BM_ParseStore_40000Values(benchmark::State& state) { parse(state, many_values(), 1); }
BENCHMARK(BM_ParseStore_40000Values)->Unit(benchmark::kMillisecond);

// ---- The window with such a file, a fresh program each time (this one, started again)

std::string store_path() { return g_folder + "/Vosko/quarvedt.reg"; }
std::string collection_path() { return g_folder + "/levels.dat"; }

// The editor's own keys after the others: a placement, level 2 of a small collection to reopen,
// and a Reopen list.
void put_store(std::string text) {
    const std::string file = collection_path();
    text += "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt]\n\"openfile\"=\"" + file +
            "\"\n\"openlevel\"=dword:00000002\n\n";
    text +=
        "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\forms\\fred]\n\"top\"=dword:00000064\n\"left\"=dword:00000032\n"
        "\"width\"=dword:000002bc\n\"height\"=dword:000001f4\n\"wsMaximized\"=dword:00000000\n\n";
    text += "[HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen]\n\"file0\"=\"/old/a.dat\"\n\"file1\"=\"" + file +
            "\"\n\n";
    QDir().mkpath(QString::fromStdString(g_folder + "/Vosko"));
    if (!write_file(store_path(), std::vector<uint8_t>(text.begin(), text.end()))) std::abort();
    // As at a start: the file is older than the coarsest file time step.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// The child: makes the main window and shows it (which reads the store and reopens the
// collection), says "shown", then exits as File/Exit does and says how long that took.
int window_child() {
    int argc = 1;
    char name[] = "bench_settings_store";
    char* argv[] = {name, nullptr};
    EditorApplication app(argc, argv);
    app.title = QStringLiteral("Quarvel levels Editor");
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* said = dialogs.get();
    Dialogs::install(std::move(dialogs));
    MainWindow::set_program_folder(QString::fromStdString(g_folder));
    MainWindow w;
    w.show();
    if (!MainWindowProbe(w).coll().collection_loaded) return 2;
    std::printf("shown\n");
    std::fflush(stdout);
    QElapsedTimer exit;
    exit.start();
    w.exit_program();
    const double exit_s = double(exit.nsecsElapsed()) / 1e9;
    if (w.isVisible()) return 3;
    if (!said->records.empty()) return 4;  // no message of any kind
    std::printf("exit %.6f\n", exit_s);
    return 0;
}

void window_with(benchmark::State& state, const std::string& others, size_t keys) {
    std::vector<uint8_t> levels(size_t(3) * 1536, 0);
    if (!write_file(collection_path(), levels)) std::abort();
    for (auto _ : state) {
        put_store(others);
        const SelfChildRun run = run_self({"--window-child"}, "shown\n");
        const std::string& said = run.said;
        const double shown = run.mark_s;
        const size_t at = said.find("exit ");
        if (!run.exited_ok || shown < 0 || at == std::string::npos) {
            state.SkipWithError("the child did not show its window and exit");
            break;
        }
        const auto bytes = read_file(store_path());
        const auto doc = RegistryDocument::parse(std::string(bytes.begin(), bytes.end()));
        if (!doc || doc->keys.size() != keys + 3) {
            state.SkipWithError("Exit did not keep the other sections");
            break;
        }
        state.SetIterationTime(shown);
        state.counters["shown_s"] = shown;
        state.counters["exit_s"] = std::atof(said.c_str() + at + 5);
    }
}

void BM_LargeStoreWindow_20000Sections(benchmark::State& state) { window_with(state, other_sections(), kSections); }
void BM_LargeStoreWindow_40000Values(benchmark::State& state) { window_with(state, many_values(), 1); }
BENCHMARK(BM_LargeStoreWindow_20000Sections)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LargeStoreWindow_40000Values)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 2 && std::strcmp(argv[1], "--window-child") == 0) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (!config) return 1;
        g_folder = config;
        return window_child();
    }
    // The settings of its own, in a folder the children find through XDG_CONFIG_HOME.
    const ScopedConfigHome config;
    g_folder = config.path();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
