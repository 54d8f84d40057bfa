#pragma once
// The pictures compiled into the program.

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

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

// The raw picture of an ImageList50 item by its name (any case); a null image for other names.
QImage PictureSource(const QString& name);
// The names of every ImageList50 item, in the order LoadImageList50 adds them.
QStringList ImageList50Names();
// Every button that has a glyph: the palette in palette order, the six tools, Copy and Paste Level.
QStringList GlyphButtonNames();
// The colour that stands in for the colour key in the statistics pictures (the button face).
QRgb StatisticsBackground();
