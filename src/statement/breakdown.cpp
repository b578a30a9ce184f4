/*
 * Groups the detail table's rows by a folded text and builds three summaries from the groups: a
 * breakdown table of counts, sums and payment shares, a year's month-by-month table, and per-month
 * payment series for a chart. Each grouping folds the text with appendSearchText and keys the
 * group by the folded form, while the caption shows a spelling as written. BuildBreakdown feeds
 * rows to a BreakdownBuilder and then calls finish; BuildCategoryMonths and monthlyGroupPayments
 * make their own passes. The optional keys vectors list each output row's folded key, and
 * checkBreakdownKey and checkCategoryMonth compare against that key to tick the matching detail
 * rows.
 */
#include "statement/breakdown.h"

#include "statement/columns.h"
#include "statement/filter.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace statement {

namespace {

constexpr std::u16string_view TotalPrefix = u"合計";

// 費目 is not a cell: its groups come from the rules.
std::size_t detailCell(BreakdownBy by) {
    // Counterparty reads 詳細２, and every other mode reads 詳細１, Category included, so Category
    // groups by 費目 only through a group text passed in.
    return cellOf(by == BreakdownBy::Counterparty ? DetailColumn::Detail2 : DetailColumn::Detail1);
}

} // namespace

std::array<std::u16string, BreakdownColumnCount> breakdownCaptions(const CaptionWords& words, BreakdownBy by) {
    // The first caption names the grouping. The other five put the in and out words before 件数, 金額
    // and 割合, in the column order finish writes.
    return {by == BreakdownBy::Kind ? u"詳細１" : by == BreakdownBy::Counterparty ? u"詳細２" : u"費目",
            words.in + u"件数",
            words.in + u"金額",
            words.out + u"件数",
            words.out + u"金額",
            words.out + u"割合"};
}

std::u16string shareText(std::int64_t part, std::int64_t whole) {
    // A zero whole has no share. This is also what the total row shows when nothing was paid.
    if (whole == 0)
        return u"-";
    // Unsigned magnitudes, so that neither the most negative sum nor a product overflows.
    const auto magnitude = [](std::int64_t v) {
        // Subtracting in unsigned arithmetic gives 2^63 for INT64_MIN, a value that negation in
        // int64 could not hold.
        return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    };
    const std::uint64_t a = magnitude(part), w = magnitude(whole);
    // units is the whole-number ratio, e.g. 1 for part 150 and whole 100. The decimals come one at
    // a time from remainder, so a*1000 is never formed.
    std::uint64_t units = a / w, remainder = a % w;
    // The next decimal digit of remainder/w: ten times the remainder, reduced as it is added
    // up, so that no sum reaches 2w (which fits).
    auto nextDigit = [&]() {
        // Adds remainder into next ten times, taking w out whenever the sum would reach it. Each
        // subtraction adds one to the digit, so after the loop digit = floor(10*remainder/w) and
        // next = 10*remainder mod w; remainder 1 and w 3 give digit 3 and next 1.
        std::uint64_t digit = 0, next = 0;
        for (int k = 0; k < 10; ++k) {
            // next >= w - remainder is next + remainder >= w, tested without doing the addition.
            if (next >= w - remainder) {
                next -= w - remainder;
                ++digit;
            } else {
                next += remainder;
            }
        }
        remainder = next;
        return digit;
    };
    // Thousandths of the whole are tenths of a percent; the fourth decimal rounds them.
    std::uint64_t thousandths = 0;
    // For 2 of 3 the digits are 6, 6 and 6, giving 666 thousandths; the fourth digit, 6, rounds
    // this to 667, printed as 66.7%.
    for (int i = 0; i < 3; ++i)
        thousandths = thousandths * 10 + nextDigit();
    // Rounding the magnitude up on a fourth digit of 5 or more is half away from zero once the
    // sign is added. A carry to 1000 moves into units, so a ratio of 0.99951 prints as 100.0%.
    if (nextDigit() >= 5 && ++thousandths == 1000) {
        thousandths = 0;
        ++units;
    }
    std::u16string text;
    // The sign is shown only when the signs differ and the rounded value is not zero, so -1 of
    // 100000 reads 0.0%, not -0.0%.
    if ((part < 0) != (whole < 0) && (units != 0 || thousandths != 0))
        text.push_back(u'-');
    // percent is the part below 100, and units supplies the hundreds and above: units 1 with
    // thousandths 234 prints 1, 2, 3, then .4, giving 123.4%.
    const std::uint64_t percent = thousandths / 10;
    // When units is non-zero the tens digit is printed even when it is 0 (a ratio of 1.05 gives
    // 105.0%). Otherwise a zero tens digit is dropped (0.05 gives 5.0%).
    if (units != 0) {
        std::u16string digits;
        for (std::uint64_t u = units; u != 0; u /= 10)
            digits.insert(digits.begin(), char16_t(u'0' + u % 10));
        text += digits;
        text.push_back(char16_t(u'0' + percent / 10));
    } else if (percent >= 10) {
        text.push_back(char16_t(u'0' + percent / 10));
    }
    text.push_back(char16_t(u'0' + percent % 10));
    text.push_back(u'.');
    text.push_back(char16_t(u'0' + thousandths % 10));
    text.push_back(u'%');
    return text;
}

// Groups by the row's own detail cell, chosen by the mode given to the constructor; cells must
// span every detail column.
void BreakdownBuilder::add(std::span<const std::u16string_view> cells) {
    add(cells, cells[detailCell(m_by)]);
}

void BreakdownBuilder::add(std::span<const std::u16string_view> cells, std::u16string_view text) {
    // The exact spelling is looked up first, so a text met before costs one hash lookup and is
    // folded only the first time it appears.
    auto it = m_bySpelling.find(text);
    if (it == m_bySpelling.end()) {
        m_scratch.clear();
        appendSearchText(m_scratch, text);
        // Spellings that fold alike land in one group: the folded text is the key, and a new key
        // takes the next index in m_groups.
        auto [group, added] = m_byKey.try_emplace(m_scratch, std::uint32_t(m_groups.size()));
        if (added)
            m_groups.push_back({m_scratch, {}, {}});
        // Taken after the push_back, because growing m_groups may move its elements.
        Group& g = m_groups[group->second];
        // The spelling map's keys are views of the deque's strings. emplace_back on a deque leaves
        // earlier elements in place, so those views stay valid.
        const std::u16string_view stored = m_texts.emplace_back(text);
        g.spellings.emplace_back(stored, 0);
        it = m_bySpelling
                 .emplace(stored, std::pair(group->second, std::uint32_t(g.spellings.size() - 1)))
                 .first;
    }
    Group& g = m_groups[it->second.first];
    // Counts how often each spelling occurs; finish uses these counts to pick the caption.
    ++g.spellings[it->second.second].second;
    addToTotals(g.sums, cellIn(cells, DetailColumn::Received), cellIn(cells, DetailColumn::Paid));
}

// Rebuilds the table on each call: the rows are cleared, and the column count is set to six only
// when it differs.
void BreakdownBuilder::finish(Table& breakdown, std::vector<std::u16string>* keys) {
    breakdown.clearRows();
    if (breakdown.cellCount() != std::size_t(BreakdownColumnCount))
        breakdown.setCellCount(BreakdownColumnCount);
    if (keys)
        keys->clear();
    // With no rows added, the table stays empty with no total row, and keys stays empty.
    if (m_groups.empty())
        return;
    // Each group under its most frequent spelling (the first seen of equally frequent ones).
    std::vector<std::pair<std::u16string_view, const Group*>> rows;
    rows.reserve(m_groups.size());
    for (const Group& g : m_groups) {
        const auto& spellings = g.spellings;
        // Only a strictly greater count replaces best, so of spellings met 3, 5 and 5 times, the
        // first one met 5 times wins.
        auto best = spellings.begin();
        for (auto s = spellings.begin(); s != spellings.end(); ++s)
            if (s->second > best->second)
                best = s;
        // A group whose folded key is empty is captioned BreakdownEmptyCaption instead of a
        // spelling.
        rows.emplace_back(g.key.empty() ? BreakdownEmptyCaption : best->first, &g);
    }
    // Largest payments come first, then largest receipts, then captions in code-unit order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const CheckedTotals& x = a.second->sums;
        const CheckedTotals& y = b.second->sums;
        if (x.outSum != y.outSum)
            return x.outSum > y.outSum;
        if (x.inSum != y.inSum)
            return x.inSum > y.inSum;
        return a.first < b.first;
    });
    // The grand total adds up the groups; every added row went into exactly one group, so it
    // equals the sum over the rows.
    CheckedTotals all;
    for (const Group& g : m_groups) {
        all.inCount += g.sums.inCount;
        all.inSum += g.sums.inSum;
        all.outCount += g.sums.outCount;
        all.outSum += g.sums.outSum;
    }
    // Each row's share is its payments over all payments, so the total row's share is 100.0%, or
    // "-" when nothing was paid.
    auto append = [&](std::u16string_view caption, const CheckedTotals& s) {
        const std::array<std::u16string, BreakdownColumnCount> cells{
            std::u16string(caption), formatNumber(s.inCount), formatNumber(s.inSum),
            formatNumber(s.outCount), formatNumber(s.outSum), shareText(s.outSum, all.outSum)};
        // The views point into cells, which outlives the appendRow call they are passed to.
        std::array<std::u16string_view, BreakdownColumnCount> views;
        std::copy(cells.begin(), cells.end(), views.begin());
        breakdown.appendRow(views);
    };
    // keys gets one entry per group row, in row order, so keys[i] names table row i. The total row
    // after them has no entry.
    for (const auto& [caption, group] : rows) {
        append(caption, group->sums);
        if (keys)
            keys->push_back(group->key);
    }
    // The total caption counts groups, not rows: 5 groups give 合計 (5).
    append(std::u16string(TotalPrefix) + u" (" + formatNumber(std::int64_t(m_groups.size())) + u")", all);
}

void BuildBreakdown(const Table& detail, BreakdownBy by, Table& breakdown,
                    const std::vector<std::uint32_t>* positions, std::vector<std::u16string>* keys,
                    const GroupText& groupOf) {
    // Each call uses a new builder. When groupOf is given, every row is grouped by groupOf(rowId),
    // and the cell chosen by `by` is not read.
    BreakdownBuilder builder(by);
    RowTexts texts;
    auto addRow = [&](std::size_t r) {
        if (groupOf)
            builder.add(texts.read(detail, r), groupOf(detail.rowId(r)));
        else
            builder.add(texts.read(detail, r));
    };
    // Positions are visited in the order given, which decides first-seen spellings. A position
    // listed twice adds its row twice.
    if (positions)
        for (std::uint32_t r : *positions)
            addRow(r);
    else
        for (std::size_t r = 0; r < detail.rowCount(); ++r)
            addRow(r);
    builder.finish(breakdown, keys);
}

std::optional<std::size_t> checkBreakdownKey(Table& detail, BreakdownBy by, std::u16string_view key,
                                             const std::vector<std::uint32_t>* positions,
                                             const GroupText& groupOf) {
    // With positions, a per-row flag marks the allowed rows, so each position must be below
    // rowCount.
    std::vector<std::uint8_t> allowed;
    if (positions) {
        allowed.assign(detail.rowCount(), 0);
        for (std::uint32_t r : *positions)
            allowed[r] = 1;
    }
    std::optional<std::size_t> first;
    const std::size_t column = detailCell(by);
    std::u16string cell, folded;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        // Every row is written, so rows outside positions or in another group end up unticked
        // rather than left as they were.
        bool tick = !positions || allowed[r];
        if (tick) {
            folded.clear();
            // The text is folded as BreakdownBuilder::add folds it, so key must be a folded key,
            // like those finish returns. An empty key ticks the rows whose text folds to nothing.
            appendSearchText(folded, groupOf ? groupOf(detail.rowId(r)) : detail.cell(r, column).view(cell));
            tick = folded == key;
        }
        detail.setChecked(r, tick);
        if (tick && !first)
            first = r;
    }
    return first;
}

namespace {

// The year and month of a date cell ("yyyy/mm/dd(aaa)"); {0, 0} when it is none.
std::pair<int, int> yearMonthOf(std::u16string_view date) {
    // Reads only yyyy/mm: "2024/03" gives (2024, 3). A short text, a missing slash, a non-digit
    // among the seven characters, or a month outside 1 to 12 gives {0, 0}; the day is not read.
    if (date.size() < 7 || date[4] != u'/')
        return {0, 0};
    int year = 0, month = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        if (date[i] < u'0' || date[i] > u'9')
            return {0, 0};
        (i < 4 ? year : month) = (i < 4 ? year : month) * 10 + (date[i] - u'0');
    }
    return month >= 1 && month <= 12 ? std::pair(year, month) : std::pair(0, 0);
}

} // namespace

// Index 0 is the group column, 1 to 12 the months, 13 the total and 14 the average, matching the
// cells BuildCategoryMonths writes.
std::array<std::u16string, CategoryMonthColumnCount> categoryMonthCaptions() {
    std::array<std::u16string, CategoryMonthColumnCount> captions;
    captions[0] = u"費目";
    for (int m = 1; m <= 12; ++m)
        captions[std::size_t(m)] = toDecimal(m) + u"月";
    captions[13] = u"合計";
    captions[14] = u"平均";
    return captions;
}

std::vector<int> yearsOf(const Table& detail) {
    std::vector<int> years;
    std::u16string scratch;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const int year =
            yearMonthOf(detail.cell(r, cellOf(DetailColumn::Date)).view(scratch)).first;
        // Year 0 is skipped, so rows without a readable date add nothing; each year is kept once
        // and the list is then sorted ascending.
        if (year != 0 && std::find(years.begin(), years.end(), year) == years.end())
            years.push_back(year);
    }
    std::sort(years.begin(), years.end());
    return years;
}

void BuildCategoryMonths(const Table& detail, const GroupText& groupOf, int year, Table& out,
                         std::vector<std::u16string>* keys) {
    // The month arrays are indexed by month directly, 1 to 12, so index 0 is not used for a dated
    // row.
    struct Group {
        std::u16string_view caption; // the first spelling met
        std::array<std::int64_t, 13> paid{};
        std::array<std::int64_t, 13> received{};
        std::int64_t paidTotal = 0, receivedTotal = 0;
        // Set by any non-empty paid cell, even one that reads 0, and it decides whether the
        // group's row shows payments or receipts.
        bool hasPaid = false;
    };
    std::vector<Group> groups;
    std::unordered_map<std::u16string, std::size_t> byKey;
    std::vector<std::u16string> groupKeys;
    // firstMonth starts above 12 and lastMonth below 1, so the year's first row sets both;
    // together they bound the months the year's rows span.
    int firstMonth = 13, lastMonth = 0;
    std::u16string scratch, key;
    RowTexts texts;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const auto cells = texts.read(detail, r);
        const auto [y, m] = yearMonthOf(cellIn(cells, DetailColumn::Date));
        if (y != year)
            continue;
        firstMonth = std::min(firstMonth, m);
        lastMonth = std::max(lastMonth, m);
        const std::u16string_view text = groupOf(detail.rowId(r));
        key.clear();
        appendSearchText(key, text);
        // Groups are keyed by the folded text, as in the breakdown. caption keeps the first
        // spelling met, and groupKeys holds the key, parallel to groups.
        auto [it, added] = byKey.try_emplace(key, groups.size());
        if (added) {
            groups.push_back({text});
            groupKeys.push_back(key);
        }
        Group& g = groups[it->second];
        if (!cellIn(cells, DetailColumn::Paid).empty()) {
            const std::int64_t v = MoneyStrToInt(cellIn(cells, DetailColumn::Paid));
            g.paid[std::size_t(m)] += v;
            g.paidTotal += v;
            g.hasPaid = true;
        }
        if (!cellIn(cells, DetailColumn::Received).empty()) {
            const std::int64_t v = MoneyStrToInt(cellIn(cells, DetailColumn::Received));
            g.received[std::size_t(m)] += v;
            g.receivedTotal += v;
        }
    }
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Paying groups come first. Within each kind the larger total comes first (paid totals for
    // paying groups, received totals for the rest), and the stable sort keeps first-met order for
    // equal totals.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Group& x = groups[a];
        const Group& y = groups[b];
        if (x.hasPaid != y.hasPaid)
            return x.hasPaid;
        return x.hasPaid ? x.paidTotal > y.paidTotal : x.receivedTotal > y.receivedTotal;
    });
    out.clearRows();
    if (out.cellCount() != std::size_t(CategoryMonthColumnCount))
        out.setCellCount(CategoryMonthColumnCount);
    if (keys)
        keys->clear();
    // The span counts every month from first to last, including months without rows, so rows from
    // June through December give 7. With no rows the count falls back to 1, though no group row is
    // written then.
    const std::int64_t months = lastMonth >= firstMonth ? lastMonth - firstMonth + 1 : 1;
    std::array<std::u16string, CategoryMonthColumnCount> cells;
    std::array<std::u16string_view, CategoryMonthColumnCount> views;
    for (const std::size_t i : order) {
        const Group& g = groups[i];
        const auto& sums = g.hasPaid ? g.paid : g.received;
        const std::int64_t total = g.hasPaid ? g.paidTotal : g.receivedTotal;
        // Receipt-only groups are told apart by the caption marker. Inside the span, a month where
        // the group had no rows shows 0.
        cells[0] = std::u16string(g.caption) + (g.hasPaid ? u"" : u"（受入）");
        // Months the statement does not reach that year stay empty, not 0.
        for (int m = 1; m <= 12; ++m)
            cells[std::size_t(m)] = m >= firstMonth && m <= lastMonth ? formatNumber(sums[std::size_t(m)]) : u"";
        cells[13] = formatNumber(total);
        // Rounded half up, as the monthly summary's average is.
        cells[14] = formatNumber(std::int64_t(std::floor(double(total) / double(months) + 0.5)));
        std::copy(cells.begin(), cells.end(), views.begin());
        out.appendRow(views);
        if (keys)
            keys->push_back(groupKeys[i]);
    }
}

// Uses the same yearMonthOf reading as the month table. Every row is written, and rows of another
// year or month, or without a readable date, are unticked; key is compared with groupOf's text
// folded as BuildCategoryMonths folds it.
std::optional<std::size_t> checkCategoryMonth(Table& detail, const GroupText& groupOf, std::u16string_view key,
                                              int year, int month) {
    std::optional<std::size_t> first;
    std::u16string scratch, folded;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const auto [y, m] = yearMonthOf(detail.cell(r, cellOf(DetailColumn::Date)).view(scratch));
        bool tick = y == year && (month == 0 || m == month);
        if (tick) {
            folded.clear();
            appendSearchText(folded, groupOf(detail.rowId(r)));
            tick = folded == key;
        }
        detail.setChecked(r, tick);
        if (tick && !first)
            first = r;
    }
    return first;
}

MonthlyGroupPayments monthlyGroupPayments(const Table& detail, const GroupText& groupOf,
                                          std::size_t shown) {
    // byMonth holds (yyyymm, paid) runs: consecutive rows of one month merge into one entry, while
    // a month met again after another month starts a new entry, which add later sums into the same
    // slot.
    struct Group {
        std::u16string_view caption;
        std::int64_t total = 0;
        std::vector<std::pair<int, std::int64_t>> byMonth; // (month, paid), months as met
    };
    std::vector<Group> groups;
    std::unordered_map<std::u16string, std::size_t> byKey;
    std::vector<int> months;
    std::u16string key;
    RowTexts texts;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const auto cells = texts.read(detail, r);
        const auto [y, m] = yearMonthOf(cellIn(cells, DetailColumn::Date));
        // Each dated row adds its month, with or without a payment, so months lists every month
        // that has rows; undated rows are skipped entirely.
        if (y == 0)
            continue;
        // 2024/03 becomes 202403, so numeric order is calendar order.
        const int month = y * 100 + m;
        months.push_back(month);
        // Only rows with a paid cell create or feed a group, which is why receipt-only groups
        // never appear.
        if (cellIn(cells, DetailColumn::Paid).empty())
            continue;
        const std::u16string_view text = groupOf(detail.rowId(r));
        key.clear();
        appendSearchText(key, text);
        auto [it, added] = byKey.try_emplace(key, groups.size());
        if (added)
            groups.push_back({text, 0, {}});
        Group& g = groups[it->second];
        const std::int64_t paid = MoneyStrToInt(cellIn(cells, DetailColumn::Paid));
        g.total += paid;
        if (g.byMonth.empty() || g.byMonth.back().first != month)
            g.byMonth.emplace_back(month, paid);
        else
            g.byMonth.back().second += paid;
    }
    MonthlyGroupPayments out;
    std::sort(months.begin(), months.end());
    // Sorted and deduplicated, months gives each yyyymm one slot. lower_bound in add always finds
    // it, because every byMonth month was pushed here first.
    months.erase(std::unique(months.begin(), months.end()), months.end());
    out.months = months;
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].total > groups[b].total; });
    // The first `named` groups get their own rows, one その他 row is opened at index named, and each
    // later group is added into it. With 9 groups and shown 7 there are 8 rows, the last summing
    // groups 8 and 9; with shown 0 everything goes to その他; with no more groups than shown, no その他
    // row exists.
    const std::size_t named = std::min(order.size(), shown);
    const auto add = [&](const Group& g, std::vector<std::int64_t>& into) {
        for (const auto& [month, paid] : g.byMonth)
            into[std::size_t(std::lower_bound(months.begin(), months.end(), month) - months.begin())] += paid;
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i < named) {
            out.names.emplace_back(groups[order[i]].caption);
            out.amounts.emplace_back(months.size(), 0);
        } else if (i == named) {
            out.names.emplace_back(OtherCategories);
            out.amounts.emplace_back(months.size(), 0);
        }
        // back() is the row just opened, or the その他 row for each group past named.
        add(groups[order[i]], out.amounts.back());
    }
    return out;
}

} // namespace statement
