#pragma once
// The frame timer: ticks while the application is active and no modal box or popup is up,
// paced to the screen's refresh (60 Hz when unknown), like a flip that waits for the vertical blank.

#include <QObject>
#include <QTimer>
#include <functional>

class FrameTimer : public QObject {
public:
    explicit FrameTimer(QObject* parent = nullptr);
    int interval = 0;
    bool active_only = true;
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    std::function<void(int lag_count)> on_tick;
    // Ticks delivered so far (tests and the idle benchmark read it).
    long long ticks() const { return ticks_; }

    // The time between ticks in nanoseconds: Interval when set, else one refresh of the screen.
    long long period_ns() const;

private:
    void tick();
    void schedule();
    bool may_tick() const;
    QTimer timer_;
    bool enabled_ = false;
    bool in_tick_ = false;
    long long ticks_ = 0;
    long long deadline_ns_ = 0;  // steady clock time of the next tick
};
