// Choosing the tile and the tool, and the cursor images that show the choice over the map.

#include <QAction>
#include <QActionGroup>
#include <QVariant>

#include "editor/cell_sprites.h"
#include "editor/tile_table.h"
#include "window/main_window.h"
#include "window/step_report.h"

namespace {

// Turns a chosen palette button or tool into the tile code that painting uses and the sprites that
// show it over the map. Both click handlers first drop the old cursor images, then settle the
// picture and create new sprites, with extra ones for the Group tool. The chosen code and the
// sprite pointers live in ed_, where -1 means no tile is chosen.
const char* const kFloodPicture = "zalivka";

// A palette button's tile code: its data, or its row of the palette table when it carries none.
int32_t tag_of(const QAction* button) {
    const QVariant data = button->data();
    // Valid data wins even when it is 0; the name lookup serves only buttons without data, and an
    // unmatched name gives 0.
    if (data.isValid()) return data.toInt();
    for (const PaletteButtonInfo& info : kPaletteButtons)
        if (button->objectName() == QLatin1String(info.name)) return info.code;
    return 0;
}

}  // namespace

// A null picture means the cursor shows the chosen tile itself. Single must stay first, because
// tool_chosen falls back to the front row.
const std::array<MainWindow::ToolButton, 5> MainWindow::tool_buttons = {{
    {Tool::Single, &MainWindowUi::single_tool, "single_tool", "Single", nullptr},
    {Tool::Flood, &MainWindowUi::flood_tool, "flood_tool", "Flood", kFloodPicture},
    {Tool::Group, &MainWindowUi::group_tool, "group_tool", "Group", nullptr},
    {Tool::RectangleFill, &MainWindowUi::rectangle_fill_tool, "rectangle_fill_tool", "Rectangle fill", "RectangleFill"},
    {Tool::Rectangle, &MainWindowUi::rectangle_tool, "rectangle_tool", "Rectangle", "Rectangle"},
}};

Tool MainWindow::current_tool() const {
    // Select is no tool of the table, and it never is down.
    for (const ToolButton& b : tool_buttons)
        if ((ui_.*b.button)->isChecked()) return b.tool;
    return Tool::Single;
}

// The caller must store the returned sprite in ed_, since clear_cursor_image deletes it from there
// and restores the default pointer.
TileSprite* MainWindow::create_cursor_image(const std::string& name) {
    ui_.map_view->set_cursor_value(kNoPointer);
    return make_cursor_sprite(sprite_engine_.root, tile_pictures_.items, name);
}

void MainWindow::clear_cursor_image() {
    if (ed_.cursor_image) {
        TileSprite* gone = ed_.cursor_image;
        // Cleared before the delete, so ed_ never holds a pointer to a freed sprite.
        ed_.cursor_image = nullptr;
        delete gone;  // leaves the engine at once
    }
    clear_group_cursor_images();
    ui_.status_panels->set_panel_text(2, QString());
    ui_.status_panels->set_panel_text(3, QString());
    ui_.map_view->set_cursor_value(kDefaultPointer);
}

void MainWindow::clear_group_cursor_images() {
    try {
        // Taken by reference so that the null lands in the array itself; empty slots pass through
        // harmlessly.
        for (TileSprite*& slot : ed_.group_cursor_images) {
            TileSprite* gone = slot;
            slot = nullptr;
            delete gone;
        }
    } catch (...) {
        show_error(QStringLiteral("Error in Clear_group_curimage"));
    }
}

void MainWindow::clear_tool() {
    ed_.chosen_tile = -1;
    for (QAction* button : ui_.palette_buttons)
        if (button) button->setChecked(false);
}

void MainWindow::palette_clicked(QAction* sender) {
    // The number tells how far the click got: 0 while clearing, 5 while making the tile's image, 7
    // while adapting it to the tool.
    StepReport step(QStringLiteral("Error in Toolbutton32click № "));
    try {
        clear_cursor_image();
        step = 5;
        const int32_t tag = tag_of(sender);
        const std::string picture = picture_of_code(tag);
        ed_.cursor_image = create_cursor_image(picture);
        ed_.chosen_tile = tag;
        step = 7;
        const Tool tool = current_tool();
        if (tool == Tool::Group) {
            for (TileSprite*& slot : ed_.group_cursor_images) slot = create_cursor_image(picture);
        } else if (tool == Tool::Flood) {
            // The fill shows only its own sign, never the tile.
            TileSprite* tile_image = ed_.cursor_image;
            // The tile's sprite has to be freed before the slot is reused, or nothing would point
            // to it any more.
            ed_.cursor_image = nullptr;
            delete tile_image;
            ed_.cursor_image = create_cursor_image(kFloodPicture);
        }
    } catch (...) {
        show_error(step.message());
    }
}

void MainWindow::choose_clear_when_none() {
    // A tile already chosen is kept; only -1 becomes 0, with the clear button checked to match.
    if (ed_.chosen_tile != -1) return;
    ed_.chosen_tile = 0;
    ui_.clear_button->setChecked(true);
}

void MainWindow::tool_chosen(QAction* sender) {
    const ToolButton* row = &tool_buttons.front();
    for (const ToolButton& b : tool_buttons)
        if (ui_.*b.button == sender) row = &b;
    const Tool tool = row->tool;
    const char* cursor_picture = row->cursor_picture;
    clear_cursor_image();
    choose_clear_when_none();
    // Relies on the call above having replaced -1: with nothing chosen, Single gets the picture of
    // code 0, while Flood takes its own picture whatever the tile.
    const std::string picture = cursor_picture ? cursor_picture : picture_of_code(ed_.chosen_tile);
    ed_.cursor_image = create_cursor_image(picture);
    // The Group brush shows its eight cells around the pointer too.
    if (tool == Tool::Group)
        for (TileSprite*& slot : ed_.group_cursor_images) slot = create_cursor_image(picture);
}
