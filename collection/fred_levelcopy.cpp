// Copy Level and Paste Level: the whole current level into the program's own buffer, and the
// buffer over the current level of the open collection.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "collection/levelcopy.h"
#include "collection/textutil.h"
#include "editor/cellsprites.h"
#include "editor/counters.h"
#include "platform/cp1251qt.h"
#include "shell/levellistmodel.h"
#include "shell/tfred.h"

void Tfred::ToolButton1Click() {
    // Without a current level there is nothing to copy, and the buffer stays as it was.
    if (!copy_level(coll, current_index())) return;
    ToolButton33->setEnabled(true);
}

void Tfred::ToolButton33Click() {
    if (!coll.collection_loaded) return;
    const int i = current_index();
    // A buffer of another format or shape cannot fit this level: nothing changes.
    if (!can_paste_level(coll, i)) return;

    coll.level_loaded = false;
    // The line keeps the title it shows, though the record takes the pasted one.
    if (auto* list = dynamic_cast<LevelListModel*>(ComboBox2->model())) list->keep_line(i);
    paste_level(coll, i);
    const record_level& level = coll.levels[size_t(i)];

    // The controls show the pasted values; their handlers write nothing while level_loaded is
    // cleared. The level's line in the list keeps its old title until the title is edited.
    FlatEdit1->setText(FromCp1251(trim_codes(level.title)));
    FlatCheckBox2->setChecked(level.gravity);
    CheckBox1->setChecked(level.freezezonks);
    FlatMaskEdit1->setText(QString::number(level.infotronsneeded));
    fcLabel3->setText(QString::fromStdString(counters_text(level)));

    clear_curimage();
    clear_tool();
    SpriteEngine.Engine.Clear();
    SpriteEngine.Engine.SetPos(16.0, 16.0);
    make_cell_sprites(SpriteEngine.Engine, level, ImageList50.Items);

    coll.level_loaded = true;
    coll.collection_modified = true;
}
