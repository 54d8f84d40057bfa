#pragma once
// The sprite engine's bookkeeping: a root sprite, its children in add order and in draw order.
// Drawing lives with the Qt layer (dxdraw.h); rules and tests use only this.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pictureitem.h"

class TSpriteEngine;
class TImageSprite;

// The looped flag of an image sprite. Setting it keeps the parent's list of looped children current,
// so the frame's animation step visits only those and not every cell of a big level.
class LoopedFlag {
public:
    explicit LoopedFlag(TImageSprite* owner) : owner_(owner) {}
    LoopedFlag(const LoopedFlag&) = delete;
    LoopedFlag& operator=(const LoopedFlag& other) { return *this = bool(other); }
    LoopedFlag& operator=(bool on);
    operator bool() const { return on_; }

private:
    TImageSprite* owner_;
    bool on_ = false;
};

class TSprite {
public:
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    double X() const { return x_; }
    double Y() const { return y_; }
    void SetX(double x);
    void SetY(double y);
    void SetPos(double x, double y);
    int32_t Z() const { return z_; }
    // A new z places the sprite before every sibling of equal z.
    void SetZ(int32_t z);

    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = true;

    TSprite* Parent() const { return parent_; }
    // Children in the order they were added (indexing, hit tests).
    int32_t Count() const { return int32_t(children_.size()); }
    TSprite* Items(int32_t i) const { return children_.at(size_t(i)); }
    // Children sorted by z, lowest first; equal z: newest first.
    const std::vector<TSprite*>& DrawList() const;
    // Frees every child (and theirs).
    void Clear();
    // The first child, in add order, standing exactly at (x, y); nullptr when none.
    TSprite* FindFirstAt(double x, double y) const;
    // The children whose looped flag is set, in no particular order.
    const std::vector<TSprite*>& LoopedChildren() const { return looped_; }

protected:
    explicit TSprite(TSprite* parent);

private:
    friend class TSpriteEngine;
    friend class LoopedFlag;
    struct Index;
    void note_looped(TSprite* child, bool on);
    void add_child(TSprite* s);
    void remove_child(TSprite* s);
    void place_in_draw_list(TSprite* s);
    void moved(TSprite* s, double oldx, double oldy);
    void flush_draw_list() const;

    TSprite* parent_ = nullptr;
    double x_ = 0, y_ = 0;
    int32_t z_ = 0;
    uint64_t seq_ = 0;    // add order among siblings
    uint64_t place_ = 0;  // when it was last placed in the draw order (creation or a new z)
    TSprite* at_prev_ = nullptr;  // siblings at the same exact position, in add order
    TSprite* at_next_ = nullptr;
    std::vector<TSprite*> children_;
    mutable std::vector<TSprite*> draw_list_;
    std::unique_ptr<Index> index_;
    std::vector<TSprite*> looped_;
    int32_t looped_slot_ = -1;  // place in the parent's looped_, -1 when not there
};

class TImageSprite : public TSprite {
public:
    explicit TImageSprite(TSprite* parent) : TSprite(parent) {}
    const TPictureCollectionItem* Image = nullptr;
    int32_t AnimCount = 0;
    LoopedFlag AnimLooped{this};
    double AnimPos = 0;
    double AnimSpeed = 0;
    // The frame drawn: the integer part of the position, toward zero.
    int32_t Frame() const { return static_cast<int32_t>(AnimPos); }
};

// The sprite class of every tile and cursor image; it adds nothing.
class TtmpSprite : public TImageSprite {
public:
    explicit TtmpSprite(TSprite* parent) : TImageSprite(parent) {}
};

// The root sprite: its position is the view offset.
class TSpriteEngine : public TSprite {
public:
    TSpriteEngine() : TSprite(nullptr) {}
};

class TDXSpriteEngine {
public:
    TSpriteEngine Engine;
};
