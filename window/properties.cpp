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
#include "window/cp1251_text.h"
#include "window/main_window.h"

namespace {

// Titles are stored one byte per character: a character without a Windows-1251 byte is refused
// as it is typed or pasted, so no byte of the title is ever a stand-in.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*cursor*/) const override { return to_cp1251(input) ? Acceptable : Invalid; }
};

// The edit's text as bytes; characters without a byte (never typed, see the validator) make it
// no number and no title.
std::optional<std::string> edit_bytes(const QLineEdit* edit) { return to_cp1251(edit->text()); }

}  // namespace

void MainWindow::install_title_validator() {
    if (!ui_.title_edit->validator()) ui_.title_edit->setValidator(new Cp1251Validator(ui_.title_edit));
}

void MainWindow::title_edited() {
    const int i = current_index();
    if (!coll_.level_loaded) return;
    const std::optional<std::string> text = edit_bytes(ui_.title_edit);
    if (!text) return;
    std::string trimmed;
    if (!write_title(coll_, i, *text, trimmed)) return;
    // The list line follows the title; picking the line again must not switch the level.
    const QSignalBlocker quiet(ui_.level_list);
    ui_.level_list->setItemText(i, from_cp1251(level_list_line(i + 1, trimmed)));
    ui_.level_list->setCurrentIndex(i);
}

void MainWindow::gravity_toggled() {
    if (!coll_.level_loaded) return;
    write_gravity(coll_, current_index(), ui_.gravity_box->isChecked(), ui_.freeze_zonks_box->isChecked());
}

void MainWindow::freeze_zonks_toggled() {
    if (!coll_.level_loaded) return;
    write_freeze_zonks(coll_, current_index(), ui_.freeze_zonks_box->isChecked());
}

void MainWindow::infotrons_needed_edited() {
    try {
        if (!coll_.level_loaded) return;
        int32_t n = 0;
        write_infotrons_needed(coll_, current_index(), edit_bytes(ui_.infotrons_needed_edit).value_or(std::string()),
                               n);
    } catch (...) {
        // dropped without a message: what was written before stays
    }
}

void MainWindow::all_toggled() {
    try {
        if (!coll_.level_loaded) return;
        const bool ticked = ui_.all_box->isChecked();
        // Each text change below runs the needed edit's own handler, which stores 0.
        if (ticked) {
            ui_.infotrons_needed_edit->setText(QString());
            ui_.infotrons_needed_edit->setEnabled(false);
        } else {
            ui_.infotrons_needed_edit->setEnabled(true);
            ui_.infotrons_needed_edit->setText(QStringLiteral("0"));
        }
        ui_.infotrons_needed_edit->setEnabled(!ticked);
        write_all_box(coll_, current_index(), ticked);
    } catch (...) {
        show_error(QStringLiteral("Error in Flatchecboxmouseclick"));
    }
}
