#pragma once
// The drawing surface of the level view, its image list and the sprite drawing.

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/pictureitem.h"
#include "platform/spriteengine.h"

class QMouseEvent;

// Pointer values of the view: -1 shows no pointer, 0 the default one.
enum : int { crNone = -1, crDefault = 0 };

// Named pictures with their pixels, cut into patterns; colour-key pixels are transparent.
class TDXImageList {
public:
    TPictureCollection Items;
    // Adds a picture. key: 0x00BBGGRR colour key, or none when transparent is false.
    TPictureCollectionItem& Add(const std::string& name, const QImage& picture, int patternWidth,
                                int patternHeight, bool transparent, uint32_t key);
    // Frame f of item i, premultiplied ARGB; a null image when the item has no such frame.
    const QImage& Frame(int32_t itemIndex, int32_t frame) const;
    // Whether frame f of item i has no transparent pixel (drawn with a plain copy).
    bool FrameOpaque(int32_t itemIndex, int32_t frame) const;
    // The largest frame of any item (drawing rejects sprites that cannot reach the surface).
    int32_t MaxFrameWidth() const { return max_w_; }
    int32_t MaxFrameHeight() const { return max_h_; }

private:
    // What the blitter reads of a frame, without a call into QImage per sprite.
    struct Pixels {
        const uchar* bits;
        qsizetype stride;
        int width, height;
        uint8_t kind;  // 0 opaque, 1 keyed (every pixel fully opaque or fully transparent), 2 blended
    };
    struct Frames {
        std::vector<QImage> images;
        std::vector<bool> opaque;
        std::vector<Pixels> pixels;
    };
    friend void DrawSprites(QImage&, const TSpriteEngine&, const TDXImageList&);
    std::vector<Frames> frames_;
    QImage none_;
    int32_t max_w_ = 0;
    int32_t max_h_ = 0;
};

// Mouse state as the view's handlers test it: which buttons and keys are held right now.
struct TShiftState {
    bool Shift = false;
    bool Left = false;
    bool Right = false;
    bool Middle = false;
    bool Ctrl = false;
    bool Alt = false;
};
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Draws every visible sprite under root in draw order onto target, offset by the root's position.
// Sprites that miss the target are skipped.
void DrawSprites(QImage& target, const TSpriteEngine& root, const TDXImageList& images);

class TDXDraw : public QWidget {
public:
    explicit TDXDraw(QWidget* parent = nullptr);

    // Builds the back surface at the widget's current size.
    void Initialize();
    bool Initialized() const { return !back_.isNull(); }
    // Fills the back surface with a colour 0x00BBGGRR.
    void Fill(uint32_t colour);
    // Puts the back surface on screen.
    void Flip();
    QImage& Surface() { return back_; }
    const QImage& FrontImage() const { return front_; }

    // -1 hides the pointer, 0 restores the default.
    void SetCursorValue(int value);
    int CursorValue() const { return cursor_; }

    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
    std::function<void(TShiftState, int, int)> OnMouseMove;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseUp;

    static TShiftState ShiftOf(const QMouseEvent* e);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QImage back_;
    QImage front_;
    int cursor_ = crDefault;
};
