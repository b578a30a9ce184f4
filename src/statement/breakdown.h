// Where the money goes: the rows grouped by kind (詳細１) or by counterparty (詳細２).
#pragma once

#include "statement/table.h"
#include "statement/totals.h"
#include "statement/wording.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace statement {

inline constexpr int BreakdownColumnCount = 6;

enum class BreakdownBy { Kind = 1, Counterparty = 2 }; // 詳細１, 詳細２

// The caption of a row whose detail text is empty.
inline constexpr std::u16string_view BreakdownEmptyCaption = u"（なし）";

// 詳細１ (or 詳細２), 受入件数, 受入金額, 払出件数, 払出金額, 払出割合.
std::array<std::u16string, BreakdownColumnCount> breakdownCaptions(const CaptionWords& words, BreakdownBy by);

// One row per distinct detail text, the largest payments first, then "合計 (N)". Sides are
// counted like ticked rows (a side counts when its cell has text); the share is of all payments,
// with one decimal ("12.3%"; "-" when nothing was paid).
class BreakdownBuilder {
public:
    explicit BreakdownBuilder(BreakdownBy by) : m_by(by) {}
    // A detail row's seven cells.
    void add(std::span<const std::u16string_view> cells);
    void finish(Table& breakdown);

private:
    BreakdownBy m_by;
    // A deque, so that the lookup's views of the texts stay valid as groups are added.
    std::deque<std::pair<std::u16string, CheckedTotals>> m_groups;
    std::unordered_map<std::u16string_view, std::uint32_t> m_lookup;
};

// Over the rows of `detail` at `positions` (all rows when null).
void BuildBreakdown(const Table& detail, BreakdownBy by, Table& breakdown,
                    const std::vector<std::uint32_t>* positions = nullptr);

// The detail text a breakdown row stands for ("" for the empty-text row); false for the total.
bool breakdownKey(std::u16string_view caption, std::u16string& key);

// Ticks exactly the detail rows whose detail text is `key` (among `positions` when given);
// returns the position of the first ticked row, if any.
std::optional<std::size_t> checkBreakdownKey(Table& detail, BreakdownBy by, std::u16string_view key,
                                             const std::vector<std::uint32_t>* positions = nullptr);

} // namespace statement
