// The application object's catch around every event, and the status bar's panels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSizeGrip>
#include <QWidget>
#include <stdexcept>

#include "platform/application.h"
#include "platform/statusbar.h"

namespace {

// A widget whose handler of one event type throws what it is told to.
class Thrower : public QWidget {
public:
    std::function<void()> what;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User && what) what();
        return QWidget::event(e);
    }
};

struct DisplayScope {
    QStringList shown;
    DisplayScope() {
        Application()->OnException = [this](const QString& m) { shown << m; };
    }
    ~DisplayScope() { Application()->OnException = nullptr; }
};

}  // namespace

TEST(TApplication, IsTheApplication) {
    ASSERT_NE(Application(), nullptr);
    EXPECT_EQ(Application(), QCoreApplication::instance());
}

TEST(TApplication, HandsEveryExceptionOfAnEventHandlerToTheDisplay) {
    DisplayScope display;
    Thrower w;
    QEvent sent(QEvent::User);

    w.what = [] { throw std::runtime_error("Image 'pomx' not found"); };
    QCoreApplication::sendEvent(&w, &sent);
    w.what = [] { throw std::out_of_range("Индекс вне списка"); };
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    w.what = [] { throw 42; };
    QCoreApplication::sendEvent(&w, &sent);
    w.what = nullptr;
    QCoreApplication::sendEvent(&w, &sent);

    EXPECT_EQ(display.shown, QStringList({QStringLiteral("Image 'pomx' not found"),
                                          QStringLiteral("Индекс вне списка"),
                                          QStringLiteral("Unknown exception")}));
}

TEST(TApplication, WithoutADisplayTheMessageGoesToStandardError) {
    ASSERT_FALSE(Application()->OnException);
    Thrower w;
    w.what = [] { throw std::runtime_error("nobody listens"); };
    QEvent sent(QEvent::User);
    testing::internal::CaptureStderr();
    QCoreApplication::sendEvent(&w, &sent);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nobody listens"), std::string::npos);

    // A display that fails itself loses neither message.
    Application()->OnException = [](const QString&) { throw std::runtime_error("display broke"); };
    testing::internal::CaptureStderr();
    QCoreApplication::sendEvent(&w, &sent);
    const std::string err = testing::internal::GetCapturedStderr();
    Application()->OnException = nullptr;
    EXPECT_NE(err.find("nobody listens"), std::string::npos);
    EXPECT_NE(err.find("display broke"), std::string::npos);
}

TEST(TfcStatusBar, PanelsOfFixedWidthShowPlainText) {
    QWidget window;
    auto* bar = new TfcStatusBar({110, 100, 110, 110, 110}, &window);
    ASSERT_EQ(bar->PanelCount(), 5);
    EXPECT_TRUE(bar->isSizeGripEnabled());
    const int widths[] = {110, 100, 110, 110, 110};
    for (int i = 0; i < 5; ++i) {
        QLabel* p = bar->Panel(i);
        EXPECT_EQ(p->minimumWidth(), widths[i]);
        EXPECT_EQ(p->maximumWidth(), widths[i]);
        EXPECT_EQ(p->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(p->textFormat(), Qt::PlainText);
    }
    bar->SetPanelText(0, QStringLiteral("format file: none"));
    bar->SetPanelText(1, QStringLiteral("<img src=x>"));
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("format file: none"));
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("<img src=x>"));
    EXPECT_TRUE(bar->PanelText(4).isEmpty());
    EXPECT_THROW(bar->SetPanelText(5, QString()), std::out_of_range);
}
