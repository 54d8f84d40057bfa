#pragma once
// The application object: its title, and one place where every exception thrown from an event
// handler is caught and handed to the error display.

#include <QApplication>
#include <QString>
#include <functional>
#include <string>

class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv);
    ~EditorApplication() override;
    Q_DISABLE_COPY_MOVE(EditorApplication)
    QString title;
    // The build the about box shows: version and date, set by the main window at its creation.
    QString build_version = QStringLiteral(" ");
    QString build_date;
    // The error display; set by the main window. Receives the exception's message.
    std::function<void(const QString&)> on_exception;
    bool notify(QObject* receiver, QEvent* event) override;
    // Hands an exception to the display (also for handlers called outside an event).
    void handle_exception(const QString& message);
};

EditorApplication* application();
