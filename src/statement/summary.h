// The month-by-month summary of the detail table, with its total and average rows.
#pragma once

#include "statement/table.h"
#include "statement/totals.h"
#include "statement/wording.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace statement {

inline constexpr int MonthlyColumnCount = 7;

// What a row of the monthly table stands for (its Table::rowKind).
enum class MonthlyRowKind : std::uint8_t {
    Month,
    Uncovered, // a month the statement does not cover (see showUncoveredMonths)
    Total,     // 合計
    Average,   // 平均
};
MonthlyRowKind monthlyRowKind(const Table& monthly, std::size_t row);

// Captions of the monthly table as the window defines them, and as a wording gives them.
std::array<std::u16string, MonthlyColumnCount> monthlyCaptions();
std::array<std::u16string, MonthlyColumnCount> monthlyCaptions(const CaptionWords& words);

// What an uncovered month row shows in its first value column, the rest of its cells empty.
inline constexpr std::u16string_view UncoveredMonthText = u"（明細なし）";

// The summary built row by row: one month row per run of consecutive rows of one month,
// then the total and average rows.
class MonthlySummaryBuilder {
public:
    // Also shows the months the statement does not cover: months between two rows whose
    // balances do not follow one from the other (a download missing from a joined book). Each
    // gets a row of its own (see isUncoveredMonthRow), left out of the total and the average,
    // whose captions then count months: "合計 (5か月)", "平均 (5か月)". A month without rows
    // across which the balance carries on was a quiet one and gets no row, as without this.
    void showUncoveredMonths() { m_showUncovered = true; }

    // A detail row: its date caption, money-in and money-out cells and balance cell.
    void add(CellText date, CellText in, CellText out, CellText balance);
    // The same row by its values: the date's year and month, the amounts (none for an empty
    // cell) and the balance.
    void add(int year, int month, std::optional<std::int64_t> in, std::optional<std::int64_t> out,
             std::int64_t balance);
    // Every row of the detail table, in its current order.
    void addRows(const Table& detail);
    // Replaces `monthly`'s rows by the month rows and the total and average rows; no rows
    // when no detail row was added.
    void finish(Table& monthly);

private:
    struct Month {
        std::u16string key, balance;
        CheckedTotals sums; // counted like ticked rows: a side counts when its cell has text
        std::optional<std::int64_t> balanceValue; // the balance, when given by value
        int year = 0, month = 0;                  // the key, when given by values
        std::vector<int> uncoveredBefore;         // months (year * 12 + month - 1) before it
    };
    Month& monthOf(CellText key);
    // Follows the balance from row to row; `monthIndex` is year * 12 + month - 1.
    void followBalance(int monthIndex, std::int64_t change, std::int64_t balance);

    std::deque<Month> m_months; // grows without moving the months already there
    std::u16string m_date;
    bool m_showUncovered = false;
    int m_lastMonthIndex = -1; // of the row before, -1 before the first row
    std::int64_t m_lastBalance = 0;
};

// Rebuilds `monthly`'s rows from the detail rows in their current order: one row per run of
// consecutive rows of one month, then "合計 (N)" and "平均 (N)". No detail rows, no rows.
void BuildMonthlySummary(const Table& detail, Table& monthly);

// Whether a monthly row is a month the statement does not cover.
bool isUncoveredMonthRow(const Table& monthly, std::size_t row);

// Ticks exactly the detail rows of `month` ("yyyy/mm") and unticks the others; returns the
// position of the first ticked row, if any.
std::optional<std::size_t> checkMonth(Table& detail, std::u16string_view month);

} // namespace statement
