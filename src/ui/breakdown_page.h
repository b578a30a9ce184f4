// The 内訳 page: the detail rows (those the filter shows) grouped by kind (詳細１) or by
// counterparty (詳細２), with counts, sums and each group's share of the payments.
#pragma once

#include "statement/breakdown.h"
#include "statement/table.h"
#include "statement/wording.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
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
    // The year by 費目 and month: shown when 費目 is chosen with 月別.
    ReportView* monthView() const { return m_monthView; }
    QCheckBox* monthlyBox() const { return m_monthly; }
    QComboBox* yearBox() const { return m_year; }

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
    // A cell of the year by 費目 and month was double-clicked: the 費目's key, the year and the
    // month (0 for the whole year: 合計 or 平均, or the 費目's own cell).
    void categoryMonthActivated(const std::u16string& key, int year, int month);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyCaptions();
    void categoriesChanged();
    void activateCurrentRow();
    void activateMonthCell(const QModelIndex& index);
    void showWhatIsChosen();
    void fillYears();

    const StatementDocument* m_document;
    const FilterBar* m_filter;
    statement::Table m_table{statement::BreakdownColumnCount};
    // The group key of each row by its identity; the total row's identity is past the end.
    std::vector<std::u16string> m_keys;
    StatementModel* m_model = nullptr;
    ReportView* m_view = nullptr;
    QRadioButton* m_byKind = nullptr;
    QRadioButton* m_byCounterparty = nullptr;
    QRadioButton* m_byCategory = nullptr; // shown while 費目 rules are in force
    QCheckBox* m_monthly = nullptr;        // 費目 by month, for one year
    QComboBox* m_year = nullptr;
    QStackedWidget* m_views = nullptr;
    statement::Table m_monthTable{statement::CategoryMonthColumnCount};
    std::vector<std::u16string> m_monthKeys; // by row identity
    int m_monthTableYear = 0;
    StatementModel* m_monthModel = nullptr;
    ReportView* m_monthView = nullptr;
    QPushButton* m_print = nullptr;
    QLabel* m_note = nullptr; // says when the rows are the filter's
    statement::BreakdownBy m_by = statement::BreakdownBy::Kind;
    statement::CaptionWords m_words;
    int m_sortState = 0;
    bool m_stale = true;
};

} // namespace ui
