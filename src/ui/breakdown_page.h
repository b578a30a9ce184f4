// The 内訳 page: the detail rows (those the filter shows) grouped by kind (詳細１) or by
// counterparty (詳細２), with counts, sums and each group's share of the payments.
#pragma once

#include "statement/breakdown.h"
#include "statement/table.h"
#include "statement/wording.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {

class FilterBar;
class ReportView;
class StatementDocument;
class StatementModel;

class BreakdownPage : public QWidget {
    Q_OBJECT
public:
    // Groups the detail rows of `document`; when `filter` is active, only the rows it shows.
    // Follows the document's statements and the filter.
    BreakdownPage(const StatementDocument* document, const FilterBar* filter,
                  QWidget* parent = nullptr);
    ~BreakdownPage() override;

    statement::Table& table() { return m_table; }
    const statement::Table& table() const { return m_table; }
    ReportView* view() const { return m_view; }
    StatementModel* model() const { return m_model; }
    QPushButton* printButton() const { return m_print; }

    statement::BreakdownBy by() const { return m_by; }
    void setBy(statement::BreakdownBy by);
    void setWords(const statement::CaptionWords& words);

    // The detail rows or the filter changed: rebuilt now when the page is on screen, else
    // when it comes into view.
    void markStale();
    // Rebuilds the rows at once, keeping the sort the user chose.
    void rebuild();
    // A click on the header at `column` (from 0): sorts as the other tables do.
    void columnClick(int column);

signals:
    // A row was double-clicked: `key` is its group's key (statement::checkBreakdownKey);
    // `total` for the total row, whatever the groups' texts.
    void groupActivated(const std::u16string& key, bool total);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyCaptions();
    void activateCurrentRow();

    const StatementDocument* m_document;
    const FilterBar* m_filter;
    statement::Table m_table{statement::BreakdownColumnCount};
    // The group key of each row by its identity; the total row's identity is past the end.
    std::vector<std::u16string> m_keys;
    StatementModel* m_model = nullptr;
    ReportView* m_view = nullptr;
    QRadioButton* m_byKind = nullptr;
    QRadioButton* m_byCounterparty = nullptr;
    QPushButton* m_print = nullptr;
    QLabel* m_note = nullptr; // says when the rows are the filter's
    statement::BreakdownBy m_by = statement::BreakdownBy::Kind;
    statement::CaptionWords m_words;
    int m_sortState = 0;
    bool m_stale = true;
};

} // namespace ui
