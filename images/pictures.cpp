/*
 * Serves the compiled-in XPM pictures in two forms: whole sheets for the tile picture list, and
 * single 16 x 16 images for toolbar buttons and the statistics window. One table gives each
 * picture's pattern size and colour key, and its names double as resource file names. Every image
 * comes through load_resource, which registers the resources on first use and caches what it
 * decodes. Sheets keep their key pixels and leave transparency to the list, while tile_frame
 * paints the key over with a background colour.
 */
#include "images/pictures.h"

#include <QHash>
#include <QPixmap>
#include <array>
#include <cstdint>

#include "collection/tile_codes.h"
#include "editor/tile_table.h"
#include "platform/drawing_surface.h"

// The resources live in a static library: nothing would pull them in without an explicit call.
static void init_picture_resources() {
    // The static's initialiser runs once, however often this is called. The function stays outside
    // the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(forms);
        return true;
    }();
    (void)done;
}

namespace {

// Colour values 0x00BBGGRR.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kFuchsia = 0xFF00FF;
constexpr uint32_t kChipOrange = 1938679;  // RGB(247, 148, 29)

// The key counts only when transparent is set; the opaque entries carry 0 there, which is also the
// value of kBlack.
struct PictureEntry {
    const char* name;
    int pattern_width;  // 0 x 0: the whole picture is one pattern
    int pattern_height;
    bool transparent;
    uint32_t key;
};

// Tile pictures in code order, then the fallback and the three tool pictures.
constexpr std::array<PictureEntry, 45> kPictures = {{
    {"pom0", 16, 16, false, 0},
    {"pom4", 16, 16, true, kBlack},
    {"pom5", 16, 16, false, 0},
    {"mer", 16, 16, true, kBlack},
    {"pom6", 16, 16, true, kBlack},
    {"pom7", 16, 16, true, kRed},
    {"POM1", 16, 16, true, kBlue},
    {"pom3", 16, 16, true, kRed},
    {"pome", 16, 16, true, kWhite},
    {"pomg", 16, 16, true, kWhite},
    {"pom_A", 16, 16, true, kBlack},
    {"pomk", 16, 16, true, kWhite},
    {"pom_B", 16, 16, true, kWhite},
    {"pomgS", 16, 16, true, kWhite},
    {"pom_AS", 16, 16, true, kWhite},
    {"pom_CS", 16, 16, true, kWhite},
    {"pom_BS", 16, 16, true, kWhite},
    {"poma", 16, 16, true, kBlue},
    {"pomz", 16, 16, true, kWhite},
    {"poml", 16, 16, false, 0},
    {"pomy", 16, 16, true, kWhite},
    {"pomx", 16, 16, true, kWhite},
    {"pomu", 16, 16, true, kWhite},
    {"pom_D", 16, 16, true, kWhite},
    {"pomj", 16, 16, true, kBlack},
    {"pom8", 16, 16, false, 0},
    {"pomc", 16, 16, true, kRed},
    {"pomb", 16, 16, true, kChipOrange},
    {"pomt", 0, 0, false, 0},
    {"pomf", 16, 16, false, 0},
    {"pomi", 16, 16, false, 0},
    {"pomm", 16, 16, false, 0},
    {"pomh", 16, 16, false, 0},
    {"pomd", 0, 0, false, 0},
    {"pomq", 0, 0, false, 0},
    {"pomv", 0, 0, false, 0},
    {"pomw", 0, 0, false, 0},
    {"pomp", 0, 0, false, 0},
    {"pomr", 16, 16, true, kRed},
    {"poms", 16, 16, true, kRed},
    {"pom_R", 0, 0, false, 0},
    {"unkown", 16, 16, false, 0},
    {"zalivka", 0, 0, true, kFuchsia},
    {"Rectangle", 0, 0, true, kFuchsia},
    {"RectangleFill", 0, 0, true, kFuchsia},
}};

// Glyphs of their own for the buttons that choose no tile.
struct ToolGlyph {
    const char* button;
    const char* file;
};
constexpr std::array<ToolGlyph, 8> kToolGlyphs = {{
    {"single_tool", "tool_single"},
    {"flood_tool", "tool_flood"},
    {"group_tool", "tool_group"},
    {"select_tool", "tool_select"},
    {"rectangle_fill_tool", "tool_rectanglefill"},
    {"rectangle_tool", "tool_rectangle"},
    {"copy_level_button", "tool_copylevel"},
    {"paste_level_button", "tool_pastelevel"},
}};

constexpr int kTile = 16;
constexpr QRgb kButtonFace = 0xFFD4D0C8;  // RGB(212, 208, 200)

// Ignores case, so "pom1" finds "POM1". Callers load by the entry's own name, not the one they
// were given, because resource paths are case-sensitive.
const PictureEntry* entry_of(const QString& name) {
    for (const PictureEntry& p : kPictures)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// Red sits in the low byte of a key but in the third byte of a QRgb. kChipOrange is 0x1D94F7,
// which gives red 0xF7 = 247, green 0x94 = 148 and blue 0x1D = 29.
QRgb rgb_of_key(uint32_t key) { return qRgb(int(key & 0xFF), int((key >> 8) & 0xFF), int((key >> 16) & 0xFF)); }

QImage load_resource(const QString& file) {
    init_picture_resources();
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(file);
    if (it != cache.constEnd()) return *it;
    QImage img(QStringLiteral(":/pictures/") + file + QStringLiteral(".xpm"));
    // Both formats hold 32 bits per pixel, which tile_frame relies on when it reads scan lines as
    // QRgb. A picture that failed to load stays null and is cached as such, so it is not tried
    // again.
    if (!img.isNull()) img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    cache.insert(file, img);
    return img;
}

// The first 16 x 16 frame of a tile's picture with its key pixels in the given colour.
QImage tile_frame(int code, QRgb background) {
    // Without this check a bad code would yield the fallback picture, since picture_of_code
    // answers "unkown" and the table has an entry of that name.
    if (code < 0 || code > kLastTileCode) return {};
    const PictureEntry* entry = entry_of(QString::fromStdString(picture_of_code(code)));
    if (!entry) return {};
    QImage source = load_resource(QLatin1String(entry->name));
    // Also catches a picture that did not load, as a null image has width 0. Past the edge of a
    // smaller one, copy() would fill in blank pixels.
    if (source.width() < kTile || source.height() < kTile) return {};
    // A deep copy, so painting over the key below leaves the cached sheet as it was.
    QImage frame = source.copy(0, 0, kTile, kTile);
    if (entry->transparent) {
        const QRgb key = rgb_of_key(entry->key);
        for (int y = 0; y < kTile; ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            // Alpha is masked off, so only the colour decides. The background is written whole,
            // including its alpha.
            for (int x = 0; x < kTile; ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = background;
        }
    }
    return frame;
}

// Button names must match exactly, unlike picture names.
const PaletteButtonInfo* palette_button(const QString& name) {
    for (const PaletteButtonInfo& b : kPaletteButtons)
        if (name == QLatin1String(b.name)) return &b;
    return nullptr;
}

}  // namespace

// Adds in table order, the same order tile_picture_names reports, so a position in one is valid in
// the other.
void load_tile_pictures(PictureList& list) {
    for (const PictureEntry& p : kPictures)
        list.add(p.name, load_resource(QLatin1String(p.name)), p.pattern_width, p.pattern_height, p.transparent, p.key);
}

QImage picture_source(const QString& name) {
    const PictureEntry* entry = entry_of(name);
    return entry ? load_resource(QLatin1String(entry->name)) : QImage();
}

QStringList tile_picture_names() {
    QStringList names;
    for (const PictureEntry& p : kPictures) names << QLatin1String(p.name);
    return names;
}

QStringList glyph_button_names() {
    QStringList names;
    for (const PaletteButtonInfo& b : kPaletteButtons) names << QLatin1String(b.name);
    for (const ToolGlyph& t : kToolGlyphs) names << QLatin1String(t.button);
    return names;
}

// A palette glyph shows its tile as the map shows it: key pixels on the view's black.
QImage button_glyph_image(const QString& button_name) {
    // The palette is searched first and the tool table after it; a name found in neither gives a
    // null image.
    if (const PaletteButtonInfo* b = palette_button(button_name)) return tile_frame(b->code, qRgb(0, 0, 0));
    for (const ToolGlyph& t : kToolGlyphs)
        if (button_name == QLatin1String(t.button))
            return load_resource(QLatin1String(t.file)).convertToFormat(QImage::Format_ARGB32);
    return {};
}

// Goes through QPixmap, so the application object must exist before this is called;
// button_glyph_image has no such need. An unknown name gives a null icon.
QIcon button_glyph(const QString& button_name) {
    QImage img = button_glyph_image(button_name);
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

// Same frame as the palette glyph, but on opaque grey instead of black, so a tile keyed on black,
// such as "pom4", looks different here.
QImage statistics_picture(int code) { return tile_frame(code, kButtonFace); }

QRgb statistics_background() { return kButtonFace; }
