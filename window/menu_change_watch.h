#pragma once
// Tells the window when its menus really change: an item added or removed, or its caption,
// enabled state, visibility or short-cut changed. A check mark alone is no change.

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QEvent;
class QWidget;

class MenuChangeWatch : public QObject {
public:
    // on_change runs after each real change once the watch is on; it reports its own errors.
    explicit MenuChangeWatch(std::function<void()> on_change);

    // Watches menu, the items it holds now and the submenus added to it later.
    void watch(QWidget* menu);
    // The menus have finished loading: from now on every change runs on_change.
    void switch_on() { on_ = true; }
    void switch_off() { on_ = false; }

    // While one lives, changes are gathered and on_change runs once when the last one ends:
    // rebuilding a long Reopen submenu would otherwise draw a frame for every entry.
    class Hold {
    public:
        explicit Hold(MenuChangeWatch& watch) : watch_(watch) { ++watch_.held_; }
        ~Hold() { watch_.end_hold(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        MenuChangeWatch& watch_;
    };

    // While one lives, changes are not reported at all: for steps that put the menu back as it
    // was, which is no change of it.
    class Mute {
    public:
        explicit Mute(MenuChangeWatch& watch) : watch_(watch), was_on_(watch.on_) { watch_.on_ = false; }
        ~Mute() { watch_.on_ = was_on_; }
        Mute(const Mute&) = delete;
        Mute& operator=(const Mute&) = delete;

    private:
        MenuChangeWatch& watch_;
        bool was_on_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ItemLook {
        QString text;
        bool enabled = true;
        bool visible = true;
        QKeySequence shortcut;
    };
    static ItemLook look_of(const QAction* a);
    // Whether the event changed the menu; the looks follow it whether or not the watch is on.
    bool note(QEvent* event);
    void end_hold();

    std::function<void()> on_change_;
    std::map<const QAction*, ItemLook> looks_;
    bool on_ = false;
    int held_ = 0;
    bool pending_ = false;
};
