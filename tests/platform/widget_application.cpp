// The application object's catch around every event, and the status bar's panels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSizeGrip>
#include <QWidget>
#include <stdexcept>

#include "platform/application.h"
#include "platform/status_panels.h"

namespace {

// A widget whose handler of one event type throws what it is told to.
class Thrower : public QWidget {
public:
    // May be empty; event() tests for that before calling it.
    std::function<void()> what;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User && what) what();
        return QWidget::event(e);
    }
};

// Collects what the application reports while the scope lives. The callback holds this object's
// address, so the object must not be copied or moved elsewhere.
struct DisplayScope {
    QStringList shown;
    DisplayScope() {
        application()->on_exception = [this](const QString& m) { shown << m; };
    }
    // Sets the callback to empty, not back to an earlier one, so these scopes don't nest.
    ~DisplayScope() { application()->on_exception = nullptr; }
};

}  // namespace

TEST(EditorApplication, IsTheApplication) {
    ASSERT_NE(application(), nullptr);
    // The accessor must give the very object Qt runs on, or the catch around events would belong
    // to another one.
    EXPECT_EQ(application(), QCoreApplication::instance());
}

TEST(EditorApplication, HandsEveryExceptionOfAnEventHandlerToTheDisplay) {
    DisplayScope display;
    Thrower w;
    // sendEvent() doesn't take ownership, so one event on the stack can be sent repeatedly.
    QEvent sent(QEvent::User);

    w.what = [] { throw std::runtime_error("Image 'pomx' not found"); };
    QCoreApplication::sendEvent(&w, &sent);
    // The text outside ASCII checks that what() is read as UTF-8.
    w.what = [] { throw std::out_of_range("Индекс вне списка"); };
    // A posted event belongs to the queue, which deletes it, so it has to come from new. It is
    // delivered by processEvents(), where the exception must be caught just as for a sent one.
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // Not a std::exception, so there is no text to take and a fixed one is shown.
    w.what = [] { throw 42; };
    QCoreApplication::sendEvent(&w, &sent);
    // An event that doesn't throw must add nothing, hence three messages for four events.
    w.what = nullptr;
    QCoreApplication::sendEvent(&w, &sent);

    EXPECT_EQ(display.shown, QStringList({QStringLiteral("Image 'pomx' not found"), QStringLiteral("Индекс вне списка"),
                                          QStringLiteral("Unknown exception")}));
}

TEST(EditorApplication, WithoutADisplayTheMessageGoesToStandardError) {
    // The callback is shared by the whole program, so this holds only if earlier tests have put it
    // back to empty.
    ASSERT_FALSE(application()->on_exception);
    Thrower w;
    w.what = [] { throw std::runtime_error("nobody listens"); };
    QEvent sent(QEvent::User);
    testing::internal::CaptureStderr();
    QCoreApplication::sendEvent(&w, &sent);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nobody listens"), std::string::npos);

    // A display that fails itself loses neither message.
    application()->on_exception = [](const QString&) { throw std::runtime_error("display broke"); };
    testing::internal::CaptureStderr();
    QCoreApplication::sendEvent(&w, &sent);
    const std::string err = testing::internal::GetCapturedStderr();
    // Reset before the checks, so that no later test meets a display that throws.
    application()->on_exception = nullptr;
    EXPECT_NE(err.find("nobody listens"), std::string::npos);
    EXPECT_NE(err.find("display broke"), std::string::npos);
}

TEST(StatusPanels, PanelsOfFixedWidthShowPlainText) {
    QWidget window;
    // The window is the parent and deletes the bar.
    auto* bar = new StatusPanels({110, 100, 110, 110, 110}, &window);
    ASSERT_EQ(bar->panel_count(), 5);
    EXPECT_TRUE(bar->isSizeGripEnabled());
    const int widths[] = {110, 100, 110, 110, 110};
    for (int i = 0; i < 5; ++i) {
        QLabel* p = bar->panel(i);
        // Equal minimum and maximum are what fixes the width, whatever the text in the panel.
        EXPECT_EQ(p->minimumWidth(), widths[i]);
        EXPECT_EQ(p->maximumWidth(), widths[i]);
        EXPECT_EQ(p->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(p->textFormat(), Qt::PlainText);
    }
    bar->set_panel_text(0, QStringLiteral("format file: none"));
    // Looks like markup, but has to come back and be shown letter for letter.
    bar->set_panel_text(1, QStringLiteral("<img src=x>"));
    EXPECT_EQ(bar->panel_text(0), QStringLiteral("format file: none"));
    EXPECT_EQ(bar->panel_text(1), QStringLiteral("<img src=x>"));
    EXPECT_TRUE(bar->panel_text(4).isEmpty());
    // Five panels have the indices 0 to 4, so 5 is the first one out of range.
    EXPECT_THROW(bar->set_panel_text(5, QString()), std::out_of_range);
}
