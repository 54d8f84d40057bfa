#pragma once
// The list of recently used collections under \Software\Vosko\quarvedt\reopen.

#include <QAction>
#include <QString>

// Puts path at the top of the list (an empty path adds nothing). Throws ERegistryException when
// a value of the key is not a string.
void addreopenfile(const QString& path);
// Removes the last value naming path.
void deletereopenfile(const QString& path);

// A Reopen entry: a menu item carrying the path it reopens.
class mymenuitem : public QAction {
public:
    using QAction::QAction;
    QString filepath;
};
