// The compiled-in pictures: the tile list tile_pictures, the toolbar glyphs and the statistics copies.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <set>
#include <string>

#include "editor/tile_table.h"
#include "images/pictures.h"
#include "platform/drawing_surface.h"

namespace {

// Loads the compiled-in tile pictures into one shared PictureList and compares it with kKeyGroups,
// a written-out grouping of the items by transparent colour. The frame tests cut the source images
// again by hand and check pixel by pixel what became transparent. The glyph and statistics tests
// then take those frames as the reference for the palette buttons and the statistics window. The
// list is built once before the first test and only read afterwards, so the tests do not depend on
// their order.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kFuchsia = 0xFF00FF,
                   kChipOrange = 1938679;

// The key has a meaning only when transparent is true. Colours keep red in the lowest byte, the
// reverse of QRgb, and rgb_of_key converts them.
struct KeyGroup {
    bool transparent;
    uint32_t key;
    QStringList names;
};

// Every item once, grouped by colour key.
const KeyGroup kKeyGroups[] = {
    {false,
     0,
     {"pom0", "pom5", "pom8", "pomf", "pomh", "pomi", "poml", "pomm", "pom_R", "pomd", "pomp", "pomq", "pomt", "pomv",
      "pomw", "unkown"}},
    {true, kBlack, {"pom4", "pom6", "pomj", "pom_A", "mer"}},
    {true,
     kWhite,
     {"pome", "pomg", "pomk", "pomx", "pomu", "pomz", "pomy", "pom_B", "pom_D", "pom_AS", "pom_BS", "pom_CS", "pomgS"}},
    {true, kRed, {"pom3", "pom7", "pomc", "pomr", "poms"}},
    {true, kBlue, {"POM1", "poma"}},
    {true, kChipOrange, {"pomb"}},
    {true, kFuchsia, {"zalivka", "Rectangle", "RectangleFill"}},
};

// Takes red from the low byte, then green, then blue: 0x0000FF becomes pure red, and 1938679
// becomes red 247, green 148, blue 29. The result has full alpha, as qRgb sets it.
QRgb rgb_of_key(uint32_t key) { return qRgb(int(key & 0xFF), int((key >> 8) & 0xFF), int((key >> 16) & 0xFF)); }

class PicturesTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the pictures are not decoded again for every test.
    // TearDownTestSuite frees the list, and references obtained from it end there.
    static void SetUpTestSuite() {
        list_ = new PictureList;
        load_tile_pictures(*list_);
    }
    static void TearDownTestSuite() {
        delete list_;
        list_ = nullptr;
    }
    // find throws PictureNotFound for an unknown name, so a misspelt name fails the test instead
    // of yielding a bad reference.
    static const PictureItem& item(const char* name) { return list_->items.find(name); }
    static PictureList* list_;
};
PictureList* PicturesTest::list_ = nullptr;

}  // namespace

TEST_F(PicturesTest, ListHoldsTheFortyFiveItemsWithTheirNames) {
    ASSERT_EQ(list_->items.count(), 45);
    std::set<std::string> names;
    for (int i = 0; i < list_->items.count(); ++i) names.insert(list_->items[i].name);
    // The set drops duplicates, so 45 entries from 45 items mean that every name is unique.
    EXPECT_EQ(names.size(), 45u);
    int listed = 0;
    for (const KeyGroup& g : kKeyGroups)
        for (const QString& n : g.names) {
            ++listed;
            EXPECT_EQ(names.count(n.toStdString()), 1u) << n.toStdString();
        }
    // The groups list 45 names, the same number as the list holds, so an item added to one side
    // and not to the other is noticed.
    EXPECT_EQ(listed, 45);
    // the hardware block keeps its upper-case name
    EXPECT_EQ(names.count("POM1"), 1u);
    // The std::set compares case, unlike the list's own lookup, so it shows the name exactly as
    // stored.
    EXPECT_EQ(names.count("pom1"), 0u);
}

TEST_F(PicturesTest, SizesPatternsAndFrameCounts) {
    struct Size {
        const char* name;
        int w, h, pw, ph, frames;
    };
    // "pomj" is a sheet of 80 / 16 = 5 by 96 / 16 = 6 frames, which makes 30. "unkown" is 15
    // pixels wide under a 16 pixel pattern, so no whole frame fits and the count is 0. A pattern
    // size of 0 means that the picture is one frame as it stands.
    const Size special[] = {
        {"pomj", 80, 96, 16, 16, 30},   {"unkown", 15, 15, 16, 16, 0},      {"zalivka", 13, 13, 0, 0, 1},
        {"Rectangle", 14, 14, 0, 0, 1}, {"RectangleFill", 14, 14, 0, 0, 1},
    };
    const QSet<QString> whole = {"pom_R", "pomd", "pomp", "pomq", "pomt", "pomv", "pomw"};
    for (int i = 0; i < list_->items.count(); ++i) {
        const PictureItem& it = list_->items[i];
        SCOPED_TRACE(it.name);
        // The expected size is built in layers: first the common 16 by 16 tile, then no pattern
        // for the names in whole, and last a full replacement from special.
        Size want{nullptr, 16, 16, 16, 16, 1};
        if (whole.contains(QString::fromStdString(it.name))) want.pw = want.ph = 0;
        for (const Size& s : special)
            if (it.name == s.name) want = s;
        EXPECT_EQ(it.width, want.w);
        EXPECT_EQ(it.height, want.h);
        EXPECT_EQ(it.pattern_width, want.pw);
        EXPECT_EQ(it.pattern_height, want.ph);
        EXPECT_EQ(it.pattern_count(), want.frames);
    }
    // the tool cursors are as large as their pictures
    EXPECT_EQ(item("zalivka").effective_pattern_width(), 13);
    EXPECT_EQ(item("Rectangle").effective_pattern_height(), 14);
}

TEST_F(PicturesTest, EveryTileCodeFindsAPicture) {
    for (int32_t code = 0; code <= 40; ++code) {
        SCOPED_TRACE(code);
        // The lookup ignores case: code 6 asks for "pom1" and finds the item stored as "POM1".
        const PictureItem* it = list_->items.find_or_null(picture_of_code(code));
        ASSERT_NE(it, nullptr);
        EXPECT_FALSE(list_->frame(it->index, 0).isNull());
        EXPECT_EQ(list_->frame(it->index, 0).size(), QSize(16, 16));
    }
    EXPECT_EQ(list_->items.find(picture_of_code(6)).name, "POM1");
    // codes a file may hold beyond the table: the fallback, which has nothing to draw
    for (int32_t code : {-1, 41, 128, 255}) {
        SCOPED_TRACE(code);
        const PictureItem& it = list_->items.find(picture_of_code(code));
        EXPECT_EQ(it.name, "unkown");
        EXPECT_TRUE(list_->frame(it.index, 0).isNull());
    }
    // No item is called "pom2", and find reports that by throwing. The fallback picture comes from
    // picture_of_code, not from the list.
    EXPECT_THROW(list_->items.find("pom2"), PictureNotFound);
}

TEST_F(PicturesTest, ColourKeysMakeExactlyTheKeyPixelsTransparent) {
    for (const KeyGroup& g : kKeyGroups)
        for (const QString& n : g.names) {
            SCOPED_TRACE(n.toStdString());
            const PictureItem& it = item(n.toLatin1().constData());
            EXPECT_EQ(it.transparent, g.transparent);
            if (g.transparent) {
                EXPECT_EQ(it.transparent_colour, g.key);
            }
            const QImage source = picture_source(n);
            ASSERT_FALSE(source.isNull());
            // The effective size replaces a pattern size of 0 by that of the picture; dividing by
            // the raw value would fail for the tool cursors.
            const int pw = it.effective_pattern_width(), ph = it.effective_pattern_height();
            const int across = it.width / pw;
            int keyed = 0;
            // The body divides by across. For "unkown" it does not run at all, since
            // pattern_count() is 0.
            for (int f = 0; f < it.pattern_count(); ++f) {
                const QImage& frame = list_->frame(it.index, f);
                for (int y = 0; y < ph; ++y)
                    for (int x = 0; x < pw; ++x) {
                        // Frame f sits in column f % across and row f / across of the sheet. Frame
                        // 7 of "pomj", with 5 across, is column 2, row 1, and starts at (32, 16).
                        const QRgb s = source.pixel((f % across) * pw + x, (f / across) * ph + y);
                        // Rebuilding the colour with qRgb drops the alpha of the source, so the
                        // comparison is about colour alone.
                        const bool key = g.transparent && qRgb(qRed(s), qGreen(s), qBlue(s)) == rgb_of_key(g.key);
                        keyed += key ? 1 : 0;
                        // Checks both directions at once: a key pixel must be fully transparent
                        // and every other pixel fully opaque, with nothing in between.
                        ASSERT_EQ(qAlpha(frame.pixel(x, y)), key ? 0 : 255) << "frame " << f << " at " << x << "," << y;
                    }
                if (!g.transparent) {
                    EXPECT_TRUE(list_->frame_opaque(it.index, f));
                }
            }
            // a keyed picture really lets the ground show somewhere
            if (g.transparent) {
                EXPECT_GT(keyed, 0);
            }
        }
}

TEST_F(PicturesTest, ElectronFramesAnimate) {
    const PictureItem& e = item(kElectronPicture);
    ASSERT_EQ(e.pattern_count(), 30);
    for (int f = 0; f < 30; ++f) {
        const QImage& frame = list_->frame(e.index, f);
        ASSERT_FALSE(frame.isNull());
        EXPECT_FALSE(list_->frame_opaque(e.index, f)) << f;  // a spark on the view's black
        // The modulo closes the circle: frame 29 is compared with frame 0, the step at which the
        // animation starts over.
        EXPECT_NE(frame, list_->frame(e.index, (f + 1) % 30)) << "frames " << f << " and the next";
    }
    // frames are numbered row by row: frame 5 starts the second row
    const QImage source = picture_source("pomj");
    // Pixel (8, 8) of frame 5 is (8, 16 + 8) in the sheet. Alpha is forced on both sides, since
    // the frame may have made that pixel transparent.
    EXPECT_EQ(list_->frame(e.index, 5).pixel(8, 8) | 0xFF000000u, source.pixel(8, 24) | 0xFF000000u);
}

TEST_F(PicturesTest, EveryButtonHasAGlyphOfItsOwn) {
    const QStringList names = glyph_button_names();
    // 41 palette buttons and the 8 tools named below make 49, so no further name can be in the
    // list.
    EXPECT_EQ(names.size(), 49);
    for (const PaletteButtonInfo& b : kPaletteButtons) EXPECT_TRUE(names.contains(b.name)) << b.name;
    for (const char* tool : {"single_tool", "flood_tool", "group_tool", "select_tool", "rectangle_fill_tool",
                             "rectangle_tool", "copy_level_button", "paste_level_button"})
        EXPECT_TRUE(names.contains(tool)) << tool;
    QList<QImage> seen;
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        const QImage g = button_glyph_image(n);
        ASSERT_FALSE(g.isNull());
        EXPECT_EQ(g.size(), QSize(16, 16));
        EXPECT_FALSE(button_glyph(n).isNull());
        // Each glyph is compared with those before it, which covers every pair once. Two buttons
        // that look alike would fail here.
        for (const QImage& other : seen) EXPECT_NE(g, other);
        seen << g;
    }
    EXPECT_TRUE(button_glyph_image("save_button").isNull());
    EXPECT_TRUE(button_glyph_image("").isNull());
    EXPECT_TRUE(button_glyph("nothing").isNull());
}

TEST_F(PicturesTest, PaletteGlyphShowsItsTileAsTheMapDoes) {
    for (const PaletteButtonInfo& b : kPaletteButtons) {
        SCOPED_TRACE(b.name);
        const PictureItem& it = list_->items.find(picture_of_code(b.code));
        const QImage& frame = list_->frame(it.index, 0);
        const QImage glyph = button_glyph_image(b.name);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb f = frame.pixel(x, y);
                // A transparent tile pixel shows the map's black ground, so the glyph must be
                // black there. Other pixels must match in colour, with alpha forced to opaque on
                // both sides.
                const QRgb want = qAlpha(f) == 0 ? qRgb(0, 0, 0) : f | 0xFF000000u;
                ASSERT_EQ(glyph.pixel(x, y) | 0xFF000000u, want) << x << "," << y;
            }
    }
}

TEST_F(PicturesTest, StatisticsPicturesStandOnTheirOwnBackground) {
    const QRgb face = statistics_background();
    for (int code = 1; code <= 40; ++code) {
        SCOPED_TRACE(code);
        const QImage pic = statistics_picture(code);
        ASSERT_EQ(pic.size(), QSize(16, 16));
        const PictureItem& it = list_->items.find(picture_of_code(code));
        const QImage& frame = list_->frame(it.index, 0);
        // The statistics window makes the bottom-left colour see-through: it must be the
        // background and nothing else of the tile.
        const QRgb corner = pic.pixel(0, 15);
        int corners = 0, background = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb f = frame.pixel(x, y);
                const QRgb p = pic.pixel(x, y);
                // Counts the transparent pixels of the tile, to be compared with the number of
                // pixels in the corner colour.
                background += qAlpha(f) == 0 ? 1 : 0;
                if (qAlpha(f) == 0)
                    EXPECT_EQ(p | 0xFF000000u, face | 0xFF000000u) << x << "," << y;
                else
                    EXPECT_EQ(p | 0xFF000000u, f | 0xFF000000u) << x << "," << y;
                corners += p == corner ? 1 : 0;
            }
        if (it.transparent) {
            EXPECT_EQ(corner | 0xFF000000u, face | 0xFF000000u);
            // Equal counts mean that no opaque pixel of the tile happens to have the background
            // colour; such a pixel would become a hole in the statistics window.
            EXPECT_EQ(corners, background);
        } else {
            // A tile without a key has no background to give up, so its corner colour must occur
            // once: that single pixel is all the window makes see-through.
            EXPECT_EQ(corners, 1);
        }
    }
    // Codes beside the table yield a null image here, not the fallback picture that
    // picture_of_code names for them.
    for (int code : {-1, 41, 255}) EXPECT_TRUE(statistics_picture(code).isNull()) << code;
}

TEST_F(PicturesTest, PictureSourceKnowsOnlyTheListsNames) {
    for (const QString& n : tile_picture_names()) EXPECT_FALSE(picture_source(n).isNull()) << n.toStdString();
    EXPECT_EQ(tile_picture_names().size(), 45);
    // The name is found in any case, as in the list: the picture is stored as "POM1".
    EXPECT_FALSE(picture_source("pom1").isNull());
    EXPECT_TRUE(picture_source("tool_single").isNull());
    EXPECT_TRUE(picture_source("nothing").isNull());
}
