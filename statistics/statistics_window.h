#pragma once
// The statistics window: how many cells of each tile code 1..40 the current level holds.

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

#include "collection/tile_codes.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QShowEvent;
class QToolButton;
struct LevelRecord;

// One cell of the grid: the tile code it counts, its caption and the number of its counter.
struct StatCell {
    int32_t code;
    const char* caption;
    int32_t counter;  // N of cell_count_N
};
// The 40 cells, row by row from the top, left to right; eight per row.
extern const std::array<StatCell, 40> kStatCells;

// How many cells of level hold each code; element c for code c (1..40), element 0 unused.
// Codes 0 and above 40 are counted nowhere. A null level counts nothing.
std::array<int32_t, kTileCodeCount> count_tiles(const LevelRecord* level);

class StatisticsWindow : public QDialog {
public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    // Where the counts come from: no level until the main window (or a test) sets it.
    std::function<const LevelRecord*()> level_source;

    // Rows and cells; pictures, captions and counters are indexed by the cell's number (1..40).
    std::array<QFrame*, 5> rows{};  // top to bottom
    std::array<QLabel*, 41> pictures{};
    std::array<QLabel*, 41> captions{};
    std::array<QLabel*, 41> counter_edits{};  // read-only whole numbers
    QToolButton* close_button = nullptr;      // "Close"

    // The value a counter holds.
    double value(int counter) const { return values_[counter]; }

    void on_show();  // counts the current level afresh
    void close_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void set_value(int counter, double v);
    std::array<double, 41> values_{};
};

// Made hidden at start-up, right after the main window; lives for the whole run.
extern StatisticsWindow* statistics_window;
