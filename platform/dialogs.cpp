#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "platform/application.h"

namespace {

std::unique_ptr<Dialogs>& current_dialogs() {
    static std::unique_ptr<Dialogs> d;
    return d;
}

QPointer<QWidget>& parent_widget() {
    static QPointer<QWidget> w;
    return w;
}

// A lone carriage return shows as a line break, as it did in the old boxes.
QString line_breaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A message box placed in the middle of the primary screen, not over its parent. With
// answer_required, Esc and the close box do nothing: only a button ends it.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(bool answer_required, QWidget* parent) : QMessageBox(parent), answer_required_(answer_required) {}

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (answer_required_ && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (answer_required_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool answer_required_;
};

QString upper_twin(const QString& pattern) {
    QString up = pattern.toUpper();
    return up == pattern ? pattern : pattern + QLatin1Char(' ') + up;
}

// The next scripted answer of a file dialog; none left cancels.
std::optional<QString> next_file(std::deque<std::optional<QString>>& files) {
    if (files.empty()) return std::nullopt;
    const bool chosen = files.front().has_value();
    QString name = chosen ? *files.front() : QString();
    files.pop_front();
    if (!chosen) return std::nullopt;
    return name;
}

}  // namespace

QString application_title() {
    if (EditorApplication* app = application(); app && !app->title.isEmpty()) return app->title;
    return QGuiApplication::applicationDisplayName();
}

QString qt_file_filter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        QStringList patterns;
        // The old form lists several patterns of one entry with ';'.
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty()) patterns << upper_twin(t);
        }
        if (patterns.isEmpty()) continue;
        entries << text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

Dialogs& Dialogs::current() {
    auto& d = current_dialogs();
    if (!d) d = std::make_unique<QtDialogs>();
    return *d;
}

void Dialogs::install(std::unique_ptr<Dialogs> d) { current_dialogs() = std::move(d); }

void Dialogs::set_box_parent(QWidget* w) { parent_widget() = w; }

QWidget* Dialogs::box_parent() { return parent_widget().data(); }

void QtDialogs::show_message(const QString& text) {
    CentredMessageBox box(false, box_parent());
    box.setWindowTitle(application_title());
    box.setTextFormat(Qt::PlainText);
    box.setText(line_breaks(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::ask_yes_no(const QString& text, const QString& caption) {
    CentredMessageBox box(true, box_parent());
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(line_breaks(text));
    box.setIcon(QMessageBox::Question);
    QAbstractButton* yes = box.addButton(QMessageBox::Yes);
    QAbstractButton* no = box.addButton(QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    // Only a click on Yes or No answers. The box refuses Esc and the close box itself, and is
    // asked again should anything else hide it. A box still up when its loop ends means the
    // application's loops are quitting: asking again would return at once, for ever.
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked == yes) return true;
        if (clicked == no) return false;
        if (box.isVisible()) {
            box.hide();
            return false;
        }
    }
}

namespace {

// Runs a non-native file dialog in AnyFile mode; nullopt on Cancel.
std::optional<QString> run_file_dialog(QFileDialog& dlg, const QString& fileName) {
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty()) dlg.selectFile(fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

}  // namespace

std::optional<QString> QtDialogs::open_file_name(const QString& title, const QString& initial_dir,
                                                 const QString& fileName, const QString& filter) {
    QFileDialog dlg(box_parent(), title, initial_dir, qt_file_filter(filter));
    // AnyFile: a typed name that names no file comes back; the caller says it is not found.
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    return run_file_dialog(dlg, fileName);
}

std::optional<QString> QtDialogs::save_file_name(const QString& title, const QString& initial_dir,
                                                 const QString& fileName, const QString& filter) {
    QFileDialog dlg(box_parent(), title, initial_dir, qt_file_filter(filter));
    // The caller asks before replacing a file, and keeps the name as typed.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QString());
    return run_file_dialog(dlg, fileName);
}

void QtDialogs::open_url(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void ScriptedDialogs::show_message(const QString& text) {
    records.push_back({Record::Message, text, application_title()});
    if (on_message) on_message(text);
}

bool ScriptedDialogs::ask_yes_no(const QString& text, const QString& caption) {
    records.push_back({Record::Question, text, caption});
    if (on_question) on_question(text);
    if (answers.empty()) return false;
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

std::optional<QString> ScriptedDialogs::open_file_name(const QString& title, const QString& /*initial_dir*/,
                                                       const QString& fileName, const QString& /*filter*/) {
    records.push_back({Record::Open, fileName, title});
    return next_file(files);
}

std::optional<QString> ScriptedDialogs::save_file_name(const QString& title, const QString& /*initial_dir*/,
                                                       const QString& fileName, const QString& /*filter*/) {
    records.push_back({Record::Save, fileName, title});
    return next_file(files);
}

void ScriptedDialogs::open_url(const QString& url) { records.push_back({Record::Url, url, QString()}); }

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Record& r : records)
        if (r.kind == Record::Message) out << r.text;
    return out;
}

bool OpenDialog::execute() {
    std::optional<QString> name = Dialogs::current().open_file_name(title, initial_dir, file_name, filter);
    if (!name) return false;
    file_name = *name;
    return true;
}

bool SaveDialog::execute() {
    std::optional<QString> name = Dialogs::current().save_file_name(title, initial_dir, file_name, filter);
    if (!name) return false;
    file_name = *name;
    return true;
}
