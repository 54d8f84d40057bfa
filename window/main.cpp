// quarvedt: the Quarvel level editor.

#include "platform/application.h"
#include "window/main_window.h"
#include "statistics/statistics_window.h"

int main(int argc, char** argv) {
    EditorApplication app(argc, argv);
    app.title = QStringLiteral("Quarvel levels Editor");
    QApplication::setApplicationName(QStringLiteral("quarvedt"));

    // Created first, it is the application's main window; its creation handler runs here.
    auto* window = new MainWindow;
    statistics_window = new StatisticsWindow(window);
    statistics_window->hide();

    window->show();
    const int code = EditorApplication::exec();
    statistics_window = nullptr;  // a child of the window, freed with it
    delete window;
    return code;
}
