#pragma once
// The pictures compiled into the program.

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

class PictureList;

// Fills tile_pictures: every tile and cursor picture with its pattern size and colour key.
void load_tile_pictures(PictureList& list);
// A 16 x 16 toolbar glyph of ImageList1 by its name: a palette button's ("clear_button"),
// a tool's ("single_tool", "flood_tool", "group_tool", "select_tool", "rectangle_fill_tool",
// "rectangle_tool") or Copy/Paste Level's ("copy_level_button", "paste_level_button").
QIcon button_glyph(const QString& button_name);
QImage button_glyph_image(const QString& button_name);
// The statistics window's own 16 x 16 copy of a tile's picture (first frame), on its background.
QImage statistics_picture(int code);

// The raw picture of an tile_pictures item by its name (any case); a null image for other names.
QImage picture_source(const QString& name);
// The names of every tile_pictures item, in the order load_tile_pictures adds them.
QStringList tile_picture_names();
// Every button that has a glyph: the palette in palette order, the six tools, Copy and Paste Level.
QStringList glyph_button_names();
// The colour that stands in for the colour key in the statistics pictures (the button face).
QRgb statistics_background();
