#pragma once
// The sprite engine's bookkeeping: a root sprite, its children in add order and in draw order.
// Drawing lives with the Qt layer (drawing_surface.h); rules and tests use only this.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/picture_set.h"

class RootSprite;
class ImageSprite;

// The looped flag of an image sprite. Setting it keeps the parent's list of looped children current,
// so the frame's animation step visits only those and not every cell of a big level.
// Assigning copies the state, not the owner; a move is that copy (NOLINT below).
class LoopedFlag {  // NOLINT(cppcoreguidelines-special-member-functions)
public:
    explicit LoopedFlag(ImageSprite* owner) : owner_(owner) {}
    LoopedFlag(const LoopedFlag&) = delete;
    // On itself it sets what it already holds.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    LoopedFlag& operator=(const LoopedFlag& other) { return *this = bool(other); }
    LoopedFlag& operator=(bool on);
    operator bool() const { return on_; }

private:
    ImageSprite* owner_;
    bool on_ = false;
};

class Sprite {
public:
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    double x() const { return x_; }
    double y() const { return y_; }
    void set_x(double x);
    void set_y(double y);
    void set_pos(double x, double y);
    int32_t z() const { return z_; }
    // A new z places the sprite before every sibling of equal z.
    void set_z(int32_t z);

    int32_t width = 0;
    int32_t height = 0;
    bool visible = true;

    Sprite* parent() const { return parent_; }
    // Children in the order they were added (indexing, hit tests).
    int32_t count() const { return int32_t(children_.size()); }
    Sprite* items(int32_t i) const { return children_.at(size_t(i)); }
    // Children sorted by z, lowest first; equal z: newest first.
    const std::vector<Sprite*>& draw_list() const;
    // Frees every child (and theirs).
    void clear();
    // The first child, in add order, standing exactly at (x, y); nullptr when none.
    Sprite* find_first_at(double x, double y) const;
    // The children whose looped flag is set, in no particular order.
    const std::vector<Sprite*>& looped_children() const { return looped_; }

protected:
    explicit Sprite(Sprite* parent);

private:
    friend class RootSprite;
    friend class LoopedFlag;
    struct PositionIndex;
    void note_looped(Sprite* child, bool on);
    void add_child(Sprite* s);
    void remove_child(Sprite* s);
    void place_in_draw_list(Sprite* s);
    void moved(Sprite* s, double oldx, double oldy);
    void flush_draw_list() const;

    Sprite* parent_ = nullptr;
    double x_ = 0, y_ = 0;
    int32_t z_ = 0;
    uint64_t seq_ = 0;           // add order among siblings
    uint64_t place_ = 0;         // when it was last placed in the draw order (creation or a new z)
    Sprite* at_prev_ = nullptr;  // siblings at the same exact position, in add order
    Sprite* at_next_ = nullptr;
    std::vector<Sprite*> children_;
    mutable std::vector<Sprite*> draw_list_;
    std::unique_ptr<PositionIndex> index_;
    std::vector<Sprite*> looped_;
    int32_t looped_slot_ = -1;  // place in the parent's looped_, -1 when not there
};

class ImageSprite : public Sprite {
public:
    explicit ImageSprite(Sprite* parent) : Sprite(parent) {}
    const PictureItem* picture = nullptr;
    int32_t anim_count = 0;
    LoopedFlag anim_looped{this};
    double anim_pos = 0;
    double anim_speed = 0;
    // The frame drawn: the integer part of the position, toward zero.
    int32_t frame() const { return static_cast<int32_t>(anim_pos); }
};

// The sprite class of every tile and cursor image; it adds nothing.
class TileSprite : public ImageSprite {
public:
    explicit TileSprite(Sprite* parent) : ImageSprite(parent) {}
};

// The root sprite: its position is the view offset.
class RootSprite : public Sprite {
public:
    RootSprite() : Sprite(nullptr) {}
};

class SpriteEngine {
public:
    RootSprite root;
};
