// Window placement in the settings store: position and size of the last unmaximized close, and
// whether the window was maximized.

#include "window/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "window/lock_patience.h"

namespace {

std::string form_key(QWidget* form, const QString& app_key) {
    return (R"(\Software\Vosko\)" + app_key + R"(\forms\)" + form->objectName()).toStdString();
}

void report(const PlacementErrorReport& report_error, const QString& text) {
    if (report_error)
        report_error(text);
    else
        Dialogs::current().show_message(text);
}

// Half a screen side and so on, to the nearest integer, ties to even (262.5 gives 262).
int32_t share(int side, double divisor) { return static_cast<int32_t>(std::nearbyint(side / divisor)); }

void load_worker(QWidget* form, const QString& app_key, const QSize& screen, const PlacementErrorReport& report_error) {
    try {
        SettingsStore reg(&window_lock_patience());
        bool has_top = false;
        if (reg.open_key(form_key(form, app_key), true)) {
            for (const std::string& name : reg.value_names()) {
                if (name == "top") {  // letter case included: "Top" is not it
                    has_top = true;
                    break;
                }
            }
        }

        int32_t top = share(screen.height(), 4);
        int32_t left = share(screen.width(), 4);
        int32_t width = share(screen.width(), 2);
        int32_t height = share(screen.height(), 2);
        bool maximized = false;
        if (has_top) {
            // Each value on its own: one unreadable value keeps only its own default.
            auto read = [&reg](const char* name, int32_t& into) {
                try {
                    into = reg.read_integer(name);
                } catch (const SettingsError&) {}
            };
            read("top", top);
            read("left", left);
            int32_t stored_width = width;
            int32_t stored_height = height;
            read("width", stored_width);
            read("height", stored_height);
            // A stored size beyond the screen the window is on would make a window of gigabytes,
            // written back at every close: it is cut to the screen's available area. The position
            // stays as stored, off the screen too.
            if (QScreen* on = form->screen()) {
                const QSize available = on->availableGeometry().size();
                if (available.width() > 0) stored_width = std::min(stored_width, int32_t(available.width()));
                if (available.height() > 0) stored_height = std::min(stored_height, int32_t(available.height()));
            }
            width = stored_width;
            height = stored_height;
            try {
                maximized = reg.read_bool("wsMaximized");
            } catch (const SettingsError&) {}
        }

        // Position is the frame's, size the client area's.
        form->move(form->x(), top);
        form->resize(form->width(), height);
        form->move(left, form->y());
        form->resize(width, form->height());
        if (maximized) form->setWindowState(form->windowState() | Qt::WindowMaximized);
    } catch (...) {
        report(report_error, QStringLiteral("Error in load_from_reestr_param_form"));
    }
}

}  // namespace

void load_window_placement(QWidget* form, const QString& app_key, const QSize& screen,
                           const PlacementErrorReport& report_error) {
    try {
        load_worker(form, app_key, screen, report_error);
    } catch (...) {
        try {
            report(report_error, QStringLiteral("Error in load_from_reestr_param_form 2"));
        } catch (...) {}
    }
}

void load_window_placement(QWidget* form, const QString& app_key, const PlacementErrorReport& report_error) {
    QSize screen(0, 0);
    if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry().size();
    load_window_placement(form, app_key, screen, report_error);
}

void save_window_placement(QWidget* form, const QString& app_key, const PlacementErrorReport& report_error) {
    try {
        SettingsStore reg(&window_lock_patience());
        if (!reg.open_key(form_key(form, app_key), true)) return;
        const bool maximized = (form->windowState() & Qt::WindowMaximized) != 0;
        // One write of the store for the whole placement.
        try {
            reg.edit_key([&](SettingsStore::KeyEdit& key) {
                if (!maximized) {
                    key.write_integer("top", form->y());
                    key.write_integer("left", form->x());
                    key.write_integer("width", form->width());
                    key.write_integer("height", form->height());
                }
                key.write_integer("wsMaximized", maximized ? 1 : 0);
            });
        } catch (const SettingsError&) {
            // the placement is a convenience
        }
    } catch (...) {
        report(report_error, QStringLiteral("Error in save_to_reestr_param_form"));
    }
}
