#pragma once
// A window's position, size and maximized state in the settings store, under
// \Software\Vosko\<app_key>\forms\<window's objectName>.

#include <QString>

class QSize;
class QWidget;

void save_window_placement(QWidget* form, const QString& app_key);
void load_window_placement(QWidget* form, const QString& app_key);

// ---- placement extras
// The same with the screen size given instead of the primary screen's (defaults derive from it).
void load_window_placement(QWidget* form, const QString& app_key, const QSize& screen);
