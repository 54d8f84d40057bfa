#pragma once
// The application object: its title, and one place where every exception thrown from an event
// handler is caught and handed to the error display.

#include <QApplication>
#include <QString>
#include <functional>
#include <string>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    QString Title;
    // The error display; set by the main window. Receives the exception's message.
    std::function<void(const QString&)> OnException;
    bool notify(QObject* receiver, QEvent* event) override;
    // Hands an exception to the display (also for handlers called outside an event).
    void HandleException(const QString& message);
};

TApplication* Application();
