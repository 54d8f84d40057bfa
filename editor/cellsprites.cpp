#include "editor/cellsprites.h"

#include <typeinfo>
#include <vector>

#include <array>

#include "editor/tiletable.h"
#include "platform/random.h"

namespace {

// The electron is told by its picture's name, compared exactly.
bool is_electron_name(const std::string& name) { return name == kElectronPicture; }

void set_animation(TImageSprite& s, const TPictureCollectionItem& item, bool electron) {
    s.AnimCount = item.PatternCount();
    if (electron) {
        s.AnimLooped = true;
        s.AnimSpeed = kElectronSpeed;
        s.AnimPos = Random(s.AnimCount);
    } else {
        s.AnimLooped = false;
        s.AnimSpeed = 0;
        s.AnimPos = 0;
    }
}

}  // namespace

int32_t make_cell_sprites(TSprite& root, const record_level& level, const TPictureCollection& pictures) {
    // A level uses few codes: look each picture up once.
    struct Picture {
        const TPictureCollectionItem* item = nullptr;
        bool electron = false;
    };
    std::array<Picture, 256> cache{};
    auto picture = [&](int32_t code) -> Picture {
        if (code >= 0 && code < int32_t(cache.size()) && cache[size_t(code)].item) return cache[size_t(code)];
        std::string name = picture_of_code(code);
        Picture p{&pictures.Find(name), is_electron_name(name)};
        if (code >= 0 && code < int32_t(cache.size())) cache[size_t(code)] = p;
        return p;
    };

    int32_t ports = 0;
    for (size_t r = 0; r < level.tiles.size(); ++r) {
        const std::span<const uint8_t> row = level.tiles[r];
        for (size_t c = 0; c < row.size(); ++c) {
            Picture p = picture(row[c]);
            auto* sp = new TtmpSprite(&root);  // root owns it
            sp->SetPos(double(c) * 16, double(r) * 16);
            sp->Image = p.item;
            sp->Width = p.item->EffectivePatternWidth();
            sp->Height = p.item->EffectivePatternHeight();
            if (p.electron) {
                set_animation(*sp, *p.item, true);
            } else {
                sp->AnimLooped = false;
                sp->AnimCount = 0;
                sp->AnimSpeed = 0;
                sp->AnimPos = 0;
            }
            if (is_special_port(row[c])) ++ports;
        }
    }
    return ports;
}

void set_sprite_picture(TImageSprite& sprite, const TPictureCollectionItem& item, bool electron) {
    sprite.Image = &item;
    set_animation(sprite, item, electron);
}

void set_sprite_tile(TImageSprite& sprite, const TPictureCollection& pictures, int32_t code) {
    std::string name = picture_of_code(code);
    const TPictureCollectionItem& item = pictures.Find(name);
    sprite.Image = &item;
    set_animation(sprite, item, is_electron_name(name));
}

TtmpSprite* make_cursor_sprite(TSprite& root, const TPictureCollection& pictures, const std::string& name) {
    const TPictureCollectionItem& item = pictures.Find(name);
    auto* sp = new TtmpSprite(&root);  // root owns it
    sp->Visible = false;
    sp->Image = &item;
    sp->Height = item.EffectivePatternHeight();
    sp->Width = item.EffectivePatternWidth();
    sp->SetZ(100);
    set_animation(*sp, item, is_electron_name(name));
    if (name == "zalivka") sp->SetZ(101);
    return sp;
}

void animate_sprites(TSprite& root) {
    // Only looped children move; the root keeps them listed, so a big level of still tiles costs
    // nothing here. Each one advances on its own, so the order of the visit does not matter.
    const std::vector<TSprite*>& looped = root.LoopedChildren();
    for (size_t i = 0, n = looped.size(); i < n; ++i) {
        TSprite* child = looped[i];
        // Every sprite of the view is a TtmpSprite: test the exact type first, the cast is dear.
        auto* s = typeid(*child) == typeid(TtmpSprite) ? static_cast<TtmpSprite*>(child)
                                                        : dynamic_cast<TtmpSprite*>(child);
        if (!s || !s->AnimLooped) continue;
        s->AnimPos = s->AnimPos + s->AnimSpeed;
        if (double(s->AnimCount) < s->AnimPos + 1.0) s->AnimPos = s->AnimPos - s->AnimCount;
    }
}
