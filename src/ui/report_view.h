// A table view that looks and behaves like a report-style list: whole rows, fixed row height,
// no row numbers, no cell editing, one focus frame around the current row.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

namespace ui {

class StatementModel;

class ReportView : public QTableView {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    void setStatementModel(StatementModel* model);
    StatementModel* statementModel() const { return m_model; }

    // Every column becomes an equal share of the client width once the view has its size on
    // screen (until it is first painted), but never less than the texts it is made to hold
    // need; a column sized explicitly keeps its width.
    void requestEvenColumnWidths();
    // The widths those columns get in a client area `clientWidth` wide.
    std::vector<int> defaultColumnWidths(int clientWidth) const;
    // The width each column needs for the texts it is made to hold.
    std::vector<int> columnNeeds() const;
    void setColumnWidthNow(int column, int width);
    // Once the view has its size on screen (until it is first painted): columns wider in all
    // than the client area shrink, in proportion, until they fit it.
    void fitColumnsToClientOnce();
    bool hasPendingColumnWidths() const;
    // Whether `column` still waits for its even share.
    bool columnWidthPending(int column) const;

    // Scrolls vertically until `row` is wholly visible; the horizontal position stays. The
    // row stays in view while the view still takes its size on screen (a load before the
    // window is shown, scroll bars that come and go), until the user scrolls or the rows
    // change.
    void scrollRowIntoView(int row);
    // The same, with `row` at the top edge where the rows below it allow.
    void scrollRowToTop(int row);
    // The row under the focus frame, without touching the selection.
    void setFocusedRow(int row);

    // Height of every row for the current font.
    int rowHeight() const;

    // Wide enough for the columns that wait for their share to show what they are made to
    // hold (and the others as they are), without a horizontal scroll bar.
    QSize sizeHint() const override;

    // The view's own settings for painting a cell, before a cell's data is added.
    QStyleOptionViewItem cellOption() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Keep { None, InView, AtTop };

    void applyPendingWidths();
    // The room the columns have in a client area `clientWidth` wide.
    int roomForColumns(int clientWidth) const;
    void fitColumnsToClient();
    void updateRowHeight();
    void keepRow(int row, Keep keep);
    void applyKeptRow();
    void forgetKeptRow() { m_keep = Keep::None; }

    StatementModel* m_model = nullptr;
    std::vector<bool> m_widthPending;
    std::vector<int> m_widthsBeforeReset;
    int m_rowsBeforeReset = 0;
    bool m_settingWidth = false;
    bool m_fitToClient = false;
    Keep m_keep = Keep::None;
    int m_keptRow = -1;
    bool m_keeping = false;
};

// The detail table: its selection is whatever the window makes of the ticks, never what a
// click or a key would select. A click on a row is reported through clicked() (once for a
// double-click too); Space inverts the tick of the focused row.
class DetailView : public ReportView {
    Q_OBJECT
public:
    explicit DetailView(QWidget* parent = nullptr);

    void selectAll() override;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A column header that draws a section's image right before its caption, wherever the
// caption is aligned, so that a sort marker stands next to the caption it belongs to.
class ReportHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ReportHeader(QWidget* parent = nullptr);

    // The width a section needs to show `caption` whole, with room for a marker before it.
    int captionWidth(const QString& caption, bool withMarker) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// Paints cells without a per-cell focus frame and never toggles a tick by itself: the views
// decide what a click or a key does to a tick.
class ReportDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace ui
