#pragma once
// A window's position, size and maximized state in the settings store, under
// \Software\Vosko\<appkey>\forms\<window's objectName>.

#include <QString>

class QSize;
class QWidget;

void save_to_reestr_param_form(QWidget* form, const QString& appkey);
void load_from_reestr_param_form(QWidget* form, const QString& appkey);

// ---- placement extras
// The same with the screen size given instead of the primary screen's (defaults derive from it).
void load_from_reestr_param_form(QWidget* form, const QString& appkey, const QSize& screen);
