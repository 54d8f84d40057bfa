#pragma once
// The level list's lines, made from the level records when the list shows them rather than held
// as one string each: the largest collections hold 700,000 levels. A line once rewritten (the
// title edit) or kept (a paste changes the record's title but not its line) is held as given.

#include <QAbstractListModel>
#include <QString>
#include <unordered_map>
#include <vector>

#include "collection/collection_state.h"

class LevelListModel : public QAbstractListModel {
public:
    LevelListModel(const std::vector<LevelRecord>& levels, QObject* parent);

    // Shows the first count levels: pad_left(n, 3, "0") + " " + the record's title, each.
    void show_levels(int count);
    // Holds line row as it reads now, before its record's title changes under it.
    void keep_line(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the whole list is ever removed (the list is emptied at Close and before decoding).
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    QString line(int row) const;
    const std::vector<LevelRecord>& levels_;
    int count_ = 0;
    std::unordered_map<int, QString> held_;
};
