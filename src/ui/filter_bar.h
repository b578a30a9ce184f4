// Finding transactions in the detail table: one search field, and on demand a date range, an
// amount range and one side of the money. Rows that do not match are hidden as the user types;
// a line under the table gives the matching rows' counts and sums.
#pragma once

#include "statement/filter.h"
#include "statement/wording.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

class StatementDocument;
class StatementModel;

class FilterBar : public QWidget {
    Q_OBJECT
public:
    // Filters the rows the document's detail model shows, and follows its statements.
    explicit FilterBar(StatementDocument* document, QWidget* parent = nullptr);
    ~FilterBar() override;

    // The row under the table: the result line with 「絞込み結果をチェック」 and 「解除」,
    // where their coming and going moves nothing the user may be about to click. Hidden while
    // the filter is empty.
    QWidget* resultRow() const { return m_resultRow; }
    QLabel* resultLine() const { return m_resultLine; }

    bool active() const { return m_active; }
    // Positions of the matching rows in the table's current order (all rows while inactive).
    const std::vector<std::uint32_t>* matchingPositions() const;
    const statement::RowFilter& filter() const { return m_filter; }

    // What the active filter asks for, in words: the search words and the conditions (empty
    // while inactive), for a page that shows the matching rows only.
    QString conditionsText() const;

    // The receipt and payment words of the side choice and the result line.
    void setWords(const statement::CaptionWords& words);

    // Empties every field: every row is shown again.
    void clear();
    // Opens or closes the conditions beside the search field.
    void setExpanded(bool expanded);
    bool expanded() const;

    QLineEdit* searchField() const { return m_text; }
    // The 費目 choice among the conditions (shown while there are rules): the first entry
    // takes every 費目.
    QComboBox* categoryBox() const { return m_category; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The matching rows changed (or the filter was cleared).
    void filterChanged();
    // 「絞込み結果をチェック」 was pressed.
    void checkRequested();

private:
    void readFields();
    void apply();
    void updateResultLine();
    void rebuildIndex();
    void fitSearchField();
    // The date boxes' hints: the first and last day of the statement's rows.
    void showPeriod();
    // The 費目 choice offers the rules' 費目 and 未分類, keeping the one chosen while it exists.
    void refillCategories();
    // Of `positions`, those whose 費目 is the chosen one.
    std::vector<std::uint32_t> ofChosenCategory(std::vector<std::uint32_t> positions) const;

    const StatementDocument* m_document;
    StatementModel* m_model;
    statement::FilterIndex m_index;
    bool m_indexValid = false;
    statement::RowFilter m_filter;
    bool m_active = false;
    bool m_clearing = false;
    statement::CaptionWords m_words;

    QLineEdit* m_text = nullptr;
    QToolButton* m_more = nullptr;
    QWidget* m_conditions = nullptr;
    QLineEdit* m_fromDay = nullptr;
    QLineEdit* m_toDay = nullptr;
    QLineEdit* m_minAmount = nullptr;
    QLineEdit* m_maxAmount = nullptr;
    QComboBox* m_side = nullptr;
    QComboBox* m_category = nullptr;
    std::u16string m_chosenCategory; // empty: every 費目
    QPushButton* m_check = nullptr;
    QPushButton* m_clear = nullptr;
    // Made without a parent for the window to place; deleted here while nobody has.
    QPointer<QWidget> m_resultRow;
    QLabel* m_resultLine = nullptr;
};

} // namespace ui
