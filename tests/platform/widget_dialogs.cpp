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
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "tests/support/fixtures.h"

namespace {

// Runs fn on the first modal widget of type W once it is up (inside the box's own loop).
template <class W>
void when_up(std::function<void(W*)> fn) {
    // A loaded machine may take long to bring a dialog up; wait generously, and never leave a box
    // up when giving in (a box nobody answers hangs the test).
    auto* poll = new QTimer;
    QElapsedTimer* since = new QElapsedTimer;
    since->start();
    QObject::connect(poll, &QTimer::timeout, [poll, since, fn] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* w = qobject_cast<W*>(modal);
        if (!w || !w->isVisible()) {
            if (since->elapsed() < 60000) return;
            ADD_FAILURE() << "no box came up";
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        } else {
            fn(w);
        }
        poll->stop();
        poll->deleteLater();
        delete since;
    });
    poll->start(10);
}

struct TitleScope {
    QString old;
    explicit TitleScope(const QString& t) : old(Application()->Title) { Application()->Title = t; }
    ~TitleScope() { Application()->Title = old; }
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
    for (const auto& c : cases) EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.old)), QString::fromUtf8(c.qt)) << c.old;
}

TEST(ScriptedDialogs, RecordsEveryCallAndAnswersFromItsQueues) {
    TitleScope title(QStringLiteral("Quarvel levels Editor"));
    ScriptedDialogs d;
    QStringList seen;
    d.onMessage = [&](const QString& m) { seen << m; };
    d.answers = {true};
    d.files = {QStringLiteral("/tmp/a.dat"), std::nullopt};

    d.ShowMessage(QStringLiteral("Declare a name of the file"));
    EXPECT_TRUE(d.AskYesNo(QStringLiteral("Save?"), QStringLiteral("Confirm")));
    EXPECT_FALSE(d.AskYesNo(QStringLiteral("Again?"), QStringLiteral("Confirm")));  // queue empty: No
    EXPECT_EQ(d.OpenFileName(QStringLiteral("Open"), QString(), QStringLiteral("old.dat"), QString()),
              QStringLiteral("/tmp/a.dat"));
    EXPECT_EQ(d.SaveFileName(QStringLiteral("Save as .."), QString(), QString(), QString()), std::nullopt);
    EXPECT_EQ(d.OpenFileName(QStringLiteral("Open"), QString(), QString(), QString()), std::nullopt);  // empty: Cancel
    d.OpenUrl(QStringLiteral("mailto:someone@example.org"));
    d.ShowMessage(QStringLiteral("second"));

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
    Dialogs::Install(std::move(scripted));
    d->files = {QStringLiteral("/x/new.ztv"), std::nullopt};

    TOpenDialog open;
    open.FileName = QStringLiteral("/x/old.dat");
    open.Title = QStringLiteral("Open");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, QStringLiteral("/x/new.ztv"));
    EXPECT_EQ(d->records.back().text, QStringLiteral("/x/old.dat"));  // the dialog saw the old name

    TSaveDialog save;
    save.FileName = QStringLiteral("/x/keep.dat");
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, QStringLiteral("/x/keep.dat"));
    EXPECT_EQ(d->records.back().kind, ScriptedDialogs::Record::Save);

    Dialogs::Install(nullptr);
    EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs::Current()), nullptr);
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
    d.ShowMessage(QStringLiteral("File \"<b>x</b>.dat\" not found\rnext"));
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
        EXPECT_EQ(d.AskYesNo(QStringLiteral("Save the changes?"), QStringLiteral("Confirm")), answer);
        EXPECT_EQ(rounds, 2);
    }
}

TEST(QtDialogs, OpenReturnsATypedNameOfNoFileWithBothCasesInTheFilter) {
    TempDir dir;
    const QString missing = QString::fromStdString(dir.file("missing.dat"));
    QtDialogs d;
    when_up<QFileDialog>([&](QFileDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(dlg->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dlg->nameFilters(), QStringList({QStringLiteral("Korbalux Levels Collection (*.d?? *.D?\?)"),
                                                    QStringLiteral("ztv (*.ztv *.ZTV)")}));
        EXPECT_EQ(dlg->selectedNameFilter(), QStringLiteral("Korbalux Levels Collection (*.d?? *.D?\?)"));
        dlg->selectFile(missing);
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_EQ(d.OpenFileName(QStringLiteral("Open"), QString::fromStdString(dir.path()), QString(),
                             QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv")),
              missing);

    when_up<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
    EXPECT_EQ(d.OpenFileName(QStringLiteral("Open"), QString(), QString(), QString()), std::nullopt);
}

TEST(QtDialogs, SaveTakesAnExistingNameAsTypedWithoutAsking) {
    TempDir dir;
    const QString existing = QString::fromStdString(dir.file("levels"));
    ASSERT_TRUE(write_file(existing.toStdString(), {1, 2, 3}));
    QtDialogs d;
    when_up<QFileDialog>([&](QFileDialog* dlg) {
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dlg->defaultSuffix().isEmpty());
        dlg->selectFile(existing);
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_EQ(d.SaveFileName(QStringLiteral("Save as .."), QString::fromStdString(dir.path()), QString(),
                             QStringLiteral("Korbalux Levels Collection|*.d??|ztv|*.ztv")),
              existing);
}
