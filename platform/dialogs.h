#pragma once
// Message boxes and file dialogs behind one small interface: the Qt one for the program,
// a scripted one for tests that records every message and answers from queues.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>
#include <deque>
#include <memory>
#include <optional>

class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message: the application title as caption, one OK button, centred on the screen.
    virtual void show_message(const QString& text) = 0;
    // Yes/No question; only Yes gives true. Esc and the close box do not answer.
    virtual bool ask_yes_no(const QString& text, const QString& caption) = 0;
    // File dialogs; nullopt on Cancel.
    virtual std::optional<QString> open_file_name(const QString& title, const QString& initial_dir,
                                                  const QString& fileName, const QString& filter) = 0;
    virtual std::optional<QString> save_file_name(const QString& title, const QString& initial_dir,
                                                  const QString& fileName, const QString& filter) = 0;
    // Opens a mailto:/https: address through the desktop's URL handler.
    virtual void open_url(const QString& url) = 0;

    // The one in use; the Qt one unless a test installs another.
    static Dialogs& current();
    static void install(std::unique_ptr<Dialogs> d);
    // Parent for the boxes (the main window); may be null.
    static void set_box_parent(QWidget* w);
    static QWidget* box_parent();
};

class QtDialogs : public Dialogs {
public:
    void show_message(const QString& text) override;
    bool ask_yes_no(const QString& text, const QString& caption) override;
    std::optional<QString> open_file_name(const QString& title, const QString& initial_dir, const QString& fileName,
                                          const QString& filter) override;
    std::optional<QString> save_file_name(const QString& title, const QString& initial_dir, const QString& fileName,
                                          const QString& filter) override;
    void open_url(const QString& url) override;
};

class ScriptedDialogs : public Dialogs {
public:
    // Message: the text and the application title; Question: text and caption;
    // Open/Save: the initial file name and the dialog's title; Url: the address.
    struct Record {
        enum Kind { Message, Question, Open, Save, Url } kind;
        QString text;
        QString caption;
    };
    std::vector<Record> records;
    std::deque<bool> answers;                  // Yes/No; an empty queue answers No
    std::deque<std::optional<QString>> files;  // open/save; an empty queue cancels
    // Called with each message as it is shown (tests check state at that moment).
    std::function<void(const QString&)> on_message;
    // Called with each question before it is answered; a test may throw from it, as a box that fails.
    std::function<void(const QString&)> on_question;

    void show_message(const QString& text) override;
    bool ask_yes_no(const QString& text, const QString& caption) override;
    std::optional<QString> open_file_name(const QString& title, const QString& initial_dir, const QString& fileName,
                                          const QString& filter) override;
    std::optional<QString> save_file_name(const QString& title, const QString& initial_dir, const QString& fileName,
                                          const QString& filter) override;
    void open_url(const QString& url) override;
    QStringList messages() const;  // texts of plain messages, in order
};

// A filter of the old form "Text|*.d??|ztv|*.ztv" in Qt's form "Text (*.d?? *.D??);;ztv (*.ztv *.ZTV)".
// Patterns match case-sensitively here, so each gets its upper-case twin.
QString qt_file_filter(const QString& filter);

// The caption of plain messages: the application's title.
QString application_title();

// The old dialogs' state: file name, folder, title and filter kept between runs.
class OpenDialog {
public:
    QString file_name;
    QString initial_dir;
    QString title;
    QString filter;
    bool execute();  // true when a name was chosen (file_name set)
};
class SaveDialog {
public:
    QString file_name;
    QString initial_dir;
    QString title;
    QString filter;
    bool execute();
};
