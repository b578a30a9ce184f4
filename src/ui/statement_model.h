// A Qt model over one statement table of the core: the view reads the cells where they are,
// nothing is copied per cell.
#pragma once

#include "statement/shading.h"
#include "statement/table.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

class StatementModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind {
        Header,  // one row, no images, no ticks
        Detail,  // tick boxes and the row image
        Monthly, // the row image
    };

    StatementModel(statement::Table& table, Kind kind, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    const statement::Table& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Qt::CheckStateRole on a detail row sets its tick.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A column after the table's own, its texts made per row identity (the detail table's 費目);
    // nullopt for none. Its header shows `caption` and `marker` (an image index).
    struct ExtraColumn {
        QString caption;
        std::function<QString(std::uint32_t rowId)> text;
        int marker = statement::ImageNone;
    };
    void setExtraColumn(std::optional<ExtraColumn> column);
    const ExtraColumn* extraColumn() const { return m_extra ? &*m_extra : nullptr; }
    // The extra column's texts changed (a new set of rules), or its marker.
    void extraColumnChanged();
    void setExtraColumnMarker(int marker);

    // Replaces the columns (captions, widths, alignments).
    void setColumns(std::vector<statement::Column> columns);
    // Changes the rows inside one model reset; every row is shown again.
    void changeRows(const std::function<void(statement::Table&)>& change);

    // Shows only the rows at `positions` (ascending positions of the table's current order),
    // without copying a cell; the model's rows are then those rows. nullopt shows every row.
    // Rows and ticks of the table keep their positions; the model maps its rows onto them.
    void setShownRows(std::optional<std::vector<std::uint32_t>> positions);
    const std::vector<std::uint32_t>* shownPositions() const { return m_shown ? &*m_shown : nullptr; }
    // The table position of a model row, and the model row of a table position (-1: hidden).
    std::size_t tablePosition(int row) const {
        return m_shown ? (*m_shown)[std::size_t(row)] : std::size_t(row);
    }
    int modelRow(std::size_t position) const;
    bool ticked(int row) const { return m_table.checked(tablePosition(row)); }
    // Changes captions, alignments or markers of the columns; the view repaints them.
    void changeColumns(const std::function<void(std::vector<statement::Column>&)>& change);
    // Mirrors a width that the user or the program gave a column in the view.
    void noteColumnWidth(int column, int width);

    // Ticks. Each call changes the table once and reports once, however many rows it touches.
    void setTick(int row, bool checked);
    void setAllTicks(bool checked);
    void changeTicks(const std::function<void(statement::Table&)>& change);

    // Reorders the rows with `sort`; selections, the current row and the shown rows follow
    // their rows.
    void sortRows(const std::function<void(statement::Table&)>& sort);

    // The colouring option that Qt::BackgroundRole follows (the header table has none): the
    // stripe colour of the style in use, or the button face of the application's palette.
    void setShading(statement::Shading shading);
    statement::Shading shading() const { return m_shading; }

signals:
    // Any tick changed, by the user or the program.
    void ticksChanged();

private:
    void ticksDataChanged();
    // The tool tip of a monthly row: why a month is uncovered, over which months the total
    // and the average run when some are.
    QString monthlyTip(std::size_t row) const;

    statement::Table& m_table;
    std::optional<std::vector<std::uint32_t>> m_shown; // table positions, ascending
    Kind m_kind;
    statement::Shading m_shading = statement::Shading::None;
    std::optional<ExtraColumn> m_extra;
};

} // namespace ui
