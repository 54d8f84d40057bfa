#pragma once
// The pictures compiled into the program.

#include <QIcon>
#include <QImage>
#include <QString>

class TDXImageList;

// Fills ImageList50: every tile and cursor picture with its pattern size and colour key.
void LoadImageList50(TDXImageList& list);
// A 16 x 16 toolbar glyph of ImageList1 by its name: a palette button's ("ToolButton6"),
// a tool's ("ToolButton51", "ToolButton49", "ToolButton50", "ToolButton53", "ToolButton54",
// "ToolButton55") or Copy/Paste Level's ("ToolButton1", "ToolButton33").
QIcon Glyph(const QString& buttonName);
QImage GlyphImage(const QString& buttonName);
// The statistics window's own 16 x 16 copy of a tile's picture (first frame), on its background.
QImage StatisticsPicture(int code);
