#include "statement/sorting.h"

#include "statement/columns.h"
#include "statement/loader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace statement {

int nextSortState(int state, int position) {
    return std::abs(state) == position ? -state : position;
}

void setSortMarkers(Table& table, int state) {
    auto& columns = table.columns();
    for (auto& column : columns)
        column.imageIndex = ImageNone;
    const std::size_t k = static_cast<std::size_t>(std::abs(state));
    if (k >= 1 && k <= columns.size())
        columns[k - 1].imageIndex = state > 0 ? ImageSortAscending : ImageSortDescending;
}

int ordinalCompare(CellText a, CellText b) { return a.compare(b); }

namespace {

// Primary weight: the class of a character, then its place within the class.
std::uint32_t primaryWeight(char16_t c) {
    auto cls = [](std::uint32_t k, std::uint32_t v) { return (k << 16) | v; };
    if (c >= u'0' && c <= u'9')
        return cls(2, c);
    if (c >= u'０' && c <= u'９')
        return cls(2, c - u'０' + u'0');
    if (c >= u'a' && c <= u'z')
        return cls(3, c - u'a' + u'A');
    if (c >= u'A' && c <= u'Z')
        return cls(3, c);
    if (c >= u'ａ' && c <= u'ｚ')
        return cls(3, c - u'ａ' + u'A');
    if (c >= u'Ａ' && c <= u'Ｚ')
        return cls(3, c - u'Ａ' + u'A');
    if (c >= 0x3041 && c <= 0x30FF)
        return cls(4, c);
    if (c >= 0x4E00 || (c >= 0x3400 && c < 0x4DC0))
        return cls(5, c);
    return cls(1, c); // blanks, punctuation and symbols
}

int caseWeight(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'Ａ' && c <= u'Ｚ') ? 1 : 0;
}

std::int64_t numberKey(const Table& t, std::size_t row, std::size_t column) {
    return MoneyStrToInt(t.cell(row, column));
}

int numberCompare(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// "12.3%" as 123, "-4.5%" as -45 and "-" below every share, so that the breakdown's shares
// order as numbers.
std::int64_t percentKey(const Table& t, std::size_t row, std::size_t column) {
    std::int64_t value = 0;
    bool digits = false, negative = false;
    for (char16_t c : t.cell(row, column)) {
        if (c >= u'0' && c <= u'9') {
            // Shares beyond this are equally absurd; they need not overflow to say so.
            if (value < std::numeric_limits<std::int64_t>::max() / 100)
                value = value * 10 + (c - u'0');
            digits = true;
        } else if (c == u'-' && !digits) {
            negative = true;
        }
    }
    if (!digits)
        return std::numeric_limits<std::int64_t>::min();
    return negative ? -value : value;
}

enum class Rule { Locale, Ordinal, Number, Percent };

// `position` counts from 1.
Rule detailRule(int position) {
    switch (DetailColumn(position - 1)) {
    case DetailColumn::Date:
        return Rule::Locale;
    case DetailColumn::Id:
    case DetailColumn::Detail1:
    case DetailColumn::Detail2:
        return Rule::Ordinal;
    default:
        return Rule::Number;
    }
}

Rule monthlyRule(int position) {
    return MonthlyColumn(position - 1) == MonthlyColumn::Month ? Rule::Locale : Rule::Number;
}

// The breakdown: its detail text by language, the counts and sums as numbers, the share last.
Rule breakdownRule(int position) {
    return position == 1 ? Rule::Locale : position == 6 ? Rule::Percent : Rule::Number;
}

int compareRows(const Table& t, std::size_t a, std::size_t b, int state, Rule (*rule)(int)) {
    const int k = std::abs(state);
    if (k == 0 || std::size_t(k) > t.cellCount())
        return 0;
    const std::size_t column = std::size_t(k - 1);
    int r = 0;
    switch (rule(k)) {
    case Rule::Locale:
        r = localeCompare(t.cell(a, column), t.cell(b, column));
        break;
    case Rule::Ordinal:
        r = ordinalCompare(t.cell(a, column), t.cell(b, column));
        break;
    case Rule::Number:
        r = numberCompare(numberKey(t, a, column), numberKey(t, b, column));
        break;
    case Rule::Percent:
        r = numberCompare(percentKey(t, a, column), percentKey(t, b, column));
        break;
    }
    return state < 0 ? -r : r;
}

// The first four code units, the first in the highest bits; a shorter text is padded with
// zeros, which order before every unit, so a text sorts before the longer texts it begins.
std::uint64_t ordinalPrefix(CellText text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < text.size() ? text[i] : 0u);
    return prefix;
}

// The primary weights of the first three characters (each below 2^21 and never 0), packed
// the same way: they order as the first step of localeCompare does.
std::uint64_t localePrefix(CellText text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 3; ++i)
        prefix = (prefix << 21) | (i < text.size() ? primaryWeight(text[i]) : 0u);
    return prefix;
}

void sortTable(Table& t, int state, Rule (*rule)(int)) {
    const int k = std::abs(state);
    const std::size_t n = t.rowCount();
    if (k == 0 || std::size_t(k) > t.cellCount() || n < 2)
        return;
    const std::size_t column = std::size_t(k - 1);
    const bool descending = state < 0;
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // Rows often stand in the order asked for already (dates after a load): one pass tells.
    auto sortOrder = [&order](const auto& less) {
        if (!std::is_sorted(order.begin(), order.end(), less))
            std::stable_sort(order.begin(), order.end(), less);
    };
    if (rule(k) == Rule::Number || rule(k) == Rule::Percent) {
        // Read every number once rather than at every comparison.
        const auto key = rule(k) == Rule::Number ? numberKey : percentKey;
        std::vector<std::int64_t> keys(n);
        for (std::size_t r = 0; r < n; ++r)
            keys[r] = key(t, r, column);
        sortOrder([&](std::uint32_t a, std::uint32_t b) {
            return descending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    } else {
        // Each text is looked up once, and its first characters packed into one number that
        // orders as the full comparison does wherever the numbers differ; only texts that
        // begin alike are compared in full.
        const bool locale = rule(k) == Rule::Locale;
        auto compare = locale ? localeCompare : ordinalCompare;
        std::vector<CellText> texts(n);
        for (std::size_t r = 0; r < n; ++r)
            texts[r] = t.cell(r, column);
        // Characters that every text of the column begins with decide nothing (the year of
        // every date, say); the packed characters are those after them.
        std::size_t common = texts[0].size();
        for (std::size_t r = 1; r < n && common > 0; ++r) {
            const CellText text = texts[r];
            std::size_t i = 0;
            while (i < common && i < text.size() && text[i] == texts[0][i])
                ++i;
            common = i;
        }
        std::vector<std::uint64_t> prefixes(n);
        for (std::size_t r = 0; r < n; ++r) {
            const CellText rest = texts[r].substr(common);
            prefixes[r] = locale ? localePrefix(rest) : ordinalPrefix(rest);
        }
        sortOrder([&](std::uint32_t a, std::uint32_t b) {
            if (prefixes[a] != prefixes[b])
                return descending ? prefixes[b] < prefixes[a] : prefixes[a] < prefixes[b];
            const int r = compare(texts[a], texts[b]);
            return descending ? r > 0 : r < 0;
        });
    }
    t.permute(order);
}

} // namespace

int localeCompare(CellText a, CellText b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t wa = primaryWeight(a[i]);
        const std::uint32_t wb = primaryWeight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = caseWeight(a[i]);
        const int cb = caseWeight(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return ordinalCompare(a, b);
}

int ListView1Compare(const Table& detail, std::size_t rowA, std::size_t rowB, int state) {
    return compareRows(detail, rowA, rowB, state, detailRule);
}

int ListView2Compare(const Table& monthly, std::size_t rowA, std::size_t rowB, int state) {
    return compareRows(monthly, rowA, rowB, state, monthlyRule);
}

void sortDetailTable(Table& detail, int state) { sortTable(detail, state, detailRule); }
void sortMonthlyTable(Table& monthly, int state) { sortTable(monthly, state, monthlyRule); }
void sortBreakdownTable(Table& breakdown, int state) { sortTable(breakdown, state, breakdownRule); }

} // namespace statement
