#include "platform/frame_timer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>

namespace {

long long now_ns() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {
    timer_.setParent(this);  // findable by tests; being a member, it is gone before ~QObject runs
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Ticks stop while the application is inactive; they resume when it comes back.
        QObject::connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState) {
            if (enabled_ && !in_tick_ && !timer_.isActive()) {
                deadline_ns_ = now_ns();
                schedule();
            }
        });
    }
}

long long FrameTimer::period_ns() const {
    if (interval > 0) return (long long)interval * 1000000LL;
    double hz = 0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen()) hz = screen->refreshRate();
    if (!(hz > 0)) hz = 60;
    if (hz > 1000) hz = 1000;
    return (long long)(1e9 / hz);
}

void FrameTimer::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) {
        timer_.stop();  // no wakeups while off
        return;
    }
    deadline_ns_ = now_ns() + period_ns();
    if (!in_tick_) schedule();
}

bool FrameTimer::may_tick() const {
    if (!enabled_) return false;
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (active_only && gui && QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
    // Qt's timers also fire inside modal loops and menus; the idle loop that ticked before did not.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        (QApplication::activeModalWidget() || QApplication::activePopupWidget()))
        return false;
    return true;
}

void FrameTimer::schedule() {
    if (!enabled_) return;
    if (active_only && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;  // applicationStateChanged brings it back
    const long long now = now_ns();
    // Keep the beat from deadline to deadline; after a long stall start afresh instead of racing.
    if (deadline_ns_ < now - period_ns()) deadline_ns_ = now;
    const long long wait = deadline_ns_ - now;
    timer_.start(int(wait > 0 ? (wait + 999999) / 1000000 : 0));
}

void FrameTimer::tick() {
    deadline_ns_ += period_ns();
    if (!may_tick()) {
        schedule();
        return;
    }
    // The next tick is set only once this one is over, also when on_tick throws: a handler that
    // runs a modal loop gets no ticks inside it.
    struct Done {
        explicit Done(FrameTimer* timer) : t(timer) {}
        ~Done() {
            t->in_tick_ = false;
            if (t->enabled_ && !t->timer_.isActive()) t->schedule();
        }
        Done(const Done&) = delete;
        Done& operator=(const Done&) = delete;
        FrameTimer* t;
    } done(this);
    in_tick_ = true;
    ++ticks_;
    if (on_tick) on_tick(0);
}
