#include "platform/text_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <algorithm>

namespace {
constexpr int kSmallestPixels = 6;  // below this the text could not be read anyway
constexpr int kWide = 100000;
}  // namespace

QFont layout_font(int pixels) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("MS Sans Serif"),
                   QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}

void fit_label_text(QLabel* label, int pixels, QSize room) {
    QFont f = label->font();
    const QString text = label->text();
    for (int px = std::max(pixels, kSmallestPixels);; --px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        // A framed label keeps half an 'x' clear on the side its text is aligned to.
        int indent = label->indent();
        if (indent < 0) indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // Laid out as the label lays it out: blanks at the end take no room.
        const QSize need = fm.boundingRect(QRect(0, 0, kWide, kWide), Qt::TextSingleLine, text).size();
        const bool fits = need.width() + indent <= room.width() && need.height() <= room.height();
        if (fits || px <= kSmallestPixels) break;
    }
    if (label->font().pixelSize() != f.pixelSize()) label->setFont(f);
}
