// The about box: the system and memory texts, its controls, its links and how it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include <sys/utsname.h>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "about/about_box.h"
#include "tests/support/window_fixture.h"

namespace {

// Checks the about box at two levels: the text formatters against fixed inputs, then a real box
// against texts worked out here from uname and /proc/meminfo. The fixture installs a
// ScriptedDialogs before each box test, and the link test reads from its records which addresses
// were opened. The modal test queues its key press before it runs the box, because that call does
// not return until the box closes.
struct OsCase {
    OsVersionInfo info;
    const char* text;
};

// Each OsCase runs as a test of its own, so one failing text does not hide the others.
class OsVersionText : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsVersionText, ThreeFormats) {
    EXPECT_EQ(format_os_version(GetParam().info), QString::fromUtf8(GetParam().text));
}

// The first number picks the format: 2 and 1 show a build, 0 leaves it out, and a name in the last
// field replaces the Windows wording. In the third case the build number is 0x040A x 65536 + 2222
// = 67766446, of which 2222 is shown. The extra text is not trimmed, so " C" leaves two spaces
// after the colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsVersionText,
    ::testing::Values(OsCase{{2, 5, 1, 2600, "Service Pack 2", ""}, "Windows NT 5.1 (Build 2600: Service Pack 2)"},
                      OsCase{{2, 6, 1, 7601, "", ""}, "Windows NT 6.1 (Build 7601)"},
                      // the 95 family: the high half of the build number holds the version, only the low half shows
                      OsCase{{1, 4, 10, (0x040Au << 16) | 2222u, "", ""}, "Windows 95 4.10 (Build 2222)"},
                      OsCase{{1, 4, 0, (0x0400u << 16) | 950u, " C", ""}, "Windows 95 4.0 (Build 950:  C)"},
                      OsCase{{0, 3, 11, 300, "ignored", ""}, "Windows 3.11"},
                      // the running system names itself
                      OsCase{{2, 6, 1, 0, "-18-amd64", "Linux"}, "Linux 6.1 (Build 0: -18-amd64)"},
                      OsCase{{2, 6, 12, 7, "", "Linux"}, "Linux 6.12 (Build 7)"},
                      OsCase{{0, 23, 4, 0, "", "FreeBSD"}, "FreeBSD 23.4"}));

// The input is in bytes and the text in units of 1024: 268435456 / 1024 = 262144, grouped as
// 262,144.
TEST(PhysMemText, GroupedKilobytesInSixtyFourBits) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(format_memory(268435456ull, us), QStringLiteral("262,144 KB"));
    // above 4 GiB, where a 32-bit total wraps round
    EXPECT_EQ(format_memory(8ull << 30, us), QStringLiteral("8,388,608 KB"));
    // 1023 is the largest possible remainder; rounding to the nearest would give 5,242,881
    // instead.
    EXPECT_EQ(format_memory((5ull << 30) + 1023, us), QStringLiteral("5,242,880 KB"));  // remainder dropped
    EXPECT_EQ(format_memory(1ull << 40, us), QStringLiteral("1,073,741,824 KB"));
    EXPECT_EQ(format_memory(512ull * 1024, us), QStringLiteral("512 KB"));
    // The space before the unit stays even when no digit is shown.
    EXPECT_EQ(format_memory(1023, us), QStringLiteral(" KB"));  // "#,###" shows no digit for zero
    // the locale's own separator; the C locale still groups
    EXPECT_EQ(format_memory(268435456ull, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("262.144 KB"));
    // QLocale::c() omits group separators by default, so the formatter has to group in spite of
    // that setting.
    EXPECT_EQ(format_memory(268435456ull, QLocale::c()), QStringLiteral("262,144 KB"));
}

// The system line as the box should show it, from uname(2): "Linux 6.1 (Build 0: 18-amd64)" for
// the release "6.1.0-18-amd64".
QString os_text_from_uname() {
    utsname u{};
    if (uname(&u) != 0) return QString();
    // The match keeps iterators into the searched string, so release must be a named string that
    // lives as long as m.
    std::smatch m;
    const std::string release = u.release;
    // The whole release must match and begin with a digit. "6.1.0-18-amd64" splits into 6, 1, 0
    // and "18-amd64", with one separator swallowed between number and rest. A mismatch returns an
    // empty string, which the calling test reports as a failure.
    if (!std::regex_match(release, m, std::regex(R"((\d+)(?:\.(\d+))?(?:\.(\d+))?[-.+_~]?(.*))"))) return QString();
    // Parts that are absent count as 0: the release "6.12" gives "Linux 6.12 (Build 0)".
    const std::string minor = m[2].matched ? m[2].str() : "0";
    const std::string build = m[3].matched ? m[3].str() : "0";
    std::string text = std::string(u.sysname) + " " + m[1].str() + "." + minor + " (Build " + build;
    if (!m[4].str().empty()) text += ": " + m[4].str();
    return QString::fromStdString(text + ")");
}

// MemTotal of /proc/meminfo in kilobytes, grouped by thousands with the locale's separator.
QString memory_text_from_meminfo() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit, kb;
    // Three words are read before the key is compared, so on a hit kb already holds the value of
    // that line. The loop also ends when the stream fails, which the next check catches.
    while (meminfo >> key >> kb >> unit && key != "MemTotal:") {}
    if (key != "MemTotal:") return QString();
    QString grouped;
    for (size_t i = 0; i < kb.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: "16384256"
        // gets one at i = 2 and i = 5, giving 16,384,256. The test i > 0 keeps one from leading a
        // number such as "262144".
        if (i > 0 && (kb.size() - i) % 3 == 0) grouped += QLocale().groupSeparator();
        grouped += QLatin1Char(kb[i]);
    }
    return grouped + QStringLiteral(" KB");
}

// Box tests share a scripted dialog service and a known application title, which the title label
// is compared with.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<ScriptedDialogs>();
        // The plain pointer has to be taken before the move, which leaves d empty.
        dialogs_ = d.get();
        Dialogs::install(std::move(d));
        application()->title = QStringLiteral("Quarvel levels Editor");
    }
    // A fresh service takes over, so recorded calls do not carry into later tests.
    void TearDown() override { Dialogs::install(std::make_unique<ScriptedDialogs>()); }

    // Not owned here: ownership went to Dialogs::install. Use it within the test body only, as
    // TearDown installs another object.
    ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(AboutBoxTest, ControlsAndCaptions) {
    AboutBox box;
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.size(), QSize(384, 212));
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.maker_label->text(), QStringLiteral("Nordak\u2122"));
    EXPECT_EQ(box.maker_label->geometry(), QRect(120, 0, 254, 32));
    EXPECT_EQ(box.title_label->text(), QStringLiteral("Quarvel levels Editor"));
    EXPECT_EQ(box.title_label->pos(), QPoint(120, 40));
    EXPECT_EQ(box.year_label->pos(), QPoint(120, 59));
    EXPECT_FALSE(box.year_label->text().isEmpty());
    EXPECT_TRUE(box.build_label->text().startsWith(QStringLiteral("Build ")));
    EXPECT_EQ(box.build_label->geometry(), QRect(120, 82, 257, 13));
    EXPECT_EQ(box.bevel->geometry(), QRect(4, 112, 373, 33));
    EXPECT_EQ(box.programming_label->text(), QStringLiteral("Programming: "));
    EXPECT_EQ(box.programming_label->pos(), QPoint(8, 118));
    EXPECT_EQ(box.first_programmer_link->pos(), QPoint(82, 117));
    EXPECT_EQ(box.second_programmer_link->pos(), QPoint(218, 117));
    EXPECT_TRUE(box.first_programmer_link->font().bold());
    EXPECT_EQ(box.first_programmer_link->cursor().shape(), Qt::PointingHandCursor);
    const QString os = os_text_from_uname();
    // Stops the test when the helper could not work out a text, so that two empty strings cannot
    // pass as a match.
    ASSERT_FALSE(os.isEmpty());
    EXPECT_EQ(box.os_label->text(), os);
    EXPECT_EQ(box.os_label->pos(), QPoint(15, 146));
    EXPECT_EQ(box.memory_caption->text(), QStringLiteral("Windows available memory:"));
    EXPECT_EQ(box.memory_caption->pos(), QPoint(15, 165));
    const QString memory = memory_text_from_meminfo();
    ASSERT_FALSE(memory.isEmpty());
    EXPECT_EQ(box.memory_label->text(), memory);
    // QRect::right() is left + width - 1, hence the + 1 for the true edge. The left edge is not
    // checked, since it may move with the length of the number.
    EXPECT_EQ(box.memory_label->geometry().right() + 1, 376);
    EXPECT_EQ(box.memory_label->y(), 165);
    EXPECT_EQ(box.ok_button->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.ok_button->geometry(), QRect(309, 186, 69, 22));
    EXPECT_TRUE(box.ok_button->isDefault());
    EXPECT_EQ(box.web_link->text(), QStringLiteral("Nordak\u2122 on the Web"));
    EXPECT_EQ(box.web_link->geometry(), QRect(0, 192, 384, 20));
    EXPECT_TRUE(box.web_link->font().underline());
    // No label takes markup: a path or version text shows as written.
    for (QLabel* l : box.findChildren<QLabel*>())
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
    // Comparing with an empty list rather than checking a flag makes a failure print the offending
    // names.
    EXPECT_EQ(names_not_snake_case(box), std::vector<std::string>());
    EXPECT_EQ(box.findChild<QLabel*>("maker_label"), box.maker_label);
    box.hide();
}

TEST_F(AboutBoxTest, LinksOpenTheirAddressesOnly) {
    AboutBox box;
    box.show();
    QTest::mouseClick(box.first_programmer_link, Qt::LeftButton);
    QTest::mouseClick(box.second_programmer_link, Qt::LeftButton);
    QTest::mouseClick(box.web_link, Qt::LeftButton);
    QTest::mouseClick(box.programming_label, Qt::LeftButton);  // not a link
    // Four clicks must leave three records, since the last one hits plain text. ASSERT ends the
    // test here on a wrong count, before the records are indexed below.
    ASSERT_EQ(dialogs_->records.size(), 3u);
    for (const auto& r : dialogs_->records) EXPECT_EQ(r.kind, ScriptedDialogs::Record::Url);
    // Records are expected in the order of the clicks.
    EXPECT_EQ(dialogs_->records[0].text, QString::fromLatin1(AboutBox::kMakerMail));
    EXPECT_EQ(dialogs_->records[1].text, QString::fromLatin1(AboutBox::kSecondMail));
    EXPECT_EQ(dialogs_->records[2].text, QString::fromLatin1(AboutBox::kWebPage));
    EXPECT_TRUE(dialogs_->records[0].text.startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(dialogs_->records[1].text.startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(dialogs_->records[2].text.startsWith(QStringLiteral("https://")));
    for (const auto& r : dialogs_->records) EXPECT_TRUE(r.text.contains(QStringLiteral("example.org")));
    box.hide();
}

// Enter and Esc both press OK; each showing makes and destroys a box of its own.
TEST_F(AboutBoxTest, EnterAndEscCloseThroughOk) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        bool seen = false;
        int result = -1;
        // Queued first because run_about_box blocks; the timer fires inside the event loop of the
        // box. The variables captured by reference outlive the box, as they belong to this round
        // of the loop.
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<AboutBox*>(QApplication::activeModalWidget());
            seen = box != nullptr;
            if (!box) return;
            QObject::connect(box, &QDialog::finished, [&](int r) { result = r; });
            QTest::keyClick(box, key);
        });
        run_about_box();
        EXPECT_TRUE(seen) << key;
        // A plain QDialog answers Esc with Rejected; Accepted for both keys shows that they went
        // through OK.
        EXPECT_EQ(result, QDialog::Accepted) << key;
        QApplication::processEvents();
        // Once closed, the box must be gone from the top-level windows, not merely hidden.
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<AboutBox*>(w), nullptr);
    }
}

// A picture of the box for the documentation; a step run only when QUARVEL_SHOTS names a folder.
TEST_F(AboutBoxTest, Screenshot) {
    const QString dir = qEnvironmentVariable("QUARVEL_SHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "QUARVEL_SHOTS names no folder for the picture";
    AboutBox box;
    box.show();
    // Creates the folder and any missing parents, as save does not create them.
    QDir().mkpath(dir);
    EXPECT_TRUE(box.grab().save(QDir(dir).filePath(QStringLiteral("aboutbox.png"))));
    box.hide();
}

}  // namespace
