#include "ui/statement_model.h"
#include "ui/qt_text.h"

#include "ui/image_list.h"
#include "ui/theme.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <unordered_map>

namespace ui {

namespace {

Qt::Alignment toQt(statement::Alignment alignment) {
    switch (alignment) {
    case statement::Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case statement::Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case statement::Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

StatementModel::StatementModel(statement::Table& table, Kind kind, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_kind(kind) {}

int StatementModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.rowCount());
}

int StatementModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.columns().size());
}

QVariant StatementModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = std::size_t(index.row());
    const auto column = std::size_t(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column < m_table.cellCount() ? toQString(m_table.cell(row, column)) : QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQt(m_table.columns()[column].alignment));
    case Qt::DecorationRole:
        if (column == 0 && m_kind != Kind::Header)
            return imageListIcon(statement::ImageRow);
        break;
    case Qt::CheckStateRole:
        if (column == 0 && m_kind == Kind::Detail)
            return m_table.checked(row) ? Qt::Checked : Qt::Unchecked;
        break;
    case Qt::BackgroundRole:
        if (m_kind == Kind::Header || m_shading == statement::Shading::None)
            break;
        switch (statement::cellShade(m_table, m_kind == Kind::Detail, m_shading, row, column)) {
        case statement::Shade::Stripe:
            return QBrush(stripeColor());
        case statement::Shade::Face:
            return QBrush(QGuiApplication::palette().color(QPalette::Button));
        case statement::Shade::Own:
            break;
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const statement::Column& column = m_table.columns()[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return toQString(column.caption);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQt(column.alignment));
    case Qt::DecorationRole:
        if (column.imageIndex >= 0)
            return imageListIcon(column.imageIndex);
        break;
    default:
        break;
    }
    return {};
}

Qt::ItemFlags StatementModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0 && m_kind == Kind::Detail)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool StatementModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || m_kind != Kind::Detail || index.column() != 0 ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    setTick(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

void StatementModel::setColumns(std::vector<statement::Column> columns) {
    beginResetModel();
    m_table.columns() = std::move(columns);
    endResetModel();
}

void StatementModel::changeRows(const std::function<void(statement::Table&)>& change) {
    beginResetModel();
    change(m_table);
    endResetModel();
}

void StatementModel::changeColumns(
    const std::function<void(std::vector<statement::Column>&)>& change) {
    const std::size_t count = m_table.columns().size();
    change(m_table.columns());
    Q_ASSERT(m_table.columns().size() == count);
    if (count == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, int(count) - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(count) - 1),
                         {Qt::TextAlignmentRole});
}

void StatementModel::noteColumnWidth(int column, int width) {
    if (column >= 0 && std::size_t(column) < m_table.columns().size())
        m_table.columns()[std::size_t(column)].width = width;
}

void StatementModel::setTick(int row, bool checked) {
    if (m_kind != Kind::Detail || row < 0 || row >= rowCount() ||
        m_table.checked(std::size_t(row)) == checked)
        return;
    m_table.setChecked(std::size_t(row), checked);
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit ticksChanged();
}

void StatementModel::setAllTicks(bool checked) {
    changeTicks([checked](statement::Table& t) { t.setAllChecked(checked); });
}

void StatementModel::changeTicks(const std::function<void(statement::Table&)>& change) {
    if (m_kind != Kind::Detail)
        return;
    change(m_table);
    ticksDataChanged();
    emit ticksChanged();
}

void StatementModel::ticksDataChanged() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void StatementModel::sortRows(const std::function<void(statement::Table&)>& sort) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::unordered_map<std::uint32_t, int> newRow;
    std::vector<std::uint32_t> identity(std::size_t(before.size()));
    for (qsizetype i = 0; i < before.size(); ++i) {
        identity[std::size_t(i)] = m_table.rowId(std::size_t(before[i].row()));
        newRow.emplace(identity[std::size_t(i)], -1);
    }
    sort(m_table);
    if (!before.isEmpty()) {
        for (std::size_t r = 0; r < m_table.rowCount(); ++r)
            if (auto it = newRow.find(m_table.rowId(r)); it != newRow.end())
                it->second = int(r);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(newRow[identity[std::size_t(i)]], before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StatementModel::setShading(statement::Shading shading) {
    if (shading == m_shading)
        return;
    m_shading = shading;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

} // namespace ui
