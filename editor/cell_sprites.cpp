/*
 * Turns tile codes and picture names into sprites under one root and keeps their picture and
 * animation fields in step. Building a level or a cursor adds sprites that root owns. Painting
 * goes through SpriteCellPictures: take_picture() picks an item, find() remembers the sprite it
 * met, and show() puts the item on that sprite. Sprites hold plain pointers to the items, so the
 * PictureSet must outlive them.
 */
#include "editor/cell_sprites.h"

#include <typeinfo>
#include <vector>

#include <array>

#include "editor/tile_table.h"
#include "platform/random.h"

namespace {

// The electron is told by its picture's name, compared exactly.
bool is_electron_name(const std::string& name) { return name == kElectronPicture; }

void set_animation(ImageSprite& s, const PictureItem& item, bool electron) {
    s.anim_count = item.pattern_count();
    if (electron) {
        s.anim_looped = true;
        s.anim_speed = kElectronSpeed;
        // Needs anim_count, so the count is set first. The random start lets electrons differ in
        // frame instead of all moving in step.
        s.anim_pos = random_below(s.anim_count);
    } else {
        s.anim_looped = false;
        s.anim_speed = 0;
        s.anim_pos = 0;
    }
}

}  // namespace

int32_t make_cell_sprites(Sprite& root, const LevelRecord& level, const PictureSet& pictures) {
    // A level uses few codes: look each picture up once.
    struct Picture {
        const PictureItem* item = nullptr;
        bool electron = false;
    };
    std::array<Picture, 256> cache{};
    // A null item marks a slot not filled yet. find() throws before the slot is written, so a
    // failed look-up is never cached.
    auto picture = [&](int32_t code) -> Picture {
        if (code >= 0 && code < int32_t(cache.size()) && cache[size_t(code)].item) return cache[size_t(code)];
        std::string name = picture_of_code(code);
        Picture p{&pictures.find(name), is_electron_name(name)};
        if (code >= 0 && code < int32_t(cache.size())) cache[size_t(code)] = p;
        return p;
    };

    int32_t ports = 0;
    for (size_t r = 0; r < level.tiles.size(); ++r) {
        const std::span<const uint8_t> row = level.tiles[r];
        for (size_t c = 0; c < row.size(); ++c) {
            Picture p = picture(row[c]);
            auto* sp = new TileSprite(&root);  // root owns it
            // Row 2, column 3 stands at (48, 32). first_at() finds a cell by exact position, which
            // works because whole multiples of 16 are exact in a double.
            sp->set_pos(double(c) * 16, double(r) * 16);
            sp->picture = p.item;
            sp->width = p.item->effective_pattern_width();
            sp->height = p.item->effective_pattern_height();
            if (p.electron) {
                set_animation(*sp, *p.item, true);
            } else {
                // A still tile gets count 0 here but its pattern count when painted later;
                // animate_sprites() skips both, as neither is looped.
                sp->anim_looped = false;
                sp->anim_count = 0;
                sp->anim_speed = 0;
                sp->anim_pos = 0;
            }
            if (is_special_port(row[c])) ++ports;
        }
    }
    return ports;
}

void set_sprite_picture(ImageSprite& sprite, const PictureItem& item, bool electron) {
    sprite.picture = &item;
    set_animation(sprite, item, electron);
}

Sprite* SpriteCellPictures::first_at(CellPos cell) const {
    return root_.find_first_at(double(cell.col) * kCellSize, double(cell.row) * kCellSize);
}

CellPictures::Found SpriteCellPictures::find(CellPos cell) {
    Sprite* s = first_at(cell);
    found_cell_ = cell;
    // Null both for an empty place and for a sprite that is no image, so show() never reuses a
    // result that cannot take a picture.
    found_ = s ? dynamic_cast<ImageSprite*>(s) : nullptr;
    if (!s) return Found::nothing;
    return found_ ? Found::picture : Found::no_picture;
}

bool SpriteCellPictures::take_picture(const std::string& name) {
    const PictureItem* item = pictures_.find_or_null(name);
    if (!item) return false;
    picture_ = item;
    electron_ = is_electron_name(name);
    return true;
}

void SpriteCellPictures::show(CellPos cell) {
    // The remembered sprite serves only its own cell, and must still exist: do not clear root
    // between find() and show(). Another cell is looked up anew.
    ImageSprite* image = found_ && cell == found_cell_ ? found_ : dynamic_cast<ImageSprite*>(first_at(cell));
    if (image && picture_) set_sprite_picture(*image, *picture_, electron_);
}

TileSprite* make_cursor_sprite(Sprite& root, const PictureSet& pictures, const std::string& name) {
    const PictureItem& item = pictures.find(name);
    auto* sp = new TileSprite(&root);  // root owns it
    sp->visible = false;
    sp->picture = &item;
    sp->height = item.effective_pattern_height();
    sp->width = item.effective_pattern_width();
    sp->set_z(100);
    set_animation(*sp, item, is_electron_name(name));
    if (name == "zalivka") sp->set_z(101);
    return sp;
}

void animate_sprites(Sprite& root) {
    // Only looped children move; the root keeps them listed, so a big level of still tiles costs
    // nothing here. Each one advances on its own, so the order of the visit does not matter.
    const std::vector<Sprite*>& looped = root.looped_children();
    for (Sprite* child : looped) {
        // Every sprite of the view is a TileSprite: test the exact type first, the cast is dear.
        auto* s =
            typeid(*child) == typeid(TileSprite) ? static_cast<TileSprite*>(child) : dynamic_cast<TileSprite*>(child);
        if (!s || !s->anim_looped) continue;
        s->anim_pos = s->anim_pos + s->anim_speed;
        // With count 8, position 6.9 steps to 7.044; 8 < 8.044, so it wraps to -0.956. Readers of
        // anim_pos must expect values between -1 and 0.
        if (double(s->anim_count) < s->anim_pos + 1.0) s->anim_pos = s->anim_pos - s->anim_count;
    }
}
