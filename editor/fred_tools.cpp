// Choosing the tile and the tool, and the cursor images that show the choice over the map.

#include <QAction>
#include <QVariant>

#include "editor/cellsprites.h"
#include "editor/tiletable.h"
#include "shell/tfred.h"

namespace {

const char* const kFloodPicture = "zalivka";
const char* const kRectanglePicture = "Rectangle";
const char* const kRectangleFillPicture = "RectangleFill";

// A palette button's tile code: its data, or its row of the palette table when it carries none.
int32_t tag_of(const QAction* button) {
    // Validity is tested, not the value, so a button whose data is 0 keeps that code and skips the
    // name lookup. A name missing from the table also ends as 0, the code choose_clear_when_none
    // selects.
    const QVariant data = button->data();
    if (data.isValid()) return data.toInt();
    for (const PaletteButtonInfo& info : kPaletteButtons)
        if (button->objectName() == QLatin1String(info.name)) return info.code;
    return 0;
}

}  // namespace

Tool Tfred::current_tool() const {
    // The first checked button in this order wins; with none of the four checked the tool is
    // Single, so that button is not asked.
    if (ToolButton50->isChecked()) return Tool::Group;
    if (ToolButton49->isChecked()) return Tool::Flood;
    if (ToolButton54->isChecked()) return Tool::RectangleFill;
    if (ToolButton55->isChecked()) return Tool::Rectangle;
    return Tool::Single;
}

TtmpSprite* Tfred::create_curimage(const std::string& name) {
    // Hides the system pointer because the sprite takes its place. clear_curimage brings the
    // pointer back, so both must stay paired.
    DXDraw->SetCursorValue(crNone);
    return make_cursor_sprite(SpriteEngine.Engine, ImageList50.Items, name);
}

void Tfred::clear_curimage() {
    if (ed.curimage) {
        TtmpSprite* gone = ed.curimage;
        // The field is emptied before the delete, so nothing that runs during destruction can
        // reach a dying sprite through ed.curimage. The group slots below follow the same order.
        ed.curimage = nullptr;
        delete gone;  // leaves the engine at once
    }
    clear_group_curimage();
    fcStatusBar1->SetPanelText(2, QString());
    fcStatusBar1->SetPanelText(3, QString());
    DXDraw->SetCursorValue(crDefault);
}

void Tfred::clear_group_curimage() {
    try {
        for (TtmpSprite*& slot : ed.group_curimage) {
            TtmpSprite* gone = slot;
            slot = nullptr;
            delete gone;
        }
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Clear_group_curimage"));
    }
}

void Tfred::clear_tool() {
    // -1 means no tile: paint_pixel refuses negative codes, and the tool handlers turn it into 0
    // through choose_clear_when_none.
    ed.curobject = -1;
    for (QAction* button : Palette)
        if (button) button->setChecked(false);
}

void Tfred::ToolButton32Click(QAction* sender) {
    int step = 0;
    try {
        // Must run before any sprite is made: the assignments below overwrite ed.curimage and the
        // group slots, and sprites still held there would be lost without being deleted.
        clear_curimage();
        step = 5;
        const int32_t tag = tag_of(sender);
        const std::string picture = picture_of_code(tag);
        // Made before the tile code is stored. If this throws, ed.curimage stays null and
        // updateimageobject returns at once, so no paint happens with a half-made choice.
        ed.curimage = create_curimage(picture);
        step = 6;
        ed.curobject = tag;
        step = 7;
        // Only Group and Flood change the cursor here. With a rectangle tool down, the picture of
        // the tile itself is shown until that tool is clicked again.
        if (ToolButton50->isChecked()) {
            for (TtmpSprite*& slot : ed.group_curimage) slot = create_curimage(picture);
        } else if (ToolButton49->isChecked()) {
            // The fill shows only its own sign, never the tile.
            TtmpSprite* tile_image = ed.curimage;
            ed.curimage = nullptr;
            delete tile_image;
            ed.curimage = create_curimage(kFloodPicture);
        }
        step = 8;
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Toolbutton32click № ") + QString::number(step));
    }
}

namespace {

// A tool chosen before any tile paints with "Clear".
void choose_clear_when_none(Tfred& w) {
    if (w.ed.curobject != -1) return;
    // Only the code and the button are set; the calling handler creates the cursor image
    // afterwards, since each tool shows a different one.
    w.ed.curobject = 0;
    w.ToolButton6->setChecked(true);
}

}  // namespace

void Tfred::ToolButton51Click() {
    clear_curimage();
    choose_clear_when_none(*this);
    ed.curimage = create_curimage(picture_of_code(ed.curobject));
}

void Tfred::ToolButton50Click() {
    clear_curimage();
    choose_clear_when_none(*this);
    const std::string picture = picture_of_code(ed.curobject);
    ed.curimage = create_curimage(picture);
    // One copy for each neighbour the brush covers, next to the centre image. clear_curimage has
    // already emptied the slots.
    for (TtmpSprite*& slot : ed.group_curimage) slot = create_curimage(picture);
}

void Tfred::ToolButton49Click() {
    clear_curimage();
    choose_clear_when_none(*this);
    // The sign replaces the tile picture on the cursor only; painting still uses ed.curobject, as
    // with the two rectangle signs below.
    ed.curimage = create_curimage(kFloodPicture);
}

void Tfred::ToolButton54Click() {
    clear_curimage();
    choose_clear_when_none(*this);
    ed.curimage = create_curimage(kRectangleFillPicture);
}

void Tfred::ToolButton55Click() {
    clear_curimage();
    choose_clear_when_none(*this);
    ed.curimage = create_curimage(kRectanglePicture);
}
