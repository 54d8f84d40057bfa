// Message boxes and file dialogs: the scripted stand-in, the filter conversion, and the Qt boxes
// driven from a timer while they are up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "tests/support/temp_files.h"

namespace {

// Runs fn on the first modal widget of type W once it is up (inside the box's own loop).
template <class W>
void when_up(std::function<void(W*)> fn) {
    // Acts on the box when it comes up, then watches it: a file dialog still loading its folder may
    // ignore the first accept, so act again until the box is gone. A loaded machine may take long;
    // wait generously, and never leave a box up when giving in (nobody would answer it).
    auto* poll = new QTimer;
    auto* since = new QElapsedTimer;
    auto* acted = new QElapsedTimer;
    auto* target = new QPointer<W>;
    since->start();
    QObject::connect(poll, &QTimer::timeout, [poll, since, acted, target, fn] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* w = qobject_cast<W*>(modal);
        bool done = false;
        if (!target->isNull() || acted->isValid()) {
            if (target->isNull() || !(*target)->isVisible())
                done = true;
            else if (acted->elapsed() > 2000 && w == target->data()) {
                fn(w);
                acted->restart();
            }
        } else if (w && w->isVisible()) {
            *target = w;
            fn(w);
            acted->start();
        }
        if (!done && since->elapsed() > 60000) {
            ADD_FAILURE() << "the box did not come up, or did not go";
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            done = true;
        }
        if (!done) return;
        poll->stop();
        poll->deleteLater();
        delete since;
        delete acted;
        delete target;
    });
    poll->start(10);
}

// Types a name into the dialog's file name field, as a user does (selectFile may be undone while the
// dialog is still reading its folder).
void type_name(QFileDialog* dlg, const QString& name) {
    if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    else
        dlg->selectFile(name);
}

struct TitleScope {
    QString old;
    explicit TitleScope(const QString& t) : old(application()->title) { application()->title = t; }
    ~TitleScope() { application()->title = old; }
};

}  // namespace

TEST(FileFilter, TurnsTheOldFormIntoQtsWithUpperCaseTwins) {
    const struct {
        const char* old;
        const char* qt;
    } cases[] = {
        {"Korbalux Levels Collection|*.d??|ztv|*.ztv", "Korbalux Levels Collection (*.d?? *.D?\?);;ztv (*.ztv *.ZTV)"},
        {"All files|*.*", "All files (*.*)"},
        {"Text|*.txt;*.log", "Text (*.txt *.TXT *.log *.LOG)"},
        {"Levels|*.DAT", "Levels (*.DAT)"},
        {"", ""},
        {"No pattern", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qt_file_filter(QString::fromUtf8(c.old)), QString::fromUtf8(c.qt)) << c.old;
}

TEST(ScriptedDialogs, RecordsEveryCallAndAnswersFromItsQueues) {
    TitleScope title(QStringLiteral("Quarvel levels Editor"));
    ScriptedDialogs d;
    QStringList seen;
    d.on_message = [&](const QString& m) { seen << m; };
    d.answers = {true};
    d.files = {QStringLiteral("/tmp/a.dat"), std::nullopt};

    d.show_message(QStringLiteral("Declare a name of the file"));
    EXPECT_TRUE(d.ask_yes_no(QStringLiteral("Save?"), QStringLiteral("Confirm")));
    EXPECT_FALSE(d.ask_yes_no(QStringLiteral("Again?"), QStringLiteral("Confirm")));  // queue empty: No
    EXPECT_EQ(d.open_file_name(QStringLiteral("Open"), QString(), QStringLiteral("old.dat"), QString()),
              QStringLiteral("/tmp/a.dat"));
    EXPECT_EQ(d.save_file_name(QStringLiteral("Save as .."), QString(), QString(), QString()), std::nullopt);
    EXPECT_EQ(d.open_file_name(QStringLiteral("Open"), QString(), QString(), QString()),
              std::nullopt);  // empty: Cancel
    d.open_url(QStringLiteral("mailto:someone@example.org"));
    d.show_message(QStringLiteral("second"));

    EXPECT_EQ(seen, QStringList({QStringLiteral("Declare a name of the file"), QStringLiteral("second")}));
    EXPECT_EQ(d.messages(), seen);
    using R = ScriptedDialogs::Record;
    ASSERT_EQ(d.records.size(), 8u);
    const R::Kind kinds[] = {R::Message, R::Question, R::Question, R::Open, R::Save, R::Open, R::Url, R::Message};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(d.records[i].kind, kinds[i]) << i;
    EXPECT_EQ(d.records[0].caption, QStringLiteral("Quarvel levels Editor"));
    EXPECT_EQ(d.records[1].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(d.records[3].text, QStringLiteral("old.dat"));
    EXPECT_EQ(d.records[3].caption, QStringLiteral("Open"));
    EXPECT_EQ(d.records[6].text, QStringLiteral("mailto:someone@example.org"));
}

TEST(ScriptedDialogs, TheOldDialogsKeepTheirNameOnCancel) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* d = scripted.get();
    Dialogs::install(std::move(scripted));
    d->files = {QStringLiteral("/x/new.ztv"), std::nullopt};

    OpenDialog open;
    open.file_name = QStringLiteral("/x/old.dat");
    open.title = QStringLiteral("Open");
    EXPECT_TRUE(open.execute());
    EXPECT_EQ(open.file_name, QStringLiteral("/x/new.ztv"));
    EXPECT_EQ(d->records.back().text, QStringLiteral("/x/old.dat"));  // the dialog saw the old name

    SaveDialog save;
    save.file_name = QStringLiteral("/x/keep.dat");
    EXPECT_FALSE(save.execute());
    EXPECT_EQ(save.file_name, QStringLiteral("/x/keep.dat"));
    EXPECT_EQ(d->records.back().kind, ScriptedDialogs::Record::Save);

    Dialogs::install(nullptr);
    EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs::current()), nullptr);
}

TEST(QtDialogs, APlainMessageIsPlainTextUnderTheTitleCentredOnTheScreen) {
    TitleScope title(QStringLiteral("Quarvel levels Editor"));
    QtDialogs d;
    bool checked = false;
    when_up<QMessageBox>([&](QMessageBox* box) {
        checked = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quarvel levels Editor"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("File \"<b>x</b>.dat\" not found\nnext"));
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 2);
        box->buttons().first()->click();
    });
    d.show_message(QStringLiteral("File \"<b>x</b>.dat\" not found\rnext"));
    EXPECT_TRUE(checked);
}

TEST(QtDialogs, AYesNoQuestionIgnoresEscAndTheCloseBox) {
    QtDialogs d;
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        int rounds = 0;
        when_up<QMessageBox>([&](QMessageBox* box) {
            ++rounds;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->buttons().size(), 2);
            // The key reaches the focused button first, as a user's would.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            EXPECT_TRUE(box->isVisible());
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_TRUE(box->isVisible());
            box->close();
            EXPECT_TRUE(box->isVisible());
            // Hidden by some other road, it asks again.
            box->reject();
            when_up<QMessageBox>([&](QMessageBox* again) {
                ++rounds;
                again->button(answer ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        });
        EXPECT_EQ(d.ask_yes_no(QStringLiteral("Save the changes?"), QStringLiteral("Confirm")), answer);
        EXPECT_EQ(rounds, 2);
    }
}

TEST(QtDialogs, OpenReturnsATypedNameOfNoFileWithBothCasesInTheFilter) {
    TempDir dir;
    const QString missing = QString::fromStdString(dir.file("missing.dat"));
    QtDialogs d;
    int tries = 0;
    when_up<QFileDialog>([&](QFileDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(dlg->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dlg->nameFilters(), QStringList({QStringLiteral("Korbalux Levels Collection (*.d?? *.D?\?)"),
                                                   QStringLiteral("ztv (*.ztv *.ZTV)")}));
        EXPECT_EQ(dlg->selectedNameFilter(), QStringLiteral("Korbalux Levels Collection (*.d?? *.D?\?)"));
        type_name(dlg, missing);
        // The dialog's own accept first; should a loaded machine keep it from taking the name (the
        // folder still loading), end it by hand: what is under test is what the wrapper returns.
        if (tries++ == 0)
            static_cast<QDialog*>(dlg)->accept();
        else
            static_cast<QDialog*>(dlg)->done(QDialog::Accepted);
    });
    EXPECT_EQ(d.open_file_name(QStringLiteral("Open"), QString::fromStdString(dir.path()), QString(),
                               QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv")),
              missing);

    when_up<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
    EXPECT_EQ(d.open_file_name(QStringLiteral("Open"), QString(), QString(), QString()), std::nullopt);
}

TEST(QtDialogs, SaveTakesAnExistingNameAsTypedWithoutAsking) {
    TempDir dir;
    const QString existing = QString::fromStdString(dir.file("levels"));
    ASSERT_TRUE(write_file(existing.toStdString(), {1, 2, 3}));
    QtDialogs d;
    int tries = 0;
    when_up<QFileDialog>([&](QFileDialog* dlg) {
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dlg->defaultSuffix().isEmpty());
        type_name(dlg, existing);
        // The dialog's own accept first; should a loaded machine keep it from taking the name (the
        // folder still loading), end it by hand: what is under test is what the wrapper returns.
        if (tries++ == 0)
            static_cast<QDialog*>(dlg)->accept();
        else
            static_cast<QDialog*>(dlg)->done(QDialog::Accepted);
    });
    EXPECT_EQ(d.save_file_name(QStringLiteral("Save as .."), QString::fromStdString(dir.path()), QString(),
                               QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv")),
              existing);
}
