#pragma once
// The list of recently used collections under \Software\Vosko\quarvedt\reopen.

#include <QAction>
#include <QString>

// Puts path at the top of the list (an empty path adds nothing). Paths compare exactly, letter
// case included. A value of the key that is not a string is passed over, never thrown about:
// a stray value must not stop a collection from opening or closing.
void add_reopen_path(const QString& path);
// Removes the last value naming path exactly; values that are not strings are passed over.
void remove_reopen_path(const QString& path);

// A Reopen entry: a menu item carrying the path it reopens.
class ReopenMenuItem : public QAction {
public:
    using QAction::QAction;
    QString file_path;
};
