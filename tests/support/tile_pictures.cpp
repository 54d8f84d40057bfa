/*
 * Builds a PictureSet by walking the tile codes up to kLastTileCode and then adding four fixed
 * pictures, with sizes only.
 */
#include "tests/support/tile_pictures.h"

#include <string>

#include "collection/tile_codes.h"
#include "editor/tile_table.h"

PictureSet tile_picture_set() {
    PictureSet p;
    auto add = [&](const std::string& name, int w, int h, int pw, int ph) {
        // Codes may share a picture name; the first entry stands and later ones add nothing.
        if (p.find_or_null(name)) return;
        PictureItem it;
        it.name = name;
        it.width = w;
        it.height = h;
        it.pattern_width = pw;
        it.pattern_height = ph;
        p.add(it);
    };
    for (int code = 0; code <= kLastTileCode; ++code) {
        const std::string name = picture_of_code(code);
        if (name == kElectronPicture)
            add(name, 80, 96, 16, 16);
        else
            add(name, 16, 16, 16, 16);
    }
    add("unkown", 15, 15, 16, 16);
    add("zalivka", 13, 13, 0, 0);
    add("Rectangle", 14, 14, 0, 0);
    add("RectangleFill", 14, 14, 0, 0);
    return p;
}
