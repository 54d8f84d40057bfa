// quarvedt: the Quarvel level editor.

#include "platform/application.h"
#include "shell/tfred.h"
#include "statistics/tfstat.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Title = QStringLiteral("Quarvel levels Editor");
    QApplication::setApplicationName(QStringLiteral("quarvedt"));

    // Created first, it is the application's main window; its creation handler runs here.
    auto* window = new Tfred;
    FStat = new TFStat(window);
    FStat->hide();

    window->show();
    const int code = app.exec();
    FStat = nullptr;  // a child of the window, freed with it
    delete window;
    return code;
}
