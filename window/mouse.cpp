// The pointer over the map: the cursor images follow it, a press or a left drag paints, the two
// rectangle tools preview their shape, and Shift with the right button scrolls the map.

#include "editor/geometry.h"
#include "editor/painting.h"
#include "editor/rect_preview.h"
#include "window/main_window.h"
#include "window/step_report.h"

namespace {

QString xy_text(const char* prefix, double x, double y) {
    return QString::fromLatin1(prefix) + QString::number(round_to_int(x)) + QStringLiteral(", y=") +
           QString::number(round_to_int(y));
}

// Tile 0 ("Clear") paints like the others; only a negative chosen_tile means that none is chosen.
bool may_paint(const EditorState& ed, const ShiftState& shift) {
    return shift.left && ed.cursor_image && ed.chosen_tile >= 0;
}

}  // namespace

// Painting with the left button comes first: Shift with the right button starts a scroll only when
// the press cannot paint.
void MainWindow::view_mouse_down(MouseButton /*button: the held buttons are in shift*/, ShiftState shift, int x,
                                 int y) {
    try {
        const Tool tool = current_tool();
        if (is_rectangle_tool(tool) && may_paint(ed_, shift)) {
            // Without a current level there is no anchor to take and nothing to paint.
            if (level_is_current(coll_, current_index())) {
                const Sprite& root = sprite_engine_.root;
                const CellPos anchor = cell_at(x, y, root.x(), root.y());
                ed_.rect_dragging = true;
                paint_at_pixel(x, y);
                rect_press(ed_, anchor);
            }
        } else if (may_paint(ed_, shift)) {
            paint_at_pixel(x, y);
        } else if (shift.right && shift.shift) {
            // The scroll measures from here; without it the first move would add the distance from
            // an older point and the map would jump.
            ed_.scroll_last_x = x;
            ed_.scroll_last_y = y;
        }
        ed_.right_down = shift.right;
    } catch (...) {
        show_error(QStringLiteral("ERROR in DXDrawMouseDown"));
    }
}

void MainWindow::view_mouse_move(ShiftState shift, int x, int y) {
    // step is set before each stage and the catch below shows its message, so a new stage belongs
    // after an assignment of its own.
    StepReport step(QStringLiteral("Error in Drawmousemove № "), 1);
    try {
        Sprite& root = sprite_engine_.root;
        const Tool tool = current_tool();
        CellPos cell;
        if (ed_.cursor_image) {
            TileSprite& cursor = *ed_.cursor_image;
            if (!cursor.visible) {
                cursor.visible = true;
                if (tool == Tool::Group) {
                    for (TileSprite* s : ed_.group_cursor_images)
                        if (s && !s->visible) s->visible = true;
                }
            }
            const CursorPos at = cursor_position(x, y, cursor.width, cursor.height, root.x(), root.y(), tool);
            step = 2004;
            cursor.set_x(at.x);
            step = 2005;
            cursor.set_y(at.y);
            step = 3;
            // Placed from the cursor image's position, so this must follow set_x and set_y above.
            // Slots without an image are skipped.
            if (tool == Tool::Group) {
                for (size_t k = 0; k < ed_.group_cursor_images.size(); ++k)
                    if (TileSprite* s = ed_.group_cursor_images[k])
                        s->set_pos(cursor.x() + kGroupSlotOffsets[k][0], cursor.y() + kGroupSlotOffsets[k][1]);
            }
            step = 4;
            if (coll_.file_format != FileFormat::none)
                ui_.status_panels->set_panel_text(3, xy_text("Cursor.x=", cursor.x(), cursor.y()));
            cell = cell_at(x, y, root.x(), root.y());
            // Off the level's grid the move ends here: the cursor image and panel 3 have already
            // followed the pointer, but nothing below runs.
            if (!cell_inside(cell, coll_.level_rows, coll_.level_cols)) return;
            step = 5;
            if (coll_.file_format != FileFormat::none)
                ui_.status_panels->set_panel_text(2, QStringLiteral("Cursor.i=") + QString::number(cell.row) +
                                                         QStringLiteral(", j=") + QString::number(cell.col));
        }
        step = 7;
        // may_paint() requires a cursor image, so cell has been computed and lies inside the grid
        // whenever this branch is taken.
        if (ed_.rect_dragging && is_rectangle_tool(tool) && may_paint(ed_, shift)) {
            const int32_t index = current_index();
            if (level_is_current(coll_, index)) {
                // rect_step hands over row first while paint_cell takes the column first, hence
                // the swap in the lambda.
                rect_step(
                    ed_, coll_.levels[size_t(index)], cell, tool,
                    [this](int32_t row, int32_t col) { paint_cell(col, row); }, step.counter());
            }
        } else if (may_paint(ed_, shift)) {
            paint_at_pixel(x, y);
        } else if (shift.right && shift.shift) {
            // Moves the map by the pointer's step since the last event. With root.x() at 40 and a
            // press at x = 100, a move to 110 gives 50, and a further one to 115 gives 55.
            root.set_pos(root.x() + x - ed_.scroll_last_x, root.y() + y - ed_.scroll_last_y);
            // Without this update each move would add the whole way from the press again: the
            // second move above would give 65.
            ed_.scroll_last_x = x;
            ed_.scroll_last_y = y;
            if (coll_.file_format != FileFormat::none)
                ui_.status_panels->set_panel_text(4, xy_text("Engine.x=", root.x(), root.y()));
        }
    } catch (...) {
        show_error(step.message());
    }
}

// The scroll point can be zeroed because the next Shift and right press sets it anew before a move
// uses it. special_port_release is called for every release, whichever button it was.
void MainWindow::view_mouse_up(MouseButton /*button*/, ShiftState /*shift*/, int x, int y) {
    ed_.scroll_last_x = 0;
    ed_.scroll_last_y = 0;
    special_port_release(x, y);
}
