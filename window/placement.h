#pragma once
// A window's position, size and maximized state in the settings store, under
// \Software\Vosko\<app_key>\forms\<window's objectName>.

#include <QString>
#include <functional>

class QSize;
class QWidget;

// Shows an error report; the main window's stops the frame timer. Without one, a plain message.
using PlacementErrorReport = std::function<void(const QString&)>;

void save_window_placement(QWidget* form, const QString& app_key, const PlacementErrorReport& report_error = {});
void load_window_placement(QWidget* form, const QString& app_key, const PlacementErrorReport& report_error = {});

// ---- placement extras
// The same with the screen size given instead of the primary screen's (defaults derive from it).
void load_window_placement(QWidget* form, const QString& app_key, const QSize& screen,
                           const PlacementErrorReport& report_error = {});
