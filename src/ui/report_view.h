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

    // Every column becomes the client width divided by the column count once the view has its
    // size on screen (until it is first painted); a column sized explicitly keeps its width.
    void requestEvenColumnWidths();
    void setColumnWidthNow(int column, int width);
    bool hasPendingColumnWidths() const;
    // Whether `column` still waits for its even share.
    bool columnWidthPending(int column) const;

    // Scrolls vertically until `row` is wholly visible; the horizontal position stays.
    void scrollRowIntoView(int row);
    // The row under the focus frame, without touching the selection.
    void setFocusedRow(int row);

    // Height of every row for the current font.
    int rowHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyPendingWidths();
    void updateRowHeight();

    StatementModel* m_model = nullptr;
    std::vector<bool> m_widthPending;
    std::vector<int> m_widthsBeforeReset;
    bool m_settingWidth = false;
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
