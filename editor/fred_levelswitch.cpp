// The level switch: shows the level selected in the level list, its values in the property
// controls and its map as one sprite per cell.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "collection/decoder.h"
#include "collection/textutil.h"
#include "editor/cellsprites.h"
#include "editor/counters.h"
#include "platform/cp1251qt.h"
#include "shell/tfred.h"

// Gives -1 without a combo box, and also when Qt has no item selected.
int Tfred::current_index() const { return ComboBox2 ? ComboBox2->currentIndex() : -1; }

// Null unless the selected index names a level. The pointer leads into coll.levels, so do not keep
// it across changes to that container.
record_level* Tfred::current_level() {
    const int i = current_index();
    if (i < 0 || size_t(i) >= coll.levels.size()) return nullptr;
    return &coll.levels[size_t(i)];
}

void Tfred::ComboBox2Change() {
    // Declared outside the try so that the error report can name the last stage reached.
    int step = 0;
    try {
        int32_t ports = 0;
        clear_curimage();
        step = 1;
        ports = 0;
        step = 2;
        // A selection that names no level (an empty list) shows nothing.
        record_level* level = coll.collection_loaded ? current_level() : nullptr;
        if (level) {
            step = 3;
            for (QAction* a : Palette) a->setChecked(false);
            step = 4;
            ToolButton1->setEnabled(true);
            step = 5;
            // Stays false until the new sprites stand, so an exception in between leaves it false.
            // Qt setters below can emit change signals, and a handler run by them sees the level
            // as not loaded.
            coll.level_loaded = false;
            FlatEdit1->setText(FromCp1251(trim_codes(level->title)));
            step = 6;
            fcLabel3->setText(QString::fromStdString(counters_text(*level)));
            step = 7;
            FlatCheckBox2->setChecked(level->gravity);
            CheckBox1->setChecked(level->freezezonks);
            step = 9;
            if (coll.format_file == format_ztv) {
                RichEdit2->setPlainText(QString::fromStdString(level_infotext(coll, current_index())));
            } else if (coll.format_file == format_korbalux) {
                // The first line is the number of special port entries: three entries give "3",
                // then the info text from the next line on.
                RichEdit1->setPlainText(QString::number(level->specports.size()) + QLatin1Char('\n') +
                                        QString::fromStdString(level_infotext(coll, current_index())));
            }
            step = 10;
            FlatMaskEdit1->setText(QString::number(level->infotronsneeded));
            step = 1001;
            FlatCheckBox1->setChecked(level->infotronsneeded == 0);
            step = 1002;
            // Reads the box just set: a needed count of 0 ticks it and locks the number field.
            FlatMaskEdit1->setEnabled(!FlatCheckBox1->isChecked());
            step = 1003;
            // make_cell_sprites() only adds sprites. Without this the old level's sprites would
            // stay, and a look-up by position would meet them first.
            SpriteEngine.Engine.Clear();
            step = 1004;
            SpriteEngine.Engine.SetX(16.0);
            step = 1005;
            SpriteEngine.Engine.SetY(16.0);
            step = 1006;
            if (coll.format_file != format_none)
                fcStatusBar1->SetPanelText(4, QStringLiteral("Engine.x=16, y=16"));
            step = 11;
            ports = make_cell_sprites(SpriteEngine.Engine, *level, ImageList50.Items);
            step = 12;
            coll.level_loaded = true;
            // A level newly shown is drawn, whatever error report stopped the timer before it.
            DXTimer->SetEnabled(true);
        }
        step = 14;
        // Counts port tiles on the map, not port entries. The level is already shown by now, so 8
        // ports bring a notice but do not stop the switch.
        if (ports > 7) Notice(QStringLiteral("The special ports must be not more 7"));
    } catch (...) {
        ErrorReport(QStringLiteral("Error in combobox2change № ") + QString::number(step));
    }
}
