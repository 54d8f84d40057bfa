#pragma once
// The about box.

#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/sysinfo.h"

class QFrame;
class QPushButton;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;

// Creates the box, shows it modally, destroys it.
void ShowAboutBox();

// ---- about box extras
// The system line: "%s %d.%d (Build %d: %s)", "%s %d.%d (Build %d)" or "%s %d.%d".
QString FormatOsVersion(const OsVersionInfo& info);
// Total memory in whole kilobytes, grouped by thousands with the locale's separator, + " KB".
QString FormatPhysMem(uint64_t bytes, const QLocale& locale = QLocale());

// The maker's name: raised text with its shadow 3 pixels right and 3 down.
class RaisedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A label that acts when clicked: blue, hand pointer.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class Taboutbox : public QDialog {
public:
    explicit Taboutbox(QWidget* parent = nullptr);

    RaisedLabel* Label2 = nullptr;  // "Nordak™"
    QLabel* Label1 = nullptr;       // application title
    QLabel* Label8 = nullptr;       // year and maker
    QLabel* BuildLabel = nullptr;   // "Build " + version + date
    QFrame* Bevel2 = nullptr;
    QLabel* Label5 = nullptr;       // "Programming: "
    LinkLabel* Label6 = nullptr;    // first programmer, mail to the maker
    LinkLabel* Label7 = nullptr;    // second programmer, mail to them
    QLabel* OS = nullptr;
    QLabel* Label3 = nullptr;       // "Windows available memory:"
    QLabel* PhysMem = nullptr;      // right edge at 376
    QPushButton* OKButton = nullptr;
    LinkLabel* Label4 = nullptr;    // "Nordak™ on the Web"

    // The addresses the links open.
    static const char* const kMakerMail;
    static const char* const kSecondMail;
    static const char* const kWebPage;

    void FormCreate();
    void FormShow();
    void ShowSystemInfo();
    void ShowOSVersion();
    void Label6Click();
    void Label7Click();
    void Label4Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fit_texts();
};
