// Window placement in the settings store: position and size of the last unmaximized close, and
// whether the window was maximized.

#include "shell/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "shell/tfred.h"

namespace {

std::string form_key(QWidget* form, const QString& appkey) {
    return ("\\Software\\Vosko\\" + appkey + "\\forms\\" + form->objectName()).toStdString();
}

// An error report: through the main window when there is one, so the frame timer stops.
void report(const QString& text) {
    if (fred)
        fred->ErrorReport(text);
    else
        Dialogs::Current().ShowMessage(text);
}

// Half a screen side and so on, to the nearest integer, ties to even (262.5 gives 262).
int32_t share(int side, double divisor) {
    return static_cast<int32_t>(std::nearbyint(side / divisor));
}

void load_worker(QWidget* form, const QString& appkey, const QSize& screen) {
    try {
        TRegistry reg;
        bool has_top = false;
        if (reg.OpenKey(form_key(form, appkey), true)) {
            for (const std::string& name : reg.GetValueNames()) {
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
                    into = reg.ReadInteger(name);
                } catch (const ERegistryException&) {
                }
            };
            read("top", top);
            read("left", left);
            int32_t stored_width = width, stored_height = height;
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
                maximized = reg.ReadBool("wsMaximized");
            } catch (const ERegistryException&) {
            }
        }

        // Position is the frame's, size the client area's.
        form->move(form->x(), top);
        form->resize(form->width(), height);
        form->move(left, form->y());
        form->resize(width, form->height());
        if (maximized) form->setWindowState(form->windowState() | Qt::WindowMaximized);
    } catch (...) {
        report(QStringLiteral("Error in load_from_reestr_param_form"));
    }
}

}  // namespace

void load_from_reestr_param_form(QWidget* form, const QString& appkey, const QSize& screen) {
    try {
        load_worker(form, appkey, screen);
    } catch (...) {
        try {
            report(QStringLiteral("Error in load_from_reestr_param_form 2"));
        } catch (...) {
        }
    }
}

void load_from_reestr_param_form(QWidget* form, const QString& appkey) {
    QSize screen(0, 0);
    if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry().size();
    load_from_reestr_param_form(form, appkey, screen);
}

void save_to_reestr_param_form(QWidget* form, const QString& appkey) {
    try {
        TRegistry reg;
        if (!reg.OpenKey(form_key(form, appkey), true)) return;
        const bool maximized = (form->windowState() & Qt::WindowMaximized) != 0;
        if (!maximized) {
            try {
                reg.WriteInteger("top", form->y());
                reg.WriteInteger("left", form->x());
                reg.WriteInteger("width", form->width());
                reg.WriteInteger("height", form->height());
            } catch (const ERegistryException&) {
                // the placement is a convenience; the rest of the group is skipped
            }
        }
        try {
            reg.WriteInteger("wsMaximized", maximized ? 1 : 0);
        } catch (const ERegistryException&) {
        }
    } catch (...) {
        report(QStringLiteral("Error in save_to_reestr_param_form"));
    }
}
