#include "platform/dxdraw.h"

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
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// A pixel of premultiplied source over an opaque destination.
inline uint32_t blend(uint32_t src, uint32_t dst) {
    const uint32_t ia = 255u - (src >> 24);
    uint32_t rb = (dst & 0x00FF00FFu) * ia;
    uint32_t g = ((dst >> 8) & 0x00FF00FFu) * ia;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    g = (g + ((g >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return src + (rb | g);
}

// A row of an opaque frame. Rows are short (16 pixels): inline copies beat a call to memcpy.
inline void copy_opaque(const uint32_t* src, uint32_t* dst, int w) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= w; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)));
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
        const __m128i m = _mm_srai_epi32(s, 31);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_and_si128(m, s), _mm_andnot_si128(m, d)));
    }
#endif
    for (; x < w; ++x) {
        const uint32_t m = uint32_t(-int32_t(src[x] >> 31));
        dst[x] = (src[x] & m) | (dst[x] & ~m);
    }
}

const TImageSprite* image_sprite(const TSprite* s) {
    // Nearly every sprite is a TtmpSprite: compare the type before the general cast.
    if (typeid(*s) == typeid(TtmpSprite) || typeid(*s) == typeid(TImageSprite))
        return static_cast<const TImageSprite*>(s);
    return dynamic_cast<const TImageSprite*>(s);
}

}  // namespace

TPictureCollectionItem& TDXImageList::Add(const std::string& name, const QImage& picture, int patternWidth,
                                          int patternHeight, bool transparent, uint32_t key) {
    TPictureCollectionItem item;
    item.Name = name;
    item.Width = picture.width();
    item.Height = picture.height();
    item.PatternWidth = patternWidth > 0 ? patternWidth : 0;
    item.PatternHeight = patternHeight > 0 ? patternHeight : 0;
    item.Transparent = transparent;
    item.TransparentColor = transparent ? key : 0;

    // Cut before adding, so a failure leaves the list as it was.
    Frames cut;
    const int32_t count = item.PatternCount();
    if (count > 0) {
        QImage src = picture.convertToFormat(QImage::Format_ARGB32);
        const int pw = item.EffectivePatternWidth();
        const int ph = item.EffectivePatternHeight();
        const int across = item.Width / pw;
        const uint32_t keyPixel = rgb_of(key);
        cut.images.reserve(size_t(count));
        cut.opaque.reserve(size_t(count));
        for (int32_t f = 0; f < count; ++f) {
            QImage frame = src.copy((f % across) * pw, (f / across) * ph, pw, ph);
            bool opaque = true;
            bool keyed = true;
            for (int y = 0; y < ph; ++y) {
                auto* line = reinterpret_cast<uint32_t*>(frame.scanLine(y));
                for (int x = 0; x < pw; ++x) {
                    if (transparent && (line[x] & 0x00FFFFFFu) == keyPixel) line[x] = 0;
                    const uint32_t a = line[x] >> 24;
                    if (a != 0xFFu) opaque = false;
                    if (a != 0xFFu && a != 0) keyed = false;
                }
            }
            frame.convertTo(QImage::Format_ARGB32_Premultiplied);  // transparent pixels become 0
            const uint8_t kind = opaque ? 0 : keyed ? 1 : 2;
            cut.pixels.push_back({frame.constBits(), frame.bytesPerLine(), pw, ph, kind});
            cut.images.push_back(std::move(frame));  // the pixels stay where they are
            cut.opaque.push_back(opaque);
        }
    }

    TPictureCollectionItem& added = Items.Add(std::move(item));
    if (frames_.size() <= size_t(added.Index)) frames_.resize(size_t(added.Index) + 1);
    frames_[size_t(added.Index)] = std::move(cut);
    if (count > 0) {
        max_w_ = std::max(max_w_, added.EffectivePatternWidth());
        max_h_ = std::max(max_h_, added.EffectivePatternHeight());
    }
    return added;
}

const QImage& TDXImageList::Frame(int32_t itemIndex, int32_t frame) const {
    if (itemIndex < 0 || size_t(itemIndex) >= frames_.size()) return none_;
    const Frames& f = frames_[size_t(itemIndex)];
    if (frame < 0 || size_t(frame) >= f.images.size()) return none_;
    return f.images[size_t(frame)];
}

bool TDXImageList::FrameOpaque(int32_t itemIndex, int32_t frame) const {
    if (itemIndex < 0 || size_t(itemIndex) >= frames_.size()) return false;
    const Frames& f = frames_[size_t(itemIndex)];
    if (frame < 0 || size_t(frame) >= f.opaque.size()) return false;
    return f.opaque[size_t(frame)];
}

void DrawSprites(QImage& target, const TSpriteEngine& root, const TDXImageList& images) {
    if (target.isNull()) return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        throw std::invalid_argument("DrawSprites: the surface must be RGB32 or premultiplied ARGB32");
    const int W = target.width();
    const int H = target.height();
    const double maxW = images.MaxFrameWidth();
    const double maxH = images.MaxFrameHeight();
    if (maxW <= 0 || maxH <= 0) return;
    uchar* const bits = target.bits();
    const qsizetype bpl = target.bytesPerLine();
    const double rx = root.X();
    const double ry = root.Y();

    for (const TSprite* s : root.DrawList()) {
        // Most sprites of a big level lie off the surface: reject them on position alone.
        // (Comparing the unrounded sum is exact: the bounds are whole numbers.)
        const double fx = rx + s->X();
        const double fy = ry + s->Y();
        if (!(fx < W && fx > -maxW && fy < H && fy > -maxH)) continue;
        if (!s->Visible) continue;
        const TImageSprite* is = image_sprite(s);
        if (!is || !is->Image) continue;
        const int32_t item = is->Image->Index;
        if (item < 0 || size_t(item) >= images.frames_.size() || &images.Items[item] != is->Image) continue;
        const TDXImageList::Frames& frames = images.frames_[size_t(item)];
        // The frame is the position taken toward zero: one of the frames for -1 < pos < count.
        const double pos = is->AnimPos;
        if (!(pos > -1.0 && pos < double(frames.pixels.size()))) continue;
        const TDXImageList::Pixels& img = frames.pixels[size_t(is->Frame())];

        const int x0 = static_cast<int>(fx);  // toward zero, as the sprite's place is taken
        const int y0 = static_cast<int>(fy);
        const int left = std::max(x0, 0);
        const int top = std::max(y0, 0);
        const int right = std::min(x0 + img.width, W);
        const int bottom = std::min(y0 + img.height, H);
        if (right <= left || bottom <= top) continue;

        const int w = right - left;
        const qsizetype srcBpl = img.stride;
        const uchar* srcRow = img.bits + qsizetype(top - y0) * srcBpl + (left - x0) * 4;
        uchar* dstRow = bits + qsizetype(top) * bpl + qsizetype(left) * 4;
        if (img.kind == 0) {
            for (int y = top; y < bottom; ++y, srcRow += srcBpl, dstRow += bpl)
                copy_opaque(reinterpret_cast<const uint32_t*>(srcRow), reinterpret_cast<uint32_t*>(dstRow), w);
        } else if (img.kind == 1) {
            for (int y = top; y < bottom; ++y, srcRow += srcBpl, dstRow += bpl)
                copy_keyed(reinterpret_cast<const uint32_t*>(srcRow), reinterpret_cast<uint32_t*>(dstRow), w);
        } else {
            for (int y = top; y < bottom; ++y, srcRow += srcBpl, dstRow += bpl) {
                const auto* src = reinterpret_cast<const uint32_t*>(srcRow);
                auto* dst = reinterpret_cast<uint32_t*>(dstRow);
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = src[x];
                    const uint32_t a = p >> 24;
                    if (a == 0xFFu) dst[x] = p;
                    else if (a != 0) dst[x] = blend(p, dst[x]);
                }
            }
        }
    }
}

TDXDraw::TDXDraw(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // The front image covers the whole widget once initialised; paintEvent fills the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDXDraw::Initialize() {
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

void TDXDraw::Fill(uint32_t colour) {
    if (back_.isNull()) return;
    back_.fill(0xFF000000u | rgb_of(colour));
}

void TDXDraw::Flip() {
    if (back_.isNull()) return;
    // The pacing is the frame timer's; a flip only swaps and asks for a repaint.
    std::swap(back_, front_);
    update();
}

void TDXDraw::SetCursorValue(int value) {
    cursor_ = value;
    if (value == crNone) setCursor(Qt::BlankCursor);
    else unsetCursor();
}

TShiftState TDXDraw::ShiftOf(const QMouseEvent* e) {
    // The state at the moment of the event: a press already holds its button.
    const Qt::MouseButtons b = e->buttons();
    const Qt::KeyboardModifiers m = e->modifiers();
    TShiftState s;
    s.Shift = m.testFlag(Qt::ShiftModifier);
    s.Ctrl = m.testFlag(Qt::ControlModifier);
    s.Alt = m.testFlag(Qt::AltModifier);
    s.Left = b.testFlag(Qt::LeftButton);
    s.Right = b.testFlag(Qt::RightButton);
    s.Middle = b.testFlag(Qt::MiddleButton);
    return s;
}

namespace {

TMouseButton button_of(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// Whole pixels: floor, so -0.5 is pixel -1 (rounding would make it 0).
int pixel(double v) {
    const double f = std::floor(v);
    if (!(f > -1e9 && f < 1e9)) return f < 0 ? -1000000000 : 1000000000;
    return static_cast<int>(f);
}

}  // namespace

void TDXDraw::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (front_.isNull()) {
        p.fillRect(e->rect(), palette().button());
        return;
    }
    p.drawImage(0, 0, front_);
    // After a resize the image may not cover the widget until the next initialisation.
    const QRect covered(0, 0, front_.width(), front_.height());
    for (const QRect& r : QRegion(e->rect()).subtracted(covered)) p.fillRect(r, palette().button());
}

void TDXDraw::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown) OnMouseDown(button_of(e->button()), ShiftOf(e), pixel(e->position().x()), pixel(e->position().y()));
}

void TDXDraw::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(ShiftOf(e), pixel(e->position().x()), pixel(e->position().y()));
}

void TDXDraw::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp) OnMouseUp(button_of(e->button()), ShiftOf(e), pixel(e->position().x()), pixel(e->position().y()));
}
