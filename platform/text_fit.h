#pragma once
// The windows' font, and labels that keep their text whole when a font runs wider than the layout.

#include <QFont>
#include <QSize>

class QLabel;

// The font the windows were laid out for, pixels high: Liberation Sans has Arial's widths, the
// widths of the narrow sans serif the layout was made with. Others follow where it is missing.
QFont layout_font(int pixels);

// Gives label the largest font, from pixels high down a pixel at a time, at which its text fits
// room on one line (room is the label's contents, its indent included); family and weight stay.
void fit_label_text(QLabel* label, int pixels, QSize room);
