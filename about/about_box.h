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
void run_about_box();

// ---- about box extras
// The system line: "%s %d.%d (Build %d: %s)", "%s %d.%d (Build %d)" or "%s %d.%d".
QString format_os_version(const OsVersionInfo& info);
// Total memory in whole kilobytes, grouped by thousands with the locale's separator, + " KB".
QString format_memory(uint64_t bytes, const QLocale& locale = QLocale());

// The maker's name: raised text with its shadow 3 pixels right and 3 down.
class RaisedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that acts when clicked: blue, hand pointer.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> on_click;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);

    RaisedLabel* maker_label = nullptr;  // "Nordak™"
    QLabel* title_label = nullptr;       // application title
    QLabel* year_label = nullptr;        // year and maker
    QLabel* build_label = nullptr;       // "Build " + version + date
    QFrame* bevel = nullptr;
    QLabel* programming_label = nullptr;          // "Programming: "
    LinkLabel* first_programmer_link = nullptr;   // first programmer, mail to the maker
    LinkLabel* second_programmer_link = nullptr;  // second programmer, mail to them
    QLabel* os_label = nullptr;
    QLabel* memory_caption = nullptr;  // "Windows available memory:"
    QLabel* memory_label = nullptr;    // right edge at 376
    QPushButton* ok_button = nullptr;
    LinkLabel* web_link = nullptr;  // "Nordak™ on the Web"

    // The addresses the links open.
    static const char* const kMakerMail;
    static const char* const kSecondMail;
    static const char* const kWebPage;

    void set_up();
    void on_show();
    void show_system_info();
    void show_os_version();
    void first_programmer_clicked();
    void second_programmer_clicked();
    void web_link_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fit_texts();
};
