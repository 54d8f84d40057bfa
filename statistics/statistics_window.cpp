// The statistics window: a fixed grid of 40 cells (picture, caption, count), one per tile code.

#include "statistics/statistics_window.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

#include "collection/collection_state.h"
#include "collection/tile_counts.h"
#include "images/pictures.h"
#include "platform/text_fit.h"

// Builds a dialog of 40 cells from the table kStatCells and fills in its numbers when the program
// shows it. A show event leads to on_show, which asks level_source for the level, has count_tiles
// count its tile codes and writes the results through set_value. Two numberings meet here: a tile
// code indexes the counts, while a counter number indexes the labels and stored values, and the
// table links the two. The constructor fills the label arrays that set_value relies on.
StatisticsWindow* statistics_window = nullptr;

// The table keeps its rows as laid out.
// clang-format off
const std::array<StatCell, 40> kStatCells = {{
    {3, "Merphy", 2},         {6, "Hardware ", 3},   {7, "Exit", 1},          {2, "Base ", 4},
    {25, "Bug", 5},           {1, "Zonk ", 6},       {4, "Infotron ", 7},     {8, "Green Disk", 8},

    {18, "Yellow Disk", 19},  {20, "Red Disk", 14},  {17, "Sniksnak", 13},    {24, "Electron", 12},
    {19, "Terminal", 11},     {5, "RAM chips", 10},  {27, "RAM chips", 9},    {26, "RAM chips", 20},

    {38, "RAM chips", 15},    {39, "RAM chips", 24}, {32, "Hardware ", 23},   {29, "Hardware ", 22},
    {30, "Hardware ", 21},    {31, "Hardware ", 18}, {12, "Port ", 17},       {10, "Port ", 16},

    {11, "Port ", 25},        {9, "Port ", 32},      {22, "Port ", 31},       {21, "Port ", 30},
    {23, "Port ", 29},        {40, "Invisible", 28}, {16, "Specport ", 27},   {15, "Specport ", 26},

    {13, "Specport ", 33},    {14, "Specport ", 40}, {36, "Hardware", 39},    {37, "Hardware", 38},
    {34, "Hardware", 37},     {28, "Hardware", 36},  {35, "Hardware", 35},    {33, "Hardware", 34},
}};
// clang-format on

std::array<int32_t, kTileCodeCount> count_tiles(const LevelRecord* level) {
    // Starts all zero, so a null level returns zeros and element 0 stays zero.
    std::array<int32_t, kTileCodeCount> counts{};
    if (!level) return counts;
    // Built at compile time as 1, 2, 3 and so on up to kLastTileCode; the shift by one leaves code
    // 0 out.
    static constexpr auto kCounted = [] {
        std::array<uint8_t, kLastTileCode> codes{};
        for (size_t k = 0; k < codes.size(); ++k) codes[k] = uint8_t(k + 1);
        return codes;
    }();
    // Results come back in the order of kCounted: found[0] is the count of code 1 and belongs in
    // counts[1].
    const auto found = count_codes(level->tiles.cells(), kCounted);
    for (size_t k = 0; k < found.size(); ++k) counts[kCounted[k]] = found[k];
    return counts;
}

namespace {

// Inside a cell's raised edge: what its caption may cover.
constexpr int kCellInnerRight = 62 - 1;
// With the caption at (4, 20), 61 - 4 = 57 by 34 - 20 = 14 pixels remain for its text.
constexpr int kCellInnerBottom = 35 - 1;

// The cell picture with its bottom-left colour made see-through.
QPixmap transparent_picture(int code) {
    // The cast of a scan line to QRgb below needs four bytes per pixel, and clearing a pixel needs
    // an alpha channel.
    QImage img = statistics_picture(code).convertToFormat(QImage::Format_ARGB32);
    // A null image has no pixel to take the key colour from, so the cell gets an empty pixmap.
    if (img.isNull()) return {};
    // Copied before the loop, which clears this very pixel too. The match is exact: a slightly
    // different shade stays opaque.
    const QRgb key = img.pixel(0, img.height() - 1);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(img);
}

}  // namespace

// The widgets are children of the dialog, directly or through a row or panel, so Qt deletes them
// with it. The sizes depend on each other: 8 cells of 62 make the width 496, and 5 rows of 35 plus
// 22 for the button make the height 197.
StatisticsWindow::StatisticsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FStat"));
    setWindowTitle(QStringLiteral("Statistics"));
    // System menu and close box only; the border stays sizeable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The cells were laid out for a narrow sans serif; a wide one would cut the captions.
    const QFont f = layout_font(11);
    setFont(f);
    resize(496, 197);

    QFont bold = f;
    bold.setBold(true);

    for (int r = 0; r < 5; ++r) {
        auto* row = new QFrame(this);
        row->setObjectName(QStringLiteral("row_%1").arg(r));
        row->setFrameShape(QFrame::NoFrame);
        row->setGeometry(0, r * 35, 496, 35);
        rows[static_cast<size_t>(r)] = row;
        for (int p = 0; p < 8; ++p) {
            const StatCell& cell = kStatCells[static_cast<size_t>(r) * 8 + static_cast<size_t>(p)];
            // Widgets are stored by counter number, not by position: row 1, place 0 reads entry 8,
            // whose widgets go to index 19.
            const auto n = static_cast<size_t>(cell.counter);

            auto* panel = new QFrame(row);
            panel->setObjectName(QStringLiteral("cell_%1").arg(cell.counter));
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(1);
            panel->setGeometry(p * 62, 0, 62, 35);

            auto* image = new QLabel(panel);
            image->setObjectName(QStringLiteral("cell_picture_%1").arg(cell.counter));
            image->setGeometry(4, 3, 16, 16);
            image->setPixmap(transparent_picture(cell.code));
            pictures[n] = image;

            auto* label = new QLabel(QString::fromLatin1(cell.caption), panel);
            label->setObjectName(QStringLiteral("cell_caption_%1").arg(cell.counter));
            label->setTextFormat(Qt::PlainText);
            label->move(4, 20);
            // A caption wider than its cell steps its font down rather than being cut.
            fit_label_text(label, 11, QSize(kCellInnerRight - 4, kCellInnerBottom - 20));
            // Must follow the fitting, because the label's size depends on its final font.
            label->adjustSize();
            captions[n] = label;

            auto* counter = new QLabel(QStringLiteral("0"), panel);
            counter->setObjectName(QStringLiteral("cell_count_%1").arg(cell.counter));
            counter->setTextFormat(Qt::PlainText);
            counter->setGeometry(26, 5, 31, 14);
            counter->setFont(bold);
            counter->setFocusPolicy(Qt::NoFocus);
            // A label leaves its background unpainted by default; with this on it is filled with
            // the Window colour, set below to the button colour.
            counter->setAutoFillBackground(true);
            QPalette pal = counter->palette();
            pal.setColor(QPalette::Window, pal.color(QPalette::Button));
            counter->setPalette(pal);
            counter_edits[n] = counter;
        }
    }

    close_button = new QToolButton(this);
    close_button->setObjectName(QStringLiteral("close_button"));
    close_button->setText(QStringLiteral("Close"));
    close_button->setAutoRaise(true);
    // Without focus on the button, Enter and Esc reach the dialog's keyPressEvent.
    close_button->setFocusPolicy(Qt::NoFocus);
    close_button->setGeometry(434, 175, 62, 22);
    connect(close_button, &QToolButton::clicked, this, [this] { close_clicked(); });

    level_source = []() -> const LevelRecord* { return nullptr; };

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

// The counter must be 1 to 40, since element 0 of counter_edits stays null. The text drops any
// fraction, while values_ keeps v as given.
void StatisticsWindow::set_value(int counter, double v) {
    values_[static_cast<size_t>(counter)] = v;
    QLabel* edit = counter_edits[static_cast<size_t>(counter)];
    edit->setText(QString::number(static_cast<long long>(v)));
    fit_label_text(edit, 11, edit->size());  // a ztv level may count five digits
}

void StatisticsWindow::on_show() {
    for (int n = 1; n <= 40; ++n) set_value(n, 0);
    // Calling an empty std::function throws, so an unset source is treated as no level.
    const std::array<int32_t, kTileCodeCount> counts = count_tiles(level_source ? level_source() : nullptr);
    // Code and counter differ: the count of code 3 goes to counter 2. The table holds each code
    // from 1 to 40 once.
    for (const StatCell& cell : kStatCells) set_value(cell.counter, counts[static_cast<size_t>(cell.code)]);
}

void StatisticsWindow::close_clicked() { reject(); }

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored; they leave the numbers as they are.
void StatisticsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) on_show();
}

void StatisticsWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            reject();
            return;
        default:
            event->ignore();
    }
}
