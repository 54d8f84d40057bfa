// Service/Statistics: the counts of the current level, shown modally.

#include "window/main_window.h"
#include "statistics/statistics_window.h"

void MainWindow::show_statistics() {
    if (!coll_.collection_loaded || !statistics_window) return;
    statistics_window->level_source = [this]() -> const LevelRecord* { return current_level(); };
    statistics_window->exec();
}
