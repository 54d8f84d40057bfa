#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <cstdlib>

#include "platform/application.h"
#include "statistics/statistics_window.h"

void WindowTest::SetUp() {
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    MainWindow::set_program_folder(QString::fromStdString(program.path()));
    if (EditorApplication* app = application()) app->title = QStringLiteral("Quarvel levels Editor");
    auto scripted = std::make_unique<ScriptedDialogs>();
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
    dialogs_->files.push_back(path);
    window_->open_collection();
}

void WindowTest::open_image(const std::vector<uint8_t>& image, const std::string& name) {
    opened_path = put_file(name, image);
    show();
    open(opened_path);
    ASSERT_TRUE(window_->coll.collection_loaded);
}

void WindowTest::spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
}
