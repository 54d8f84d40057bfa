/*
 * Filters the events of the watched menus and runs one callback when their items really change. An
 * added or removed item counts as it is; a changed one is compared with the look remembered for
 * it. The callback runs at once, or, while holds live, when the last of them ends.
 */
#include "window/menu_change_watch.h"

#include <QAction>
#include <QActionEvent>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <utility>

MenuChangeWatch::MenuChangeWatch(std::function<void()> on_change) : on_change_(std::move(on_change)) {}

MenuChangeWatch::ItemLook MenuChangeWatch::look_of(const QAction* a) {
    return {a->text(), a->isEnabled(), a->isVisible(), a->shortcut()};
}

void MenuChangeWatch::watch(QWidget* menu) {
    menu->installEventFilter(this);
    for (QAction* a : menu->actions()) looks_[a] = look_of(a);
}

bool MenuChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // note() stands before on_ so that the looks stay current while the watch is off, and after
    // the type test because it casts the event to QActionEvent.
    if ((t == QEvent::ActionAdded || t == QEvent::ActionRemoved || t == QEvent::ActionChanged) && note(event) && on_) {
        if (held_ > 0)
            pending_ = true;
        else
            on_change_();
    }
    return QObject::eventFilter(watched, event);
}

bool MenuChangeWatch::note(QEvent* event) {
    auto* e = static_cast<QActionEvent*>(event);
    const QAction* a = e->action();
    switch (event->type()) {
        case QEvent::ActionAdded:
            looks_[a] = look_of(a);
            if (a->menu()) a->menu()->installEventFilter(this);
            return true;
        case QEvent::ActionRemoved:
            looks_.erase(a);
            return true;
        default: {
            const ItemLook now = look_of(a);
            auto it = looks_.find(a);
            if (it == looks_.end()) {
                looks_[a] = now;
                return true;
            }
            const ItemLook& was = it->second;
            // Compared before the new look is stored: was refers to the stored entry itself.
            const bool changed = was.text != now.text || was.enabled != now.enabled || was.visible != now.visible ||
                                 was.shortcut != now.shortcut;
            it->second = now;
            return changed;
        }
    }
}

void MenuChangeWatch::end_hold() {
    if (--held_ > 0 || !pending_) return;
    // Cleared before the call, so a hold that begins and ends inside on_change_ does not run it
    // again without a new change.
    pending_ = false;
    on_change_();
}
