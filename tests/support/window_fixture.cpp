/*
 * Runs a real main window under scripted dialogs and temporary folders. SetUp puts the program
 * folder and dialogs in place before make_window, and TearDown destroys the window before taking
 * them away. The helpers act through queued dialog answers, mouse clicks and the event loop, so a
 * test drives the window much as a user does.
 */
#include "tests/support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "editor/tile_table.h"
#include "platform/application.h"
#include "statistics/statistics_window.h"

namespace {

// Climbs from o towards root, so a plainly named part inside a Qt-named one counts as Qt's too;
// root's own name is not tested.
bool qt_own(const QObject* o, const QObject& root) {
    for (; o && o != &root; o = o->parent()) {
        const QString name = o->objectName();
        if (name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1String("_q_"))) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> names_not_snake_case(const QObject& root) {
    // Digits may stand only after an underscore: "tool_51" matches, "tool51" does not.
    static const QRegularExpression snake(QStringLiteral("^[a-z]+(_[a-z0-9]+)*$"));
    QList<QObject*> parts;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        // A menu is a window to Qt as well, but its name is still checked.
        if (w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
        parts << w;
        // Catches actions shown on a widget but owned outside root. An action may be gathered
        // twice; the search in bad keeps each name single.
        for (QAction* a : w->actions()) parts << a;
    }
    for (QAction* a : root.findChildren<QAction*>()) parts << a;
    std::vector<std::string> bad;
    for (const QObject* o : parts) {
        const QString name = o->objectName();
        if (name.isEmpty() || qt_own(o, root) || snake.match(name).hasMatch()) continue;
        if (std::find(bad.begin(), bad.end(), name.toStdString()) == bad.end()) bad.push_back(name.toStdString());
    }
    return bad;
}

void WindowTest::SetUp() {
    MainWindow::set_program_folder(QString::fromStdString(program.path()));
    if (EditorApplication* app = application()) app->title = QStringLiteral("Quarvel levels Editor");
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before install receives ownership, and is good only until
    // TearDown installs null.
    dialogs_ = scripted.get();
    Dialogs::install(std::move(scripted));
    make_window();
}

void WindowTest::TearDown() {
    statistics_window = nullptr;  // a child of the window
    window_.reset();
    if (EditorApplication* app = application()) app->on_exception = nullptr;
    Dialogs::install(nullptr);
    Dialogs::set_box_parent(nullptr);
    MainWindow::set_program_folder(QString());
}

void WindowTest::make_window() {
    window_ = std::make_unique<MainWindow>();
    statistics_window = new StatisticsWindow(window_.get());
    statistics_window->hide();
}

MainWindow& WindowTest::restart() {
    // Cleared first, because destroying the window deletes the statistics window with it.
    statistics_window = nullptr;
    window_.reset();
    make_window();
    return *window_;
}

void WindowTest::show() {
    window_->show();
    QApplication::setActiveWindow(window_.get());
    window_->activateWindow();
    (void)QTest::qWaitForWindowActive(window_.get(), 1000);
}

bool WindowTest::close_window() { return window_->close(); }

QString WindowTest::put_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = files.file(name);
    EXPECT_TRUE(write_file(path, bytes)) << path;
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void WindowTest::open(const QString& path) {
    // Queued before the call, so the scripted dialog has its answer ready.
    dialogs_->files.push_back(path);
    window_->open_collection();
}

void WindowTest::open_image(const std::vector<uint8_t>& image, const std::string& name) {
    opened_path = put_file(name, image);
    show();
    open(opened_path);
    // On failure this leaves open_image only; the calling test goes on, and geometry is not
    // updated.
    ASSERT_TRUE(coll().collection_loaded);
    geometry = LevelGeometry::of(coll());
}

std::vector<uint8_t> WindowTest::image() {
    const auto& buf = coll().collection_buf;
    // Takes collection_size bytes from the front, not the whole buffer.
    return std::vector<uint8_t>(buf.begin(), buf.begin() + coll().collection_size);
}

void WindowTest::click_tools_button(QAction* action) {
    QWidget* b = ui().tools_bar->widgetForAction(action);
    // widgetForAction returns null for an action that is not on the bar.
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

void WindowTest::choose_tile(int code) {
    for (const PaletteButtonInfo& info : kPaletteButtons) {
        // Several buttons may carry one code; the first in kPaletteButtons is clicked.
        if (info.code != code) continue;
        auto* b = ui().palette_bar->findChild<QToolButton*>(QString::fromLatin1(info.name));
        ASSERT_NE(b, nullptr) << info.name;
        QTest::mouseClick(b, Qt::LeftButton);
        return;
    }
    FAIL() << "no palette button for " << code;
}

void WindowTest::spin(int ms) {
    QElapsedTimer t;
    t.start();
    // Time is checked between rounds, so the last round can run a little past ms.
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
}
