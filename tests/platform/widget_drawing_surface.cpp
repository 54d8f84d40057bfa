// The image list's pattern cutting and colour keys, the sprite drawing, and the drawing control's
// fill, flip, pointer and mouse state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "platform/drawing_surface.h"

// Readable failures.
static void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << "x" << r.height() << ")";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QColor, not in the unnamed one below.
static void PrintTo(const QColor& c, std::ostream* os) {
    *os << "QColor(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha() << ")";
}

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr uint32_t kWhite = 0xFFFFFF;
// In hex 0x1D94F7: the lowest byte F7 is red, 94 is green and 1D is blue.
constexpr uint32_t pomb_key = 1938679;  // red 247, green 148, blue 29

// RGB32 keeps no alpha, so the picture is opaque whatever alpha the colour has.
QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// An 80 x 96 picture whose 16 x 16 blocks are coloured by their column and row.
QColor block_colour(int col, int row) { return QColor(10 + col * 40, 10 + row * 40, 77); }
// Five columns and six rows. Red tells the column, 10 to 170, and green the row, 10 to 210, so no
// two blocks share a colour and a pixel shows which frame it came from.
QImage blocks_picture() {
    QImage img(80, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 80; ++x) img.setPixelColor(x, y, block_colour(x / 16, y / 16));
    return img;
}

// fromRgb() ignores alpha, so this compares colour alone; tests about transparency read the pixel
// itself.
QColor at(const QImage& img, int x, int y) { return QColor::fromRgb(img.pixel(x, y)); }

}  // namespace

TEST(PictureList, FindsItemsWithoutRegardToCase) {
    PictureList list;
    list.add("POM1", solid(16, 16, Qt::blue), 16, 16, true, 0xFF0000);
    list.add("pomj", blocks_picture(), 16, 16, true, kBlack);
    EXPECT_EQ(list.items.find("pom1").name, "POM1");
    EXPECT_EQ(list.items.find("PomJ").index, 1);
    // A missing name throws; callers never get a null item to test for.
    EXPECT_THROW(list.items.find("pomx"), PictureNotFound);
}

TEST(PictureList, CutsPicturesIntoPatterns) {
    // frames is the expected count, frame_w and frame_h the size of each; both sizes are 0 where
    // no frame exists and the loop below doesn't run.
    struct Case {
        int w, h, pw, ph, frames, frame_w, frame_h;
    };
    const Case cases[] = {
        {80, 96, 16, 16, 30, 16, 16},                             // the electron: 5 across, 6 down
        {16, 16, 16, 16, 1, 16, 16},  {14, 14, 0, 0, 1, 14, 14},  // 0 x 0: the whole picture
        {15, 15, 16, 16, 0, 0, 0},                                // smaller than one pattern: no frame at all
        {40, 20, 16, 16, 2, 16, 16},                              // what is left over at the edges is not a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.pw << "x" << c.ph);
        PictureList list;
        const PictureItem& item = list.add("p", solid(c.w, c.h, Qt::gray), c.pw, c.ph, false, 0);
        EXPECT_EQ(item.pattern_count(), c.frames);
        for (int f = 0; f < c.frames; ++f) {
            const QImage& img = list.frame(item.index, f);
            ASSERT_FALSE(img.isNull());
            EXPECT_EQ(img.size(), QSize(c.frame_w, c.frame_h));
            // Frames share one format with alpha even when the source has none, so code that draws
            // them meets a single pixel layout.
            EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
        }
        // One past the last index and -1 both give a null image instead of failing. For the 15 x
        // 15 picture this means frame 0 itself.
        EXPECT_TRUE(list.frame(item.index, c.frames).isNull());
        EXPECT_TRUE(list.frame(item.index, -1).isNull());
    }
    // Even an item index that doesn't exist is answered, with a null image that doesn't count as
    // opaque.
    PictureList empty;
    EXPECT_TRUE(empty.frame(0, 0).isNull());
    EXPECT_FALSE(empty.frame_opaque(0, 0));
}

TEST(PictureList, FramesRunRowByRowFromTheTopLeft) {
    PictureList list;
    const int item = list.add("pomj", blocks_picture(), 16, 16, true, kBlack).index;
    struct Case {
        int frame, col, row;
    };
    // The frame number is row * 5 + column: 12 is row 2, column 2, and 29 is row 5, column 4, the
    // last one.
    for (Case c : {Case{0, 0, 0}, Case{4, 4, 0}, Case{5, 0, 1}, Case{12, 2, 2}, Case{29, 4, 5}}) {
        SCOPED_TRACE(c.frame);
        const QImage& img = list.frame(item, c.frame);
        ASSERT_FALSE(img.isNull());
        // Opposite corners, so a frame cut a few pixels off would show a neighbour's colour in one
        // of them.
        EXPECT_EQ(at(img, 0, 0), block_colour(c.col, c.row));
        EXPECT_EQ(at(img, 15, 15), block_colour(c.col, c.row));
    }
}

TEST(PictureList, KeyColourPixelsBecomeTransparentAndOthersStay) {
    // The key is 0x00BBGGRR: 1938679 is red 247, green 148, blue 29; its mirror image stays.
    QImage pic = solid(16, 16, QColor(29, 148, 247));
    pic.setPixelColor(3, 4, QColor(247, 148, 29));
    pic.setPixelColor(15, 15, QColor(247, 148, 29));
    // One step away from the key in blue: the match has to be exact, or this pixel would vanish.
    pic.setPixelColor(0, 0, QColor(247, 148, 28));

    PictureList list;
    const int keyed = list.add("pomb", pic, 16, 16, true, pomb_key).index;
    const int plain = list.add("plain", pic, 16, 16, false, pomb_key).index;

    const QImage& k = list.frame(keyed, 0);
    EXPECT_EQ(qAlpha(k.pixel(3, 4)), 0);
    EXPECT_EQ(qAlpha(k.pixel(15, 15)), 0);
    // qRgb() sets alpha to 255, so equality also proves that the pixel stayed opaque.
    EXPECT_EQ(k.pixel(0, 0), qRgb(247, 148, 28));
    EXPECT_EQ(k.pixel(8, 8), qRgb(29, 148, 247));
    EXPECT_FALSE(list.frame_opaque(keyed, 0));

    // Without a key the same pixels are drawn.
    EXPECT_EQ(list.frame(plain, 0).pixel(3, 4), qRgb(247, 148, 29));
    EXPECT_TRUE(list.frame_opaque(plain, 0));

    // A key that no pixel has leaves the frame opaque.
    EXPECT_TRUE(list.frame_opaque(list.add("white", pic, 0, 0, true, kWhite).index, 0));
}

// A small scene: a 64 x 48 surface, an image list and a root sprite.
class DrawSpritesTest : public testing::Test {
protected:
    DrawSpritesTest() : surface(64, 48, QImage::Format_RGB32) {
        surface.fill(Qt::black);
        // The pointers are kept while more pictures are added, here and in the tests. This works
        // only as long as add() doesn't move the items already in the list.
        red = &images.add("red", solid(16, 16, Qt::red), 16, 16, false, 0);
        green = &images.add("green", solid(16, 16, Qt::green), 16, 16, false, 0);
        QImage ring = solid(16, 16, Qt::white);
        // The key covers columns and rows 4 to 11, leaving a white frame 4 pixels wide.
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) ring.setPixelColor(x, y, Qt::red);
        keyed = &images.add("ring", ring, 16, 16, true, kRed);  // the red middle is the key
        anim = &images.add("pomj", blocks_picture(), 16, 16, true, kBlack);
        none = &images.add("unkown", solid(15, 15, Qt::blue), 16, 16, false, 0);
    }

    // The root owns the sprite, so root.clear() or the end of the fixture frees it. The picture is
    // borrowed and has to stay alive while the sprite is drawn.
    TileSprite* sprite(const PictureItem* item, double x, double y, int z = 0) {
        auto* s = new TileSprite(&root);
        s->picture = item;
        s->width = item->effective_pattern_width();
        s->height = item->effective_pattern_height();
        s->set_pos(x, y);
        s->set_z(z);
        return s;
    }
    void draw() { draw_sprites(surface, root, images); }
    QColor px(int x, int y) const { return at(surface, x, y); }
    // The bounding box of every pixel that is not black.
    QRect painted() const {
        // Starts as an empty rectangle, which is also the result when nothing was painted. The
        // mask drops the alpha byte, which RGB32 sets even for black.
        QRect r;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if ((surface.pixel(x, y) & 0xFFFFFFu) != 0) r |= QRect(x, y, 1, 1);
        return r;
    }

    QImage surface;
    PictureList images;
    // Declared after images and so destroyed before it: the sprites go first, then the pictures
    // they point to.
    RootSprite root;
    const PictureItem *red, *green, *keyed, *anim, *none;
};

TEST_F(DrawSpritesTest, DrawsInZOrderAndANewerSpriteOfEqualZLiesBeneath) {
    sprite(red, 0, 0);
    sprite(green, 0, 0);  // newer, same z: drawn first, so the red one covers it
    sprite(green, 20, 0, 5);
    sprite(red, 20, 0);  // lower z: beneath although newer
    draw();
    // At (8, 8) age decides between two sprites of z 0; at (28, 8) z 5 wins over z 0, whatever the
    // age.
    EXPECT_EQ(px(8, 8), QColor(Qt::red));
    EXPECT_EQ(px(28, 8), QColor(Qt::green));
}

TEST_F(DrawSpritesTest, KeyPixelsShowWhatLiesBeneath) {
    sprite(green, 0, 0);
    sprite(keyed, 0, 0, 1);
    draw();
    EXPECT_EQ(px(0, 0), QColor(Qt::white));
    EXPECT_EQ(px(8, 8), QColor(Qt::green));
    // (11, 4) is the last key pixel of its row and (12, 4) the first white one after it, so an
    // error of one column shows.
    EXPECT_EQ(px(11, 4), QColor(Qt::green));
    EXPECT_EQ(px(12, 4), QColor(Qt::white));
}

TEST_F(DrawSpritesTest, BlendsPixelsOfPartialAlpha) {
    // Pictures with an alpha channel of their own are drawn over what lies beneath.
    QImage glass(16, 16, QImage::Format_ARGB32);
    // Over full green this gives red 255 * 128 / 255 = 128 and green 255 * 127 / 255 = 127. The
    // checks allow 1 either way for rounding.
    glass.fill(QColor(255, 0, 0, 128));
    glass.setPixelColor(0, 0, QColor(0, 0, 255, 255));
    // Alpha 0 with a blue colour: none of the blue may leak into the green below.
    glass.setPixelColor(1, 0, QColor(0, 0, 255, 0));
    const PictureItem* item = &images.add("glass", glass, 0, 0, false, 0);
    // No key is used here, so the frame counts as not opaque through its own alpha. Were it taken
    // as opaque, it would be copied over the green without blending.
    EXPECT_FALSE(images.frame_opaque(item->index, 0));
    sprite(green, 0, 0);
    sprite(item, 0, 0, 1);
    draw();
    const QColor mid = px(8, 8);
    EXPECT_NEAR(mid.red(), 128, 1);
    EXPECT_NEAR(mid.green(), 127, 1);
    EXPECT_EQ(mid.blue(), 0);
    EXPECT_EQ(px(0, 0), QColor(Qt::blue));
    EXPECT_EQ(px(1, 0), QColor(Qt::green));
}

TEST_F(DrawSpritesTest, ClipsAtEveryEdgeAndSkipsSpritesOutside) {
    struct Case {
        double x, y;
        std::optional<QRect> drawn;
    };
    // At (60, -15) a 16 x 16 sprite keeps columns 60 to 63 and only its last row, hence 4 x 1.
    // Converting NaN, infinity or 1e12 to a 32-bit int is undefined in C++, so such positions have
    // to be sorted out while they are still doubles.
    const Case cases[] = {
        {-8, -8, QRect(0, 0, 8, 8)},
        {56, 40, QRect(56, 40, 8, 8)},
        {-8, 20, QRect(0, 20, 8, 16)},
        {60, -15, QRect(60, 0, 4, 1)},
        {64, 0, std::nullopt},  // starts at the right edge
        {0, 48, std::nullopt},
        {-16, 0, std::nullopt},  // ends at the left edge
        {0, -16, std::nullopt},
        {1e12, 0, std::nullopt},
        {-1e12, -1e12, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), 0, std::nullopt},
        {0, std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Frees the sprite of the case before; together with the black fill, each case starts from
        // an empty scene.
        root.clear();
        surface.fill(Qt::black);
        sprite(red, c.x, c.y);
        draw();
        // nullopt turns into an empty rectangle, which is what painted() gives for an untouched
        // surface.
        EXPECT_EQ(painted(), c.drawn.value_or(QRect()));
    }
}

TEST_F(DrawSpritesTest, AppliesTheViewOffsetAndTakesPositionsTowardZero) {
    struct Case {
        double root_x, root_y, x, y;
        QRect drawn;
    };
    // The root's position is added to the sprite's: 16 + -24 = -8, so 8 columns remain at the left
    // edge, while 16 + -32 = -16 leaves none. In the last case, truncating each part first would
    // give 10 - 11 = -1 and lose a column.
    const Case cases[] =
        {
            {16, 16, 0, 0, QRect(16, 16, 16, 16)},
            {16, 16, -24, 0, QRect(0, 16, 8, 16)},
            {16, 16, -32, 0, QRect()},
            {0, 0, 2.7, 3.9, QRect(2, 3, 16, 16)},
            {0, 0, -0.5, -0.9, QRect(0, 0, 16, 16)},    // toward zero: 0, where floor gives -1
            {0, 0, -1.5, 0, QRect(0, 0, 15, 16)},       // -1: one column cut off
            {10.5, 0, -11.25, 0, QRect(0, 0, 16, 16)},  // the sum -0.75 is taken, not each part
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.root_x << "+" << c.x << ", " << c.root_y << "+" << c.y);
        root.clear();
        surface.fill(Qt::black);
        root.set_pos(c.root_x, c.root_y);
        sprite(red, c.x, c.y);
        draw();
        EXPECT_EQ(painted(), c.drawn);
    }
}

TEST_F(DrawSpritesTest, DrawsTheFrameOfTheIntegerPartOfThePosition) {
    struct Case {
        double pos;
        std::optional<int> frame;
    };
    // Anything above -1 and below 0 truncates to frame 0, but -1.0 is frame -1, which doesn't
    // exist. 29.999 is still the last frame and 30.0 is past it.
    const Case cases[] = {{0, 0},
                          {4.99, 4},
                          {5.0, 5},
                          {29.0, 29},
                          {-0.5, 0},
                          {-0.99, 0},
                          {-1.0, std::nullopt},
                          {29.999, 29},
                          {30.0, std::nullopt},
                          {std::numeric_limits<double>::quiet_NaN(), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        root.clear();
        surface.fill(Qt::black);
        TileSprite* s = sprite(anim, 0, 0);
        // Even with a count of 30 and looping on, position 30.0 draws nothing: drawing doesn't
        // wrap the position round to the first frame.
        s->anim_count = 30;
        s->anim_looped = true;
        s->anim_pos = c.pos;
        draw();
        if (c.frame)
            EXPECT_EQ(px(8, 8), block_colour(*c.frame % 5, *c.frame / 5));
        else
            EXPECT_EQ(painted(), QRect());
    }
}

TEST_F(DrawSpritesTest, SkipsHiddenSpritesAndPicturesWithoutFrames) {
    sprite(red, 0, 0)->visible = false;
    sprite(none, 20, 0);  // 15 x 15 under a 16 x 16 pattern: nothing to draw
    // Never given a picture, so drawing has to cope with a sprite that has none.
    auto* bare = new TileSprite(&root);
    bare->set_pos(40, 0);
    draw();
    EXPECT_EQ(painted(), QRect());

    // A picture of another list is not this list's item of the same index.
    PictureList other;
    // Index 0, name and size are the same as those of red in images, so drawing has to tell them
    // apart by the item itself. Going by the index alone would paint a red square.
    const PictureItem& foreign = other.add("red", solid(16, 16, Qt::red), 16, 16, false, 0);
    sprite(&foreign, 0, 20);
    draw();
    EXPECT_EQ(painted(), QRect());
}

TEST_F(DrawSpritesTest, FillsAWholeLevelExactlyOnce) {
    // A grid of sprites over a surface whose size is no multiple of 16, under an odd offset.
    root.set_pos(-5, 7);
    // 10 x 10 sprites reach from (-5, 7) to beyond the right and bottom edges, so only the rows
    // above 7 stay black.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) sprite((r + c) % 2 ? red : green, c * 16, r * 16);
    draw();
    for (int y = 0; y < 48; y += 3)
        for (int x = 0; x < 64; x += 3) {
            if (y < 7) {
                EXPECT_EQ(px(x, y), QColor(Qt::black)) << x << "," << y;
                continue;
            }
            // Undoes the offset to find the cell: x 9 gives 14 / 16 = 0 and x 12 gives 17 / 16 =
            // 1. Rows above 7 were dealt with before, so neither dividend is negative.
            const int c = (x + 5) / 16, r = (y - 7) / 16;
            EXPECT_EQ(px(x, y), QColor((r + c) % 2 ? Qt::red : Qt::green)) << x << "," << y;
        }
}

TEST(DrawSpritesSurface, RejectsASurfaceItCannotWrite) {
    PictureList images;
    images.add("red", solid(16, 16, Qt::red), 16, 16, false, 0);
    RootSprite root;
    QImage small(8, 8, QImage::Format_RGB16);
    // The root has no sprites, so the format is checked even when there is nothing to draw.
    EXPECT_THROW(draw_sprites(small, root, images), std::invalid_argument);
    // A null image isn't in a 32-bit format either, but it has no pixels to write, so it is
    // accepted and nothing happens.
    QImage null;
    EXPECT_NO_THROW(draw_sprites(null, root, images));
}

TEST(DrawingSurface, FillsWithColourValuesInBlueGreenRedOrder) {
    DrawingSurface draw;
    draw.resize(10, 6);
    // The surface takes the widget's size at this moment, so the resize has to come first.
    draw.initialize();
    ASSERT_TRUE(draw.initialized());
    EXPECT_EQ(draw.surface().size(), QSize(10, 6));
    EXPECT_EQ(draw.surface().depth(), 32);

    draw.fill(1938679);
    EXPECT_EQ(draw.surface().pixelColor(9, 5), QColor(247, 148, 29));
    // fill() writes to the back surface; flip() is what brings it to the front image, the one that
    // is painted.
    draw.flip();
    EXPECT_EQ(draw.front_image().pixelColor(0, 0), QColor(247, 148, 29));
    draw.fill(0x00FF0000);  // blue
    EXPECT_EQ(draw.surface().pixelColor(3, 3), QColor(0, 0, 255));
    EXPECT_EQ(draw.front_image().pixelColor(3, 3), QColor(247, 148, 29));  // until the next flip

    // Re-initialising follows the widget; an empty widget still gets a surface.
    draw.resize(0, 0);
    draw.initialize();
    EXPECT_EQ(draw.surface().size(), QSize(1, 1));

    // Before initialize() there is no surface, and fill() and flip() have to put up with that.
    DrawingSurface fresh;
    EXPECT_FALSE(fresh.initialized());
    EXPECT_NO_THROW(fresh.fill(0));
    EXPECT_NO_THROW(fresh.flip());
}

TEST(DrawingSurface, PointerValues) {
    QWidget window;
    // A child of the window, which deletes it.
    DrawingSurface& draw = *new DrawingSurface(&window);
    draw.set_cursor_value(kNoPointer);
    // Qt sets this attribute while a widget has a pointer of its own. With it set, the blank shape
    // hides the pointer over this control instead of the parent's being shown.
    EXPECT_TRUE(draw.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(draw.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(draw.cursor_value(), -1);
    draw.set_cursor_value(kDefaultPointer);
    EXPECT_FALSE(draw.testAttribute(Qt::WA_SetCursor));  // the parent's pointer shows again
    EXPECT_EQ(draw.cursor_value(), 0);
}

// What the view's three mouse handlers receive.
struct MouseLog {
    struct Call {
        char kind;  // 'd'own, 'm'ove, 'u'p
        // Empty for a move, whose handler is given no button.
        std::optional<MouseButton> button;
        ShiftState shift;
        int x, y;
    };
    std::vector<Call> calls;
    // The handlers keep this log's address, so it has to stay in place as long as the surface can
    // still receive mouse events.
    void attach(DrawingSurface& d) {
        d.on_mouse_down = [this](MouseButton b, ShiftState s, int x, int y) { calls.push_back({'d', b, s, x, y}); };
        d.on_mouse_move = [this](ShiftState s, int x, int y) { calls.push_back({'m', std::nullopt, s, x, y}); };
        d.on_mouse_up = [this](MouseButton b, ShiftState s, int x, int y) { calls.push_back({'u', b, s, x, y}); };
    }
};

TEST(DrawingSurface, MouseHandlersSeeTheButtonsHeldAtTheEvent) {
    DrawingSurface draw;
    draw.resize(100, 80);
    // Without tracking, Qt sends moves only while a button is held, and the handler would miss the
    // others.
    EXPECT_TRUE(draw.hasMouseTracking());
    MouseLog log;
    log.attach(draw);

    // The left button stays down through the move and the second press, so the calls below see
    // left, left, left and right, right, and at last neither.
    QTest::mousePress(&draw, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 7));
    QTest::mouseMove(&draw, QPoint(9, 3));
    QTest::mousePress(&draw, Qt::RightButton, Qt::NoModifier, QPoint(9, 3));
    QTest::mouseRelease(&draw, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4));
    QTest::mouseRelease(&draw, Qt::RightButton, Qt::NoModifier, QPoint(11, 4));

    // Fatal on a mismatch, as the lines below index into the calls.
    ASSERT_EQ(log.calls.size(), 5u);
    const auto& press = log.calls[0];
    EXPECT_EQ(press.kind, 'd');
    EXPECT_EQ(press.button, left_button);
    EXPECT_TRUE(press.shift.left);  // a press already holds its button
    EXPECT_TRUE(press.shift.shift);
    EXPECT_FALSE(press.shift.right);
    EXPECT_EQ(std::pair(press.x, press.y), std::pair(5, 7));

    const auto& drag = log.calls[1];
    EXPECT_EQ(drag.kind, 'm');
    EXPECT_TRUE(drag.shift.left);
    // Shift was held for the press only; modifiers are taken from each event and not remembered.
    EXPECT_FALSE(drag.shift.shift);
    EXPECT_EQ(std::pair(drag.x, drag.y), std::pair(9, 3));

    const auto& second = log.calls[2];
    EXPECT_EQ(second.button, right_button);
    EXPECT_TRUE(second.shift.left);
    EXPECT_TRUE(second.shift.right);

    // A release no longer holds the button it lets go of.
    const auto& up_left = log.calls[3];
    EXPECT_EQ(up_left.kind, 'u');
    EXPECT_EQ(up_left.button, left_button);
    EXPECT_FALSE(up_left.shift.left);
    EXPECT_TRUE(up_left.shift.right);
    EXPECT_EQ(log.calls[4].button, right_button);
    EXPECT_FALSE(log.calls[4].shift.right);
}

TEST(DrawingSurface, MousePositionsAreFlooredToWholePixels) {
    DrawingSurface draw;
    draw.resize(100, 80);
    MouseLog log;
    log.attach(draw);
    // Floor, not truncation: -0.5 becomes -1, so a point just outside the left edge doesn't count
    // as column 0. Sprite positions are taken toward zero instead.
    const struct {
        QPointF pos;
        int x, y;
    } cases[] = {{{3.7, 4.2}, 3, 4}, {{-0.5, 2.5}, -1, 2}, {{-1.0, -0.01}, -1, -1}, {{99.99, 0.5}, 99, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x() << ", " << c.pos.y());
        log.calls.clear();
        // Built by hand because the QTest calls take whole pixels and couldn't carry a fraction.
        QMouseEvent move(QEvent::MouseMove, c.pos, draw.mapToGlobal(c.pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier,
                         QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(&draw, &move);
        // The button is given twice: once as the one that changed and once among those held, which
        // is where the handler's right flag can come from.
        QMouseEvent press(QEvent::MouseButtonPress, c.pos, draw.mapToGlobal(c.pos), Qt::RightButton, Qt::RightButton,
                          Qt::ControlModifier, QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(&draw, &press);
        ASSERT_EQ(log.calls.size(), 2u);
        for (const auto& call : log.calls) EXPECT_EQ(std::pair(call.x, call.y), std::pair(c.x, c.y));
        EXPECT_FALSE(log.calls[0].shift.left || log.calls[0].shift.right);
        EXPECT_TRUE(log.calls[1].shift.right);
        EXPECT_TRUE(log.calls[1].shift.ctrl);
    }
}

TEST(DrawingSurface, PaintsTheFrontImage) {
    DrawingSurface draw;
    draw.resize(20, 10);
    draw.initialize();
    draw.fill(pomb_key);
    draw.flip();
    // grab() has the widget paint itself into a pixmap, so this goes through the real paint event
    // without a window on the screen.
    const QImage shot = draw.grab().toImage();
    // The far corner, which is reached only if the image covers the whole 20 x 10 widget.
    EXPECT_EQ(shot.pixelColor(19, 9), QColor(247, 148, 29));
}
