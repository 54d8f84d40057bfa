#pragma once
// The sprites of the map view: one per cell of the level, the cursor images, and the electron
// animation that the frame handler advances.

#include <cstdint>
#include <string>

#include "collection/collection_state.h"
#include "collection/tile_codes.h"
#include "editor/cell_pictures.h"
#include "platform/picture_set.h"
#include "platform/sprites.h"

// Electron animation speed, in frames per frame-timer tick.
inline constexpr double kElectronSpeed = 0.144;

// Creates one TileSprite per cell of level.tiles under root, row by row from row 0, each row from
// column 0: at (col * 16, row * 16), z 0, visible, picture = picture_of_code(code), width and height =
// the picture's pattern size. The electron picture "pomj" loops with frame count = its pattern count,
// speed 0.144 and frame random_below(count); every other picture: not looped, count 0, speed 0, frame 0.
// Does not clear root and does not move it. Returns the number of cells holding 13..16.
// Throws PictureNotFound when a picture is missing; the sprites made until then stay (and no sprite
// without a picture is left behind).
int32_t make_cell_sprites(Sprite& root, const LevelRecord& level, const PictureSet& pictures);

// Gives sprite an item already looked up (painting looks its one picture up once) and sets its
// animation afresh (also for the same tile): the electron (electron: the item was asked for as
// "pomj") loops with count = pattern count, speed 0.144, frame random_below(count); any other
// picture does not loop, count = pattern count, speed 0, frame 0. Position, size, z and
// visibility stay.
void set_sprite_picture(ImageSprite& sprite, const PictureItem& item, bool electron);

// The cells' pictures as the sprites of root: a cell's picture is the first child of root, in add
// order, standing exactly at (col * 16, row * 16); root's position is the view offset. A picture
// is taken by name from pictures, and the electron "pomj" animates (set_sprite_picture).
class SpriteCellPictures : public CellPictures {
public:
    SpriteCellPictures(Sprite& root, const PictureSet& pictures) : root_(root), pictures_(pictures) {}

    double offset_x() const override { return root_.x(); }
    double offset_y() const override { return root_.y(); }
    // Found::no_picture: the sprite there is no image sprite.
    Found find(CellPos cell) override;
    bool take_picture(const std::string& name) override;
    void show(CellPos cell) override;

private:
    Sprite* first_at(CellPos cell) const;

    Sprite& root_;
    const PictureSet& pictures_;
    const PictureItem* picture_ = nullptr;
    bool electron_ = false;  // picture_ was asked for as "pomj"
    // What find() found last: a flood shows every cell it finds, and looking each up twice
    // would slow the largest fills by half.
    CellPos found_cell_;
    ImageSprite* found_ = nullptr;
};

// A cursor image: a TileSprite added to root after everything there, invisible, at (0, 0), picture
// = the item named name (case-insensitive), width and height = its pattern size, z 100 (101 for
// "zalivka"). name == "pomj" exactly: looped, count = pattern count, speed 0.144, frame
// random_below(count); otherwise not looped, count = pattern count, speed 0, frame 0. The pointer change
// of the view is the caller's. Throws PictureNotFound before creating anything.
TileSprite* make_cursor_sprite(Sprite& root, const PictureSet& pictures, const std::string& name);

// One animation step of the frame handler: for each direct child of root from index 0 (the count
// taken once) that is a TileSprite and looped, hidden ones too: pos += speed; then if
// count < pos + 1, pos -= count (a wrap, not a modulo).
void animate_sprites(Sprite& root);
