// Writes one PNG with every picture of the editor at four times its size, each with its name:
// the tile and cursor pictures as stored and as the map draws them, every electron frame, the
// toolbar glyphs and the statistics pictures.
//
//   QT_QPA_PLATFORM=offscreen picturesheet [out.png]

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>

#include "editor/tile_table.h"
#include "images/pictures.h"
#include "platform/drawing_surface.h"

namespace {

// Draws one tall image in four sections, each a heading over a grid: the picture list, the
// electron frames, the toolbar glyphs and the statistics pictures. The image cannot grow, so
// main() works out its full height from the grid sizes before it creates the Sheet, and a running
// y then moves down section by section. Sheet owns the image together with the painter on it and
// offers headings, labels and framed pictures. Drawing must be over before finish(), which ends
// the painter and hands the image out for saving.
constexpr int kScale = 4;
constexpr int kWidth = 1240;
constexpr int kMargin = 16;
const QColor kPaper(236, 236, 232);
const QColor kInk(24, 24, 32);

class Sheet {
public:
    explicit Sheet(int height) : image_(kWidth, height, QImage::Format_RGB32) {
        image_.fill(kPaper);
        painter_.begin(&image_);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        painter_.setFont(f);
        painter_.setPen(kInk);
    }
    // finish() may already have ended the painter, hence the test.
    ~Sheet() {
        if (painter_.isActive()) painter_.end();
    }
    // Ends painting, so nothing can be drawn afterwards. The reference stays good only as long as
    // the Sheet lives.
    QImage& finish() {
        painter_.end();
        return image_;
    }

    QPainter& p() { return painter_; }
    QImage& image() { return image_; }

    // Moves the caller's y down by 26, the same 26 that main() counts per section in the height.
    // The old font is put back so that labels stay small.
    void heading(int& y, const QString& text) {
        QFont f = painter_.font();
        QFont bold = f;
        bold.setPixelSize(15);
        bold.setBold(true);
        painter_.setFont(bold);
        painter_.drawText(kMargin, y + 16, text);
        painter_.setFont(f);
        y += 26;
    }

    // An image at 4x with a thin frame around it.
    void picture(int x, int y, const QImage& img, const QColor& ground) {
        // An empty image still fills a cell of normal size, so a frame that is absent shows up on
        // the sheet.
        if (img.isNull()) {
            painter_.fillRect(x, y, 16 * kScale, 16 * kScale, ground);
            painter_.drawText(QRect(x, y, 16 * kScale, 16 * kScale), Qt::AlignCenter, QStringLiteral("no frame"));
            return;
        }
        const QRect r(x, y, img.width() * kScale, img.height() * kScale);
        // The ground goes first because it shows through the transparent pixels of the image.
        painter_.fillRect(r, ground);
        // Without a smoothing hint QPainter scales by repeating pixels, which keeps their edges
        // sharp at four times the size.
        painter_.drawImage(r, img);
        painter_.setPen(QColor(150, 150, 150));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so
        // shifting only the top left corner puts the frame just outside the picture on all sides.
        painter_.drawRect(r.adjusted(-1, -1, 0, 0));
        painter_.setPen(kInk);
    }

    void label(int x, int y, int w, const QString& text) {
        painter_.drawText(QRect(x, y, w, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    // Declared before the painter, so it is created first and destroyed last; a painter must not
    // outlive the image it draws on.
    QImage image_;
    QPainter painter_;
};

// Colours hold red in the lowest byte and blue in the third, so 0x0000FF is red. A colour without
// a name is printed as red, green, blue: 0x102030 gives "key 48,32,16".
QString key_text(const PictureItem& item) {
    if (!item.transparent) return QStringLiteral("opaque");
    switch (item.transparent_colour) {
        case 0x000000:
            return QStringLiteral("key black");
        case 0xFFFFFF:
            return QStringLiteral("key white");
        case 0x0000FF:
            return QStringLiteral("key red");
        case 0xFF0000:
            return QStringLiteral("key blue");
        case 0xFF00FF:
            return QStringLiteral("key fuchsia");
        default:
            break;
    }
    const uint32_t k = item.transparent_colour;
    return QStringLiteral("key %1,%2,%3").arg(k & 0xFF).arg((k >> 8) & 0xFF).arg((k >> 16) & 0xFF);
}

// Frame f of an item as the map shows it: over the view's black.
QImage on_black(const PictureList& list, int index, int frame) {
    const QImage& f = list.frame(index, frame);
    // The null image is passed on, and Sheet::picture() draws it as "no frame".
    if (f.isNull()) return QImage();
    QImage out(f.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, f);
    return out;
}

// Palette buttons give their code and hint, the tools listed here a fixed text. Any other button
// gets an empty string, which leaves its second label line blank.
QString hint_of(const QString& button) {
    for (const PaletteButtonInfo& b : kPaletteButtons)
        if (button == QLatin1String(b.name))
            return QStringLiteral("%1 \"%2\"").arg(b.code).arg(QString::fromLatin1(b.hint));
    static const char* const tools[][2] = {
        {"single_tool", "Single"},
        {"flood_tool", "Flood"},
        {"group_tool", "Group"},
        {"select_tool", "Select"},
        {"rectangle_fill_tool", "Rectangle fill"},
        {"rectangle_tool", "Rectangle"},
        {"copy_level_button", "Copy Level"},
        {"paste_level_button", "Paste Level"},
    };
    for (const auto& t : tools)
        if (button == QLatin1String(t[0])) return QString::fromLatin1(t[1]);
    return QString();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts can be used to draw text.
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("pictures.png");

    PictureList list;
    load_tile_pictures(list);

    const int item_w = 150;
    // 1208 usable pixels hold 8 items of 150, and below 12 glyphs of 100.
    const int per_row = (kWidth - 2 * kMargin) / item_w;
    const int item_h = 16 * kScale + 50;
    // Rounds up, so a partly filled last row gets its space: 9 items at 8 per row need 2 rows.
    const int item_rows = (list.items.count() + per_row - 1) / per_row;
    const int glyph_w = 100;
    const int glyphs_per_row = (kWidth - 2 * kMargin) / glyph_w;
    const QStringList glyphs = glyph_button_names();
    const int glyph_rows = (int(glyphs.size()) + glyphs_per_row - 1) / glyphs_per_row;
    const int glyph_h = 16 * kScale + 36;
    const int stat_rows = (40 + glyphs_per_row - 1) / glyphs_per_row;
    // Must add up the same steps by which y moves below: 26 for each heading, then the rows of its
    // section. A section added or resized below needs the same change here, or the bottom of the
    // sheet is cut off.
    const int height = kMargin + 26 + item_rows * item_h + 26 + 2 * (16 * kScale + 20) + 26 + glyph_rows * glyph_h +
                       26 + stat_rows * glyph_h + kMargin;

    Sheet sheet(height);
    int y = kMargin;

    sheet.heading(y, QStringLiteral("ImageList50: each item as stored (left) and as the map draws it (right)"));
    for (int i = 0; i < list.items.count(); ++i) {
        const PictureItem& item = list.items[i];
        const int x = kMargin + (i % per_row) * item_w;
        const int top = y + (i / per_row) * item_h;
        sheet.label(x, top, item_w, QString::fromStdString(item.name));
        sheet.label(
            x, top + 14, item_w,
            QStringLiteral("%1x%2 p%3 ").arg(item.width).arg(item.height).arg(item.pattern_count()) + key_text(item));
        QImage src = picture_source(QString::fromStdString(item.name));
        if (item.width > 16 || item.height > 16) src = src.copy(0, 0, 16, 16);  // the electron's first frame
        sheet.picture(x, top + 30, src, kPaper);
        // The second picture starts 70 pixels to the right and ends at 134, inside the item's 150.
        sheet.picture(x + 16 * kScale + 6, top + 30, on_black(list, i, 0), Qt::black);
    }
    y += item_rows * item_h;

    sheet.heading(y, QStringLiteral("pomj: the 30 electron frames, row by row"));
    const PictureItem& electron = list.items.find(kElectronPicture);
    for (int f = 0; f < electron.pattern_count(); ++f) {
        // Fifteen frames at a step of 78 pixels end at x 1172, within the sheet's width. The
        // height holds two such rows, enough for 30 frames.
        const int x = kMargin + (f % 15) * (16 * kScale + 14);
        const int top = y + (f / 15) * (16 * kScale + 20);
        sheet.label(x, top, 60, QString::number(f));
        sheet.picture(x, top + 14, on_black(list, electron.index, f), Qt::black);
    }
    y += 2 * (16 * kScale + 20);

    sheet.heading(y, QStringLiteral("ImageList1: toolbar glyphs on the button face"));
    // The background of the statistics pictures also serves as the ground for the glyphs, so both
    // sections share one colour.
    const QColor face = QColor::fromRgb(statistics_background());
    for (int i = 0; i < glyphs.size(); ++i) {
        const int x = kMargin + (i % glyphs_per_row) * glyph_w;
        const int top = y + (i / glyphs_per_row) * glyph_h;
        sheet.label(x, top, glyph_w, glyphs[i]);
        sheet.label(x, top + 14, glyph_w, hint_of(glyphs[i]));
        sheet.picture(x, top + 30, button_glyph_image(glyphs[i]), face);
    }
    y += glyph_rows * glyph_h;

    sheet.heading(y, QStringLiteral("Statistics pictures, codes 1..40"));
    for (int code = 1; code <= 40; ++code) {
        // Codes start at 1 but grid places at 0: code 13 is place 12, the first of the second row.
        const int i = code - 1;
        const int x = kMargin + (i % glyphs_per_row) * glyph_w;
        const int top = y + (i / glyphs_per_row) * glyph_h;
        sheet.label(x, top, glyph_w, QStringLiteral("code %1").arg(code));
        sheet.label(x, top + 14, glyph_w, QString::fromStdString(picture_of_code(code)));
        sheet.picture(x, top + 30, statistics_picture(code), face);
    }

    // The painter has to be ended before the image is saved.
    QImage& done = sheet.finish();
    // Qt picks the file format from the suffix of the name, so the path given should end in .png
    // for a PNG.
    if (!done.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", out.toLocal8Bit().constData());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.toLocal8Bit().constData(), done.width(), done.height());
    return 0;
}
