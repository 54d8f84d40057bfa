#pragma once
// The pictures of a level's cells as the view shows them, seen from painting: where the grid stands
// on the view, what stands at a cell, and a new picture for it. The view side says how it draws
// them (cell_sprites.h: one sprite per cell), so the painting rules hold no drawing type.

#include <string>

#include "editor/geometry.h"

class CellPictures {
public:
    // What stands first at a cell's place on the view.
    enum class Found {
        nothing,     // no picture at all: the cell is not shown
        no_picture,  // something that takes no tile picture
        picture,     // the cell's picture, which show() can change
    };

    virtual ~CellPictures() = default;

    // The view offset: where the corner of cell (0, 0) stands on the view.
    virtual double offset_x() const = 0;
    virtual double offset_y() const = 0;
    virtual Found find(CellPos cell) = 0;
    // Takes the picture named name (without regard to case) as the one show() gives; false when
    // there is none of that name, and the picture taken before stays.
    virtual bool take_picture(const std::string& name) = 0;
    // Gives the cell's picture (find() said Found::picture) the picture taken last, its animation
    // set afresh; position, size and visibility stay. Painting calls it right after find() of the
    // same cell, which the view side may use to look the cell up once.
    virtual void show(CellPos cell) = 0;
};
