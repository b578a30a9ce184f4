#include "statement/summary.h"

#include "statement/loader.h"
#include "statement/text.h"

#include <cmath>

namespace statement {

std::array<std::u16string, MonthlyColumnCount> monthlyCaptions() {
    return {u"年月", u"受入件数", u"受入金額", u"払出件数", u"払出金額", u"月内収支", u"月末残高"};
}

std::array<std::u16string, MonthlyColumnCount> monthlyCaptions(const CaptionWords& words) {
    auto captions = monthlyCaptions();
    captions[1] = words.in + u"件数";
    captions[2] = words.in + u"金額";
    captions[3] = words.out + u"件数";
    captions[4] = words.out + u"金額";
    return captions;
}

MonthlySummaryBuilder::Month& MonthlySummaryBuilder::monthOf(CellText key) {
    // Each row is compared with the one before it only: a month that comes back after
    // another month starts a row of its own.
    if (m_months.empty() || !(key == m_months.back().key))
        m_months.emplace_back().key = key.str();
    return m_months.back();
}

void MonthlySummaryBuilder::add(CellText date, CellText in, CellText out, CellText balance) {
    Month& month = monthOf(monthKey(date));
    month.balance.clear();
    balance.appendTo(month.balance);
    month.balanceValue.reset();
    addToTotals(month.sums, in, out);
}

void MonthlySummaryBuilder::add(int year, int month, std::optional<std::int64_t> in,
                                std::optional<std::int64_t> out, std::int64_t balance) {
    // The key as the date cell gives it, written only when the month changes.
    if (m_months.empty() || m_months.back().year != year || m_months.back().month != month) {
        m_date.clear();
        appendDateText(m_date, year, month, 1);
        monthOf(monthKey(m_date));
        m_months.back().year = year;
        m_months.back().month = month;
    }
    Month& m = m_months.back();
    m.balanceValue = balance;
    CheckedTotals& t = m.sums;
    if (in) {
        ++t.inCount;
        t.inSum += *in;
    }
    if (out) {
        ++t.outCount;
        t.outSum += *out;
    }
}

void MonthlySummaryBuilder::finish(Table& monthly) {
    monthly.clearRows();
    if (monthly.cellCount() != std::size_t(MonthlyColumnCount))
        monthly.setCellCount(MonthlyColumnCount);
    if (m_months.empty())
        return;
    // A month row is some fifty characters; the total and average rows follow.
    monthly.reserveRows(m_months.size() + 2, (m_months.size() + 2) * 64);

    constexpr std::size_t Balance = 6;
    for (Month& m : m_months) {
        if (m.balanceValue)
            m.balance = formatNumber(*m.balanceValue);
        const CheckedTotals& t = m.sums;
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
    const std::size_t months = monthly.rowCount();
    std::int64_t totals[MonthlyColumnCount] = {};
    for (std::size_t r = 0; r < months; ++r)
        for (int c = 1; c < MonthlyColumnCount; ++c)
            totals[c] += MoneyStrToInt(monthly.cell(r, std::size_t(c)));

    const std::u16string count = u" (" + toDecimal(std::int64_t(months)) + u")";
    std::u16string totalCells[MonthlyColumnCount];
    std::u16string averageCells[MonthlyColumnCount];
    totalCells[0] = u"合計" + count;
    averageCells[0] = u"平均" + count;
    for (int c = 1; c < MonthlyColumnCount; ++c) {
        totalCells[c] = formatNumber(totals[c]);
        // Halves round up: 2.5 -> 3, -2.5 -> -2.
        const double mean = double(MoneyStrToInt(totalCells[c])) / double(months);
        averageCells[c] = formatNumber(static_cast<std::int64_t>(std::floor(mean + 0.5)));
    }
    totalCells[Balance] = u"-";
    for (const auto* cells : {totalCells, averageCells}) {
        std::u16string_view views[MonthlyColumnCount];
        for (int i = 0; i < MonthlyColumnCount; ++i)
            views[i] = cells[i];
        monthly.appendRow(views);
    }
    m_months.clear();
}

void BuildMonthlySummary(const Table& detail, Table& monthly) {
    MonthlySummaryBuilder builder;
    for (std::size_t i = 0; i < detail.rowCount(); ++i)
        builder.add(detail.caption(i), detail.subItem(i, 1), detail.subItem(i, 2),
                    detail.subItem(i, 5));
    builder.finish(monthly);
}

bool isTotalOrAverageCaption(CellText caption) {
    const CellText head = caption.substr(0, 2);
    return head == u"合計" || head == u"平均";
}

std::optional<std::size_t> checkMonth(Table& detail, std::u16string_view month) {
    std::optional<std::size_t> first;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const bool inMonth = monthKey(detail.caption(r)) == month;
        detail.setChecked(r, inMonth);
        if (inMonth && !first)
            first = r;
    }
    return first;
}

} // namespace statement
