#pragma once
// The drawing surface of the level view, its image list and the sprite drawing.

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/picture_set.h"
#include "platform/sprites.h"

class QMouseEvent;

// Pointer values of the view: -1 shows no pointer, 0 the default one.
enum : int { kNoPointer = -1, kDefaultPointer = 0 };

// Named pictures with their pixels, cut into patterns; colour-key pixels are transparent.
class PictureList {
public:
    PictureSet items;
    // Adds a picture. key: 0x00BBGGRR colour key, or none when transparent is false.
    PictureItem& add(const std::string& name, const QImage& picture, int pattern_width, int pattern_height,
                     bool transparent, uint32_t key);
    // Frame f of item i, premultiplied ARGB; a null image when the item has no such frame.
    const QImage& frame(int32_t item_index, int32_t frame) const;
    // Whether frame f of item i has no transparent pixel (drawn with a plain copy).
    bool frame_opaque(int32_t item_index, int32_t frame) const;
    // The largest frame of any item (drawing rejects sprites that cannot reach the surface).
    int32_t max_frame_width() const { return max_w_; }
    int32_t max_frame_height() const { return max_h_; }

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
    friend void draw_sprites(QImage& target, const RootSprite& root, const PictureList& images);
    std::vector<Frames> frames_;
    QImage none_;
    int32_t max_w_ = 0;
    int32_t max_h_ = 0;
};

// Mouse state as the view's handlers test it: which buttons and keys are held right now.
struct ShiftState {
    bool shift = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool ctrl = false;
    bool alt = false;
};
enum MouseButton { left_button, right_button, middle_button };

// Draws every visible sprite under root in draw order onto target, offset by the root's position.
// Sprites that miss the target are skipped.
void draw_sprites(QImage& target, const RootSprite& root, const PictureList& images);

class DrawingSurface : public QWidget {
public:
    explicit DrawingSurface(QWidget* parent = nullptr);

    // Builds the back surface at the widget's current size.
    void initialize();
    bool initialized() const { return !back_.isNull(); }
    // Fills the back surface with a colour 0x00BBGGRR.
    void fill(uint32_t colour);
    // Puts the back surface on screen.
    void flip();
    QImage& surface() { return back_; }
    const QImage& front_image() const { return front_; }

    // -1 hides the pointer, 0 restores the default.
    void set_cursor_value(int value);
    int cursor_value() const { return cursor_; }

    std::function<void(MouseButton, ShiftState, int, int)> on_mouse_down;
    std::function<void(ShiftState, int, int)> on_mouse_move;
    std::function<void(MouseButton, ShiftState, int, int)> on_mouse_up;

    static ShiftState shift_of(const QMouseEvent* e);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage back_;
    QImage front_;
    int cursor_ = kDefaultPointer;
};
