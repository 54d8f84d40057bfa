#pragma once
// A status bar of fixed-width text panels.

#include <QLabel>
#include <QStatusBar>
#include <vector>

class TfcStatusBar : public QStatusBar {
public:
    // One panel per width, left to right; left-aligned, vertically centred, plain text.
    TfcStatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);
    void SetPanelText(int i, const QString& text);
    QString PanelText(int i) const;
    int PanelCount() const { return int(panels_.size()); }
    QLabel* Panel(int i) const { return panels_.at(size_t(i)); }

private:
    std::vector<QLabel*> panels_;
};
