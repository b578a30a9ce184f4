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

namespace {

struct MonthCounters {
    std::int64_t inCount = 0, inSum = 0, outCount = 0, outSum = 0;
};

void appendMonthRow(Table& monthly, std::u16string_view month, const MonthCounters& c,
                    std::u16string_view balance) {
    const std::u16string cells[] = {std::u16string(month),     formatNumber(c.inCount),
                                    formatNumber(c.inSum),     formatNumber(c.outCount),
                                    formatNumber(c.outSum),    formatNumber(c.inSum - c.outSum),
                                    std::u16string(balance)};
    std::u16string_view views[MonthlyColumnCount];
    for (int i = 0; i < MonthlyColumnCount; ++i)
        views[i] = cells[i];
    monthly.appendRow(views);
}

} // namespace

void BuildMonthlySummary(const Table& detail, Table& monthly) {
    monthly.clearRows();
    if (monthly.cellCount() != std::size_t(MonthlyColumnCount))
        monthly.setCellCount(MonthlyColumnCount);
    const std::size_t rows = detail.rowCount();
    if (rows == 0)
        return;

    constexpr std::size_t Balance = 6;
    MonthCounters counters;
    std::u16string_view current = monthKey(detail.caption(0));
    for (std::size_t i = 0; i < rows; ++i) {
        const std::u16string_view key = monthKey(detail.caption(i));
        if (key != current) {
            appendMonthRow(monthly, monthKey(detail.caption(i - 1)), counters,
                           detail.cell(i - 1, Balance));
            counters = {};
            current = key;
        }
        const std::u16string_view in = detail.subItem(i, 1);
        const std::u16string_view out = detail.subItem(i, 2);
        if (!in.empty()) {
            ++counters.inCount;
            counters.inSum += MoneyStrToInt(in);
        }
        if (!out.empty()) {
            ++counters.outCount;
            counters.outSum += MoneyStrToInt(out);
        }
    }
    appendMonthRow(monthly, monthKey(detail.caption(rows - 1)), counters,
                   detail.cell(rows - 1, Balance));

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
}

bool isTotalOrAverageCaption(std::u16string_view caption) {
    const std::u16string_view head = caption.substr(0, 2);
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
