/*
 * Feeds the level list from a row count and a reference to the caller's records, building texts on
 * demand. Reads go through line(), which prefers an entry in held_, filled by setData and
 * keep_line, to the record. The count is separate from the vector, so show_levels must follow a
 * change in the number of records.
 */
#include "window/level_list_model.h"

#include "collection/decoder.h"
#include "window/cp1251_text.h"

LevelListModel::LevelListModel(const std::vector<LevelRecord>& levels, QObject* parent)
    : QAbstractListModel(parent), levels_(levels) {}

void LevelListModel::show_levels(int count) {
    beginResetModel();
    count_ = count;
    std::unordered_map<int, QString>().swap(held_);  // its buckets go with the old collection
    endResetModel();
}

void LevelListModel::keep_line(int row) {
    if (row >= 0 && row < count_ && !held_.contains(row)) held_.emplace(row, line(row));
}

QString LevelListModel::line(int row) const {
    const auto it = held_.find(row);
    if (it != held_.end()) return it->second;
    // Close drops the records before emptying the list, so a row can outlast its record; it then
    // reads as empty.
    if (size_t(row) >= levels_.size()) return {};
    return from_cp1251(level_list_line(row + 1, levels_[size_t(row)].title));
}

int LevelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant LevelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return line(index.row());
}

bool LevelListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= count_) return false;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    held_[index.row()] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags LevelListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool LevelListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // held_ is keyed by row number, so a partial removal would leave its texts on the wrong rows.
    if (parent.isValid() || row != 0 || count != count_) return false;
    show_levels(0);
    return true;
}
