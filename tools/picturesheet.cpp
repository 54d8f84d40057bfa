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

#include "editor/tiletable.h"
#include "forms/forms.h"
#include "platform/dxdraw.h"

namespace {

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
    ~Sheet() {
        if (painter_.isActive()) painter_.end();
    }
    QImage& finish() {
        painter_.end();
        return image_;
    }

    QPainter& p() { return painter_; }
    QImage& image() { return image_; }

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
        if (img.isNull()) {
            painter_.fillRect(x, y, 16 * kScale, 16 * kScale, ground);
            painter_.drawText(QRect(x, y, 16 * kScale, 16 * kScale), Qt::AlignCenter,
                              QStringLiteral("no frame"));
            return;
        }
        const QRect r(x, y, img.width() * kScale, img.height() * kScale);
        painter_.fillRect(r, ground);
        painter_.drawImage(r, img);
        painter_.setPen(QColor(150, 150, 150));
        painter_.drawRect(r.adjusted(-1, -1, 0, 0));
        painter_.setPen(kInk);
    }

    void label(int x, int y, int w, const QString& text) {
        painter_.drawText(QRect(x, y, w, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    QImage image_;
    QPainter painter_;
};

QString key_text(const TPictureCollectionItem& item) {
    if (!item.Transparent) return QStringLiteral("opaque");
    switch (item.TransparentColor) {
    case 0x000000: return QStringLiteral("key black");
    case 0xFFFFFF: return QStringLiteral("key white");
    case 0x0000FF: return QStringLiteral("key red");
    case 0xFF0000: return QStringLiteral("key blue");
    case 0xFF00FF: return QStringLiteral("key fuchsia");
    default: break;
    }
    const uint32_t k = item.TransparentColor;
    return QStringLiteral("key %1,%2,%3").arg(k & 0xFF).arg((k >> 8) & 0xFF).arg((k >> 16) & 0xFF);
}

// Frame f of an item as the map shows it: over the view's black.
QImage on_black(const TDXImageList& list, int index, int frame) {
    const QImage& f = list.Frame(index, frame);
    if (f.isNull()) return QImage();
    QImage out(f.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, f);
    return out;
}

QString hint_of(const QString& button) {
    for (const PaletteButtonInfo& b : kPaletteButtons)
        if (button == QLatin1String(b.name))
            return QStringLiteral("%1 \"%2\"").arg(b.code).arg(QString::fromLatin1(b.hint));
    static const char* const tools[][2] = {
        {"ToolButton51", "Single"},         {"ToolButton49", "Flood"},
        {"ToolButton50", "Group"},          {"ToolButton53", "Select"},
        {"ToolButton54", "Rectangle fill"}, {"ToolButton55", "Rectangle"},
        {"ToolButton1", "Copy Level"},      {"ToolButton33", "Paste Level"},
    };
    for (const auto& t : tools)
        if (button == QLatin1String(t[0])) return QString::fromLatin1(t[1]);
    return QString();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("pictures.png");

    TDXImageList list;
    LoadImageList50(list);

    const int itemW = 150;
    const int perRow = (kWidth - 2 * kMargin) / itemW;
    const int itemH = 16 * kScale + 50;
    const int itemRows = (list.Items.Count() + perRow - 1) / perRow;
    const int glyphW = 100;
    const int glyphsPerRow = (kWidth - 2 * kMargin) / glyphW;
    const QStringList glyphs = GlyphButtonNames();
    const int glyphRows = (int(glyphs.size()) + glyphsPerRow - 1) / glyphsPerRow;
    const int glyphH = 16 * kScale + 36;
    const int statRows = (40 + glyphsPerRow - 1) / glyphsPerRow;
    const int height = kMargin + 26 + itemRows * itemH + 26 + 2 * (16 * kScale + 20) + 26 +
                       glyphRows * glyphH + 26 + statRows * glyphH + kMargin;

    Sheet sheet(height);
    int y = kMargin;

    sheet.heading(y, QStringLiteral("ImageList50: each item as stored (left) and as the map draws it (right)"));
    for (int i = 0; i < list.Items.Count(); ++i) {
        const TPictureCollectionItem& item = list.Items[i];
        const int x = kMargin + (i % perRow) * itemW;
        const int top = y + (i / perRow) * itemH;
        sheet.label(x, top, itemW, QString::fromStdString(item.Name));
        sheet.label(x, top + 14, itemW,
                    QStringLiteral("%1x%2 p%3 ").arg(item.Width).arg(item.Height).arg(item.PatternCount()) +
                        key_text(item));
        QImage src = PictureSource(QString::fromStdString(item.Name));
        if (item.Width > 16 || item.Height > 16) src = src.copy(0, 0, 16, 16);  // the electron's first frame
        sheet.picture(x, top + 30, src, kPaper);
        sheet.picture(x + 16 * kScale + 6, top + 30, on_black(list, i, 0), Qt::black);
    }
    y += itemRows * itemH;

    sheet.heading(y, QStringLiteral("pomj: the 30 electron frames, row by row"));
    const TPictureCollectionItem& electron = list.Items.Find(kElectronPicture);
    for (int f = 0; f < electron.PatternCount(); ++f) {
        const int x = kMargin + (f % 15) * (16 * kScale + 14);
        const int top = y + (f / 15) * (16 * kScale + 20);
        sheet.label(x, top, 60, QString::number(f));
        sheet.picture(x, top + 14, on_black(list, electron.Index, f), Qt::black);
    }
    y += 2 * (16 * kScale + 20);

    sheet.heading(y, QStringLiteral("ImageList1: toolbar glyphs on the button face"));
    const QColor face = QColor::fromRgb(StatisticsBackground());
    for (int i = 0; i < glyphs.size(); ++i) {
        const int x = kMargin + (i % glyphsPerRow) * glyphW;
        const int top = y + (i / glyphsPerRow) * glyphH;
        sheet.label(x, top, glyphW, glyphs[i]);
        sheet.label(x, top + 14, glyphW, hint_of(glyphs[i]));
        sheet.picture(x, top + 30, GlyphImage(glyphs[i]), face);
    }
    y += glyphRows * glyphH;

    sheet.heading(y, QStringLiteral("Statistics pictures, codes 1..40"));
    for (int code = 1; code <= 40; ++code) {
        const int i = code - 1;
        const int x = kMargin + (i % glyphsPerRow) * glyphW;
        const int top = y + (i / glyphsPerRow) * glyphH;
        sheet.label(x, top, glyphW, QStringLiteral("code %1").arg(code));
        sheet.label(x, top + 14, glyphW, QString::fromStdString(picture_of_code(code)));
        sheet.picture(x, top + 30, StatisticsPicture(code), face);
    }

    QImage& done = sheet.finish();
    if (!done.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", out.toLocal8Bit().constData());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.toLocal8Bit().constData(), done.width(), done.height());
    return 0;
}
