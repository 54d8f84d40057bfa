#include "platform/application.h"

#include <cstdio>
#include <exception>

namespace {
EditorApplication* the_application = nullptr;
}

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) { the_application = this; }

EditorApplication::~EditorApplication() {
    if (the_application == this) the_application = nullptr;
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    // An exception must not unwind through Qt's event loop: stop it here and show it.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handle_exception(QString::fromUtf8(e.what()));
    } catch (...) {
        handle_exception(QStringLiteral("Unknown exception"));
    }
    return false;
}

void EditorApplication::handle_exception(const QString& message) {
    if (on_exception) {
        try {
            on_exception(message);
            return;
        } catch (const std::exception& e) {
            // The display itself failed: nothing is left to show it, so say both on stderr.
            std::fprintf(stderr, "%s\n", QString::fromUtf8(e.what()).toLocal8Bit().constData());
        } catch (...) {}
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

EditorApplication* application() { return the_application; }
