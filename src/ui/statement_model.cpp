/*
 * Serves one statement::Table to Qt views without copying cells. An optional ascending list of
 * table positions decides which rows the model shows, so a filter hides rows while the table keeps
 * its order and ticks. An optional extra column sits after the table's own columns and gets each
 * text by row identity from a callback. Ticks live in the table; setData, setTick and changeTicks
 * write them, then emit dataChanged and ticksChanged. sortRows reorders the table in place and
 * carries persistent indexes and shown rows across by row identity.
 */
#include "ui/statement_model.h"
#include "ui/qt_text.h"

#include "statement/summary.h"
#include "ui/image_list.h"
#include "ui/theme.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <unordered_map>

namespace ui {

namespace {

// Left, and any value not listed, falls through to left alignment; every case is vertically
// centred.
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
    if (parent.isValid())
        return 0;
    // With a filter the model has one row per shown position; otherwise it has every table row.
    return int(m_shown ? m_shown->size() : m_table.rowCount());
}

// The binary search relies on m_shown being ascending. For example, with shown {2, 5, 9}, position
// 5 gives model row 1 and position 6 gives -1.
int StatementModel::modelRow(std::size_t position) const {
    if (!m_shown)
        return position < m_table.rowCount() ? int(position) : -1;
    const auto it = std::lower_bound(m_shown->begin(), m_shown->end(), std::uint32_t(position));
    return it != m_shown->end() && *it == position ? int(it - m_shown->begin()) : -1;
}

void StatementModel::setShownRows(std::optional<std::vector<std::uint32_t>> positions) {
    // Going from show-all to show-all changes nothing. Any other call resets the model, even one
    // with an identical list, because model rows map to different table rows.
    if (!positions && !m_shown)
        return;
    beginResetModel();
    m_shown = std::move(positions);
    endResetModel();
}

int StatementModel::columnCount(const QModelIndex& parent) const {
    // The extra column follows the table's own; it waits until they are made.
    const std::size_t own = m_table.columns().size();
    // For example, 10 own columns with an extra column give 11, while 0 own columns give 0 even
    // with one.
    return parent.isValid() ? 0 : int(own + (m_extra && own > 0 ? 1 : 0));
}

void StatementModel::setExtraColumn(std::optional<ExtraColumn> column) {
    if (!column && !m_extra)
        return;
    const int own = int(m_table.columns().size());
    // Swapping one extra column for another keeps the column count. With no own columns the extra
    // column is not counted at all. In both cases only a repaint is announced, with no insert or
    // remove.
    if ((m_extra && column) || own == 0) {
        m_extra = std::move(column);
        extraColumnChanged();
        return;
    }
    if (column) {
        // The new column goes at index `own`, right after the last own column. m_extra changes
        // between begin and end so columnCount grows only inside the insert.
        beginInsertColumns({}, own, own);
        m_extra = std::move(column);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, own, own);
        m_extra.reset();
        endRemoveColumns();
    }
}

void StatementModel::extraColumnChanged() {
    // The extra column's index equals the count of own columns.
    if (!m_extra || m_table.columns().empty())
        return;
    const int column = int(m_table.columns().size());
    emit headerDataChanged(Qt::Horizontal, column, column);
    // Only DisplayRole is announced, since only the callback's texts may have changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

void StatementModel::setExtraColumnMarker(int marker) {
    // The marker appears only in the header, so no cell data is announced.
    if (!m_extra || m_extra->marker == marker)
        return;
    m_extra->marker = marker;
    if (m_table.columns().empty())
        return;
    const int column = int(m_table.columns().size());
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant StatementModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Every cell lookup uses the table position, not the view row, so hidden rows are skipped.
    const std::size_t row = tablePosition(index.row());
    const auto column = std::size_t(index.column());
    // Columns past the table's own belong to the extra column, whose text comes by row identity.
    // Only BackgroundRole falls through to the shared switch, so stripes cover this column too.
    if (column >= m_table.columns().size()) {
        if (role == Qt::DisplayRole)
            return m_extra->text(m_table.rowId(row));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::BackgroundRole)
            return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // A column at or past the table's cell count shows an empty string.
        return column < m_table.cellCount() ? toQString(m_table.cell(row, column)) : QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQt(m_table.columns()[column].alignment));
    case Qt::DecorationRole:
        // The row image goes only in the first column of detail and monthly rows.
        if (column == 0 && m_kind != Kind::Header)
            return imageListIcon(statement::ImageRow);
        break;
    case Qt::CheckStateRole:
        if (column == 0 && m_kind == Kind::Detail)
            return m_table.checked(row) ? Qt::Checked : Qt::Unchecked;
        break;
    case Qt::ForegroundRole:
        // A month no row covers reads muted: it is not a month without money.
        if (m_kind == Kind::Monthly && statement::isUncoveredMonthRow(m_table, row))
            return QBrush(QGuiApplication::palette().color(QPalette::PlaceholderText));
        break;
    case Qt::ToolTipRole:
        if (m_kind == Kind::Monthly)
            return monthlyTip(row);
        break;
    case Qt::BackgroundRole:
        // No background for the header table, when shading is off, or for uncovered month rows,
        // which keep their muted look.
        if (m_kind == Kind::Header || m_shading == statement::Shading::None ||
            (m_kind == Kind::Monthly && statement::isUncoveredMonthRow(m_table, row)))
            break;
        // Stripes alternate over the rows on screen, hidden ones left out.
        switch (statement::cellShade(m_table, m_kind == Kind::Detail, m_shading,
                                     m_shading == statement::Shading::Rows ? std::size_t(index.row())
                                                                           : row,
                                     column)) {
        case statement::Shade::Stripe:
            return QBrush(stripeColor());
        case statement::Shade::Face:
            return QBrush(QGuiApplication::palette().color(QPalette::Button));
        // Own yields an empty variant, so the view paints its default background.
        case statement::Shade::Own:
            break;
        }
        break;
    default:
        break;
    }
    return {};
}

QString StatementModel::monthlyTip(std::size_t row) const {
    using statement::MonthlyRowKind;
    // Uncovered rows explain the gap and ordinary months get no tip. The remaining kinds, total
    // and average, get the month counts below.
    const MonthlyRowKind kind = statement::monthlyRowKind(m_table, row);
    if (kind == MonthlyRowKind::Uncovered)
        return QStringLiteral("%1 の明細はありません。残高がこの月をはさんでつながらないので、"
                              "この月の明細ファイルが欠けています。")
            .arg(toQString(m_table.caption(row)));
    if (kind == MonthlyRowKind::Month)
        return {};
    // Where months are missing, the total and the average say over which months they run.
    int months = 0, missing = 0;
    // The whole table is scanned on every tip request. For example, 10 months and 2 uncovered ones
    // put 2 and 10 into the sentence.
    for (std::size_t r = 0; r < m_table.rowCount(); ++r)
        switch (statement::monthlyRowKind(m_table, r)) {
        case MonthlyRowKind::Uncovered:
            ++missing;
            break;
        case MonthlyRowKind::Month:
            ++months;
            break;
        default:
            break;
        }
    // When no month is missing the total and average need no explanation.
    if (missing == 0)
        return {};
    return QStringLiteral("明細のない %1 か月を除く、%2 か月の%3です")
        .arg(missing)
        .arg(months)
        .arg(kind == MonthlyRowKind::Average ? QStringLiteral("平均") : QStringLiteral("合計"));
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections past columnCount, which includes the extra column, return
    // nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (std::size_t(section) >= m_table.columns().size()) {
        if (role == Qt::DisplayRole)
            return m_extra->caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        // A negative marker shows no icon.
        if (role == Qt::DecorationRole && m_extra->marker >= 0)
            return imageListIcon(m_extra->marker);
        return {};
    }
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
    // Only the detail table's first column is checkable, matching data and setData.
    if (index.column() == 0 && m_kind == Kind::Detail)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool StatementModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || m_kind != Kind::Detail || index.column() != 0 ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Any state other than Checked, partial included, clears the tick. The call returns true even
    // when setTick ignored it as unchanged.
    setTick(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

void StatementModel::setColumns(std::vector<statement::Column> columns) {
    // A full reset is used because the number and meaning of the columns may both change.
    beginResetModel();
    m_table.columns() = std::move(columns);
    endResetModel();
}

void StatementModel::changeRows(const std::function<void(statement::Table&)>& change) {
    beginResetModel();
    // Shown positions are dropped because they point into the old rows, so every row shows again
    // until a filter is set anew.
    m_shown.reset();
    change(m_table);
    endResetModel();
}

void StatementModel::changeColumns(
    const std::function<void(std::vector<statement::Column>&)>& change) {
    const std::size_t count = m_table.columns().size();
    change(m_table.columns());
    // The callback must keep the column count: only header data and alignment are announced, so a
    // new count would leave the view out of step.
    Q_ASSERT(m_table.columns().size() == count);
    if (count == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, int(count) - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(count) - 1),
                         {Qt::TextAlignmentRole});
}

void StatementModel::noteColumnWidth(int column, int width) {
    // Out-of-range columns, the extra column included, are ignored, so the extra column's width is
    // not kept.
    if (column >= 0 && std::size_t(column) < m_table.columns().size())
        m_table.columns()[std::size_t(column)].width = width;
}

void StatementModel::setTick(int row, bool checked) {
    // `row` is a model row. An unchanged tick returns early, so ticksChanged fires only on a real
    // change.
    if (m_kind != Kind::Detail || row < 0 || row >= rowCount() || ticked(row) == checked)
        return;
    m_table.setChecked(tablePosition(row), checked);
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit ticksChanged();
}

void StatementModel::setAllTicks(bool checked) {
    changeTicks([checked](statement::Table& t) { t.setAllChecked(checked); });
}

void StatementModel::changeTicks(const std::function<void(statement::Table&)>& change) {
    // Only detail tables have ticks. The callback may touch hidden rows too, and the whole visible
    // first column is announced once.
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
    // Persistent indexes must be read after layoutAboutToBeChanged and remapped before
    // layoutChanged.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::unordered_map<std::uint32_t, int> newRow;
    std::vector<std::uint32_t> identity(std::size_t(before.size()));
    for (qsizetype i = 0; i < before.size(); ++i) {
        identity[std::size_t(i)] = m_table.rowId(tablePosition(before[i].row()));
        // Each remembered row starts at -1, so an index whose row is not found among the model
        // rows after the sort becomes invalid.
        newRow.emplace(identity[std::size_t(i)], -1);
    }
    // The shown rows are kept by identity across the sort.
    std::vector<std::uint8_t> shownIds;
    if (m_shown) {
        // Positions change under the sort but identities do not, so a flag per identity remembers
        // which rows were shown.
        shownIds.assign(m_table.rowCount(), 0);
        for (const std::uint32_t position : *m_shown)
            shownIds[m_table.rowId(position)] = 1;
    }
    sort(m_table);
    if (m_shown) {
        m_shown->clear();
        // Walking the new order keeps m_shown ascending. For example, rows A, B, C with B and C
        // shown give {1, 2}; after sorting to C, A, B they give {0, 2}.
        for (std::size_t r = 0; r < m_table.rowCount(); ++r)
            if (shownIds[m_table.rowId(r)])
                m_shown->push_back(std::uint32_t(r));
    }
    if (!before.isEmpty()) {
        // This runs after m_shown is rebuilt, so tablePosition maps model rows through the new
        // order.
        for (int r = 0; r < rowCount(); ++r)
            if (auto it = newRow.find(m_table.rowId(tablePosition(r))); it != newRow.end())
                it->second = r;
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
    // Only BackgroundRole over the whole grid is announced, since shading touches nothing else.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

} // namespace ui
