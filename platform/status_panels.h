#pragma once
// A status bar of fixed-width text panels.

#include <QLabel>
#include <QStatusBar>
#include <vector>

class StatusPanels : public QStatusBar {
public:
    // One panel per width, left to right; left-aligned, vertically centred, plain text.
    StatusPanels(const std::vector<int>& widths, QWidget* parent = nullptr);
    void set_panel_text(int i, const QString& text);
    QString panel_text(int i) const;
    int panel_count() const { return int(panels_.size()); }
    QLabel* panel(int i) const { return panels_.at(size_t(i)); }

private:
    std::vector<QLabel*> panels_;
};
