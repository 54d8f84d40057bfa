/*
 * Cuts pictures into frames, blits the visible sprites into a 32-bit image and shows that image in
 * a Qt widget. PictureList::add does the costly work once: it applies the colour key,
 * premultiplies each frame and classes it by its alpha values, so draw_sprites can pick the
 * cheapest row routine per sprite. DrawingSurface holds two images: drawing goes to the back one,
 * flip swaps them, and paintEvent shows the front one. Call initialize before fill or flip, which
 * otherwise do nothing, and again after a resize, since the images keep their old size. Mouse
 * events leave through optional callbacks in whole pixels.
 */
#include "platform/drawing_surface.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// 0x00BBGGRR as a 32-bit pixel 0xAARRGGBB.
constexpr uint32_t rgb_of(uint32_t colour) {
    // Red and blue trade places, green stays: 0x000000FF becomes 0x00FF0000. The top byte comes
    // out 0, so a caller that needs an opaque pixel must add the alpha.
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// A pixel of premultiplied source over an opaque destination.
inline uint32_t blend(uint32_t src, uint32_t dst) {
    // Two channels share each multiplication, in 16-bit lanes. A product is at most 255 * 255 =
    // 65025, and the rounding terms keep it below 65536, so no lane carries into its neighbour.
    const uint32_t ia = 255u - (src >> 24);
    uint32_t rb = (dst & 0x00FF00FFu) * ia;
    uint32_t g = ((dst >> 8) & 0x00FF00FFu) * ia;
    // Divides by 255 with rounding: for channel 255 and ia 127, 32385 + 126 + 128 = 32639, and the
    // shift by 8 gives 127.
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    g = (g + ((g >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    // The plain sum cannot overflow a channel, because a premultiplied channel is at most its
    // alpha and the scaled destination at most 255 minus that alpha.
    return src + (rb | g);
}

// A row of an opaque frame. Rows are short (16 pixels): inline copies beat a call to memcpy.
inline void copy_opaque(const uint32_t* src, uint32_t* dst, int w) {
    int x = 0;
#ifdef __SSE2__
    // Unaligned loads and stores, since clipping can start a row at any pixel. The scalar loop
    // takes the remainder: a width of 18 is four steps here and two pixels there.
    for (; x + 4 <= w; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)));
#endif
    for (; x < w; ++x) dst[x] = src[x];
}

// A row of a keyed frame: its pixels are either opaque or 0, so the top bit selects, without a
// branch per pixel.
inline void copy_keyed(const uint32_t* src, uint32_t* dst, int w) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        // The arithmetic shift spreads the top bit over the whole pixel: all ones takes the
        // source, all zeros keeps the destination. Intermediate alpha would be copied or dropped,
        // not blended.
        const __m128i m = _mm_srai_epi32(s, 31);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_or_si128(_mm_and_si128(m, s), _mm_andnot_si128(m, d)));
    }
#endif
    for (; x < w; ++x) {
        const auto m = uint32_t(-int32_t(src[x] >> 31));
        dst[x] = (src[x] & m) | (dst[x] & ~m);
    }
}

const ImageSprite* image_sprite(const Sprite* s) {
    // Nearly every sprite is a TileSprite: compare the type before the general cast.
    if (typeid(*s) == typeid(TileSprite) || typeid(*s) == typeid(ImageSprite))
        return static_cast<const ImageSprite*>(s);
    // Reached by other derived classes; the result is null for a sprite that is no ImageSprite,
    // and draw_sprites skips it.
    return dynamic_cast<const ImageSprite*>(s);
}

}  // namespace

PictureItem& PictureList::add(const std::string& name, const QImage& picture, int pattern_width, int pattern_height,
                              bool transparent, uint32_t key) {
    PictureItem item;
    item.name = name;
    item.width = picture.width();
    item.height = picture.height();
    item.pattern_width = pattern_width > 0 ? pattern_width : 0;
    item.pattern_height = pattern_height > 0 ? pattern_height : 0;
    item.transparent = transparent;
    item.transparent_colour = transparent ? key : 0;

    // Cut before adding, so a failure leaves the list as it was.
    Frames cut;
    const int32_t count = item.pattern_count();
    if (count > 0) {
        // Unpremultiplied, so the key is compared with the picture's own colours; premultiplying
        // first would change those of translucent pixels.
        QImage src = picture.convertToFormat(QImage::Format_ARGB32);
        const int pw = item.effective_pattern_width();
        const int ph = item.effective_pattern_height();
        const int across = item.width / pw;
        const uint32_t key_pixel = rgb_of(key);
        cut.images.reserve(size_t(count));
        cut.opaque.reserve(size_t(count));
        for (int32_t f = 0; f < count; ++f) {
            // Frames run left to right, then down: with 4 across, frame 6 is column 2, row 1. The
            // copy has its own pixels, so the key pass below leaves the source picture alone.
            QImage frame = src.copy((f % across) * pw, (f / across) * ph, pw, ph);
            bool opaque = true;
            bool keyed = true;
            for (int y = 0; y < ph; ++y) {
                auto* line = reinterpret_cast<uint32_t*>(frame.scanLine(y));
                for (int x = 0; x < pw; ++x) {
                    // The key match ignores alpha. It must precede the alpha tests, so that a
                    // keyed pixel counts as transparent when the frame is classed.
                    if (transparent && (line[x] & 0x00FFFFFFu) == key_pixel) line[x] = 0;
                    const uint32_t a = line[x] >> 24;
                    if (a != 0xFFu) opaque = false;
                    if (a != 0xFFu && a != 0) keyed = false;
                }
            }
            frame.convertTo(QImage::Format_ARGB32_Premultiplied);  // transparent pixels become 0
            // A frame with only alpha 255 is kind 0, a mix of 0 and 255 is kind 1, and a single
            // pixel of alpha 128 makes it kind 2.
            const uint8_t kind = opaque ? 0 : keyed ? 1 : 2;
            // Take the address only after convertTo, which may replace the buffer. It stays valid
            // while the image is held in cut.images, so images and pixels must be kept and
            // replaced together.
            cut.pixels.push_back({frame.constBits(), frame.bytesPerLine(), pw, ph, kind});
            cut.images.push_back(std::move(frame));  // the pixels stay where they are
            cut.opaque.push_back(opaque);
        }
    }

    PictureItem& added = items.add(std::move(item));
    // The frames are stored under the index the item received. Slots created in between stay
    // empty, and lookups on them find no frame.
    if (frames_.size() <= size_t(added.index)) frames_.resize(size_t(added.index) + 1);
    frames_[size_t(added.index)] = std::move(cut);
    // The maxima only grow. Too large a value merely weakens the early rejection in draw_sprites;
    // too small a one would drop visible sprites.
    if (count > 0) {
        max_w_ = std::max(max_w_, added.effective_pattern_width());
        max_h_ = std::max(max_h_, added.effective_pattern_height());
    }
    return added;
}

const QImage& PictureList::frame(int32_t item_index, int32_t frame) const {
    // A bad index yields the null member image rather than a temporary, so the returned reference
    // does not dangle.
    if (item_index < 0 || size_t(item_index) >= frames_.size()) return none_;
    const Frames& f = frames_[size_t(item_index)];
    if (frame < 0 || size_t(frame) >= f.images.size()) return none_;
    return f.images[size_t(frame)];
}

bool PictureList::frame_opaque(int32_t item_index, int32_t frame) const {
    if (item_index < 0 || size_t(item_index) >= frames_.size()) return false;
    const Frames& f = frames_[size_t(item_index)];
    if (frame < 0 || size_t(frame) >= f.opaque.size()) return false;
    return f.opaque[size_t(frame)];
}

void draw_sprites(QImage& target, const RootSprite& root, const PictureList& images) {
    if (target.isNull()) return;
    // The row routines write raw 32-bit pixels, so other layouts are refused.
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        throw std::invalid_argument("DrawSprites: the surface must be RGB32 or premultiplied ARGB32");
    const int W = target.width();
    const int H = target.height();
    const double maxW = images.max_frame_width();
    const double max_h = images.max_frame_height();
    if (maxW <= 0 || max_h <= 0) return;
    // bits() detaches a shared image, so it is called once, before any row address is computed.
    uchar* const bits = target.bits();
    const qsizetype bpl = target.bytesPerLine();
    const double rx = root.x();
    const double ry = root.y();

    for (const Sprite* s : root.draw_list()) {
        // Most sprites of a big level lie off the surface: reject them on position alone.
        // (Comparing the unrounded sum is exact: the bounds are whole numbers.)
        const double fx = rx + s->x();
        const double fy = ry + s->y();
        // Written as a negated test so that NaN is rejected too. What passes lies between -maxW
        // and W, which also keeps the later casts to int in range.
        if (!(fx < W && fx > -maxW && fy < H && fy > -max_h)) continue;
        if (!s->visible) continue;
        const ImageSprite* is = image_sprite(s);
        if (!is || !is->picture) continue;
        const int32_t item = is->picture->index;
        // The address check ensures the picture belongs to this list; an index from another list
        // could select unrelated frames.
        if (item < 0 || size_t(item) >= images.frames_.size() || &images.items[item] != is->picture) continue;
        const PictureList::Frames& frames = images.frames_[size_t(item)];
        // The frame is the position taken toward zero: one of the frames for -1 < pos < count.
        const double pos = is->anim_pos;
        // Guards the unchecked index below. With 4 frames, 3.9 passes and 4.0 does not; NaN fails
        // as well.
        if (!(pos > -1.0 && pos < double(frames.pixels.size()))) continue;
        const PictureList::Pixels& img = frames.pixels[size_t(is->frame())];

        const int x0 = static_cast<int>(fx);  // toward zero, as the sprite's place is taken
        const int y0 = static_cast<int>(fy);
        const int left = std::max(x0, 0);
        const int top = std::max(y0, 0);
        const int right = std::min(x0 + img.width, W);
        const int bottom = std::min(y0 + img.height, H);
        // Still needed after the early test, which used the largest frame: with a maximum of 16,
        // an 8-pixel frame at -12 passes there but ends at -4.
        if (right <= left || bottom <= top) continue;

        const int w = right - left;
        const qsizetype src_bpl = img.stride;
        // Skips the clipped part of the frame: for x0 = -5 and width 16, left is 0, w is 11 and
        // the source starts 5 pixels, or 20 bytes, in.
        const uchar* src_row = img.bits + qsizetype(top - y0) * src_bpl + qsizetype(left - x0) * 4;
        uchar* dst_row = bits + qsizetype(top) * bpl + qsizetype(left) * 4;
        if (img.kind == 0) {
            for (int y = top; y < bottom; ++y, src_row += src_bpl, dst_row += bpl)
                copy_opaque(reinterpret_cast<const uint32_t*>(src_row), reinterpret_cast<uint32_t*>(dst_row), w);
        } else if (img.kind == 1) {
            for (int y = top; y < bottom; ++y, src_row += src_bpl, dst_row += bpl)
                copy_keyed(reinterpret_cast<const uint32_t*>(src_row), reinterpret_cast<uint32_t*>(dst_row), w);
        } else {
            for (int y = top; y < bottom; ++y, src_row += src_bpl, dst_row += bpl) {
                const auto* src = reinterpret_cast<const uint32_t*>(src_row);
                auto* dst = reinterpret_cast<uint32_t*>(dst_row);
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = src[x];
                    const uint32_t a = p >> 24;
                    if (a == 0xFFu)
                        dst[x] = p;
                    else if (a != 0)
                        dst[x] = blend(p, dst[x]);
                }
            }
        }
    }
}

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    // The front image covers the whole widget once initialised; paintEvent fills the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingSurface::initialize() {
    // At least one pixel each way, because a QImage of zero size is null and would read as not
    // initialised.
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    QImage back(w, h, QImage::Format_RGB32);
    QImage front(w, h, QImage::Format_RGB32);
    back.fill(0xFF000000u);
    front.fill(0xFF000000u);
    back_ = std::move(back);
    front_ = std::move(front);
    update();
}

void DrawingSurface::fill(uint32_t colour) {
    if (back_.isNull()) return;
    back_.fill(0xFF000000u | rgb_of(colour));
}

// After the swap the back image holds the frame shown before, not the one just drawn, so the next
// frame must cover whatever it does not want to keep.
void DrawingSurface::flip() {
    if (back_.isNull()) return;
    // The pacing is the frame timer's; a flip only swaps and asks for a repaint.
    std::swap(back_, front_);
    update();
}

void DrawingSurface::set_cursor_value(int value) {
    cursor_ = value;
    if (value == kNoPointer)
        setCursor(Qt::BlankCursor);
    else
        unsetCursor();
}

// On a release, Qt has already removed the released button from buttons(), so its flag is false
// here; the handler learns it from the separate button argument.
ShiftState DrawingSurface::shift_of(const QMouseEvent* e) {
    // The state at the moment of the event: a press already holds its button.
    const Qt::MouseButtons b = e->buttons();
    const Qt::KeyboardModifiers m = e->modifiers();
    ShiftState s;
    s.shift = m.testFlag(Qt::ShiftModifier);
    s.ctrl = m.testFlag(Qt::ControlModifier);
    s.alt = m.testFlag(Qt::AltModifier);
    s.left = b.testFlag(Qt::LeftButton);
    s.right = b.testFlag(Qt::RightButton);
    s.middle = b.testFlag(Qt::MiddleButton);
    return s;
}

namespace {

// Buttons other than right and middle, side buttons included, are reported as left.
MouseButton button_of(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return right_button;
        case Qt::MiddleButton:
            return middle_button;
        default:
            return left_button;
    }
}

// Whole pixels: floor, so -0.5 is pixel -1 (rounding would make it 0).
int pixel(double v) {
    const double f = std::floor(v);
    // Converting a double outside the range of int is undefined, so extremes are clamped; NaN
    // fails both comparisons and gives the positive limit.
    if (!(f > -1e9 && f < 1e9)) return f < 0 ? -1000000000 : 1000000000;
    return static_cast<int>(f);
}

}  // namespace

void DrawingSurface::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (front_.isNull()) {
        // The opaque-paint attribute stops Qt from erasing the background, so this handler must
        // paint the exposed area itself.
        p.fillRect(e->rect(), palette().button());
        return;
    }
    p.drawImage(0, 0, front_);
    // After a resize the image may not cover the widget until the next initialisation.
    const QRect covered(0, 0, front_.width(), front_.height());
    // If the widget grew from 200 to 300 pixels wide, this fills the exposed part of the 100-pixel
    // strip on the right.
    for (const QRect& r : QRegion(e->rect()).subtracted(covered)) p.fillRect(r, palette().button());
}

void DrawingSurface::mousePressEvent(QMouseEvent* e) {
    if (on_mouse_down)
        on_mouse_down(button_of(e->button()), shift_of(e), pixel(e->position().x()), pixel(e->position().y()));
}

// Positions are relative to the widget and can be negative or past its edge while a button is held
// and dragged outside.
void DrawingSurface::mouseMoveEvent(QMouseEvent* e) {
    if (on_mouse_move) on_mouse_move(shift_of(e), pixel(e->position().x()), pixel(e->position().y()));
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* e) {
    if (on_mouse_up)
        on_mouse_up(button_of(e->button()), shift_of(e), pixel(e->position().x()), pixel(e->position().y()));
}
