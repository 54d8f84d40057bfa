#include "platform/status_panels.h"

#include <QFontInfo>
#include <climits>

#include "platform/text_fit.h"

StatusPanels::StatusPanels(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    int n = 0;
    for (int w : widths) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("status_panel_%1").arg(n++));
        label->setFixedWidth(w);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Panels show paths and numbers; a path may look like markup.
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        addWidget(label);
        panels_.push_back(label);
    }
}

void StatusPanels::set_panel_text(int i, const QString& text) {
    QLabel* panel = panels_.at(size_t(i));
    if (panel->text() == text) return;  // mouse moves within one cell write the same text again
    panel->setText(text);
    // The panels keep their widths: a text too wide for its panel steps its font down instead of
    // being cut.
    fit_label_text(panel, QFontInfo(font()).pixelSize(), QSize(panel->width() - 2 * panel->frameWidth(), INT_MAX));
}

QString StatusPanels::panel_text(int i) const { return panels_.at(size_t(i))->text(); }
