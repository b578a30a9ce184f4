#include "statement/breakdown.h"

#include "statement/summary.h"
#include "statement/text.h"

#include <algorithm>
#include <array>

namespace statement {

namespace {

constexpr std::u16string_view TotalPrefix = u"合計";

std::size_t detailCell(BreakdownBy by) {
    return by == BreakdownBy::Kind ? 4 : 5;
}

std::u16string share(std::int64_t part, std::int64_t whole) {
    if (whole == 0)
        return u"-";
    // Tenths of a percent, rounded half up.
    const std::int64_t tenths = (part * 1000 * 2 + whole) / (whole * 2);
    return toDecimal(tenths / 10) + u"." + toDecimal(tenths % 10) + u"%";
}

} // namespace

std::array<std::u16string, BreakdownColumnCount> breakdownCaptions(const CaptionWords& words, BreakdownBy by) {
    return {by == BreakdownBy::Kind ? u"詳細１" : u"詳細２",
            words.in + u"件数",
            words.in + u"金額",
            words.out + u"件数",
            words.out + u"金額",
            words.out + u"割合"};
}

void BreakdownBuilder::add(std::span<const std::u16string_view> cells) {
    const std::u16string_view key = cells[detailCell(m_by)];
    auto it = m_lookup.find(key);
    if (it == m_lookup.end()) {
        m_groups.push_back({std::u16string(key), {}});
        it = m_lookup.emplace(m_groups.back().first, std::uint32_t(m_groups.size() - 1)).first;
    }
    addToTotals(m_groups[it->second].second, cells[2], cells[3]);
}

void BreakdownBuilder::finish(Table& breakdown) {
    breakdown.clearRows();
    if (breakdown.cellCount() != std::size_t(BreakdownColumnCount))
        breakdown.setCellCount(BreakdownColumnCount);
    if (m_groups.empty())
        return;
    m_lookup.clear();
    std::stable_sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) {
        if (a.second.outSum != b.second.outSum)
            return a.second.outSum > b.second.outSum;
        if (a.second.inSum != b.second.inSum)
            return a.second.inSum > b.second.inSum;
        return a.first < b.first;
    });
    CheckedTotals all;
    for (const auto& [key, sums] : m_groups) {
        all.inCount += sums.inCount;
        all.inSum += sums.inSum;
        all.outCount += sums.outCount;
        all.outSum += sums.outSum;
    }
    auto append = [&](std::u16string_view caption, const CheckedTotals& s) {
        const std::array<std::u16string, BreakdownColumnCount> cells{
            std::u16string(caption), formatNumber(s.inCount), formatNumber(s.inSum),
            formatNumber(s.outCount), formatNumber(s.outSum), share(s.outSum, all.outSum)};
        std::array<std::u16string_view, BreakdownColumnCount> views;
        std::copy(cells.begin(), cells.end(), views.begin());
        breakdown.appendRow(views);
    };
    for (const auto& [key, sums] : m_groups)
        append(key.empty() ? BreakdownEmptyCaption : std::u16string_view(key), sums);
    append(std::u16string(TotalPrefix) + u" (" + formatNumber(std::int64_t(m_groups.size())) + u")", all);
}

void BuildBreakdown(const Table& detail, BreakdownBy by, Table& breakdown,
                    const std::vector<std::uint32_t>* positions) {
    BreakdownBuilder builder(by);
    RowTexts texts;
    auto addRow = [&](std::size_t r) { builder.add(texts.read(detail, r)); };
    if (positions)
        for (std::uint32_t r : *positions)
            addRow(r);
    else
        for (std::size_t r = 0; r < detail.rowCount(); ++r)
            addRow(r);
    builder.finish(breakdown);
}

bool breakdownKey(std::u16string_view caption, std::u16string& key) {
    if (isTotalOrAverageCaption(caption))
        return false;
    key = caption == BreakdownEmptyCaption ? std::u16string() : std::u16string(caption);
    return true;
}

std::optional<std::size_t> checkBreakdownKey(Table& detail, BreakdownBy by, std::u16string_view key,
                                             const std::vector<std::uint32_t>* positions) {
    std::vector<std::uint8_t> allowed;
    if (positions) {
        allowed.assign(detail.rowCount(), 0);
        for (std::uint32_t r : *positions)
            allowed[r] = 1;
    }
    std::optional<std::size_t> first;
    const std::size_t column = detailCell(by);
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const bool tick = (!positions || allowed[r]) && detail.cell(r, column) == key;
        detail.setChecked(r, tick);
        if (tick && !first)
            first = r;
    }
    return first;
}

} // namespace statement
