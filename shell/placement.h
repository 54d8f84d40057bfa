#pragma once
// A window's position, size and maximized state in the settings store, under
// \Software\Vosko\<appkey>\forms\<window's objectName>.

#include <QString>

class QWidget;

void save_to_reestr_param_form(QWidget* form, const QString& appkey);
void load_from_reestr_param_form(QWidget* form, const QString& appkey);
