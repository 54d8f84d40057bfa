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
    CentredMessageBox(bool answerRequired, QWidget* parent) : QMessageBox(parent), answer_required_(answerRequired) {}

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

QString ApplicationTitle() {
    if (TApplication* app = Application(); app && !app->Title.isEmpty()) return app->Title;
    return QGuiApplication::applicationDisplayName();
}

QString QtFileFilter(const QString& filter) {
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

Dialogs& Dialogs::Current() {
    auto& d = current_dialogs();
    if (!d) d = std::make_unique<QtDialogs>();
    return *d;
}

void Dialogs::Install(std::unique_ptr<Dialogs> d) { current_dialogs() = std::move(d); }

void Dialogs::SetParentWidget(QWidget* w) { parent_widget() = w; }

QWidget* Dialogs::ParentWidget() { return parent_widget().data(); }

void QtDialogs::ShowMessage(const QString& text) {
    CentredMessageBox box(false, ParentWidget());
    box.setWindowTitle(ApplicationTitle());
    box.setTextFormat(Qt::PlainText);
    box.setText(line_breaks(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::AskYesNo(const QString& text, const QString& caption) {
    CentredMessageBox box(true, ParentWidget());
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

std::optional<QString> QtDialogs::OpenFileName(const QString& title, const QString& initialDir,
                                               const QString& fileName, const QString& filter) {
    QFileDialog dlg(ParentWidget(), title, initialDir, QtFileFilter(filter));
    // AnyFile: a typed name that names no file comes back; the caller says it is not found.
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    return run_file_dialog(dlg, fileName);
}

std::optional<QString> QtDialogs::SaveFileName(const QString& title, const QString& initialDir,
                                               const QString& fileName, const QString& filter) {
    QFileDialog dlg(ParentWidget(), title, initialDir, QtFileFilter(filter));
    // The caller asks before replacing a file, and keeps the name as typed.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QString());
    return run_file_dialog(dlg, fileName);
}

void QtDialogs::OpenUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void ScriptedDialogs::ShowMessage(const QString& text) {
    records.push_back({Record::Message, text, ApplicationTitle()});
    if (onMessage) onMessage(text);
}

bool ScriptedDialogs::AskYesNo(const QString& text, const QString& caption) {
    records.push_back({Record::Question, text, caption});
    if (onQuestion) onQuestion(text);
    if (answers.empty()) return false;
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

std::optional<QString> ScriptedDialogs::OpenFileName(const QString& title, const QString&,
                                                     const QString& fileName, const QString&) {
    records.push_back({Record::Open, fileName, title});
    return next_file(files);
}

std::optional<QString> ScriptedDialogs::SaveFileName(const QString& title, const QString&,
                                                     const QString& fileName, const QString&) {
    records.push_back({Record::Save, fileName, title});
    return next_file(files);
}

void ScriptedDialogs::OpenUrl(const QString& url) { records.push_back({Record::Url, url, QString()}); }

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Record& r : records)
        if (r.kind == Record::Message) out << r.text;
    return out;
}

bool TOpenDialog::Execute() {
    std::optional<QString> name = Dialogs::Current().OpenFileName(Title, InitialDir, FileName, Filter);
    if (!name) return false;
    FileName = *name;
    return true;
}

bool TSaveDialog::Execute() {
    std::optional<QString> name = Dialogs::Current().SaveFileName(Title, InitialDir, FileName, Filter);
    if (!name) return false;
    FileName = *name;
    return true;
}
