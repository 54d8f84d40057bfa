// The pointer over the map: the cursor images follow it, a press or a left drag paints, the two
// rectangle tools preview their shape, and Shift with the right button scrolls the map.

#include "editor/geometry.h"
#include "editor/painting.h"
#include "editor/rectpreview.h"
#include "shell/tfred.h"

namespace {

QString xy_text(const char* prefix, double x, double y) {
    return QString::fromLatin1(prefix) + QString::number(round_to_int(x)) + QStringLiteral(", y=") +
           QString::number(round_to_int(y));
}

// The left button must be held, so the same test serves a press and a drag. Both a cursor image
// and a tile code are needed; code -1 means none chosen.
bool may_paint(const EditorState& ed, const TShiftState& shift) {
    return shift.Left && ed.curimage && ed.curobject >= 0;
}

}  // namespace

void Tfred::DXDrawMouseDown(TMouseButton, TShiftState shift, int x, int y) {
    try {
        const Tool tool = current_tool();
        // A rectangle tool without a current level ends in this branch and does not fall through
        // to single-cell painting.
        if (is_rectangle_tool(tool) && may_paint(ed, shift)) {
            // Without a current level there is no anchor to take and nothing to paint.
            if (level_is_current(coll, current_index())) {
                const TSprite& root = SpriteEngine.Engine;
                // The root's position is the scroll offset, so the anchor is a cell of the level
                // wherever the map has been scrolled to.
                const CellPos anchor = cell_at(x, y, root.X(), root.Y());
                ed.rect_dragging = true;
                updateimageobject(x, y);
                rect_press(ed, anchor);
            }
        } else if (may_paint(ed, shift)) {
            updateimageobject(x, y);
        } else if (shift.Right && shift.Shift) {
            // The starting point for scrolling: the next move shifts the map by its distance from
            // here.
            ed.scroll_lastx = x;
            ed.scroll_lasty = y;
        }
        ed.rightdown = shift.Right;
    } catch (...) {
        ErrorReport(QStringLiteral("ERROR in DXDrawMouseDown"));
    }
}

void Tfred::DXDrawMouseMove(TShiftState shift, int x, int y) {
    int32_t step = 1;
    try {
        TSprite& root = SpriteEngine.Engine;
        const Tool tool = current_tool();
        // Computed only while there is a cursor image. The rectangle branch below may rely on it
        // because may_paint() demands that image too.
        CellPos cell;
        if (ed.curimage) {
            step = 2;
            TtmpSprite& cursor = *ed.curimage;
            if (!cursor.Visible) {
                step = 2001;
                cursor.Visible = true;
                if (tool == Tool::Group) {
                    step = 2002;
                    for (TtmpSprite* s : ed.group_curimage)
                        if (s && !s->Visible) s->Visible = true;
                }
                step = 2003;
            }
            const CursorPos at = cursor_position(x, y, cursor.Width, cursor.Height, root.X(), root.Y(), tool);
            step = 2004;
            cursor.SetX(at.x);
            step = 2005;
            cursor.SetY(at.y);
            step = 3;
            // Placed from the cursor's new position, so this must follow SetX and SetY. Slot k of
            // the images goes with entry k of the offsets, and empty slots are skipped.
            if (tool == Tool::Group) {
                for (size_t k = 0; k < ed.group_curimage.size(); ++k)
                    if (TtmpSprite* s = ed.group_curimage[k])
                        s->SetPos(cursor.X() + kGroupSlotOffsets[k][0], cursor.Y() + kGroupSlotOffsets[k][1]);
            }
            step = 4;
            if (coll.format_file != format_none)
                fcStatusBar1->SetPanelText(3, xy_text("Cursor.x=", cursor.X(), cursor.Y()));
            cell = cell_at(x, y, root.X(), root.Y());
            // Off the map the handler ends here, with the cursor image already moved: no painting,
            // rectangle step or scrolling for this move. The scroll point stays as it was, so the
            // next scrolling move over a cell covers the whole distance.
            if (!cell_inside(cell, coll.level_rows, coll.level_cols)) return;
            step = 5;
            if (coll.format_file != format_none)
                fcStatusBar1->SetPanelText(2, QStringLiteral("Cursor.i=") + QString::number(cell.row) +
                                                  QStringLiteral(", j=") + QString::number(cell.col));
            step = 6;
        }
        step = 7;
        if (ed.rect_dragging && is_rectangle_tool(tool) && may_paint(ed, shift)) {
            const int32_t index = current_index();
            if (level_is_current(coll, index)) {
                // The callback receives row then column, while updateimageobject_KOOR() takes the
                // column first, hence the swap.
                rect_step(ed, coll.levels[size_t(index)], cell, tool,
                          [this](int32_t row, int32_t col) { updateimageobject_KOOR(col, row); }, step);
            }
        } else if (may_paint(ed, shift)) {
            updateimageobject(x, y);
        } else if (shift.Right && shift.Shift) {
            // With the root at 16 and the pointer going from 100 to 108, the root moves to 24.
            // Storing the new point afterwards makes the next move to 110 add 2, not 10.
            root.SetPos(root.X() + x - ed.scroll_lastx, root.Y() + y - ed.scroll_lasty);
            ed.scroll_lastx = x;
            ed.scroll_lasty = y;
            if (coll.format_file != format_none)
                fcStatusBar1->SetPanelText(4, xy_text("Engine.x=", root.X(), root.Y()));
        }
        step = 9;
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Drawmousemove № ") + QString::number(step));
    }
}

// Neither the button nor the shift state is read, so the release of any button resets the scroll
// point and reaches specport_release().
void Tfred::DXDrawMouseUp(TMouseButton, TShiftState, int x, int y) {
    ed.scroll_lastx = 0;
    ed.scroll_lasty = 0;
    specport_release(x, y);
}
