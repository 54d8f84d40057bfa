// The Reopen list against a settings file with many values in its key: the submenu rebuild and one
// addition, with 25 values (what the editor keeps) and with 1,000 (other names standing in the key).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "window/reopen_list.h"
#include "window/main_window.h"
#include "tests/support/settings_setup.h"
#include "tests/support/temp_files.h"
#include "tests/support/main_window_probe.h"

namespace {

// A store whose reopen key holds values file0 .. file<count - 1>, written as one file, as a
// previous run would have left it. settle: wait until reads may trust the file's time.
void put_reopen_key(int count, bool settle = true) {
    RegistryDocument doc;
    RegistryKeyData& key = doc.find_or_add_key("HKEY_CURRENT_USER\\Software\\Vosko\\quarvedt\\reopen");
    for (int n = 0; n < count; ++n) {
        RegistryValue v;
        v.name = "file" + std::to_string(n);
        v.text = "/home/user/levels/collection number " + std::to_string(n) + ".dat";
        key.values.push_back(v);
    }
    const std::string store = SettingsStore::store_path();
    QDir().mkpath(QString::fromStdString(store).section(QLatin1Char('/'), 0, -2));
    const std::string text = doc.serialize();
    if (!write_file(store, std::vector<uint8_t>(text.begin(), text.end()))) std::abort();
    // As at a start: the file is older than the coarsest file time step.
    if (settle) std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void BM_ReopenRebuild(benchmark::State& state) {
    put_reopen_key(int(state.range(0)));
    auto w = std::make_unique<MainWindow>();
    for (auto _ : state) w->rebuild_reopen_menu();
    if (MainWindowProbe(*w).reopen_items().size() != size_t(state.range(0)))
        state.SkipWithError("not every value became an entry");
}
BENCHMARK(BM_ReopenRebuild)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);

// One addition of a new path: the key holds 25 values after it, as the lowest-numbered go. A
// larger key (values another program left) is brought down to 25 by that addition, so it is
// written again before each one.
void BM_ReopenAddition(benchmark::State& state) {
    const int count = int(state.range(0));
    put_reopen_key(count);
    int n = 0;
    for (auto _ : state) {
        if (count > 25 && n > 0) {
            state.PauseTiming();
            put_reopen_key(count, false);
            state.ResumeTiming();
        }
        add_reopen_path(QStringLiteral("/home/user/levels/added %1.dat").arg(n++));
    }
    SettingsStore reg;
    if (!reg.open_key("\\Software\\Vosko\\quarvedt\\reopen", false) || reg.value_names().size() != 25)
        state.SkipWithError("the key does not hold 25 values");
}
BENCHMARK(BM_ReopenAddition)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Keep the store away from the user's own.
    const ScopedConfigHome config;

    EditorApplication app(argc, argv);
    app.title = QStringLiteral("Quarvel levels Editor");
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    MainWindow::set_program_folder(QString::fromStdString(config.path()));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
