/*
 * Builds the monthly table from detail rows. Each add call runs in detail order, and monthOf
 * merges consecutive rows of one month into a Month entry that holds counts, sums and the last
 * balance. With showUncoveredMonths, followBalance also notes the months skipped between rows
 * whose balances do not carry on. finish writes those uncovered rows before their month, then the
 * month rows. It reads the table back for the total and average rows, and then empties the month
 * list. checkMonth ticks the detail rows of one month.
 */
#include "statement/summary.h"

#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <cmath>

namespace statement {

std::array<std::u16string, MonthlyColumnCount> monthlyCaptions() {
    return {u"年月", u"受入件数", u"受入金額", u"払出件数", u"払出金額", u"月内収支", u"月末残高"};
}

// Only the four count and amount captions take the wording's in and out words; the month, in-month
// and balance captions stay as the window defines them.
std::array<std::u16string, MonthlyColumnCount> monthlyCaptions(const CaptionWords& words) {
    auto captions = monthlyCaptions();
    captions[cellOf(MonthlyColumn::ReceivedCount)] = words.in + u"件数";
    captions[cellOf(MonthlyColumn::Received)] = words.in + u"金額";
    captions[cellOf(MonthlyColumn::PaidCount)] = words.out + u"件数";
    captions[cellOf(MonthlyColumn::Paid)] = words.out + u"金額";
    return captions;
}

MonthlySummaryBuilder::Month& MonthlySummaryBuilder::monthOf(CellText key) {
    // Each row is compared with the one before it only: a month that comes back after
    // another month starts a row of its own.
    if (m_months.empty() || !(key == m_months.back().key))
        m_months.emplace_back().key = key.str();
    return m_months.back();
}

namespace {

// year * 12 + month - 1 of a "yyyy/mm" key; -1 when it holds none.
int monthIndexOf(CellText key) {
    std::u16string scratch;
    const std::u16string_view text = key.view(scratch);
    // A key must be exactly seven units with a slash at index 4; for example "0100/03" gives 100 *
    // 12 + 2 = 1202.
    if (text.size() != 7 || text[4] != u'/')
        return -1;
    int year = 0, month = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        (i < 4 ? year : month) = (i < 4 ? year : month) * 10 + (text[i] - u'0');
    }
    // A month of 00 or 13 parses as digits but yields -1, so that row is left out of the balance
    // check.
    return month >= 1 && month <= 12 ? year * 12 + month - 1 : -1;
}

} // namespace

// For example, suppose the last row was index 10 with balance 500, and this row is index 13 with
// change 20 and balance 900. Then 900 differs from 520, so indexes 11 and 12 join the current
// month's list; a balance of 520 would add nothing. The current month is m_months.back() because
// add calls monthOf first.
void MonthlySummaryBuilder::followBalance(int monthIndex, std::int64_t change,
                                          std::int64_t balance) {
    // Months skipped between two rows are uncovered only when the balance shows that rows
    // are missing there; the skipped months go before the row's month.
    if (m_lastMonthIndex >= 0 && monthIndex > m_lastMonthIndex + 1 &&
        balance != m_lastBalance + change && !m_months.empty())
        for (int m = m_lastMonthIndex + 1; m < monthIndex; ++m)
            m_months.back().uncoveredBefore.push_back(m);
    m_lastMonthIndex = monthIndex;
    m_lastBalance = balance;
}

void MonthlySummaryBuilder::add(CellText date, CellText in, CellText out, CellText balance) {
    const CellText key = monthKey(date);
    Month& month = monthOf(key);
    // The month keeps its latest row's balance text, and resetting balanceValue makes finish show
    // this text instead of a value set earlier by the other add.
    month.balance.clear();
    balance.appendTo(month.balance);
    month.balanceValue.reset();
    addToTotals(month.sums, in, out);
    if (m_showUncovered)
        if (const int index = monthIndexOf(key); index >= 0)
            followBalance(index, MoneyStrToInt(in) - MoneyStrToInt(out), MoneyStrToInt(balance));
}

void MonthlySummaryBuilder::add(int year, int month, std::optional<std::int64_t> in,
                                std::optional<std::int64_t> out, std::int64_t balance) {
    // The key as the date cell gives it, written only when the month changes.
    if (m_months.empty() || m_months.back().year != year || m_months.back().month != month) {
        // The date is written with day 1 only so that monthKey can cut the month key from it;
        // monthOf still merges this row with the last month when their keys match.
        m_date.clear();
        appendDateText(m_date, year, month, 1);
        monthOf(monthKey(m_date));
        m_months.back().year = year;
        m_months.back().month = month;
    }
    Month& m = m_months.back();
    m.balanceValue = balance;
    CheckedTotals& t = m.sums;
    // An absent amount is not counted, while a present zero amount counts as a row on that side.
    if (in) {
        ++t.inCount;
        t.inSum += *in;
    }
    if (out) {
        ++t.outCount;
        t.outSum += *out;
    }
    if (m_showUncovered)
        followBalance(year * 12 + month - 1, in.value_or(0) - out.value_or(0), balance);
}

void MonthlySummaryBuilder::finish(Table& monthly) {
    monthly.clearRows();
    // The table always ends with seven cells per row, and it is left with no rows when nothing was
    // added.
    if (monthly.cellCount() != std::size_t(MonthlyColumnCount))
        monthly.setCellCount(MonthlyColumnCount);
    if (m_months.empty())
        return;
    // A month row is some fifty characters; the total and average rows follow.
    monthly.reserveRows(m_months.size() + 2, (m_months.size() + 2) * 64);

    auto kindOf = [](MonthlyRowKind kind) { return static_cast<std::uint8_t>(kind); };
    for (Month& m : m_months) {
        for (const int index : m.uncoveredBefore) {
            std::u16string key;
            // This turns the index back into year and month, so 1202 gives year 100 and month 3.
            // The text is then cut to seven units, the key length monthIndexOf accepts.
            appendDateText(key, index / 12, index % 12 + 1, 1);
            key.resize(7);
            const std::u16string_view views[MonthlyColumnCount] = {key, UncoveredMonthText};
            monthly.setRowKind(monthly.appendRow(views), kindOf(MonthlyRowKind::Uncovered));
        }
        // Months built from values show their formatted balance; months built from text keep the
        // balance text as it was read.
        if (m.balanceValue)
            m.balance = formatNumber(*m.balanceValue);
        const CheckedTotals& t = m.sums;
        // The in-month cell is the received sum minus the paid sum.
        const std::u16string cells[] = {m.key,
                                        formatNumber(t.inCount),
                                        formatNumber(t.inSum),
                                        formatNumber(t.outCount),
                                        formatNumber(t.outSum),
                                        formatNumber(t.inSum - t.outSum),
                                        m.balance};
        std::u16string_view views[MonthlyColumnCount];
        for (int i = 0; i < MonthlyColumnCount; ++i)
            views[i] = cells[i];
        monthly.appendRow(views);
    }

    // The total and average rows read the month rows back, as every reader of the table does.
    const std::size_t rows = monthly.rowCount();
    std::size_t months = 0;
    std::int64_t totals[MonthlyColumnCount] = {};
    for (std::size_t r = 0; r < rows; ++r) {
        // Uncovered rows neither count as months nor add to the totals; column 0 holds text and is
        // skipped.
        if (monthlyRowKind(monthly, r) == MonthlyRowKind::Uncovered)
            continue;
        ++months;
        for (int c = 1; c < MonthlyColumnCount; ++c)
            totals[c] += MoneyStrToInt(monthly.cell(r, std::size_t(c)));
    }

    // Where months are missing, the count says that it counts months, not rows.
    const std::u16string count =
        u" (" + toDecimal(std::int64_t(months)) + (months < rows ? u"か月)" : u")");
    std::u16string totalCells[MonthlyColumnCount];
    std::u16string averageCells[MonthlyColumnCount];
    totalCells[cellOf(MonthlyColumn::Month)] = u"合計" + count;
    averageCells[cellOf(MonthlyColumn::Month)] = u"平均" + count;
    for (int c = 1; c < MonthlyColumnCount; ++c) {
        totalCells[c] = formatNumber(totals[c]);
        // Halves round up: 2.5 -> 3, -2.5 -> -2.
        const double mean = double(MoneyStrToInt(totalCells[c])) / double(months);
        averageCells[c] = formatNumber(static_cast<std::int64_t>(std::floor(mean + 0.5)));
    }
    // Summing end balances means nothing, so the total shows "-", while the average row keeps the
    // mean balance.
    totalCells[cellOf(MonthlyColumn::Balance)] = u"-";
    for (const auto* cells : {totalCells, averageCells}) {
        std::u16string_view views[MonthlyColumnCount];
        for (int i = 0; i < MonthlyColumnCount; ++i)
            views[i] = cells[i];
        monthly.setRowKind(
            monthly.appendRow(views),
            kindOf(cells == totalCells ? MonthlyRowKind::Total : MonthlyRowKind::Average));
    }
    m_months.clear();
}

void MonthlySummaryBuilder::addRows(const Table& detail) {
    for (std::size_t i = 0; i < detail.rowCount(); ++i)
        add(detail.cell(i, cellOf(DetailColumn::Date)),
            detail.cell(i, cellOf(DetailColumn::Received)),
            detail.cell(i, cellOf(DetailColumn::Paid)),
            detail.cell(i, cellOf(DetailColumn::Balance)));
}

void BuildMonthlySummary(const Table& detail, Table& monthly) {
    MonthlySummaryBuilder builder;
    builder.addRows(detail);
    builder.finish(monthly);
}

MonthlyRowKind monthlyRowKind(const Table& monthly, std::size_t row) {
    return static_cast<MonthlyRowKind>(monthly.rowKind(row));
}

bool isUncoveredMonthRow(const Table& monthly, std::size_t row) {
    return monthlyRowKind(monthly, row) == MonthlyRowKind::Uncovered;
}

// Every row is ticked or unticked. The position returned is in the current order, and a row
// matches when monthKey of its date equals `month`.
std::optional<std::size_t> checkMonth(Table& detail, std::u16string_view month) {
    std::optional<std::size_t> first;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const bool inMonth = monthKey(detail.cell(r, cellOf(DetailColumn::Date))) == month;
        detail.setChecked(r, inMonth);
        if (inMonth && !first)
            first = r;
    }
    return first;
}

} // namespace statement
