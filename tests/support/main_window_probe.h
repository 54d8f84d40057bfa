#pragma once
// The one way into a main window's private widgets and state, for tests and benchmarks: what a
// test reads or sets there, it reaches through this.

#include <QString>
#include <vector>

#include "window/main_window.h"

class MainWindowProbe {
public:
    explicit MainWindowProbe(MainWindow& window) : w_(window) {}

    MainWindowUi& ui() const { return w_.ui_; }
    // The collection being edited, with its path (empty: none open).
    CollectionDocument& coll() const { return w_.coll_; }
    EditorState& ed() const { return w_.ed_; }
    SpriteEngine& sprite_engine() const { return w_.sprite_engine_; }
    PictureList& tile_pictures() const { return w_.tile_pictures_; }
    OpenDialog& open_dialog() const { return w_.open_dialog_; }
    SaveDialog& save_dialog() const { return w_.save_dialog_; }
    std::vector<ReopenMenuItem*>& reopen_items() const { return w_.reopen_items_; }
    const QString& base_caption() const { return w_.base_caption_; }
    const QString& build_version() const { return w_.build_version_; }
    const QString& build_date() const { return w_.build_date_; }
    const PortChecks& port_checks() const { return w_.port_checks_; }

private:
    MainWindow& w_;
};
