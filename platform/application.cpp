#include "platform/application.h"

#include <cstdio>
#include <exception>

namespace {
TApplication* the_application = nullptr;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { the_application = this; }

TApplication::~TApplication() {
    if (the_application == this) the_application = nullptr;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // An exception must not unwind through Qt's event loop: stop it here and show it.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(QString::fromUtf8(e.what()));
    } catch (...) {
        HandleException(QStringLiteral("Unknown exception"));
    }
    return false;
}

void TApplication::HandleException(const QString& message) {
    if (OnException) {
        try {
            OnException(message);
            return;
        } catch (const std::exception& e) {
            // The display itself failed: nothing is left to show it, so say both on stderr.
            std::fprintf(stderr, "%s\n", QString::fromUtf8(e.what()).toLocal8Bit().constData());
        } catch (...) {
        }
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

TApplication* Application() { return the_application; }
