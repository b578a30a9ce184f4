// A Qt model over one statement table of the core: the view reads the cells where they are,
// nothing is copied per cell.
#pragma once

#include "statement/shading.h"
#include "statement/table.h"

#include <QAbstractTableModel>

#include <functional>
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

    // Replaces the columns (captions, widths, alignments).
    void setColumns(std::vector<statement::Column> columns);
    // Changes the rows inside one model reset.
    void changeRows(const std::function<void(statement::Table&)>& change);
    // Changes captions, alignments or markers of the columns; the view repaints them.
    void changeColumns(const std::function<void(std::vector<statement::Column>&)>& change);
    // Mirrors a width that the user or the program gave a column in the view.
    void noteColumnWidth(int column, int width);

    // Ticks. Each call changes the table once and reports once, however many rows it touches.
    void setTick(int row, bool checked);
    void setAllTicks(bool checked);
    void changeTicks(const std::function<void(statement::Table&)>& change);

    // Reorders the rows with `sort`; selections and the current row follow their rows.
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

    statement::Table& m_table;
    Kind m_kind;
    statement::Shading m_shading = statement::Shading::None;
};

} // namespace ui
