// Choosing the tile and the tool, and the cursor images that show the choice over the map.

#include <QAction>
#include <QActionGroup>
#include <QVariant>

#include "editor/cell_sprites.h"
#include "editor/tile_table.h"
#include "window/main_window.h"
#include "window/step_report.h"

namespace {

const char* const kFloodPicture = "zalivka";

// A palette button's tile code: its data, or its row of the palette table when it carries none.
int32_t tag_of(const QAction* button) {
    const QVariant data = button->data();
    if (data.isValid()) return data.toInt();
    for (const PaletteButtonInfo& info : kPaletteButtons)
        if (button->objectName() == QLatin1String(info.name)) return info.code;
    return 0;
}

}  // namespace

const std::array<MainWindow::ToolButton, 5> MainWindow::tool_buttons = {{
    {Tool::Single, &MainWindow::single_tool, "single_tool", "Single", nullptr},
    {Tool::Flood, &MainWindow::flood_tool, "flood_tool", "Flood", kFloodPicture},
    {Tool::Group, &MainWindow::group_tool, "group_tool", "Group", nullptr},
    {Tool::RectangleFill, &MainWindow::rectangle_fill_tool, "rectangle_fill_tool", "Rectangle fill", "RectangleFill"},
    {Tool::Rectangle, &MainWindow::rectangle_tool, "rectangle_tool", "Rectangle", "Rectangle"},
}};

Tool MainWindow::current_tool() const {
    // Select carries no tool, and it never is down.
    const QAction* down = tool_group->checkedAction();
    return down && down->data().isValid() ? Tool(down->data().toInt()) : Tool::Single;
}

TileSprite* MainWindow::create_cursor_image(const std::string& name) {
    map_view->set_cursor_value(kNoPointer);
    return make_cursor_sprite(sprite_engine.root, tile_pictures.items, name);
}

void MainWindow::clear_cursor_image() {
    if (ed.cursor_image) {
        TileSprite* gone = ed.cursor_image;
        ed.cursor_image = nullptr;
        delete gone;  // leaves the engine at once
    }
    clear_group_cursor_images();
    status_panels->set_panel_text(2, QString());
    status_panels->set_panel_text(3, QString());
    map_view->set_cursor_value(kDefaultPointer);
}

void MainWindow::clear_group_cursor_images() {
    try {
        for (TileSprite*& slot : ed.group_cursor_images) {
            TileSprite* gone = slot;
            slot = nullptr;
            delete gone;
        }
    } catch (...) {
        show_error(QStringLiteral("Error in Clear_group_curimage"));
    }
}

void MainWindow::clear_tool() {
    ed.chosen_tile = -1;
    for (QAction* button : palette_buttons)
        if (button) button->setChecked(false);
}

void MainWindow::palette_clicked(QAction* sender) {
    StepReport step(QStringLiteral("Error in Toolbutton32click № "));
    try {
        clear_cursor_image();
        step = 5;
        const int32_t tag = tag_of(sender);
        const std::string picture = picture_of_code(tag);
        ed.cursor_image = create_cursor_image(picture);
        ed.chosen_tile = tag;
        step = 7;
        if (group_tool->isChecked()) {
            for (TileSprite*& slot : ed.group_cursor_images) slot = create_cursor_image(picture);
        } else if (flood_tool->isChecked()) {
            // The fill shows only its own sign, never the tile.
            TileSprite* tile_image = ed.cursor_image;
            ed.cursor_image = nullptr;
            delete tile_image;
            ed.cursor_image = create_cursor_image(kFloodPicture);
        }
    } catch (...) {
        show_error(step.message());
    }
}

namespace {

// A tool chosen before any tile paints with "Clear".
void choose_clear_when_none(MainWindow& w) {
    if (w.ed.chosen_tile != -1) return;
    w.ed.chosen_tile = 0;
    w.clear_button->setChecked(true);
}

}  // namespace

void MainWindow::tool_chosen(QAction* sender) {
    const Tool tool = Tool(sender->data().toInt());
    const char* cursor_picture = nullptr;
    for (const ToolButton& b : tool_buttons)
        if (b.tool == tool) cursor_picture = b.cursor_picture;
    clear_cursor_image();
    choose_clear_when_none(*this);
    const std::string picture = cursor_picture ? cursor_picture : picture_of_code(ed.chosen_tile);
    ed.cursor_image = create_cursor_image(picture);
    // The Group brush shows its eight cells around the pointer too.
    if (tool == Tool::Group)
        for (TileSprite*& slot : ed.group_cursor_images) slot = create_cursor_image(picture);
}
