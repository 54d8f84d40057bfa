// The level property controls: title, Gravitation, Freeze Zonks, infotrons needed and All. Each
// change goes into the current level's record and its info bytes; filling the controls from code
// (level_loaded cleared) writes nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include "collection/decoder.h"
#include "editor/properties.h"
#include "platform/cp1251qt.h"
#include "shell/tfred.h"

namespace {

// Titles are stored one byte per character: a character without a Windows-1251 byte is refused
// as it is typed or pasted, so no byte of the title is ever a stand-in.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return ToCp1251(input) ? Acceptable : Invalid;
    }
};

// The edit's text as bytes; characters without a byte (never typed, see the validator) make it
// no number and no title.
std::optional<std::string> edit_bytes(const QLineEdit* edit) { return ToCp1251(edit->text()); }

}  // namespace

void Tfred::editing_setup() {
    if (!FlatEdit1->validator()) FlatEdit1->setValidator(new Cp1251Validator(FlatEdit1));
}

void Tfred::FlatEdit11Change() {
    const int i = current_index();
    if (!coll.level_loaded) return;
    const std::optional<std::string> text = edit_bytes(FlatEdit1);
    if (!text) return;
    std::string trimmed;
    if (!write_title(coll, i, *text, trimmed)) return;
    // The list line follows the title; picking the line again must not switch the level.
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->setItemText(i, FromCp1251(level_list_line(i + 1, trimmed)));
    ComboBox2->setCurrentIndex(i);
}

void Tfred::FlatCheckBox21Click() {
    if (!coll.level_loaded) return;
    write_gravity(coll, current_index(), FlatCheckBox2->isChecked(), CheckBox1->isChecked());
}

void Tfred::Fgfdg() {
    if (!coll.level_loaded) return;
    write_freezezonks(coll, current_index(), CheckBox1->isChecked());
}

void Tfred::FlatMaskEdit1dChange() {
    try {
        if (!coll.level_loaded) return;
        int32_t n = 0;
        write_infotronsneeded(coll, current_index(), edit_bytes(FlatMaskEdit1).value_or(std::string()), n);
    } catch (...) {
        // dropped without a message: what was written before stays
    }
}

void Tfred::FlatCheckBox12Click() {
    try {
        if (!coll.level_loaded) return;
        const bool ticked = FlatCheckBox1->isChecked();
        // Each text change below runs the needed edit's own handler, which stores 0.
        if (ticked) {
            FlatMaskEdit1->setText(QString());
            FlatMaskEdit1->setEnabled(false);
        } else {
            FlatMaskEdit1->setEnabled(true);
            FlatMaskEdit1->setText(QStringLiteral("0"));
        }
        FlatMaskEdit1->setEnabled(!ticked);
        write_all_box(coll, current_index(), ticked);
    } catch (...) {
        ErrorReport(QStringLiteral("Error in Flatchecboxmouseclick"));
    }
}
