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

// A share of a whole in percent with one decimal, rounded half away from zero ("12.3%",
// "-33.3%"); "-" when the whole is 0.
std::u16string shareText(std::int64_t part, std::int64_t whole);

// One row per group of detail texts that read alike (the search's folding: width, kana forms,
// case and spaces aside), captioned with the group's most frequent spelling, the largest
// payments first, then "合計 (N)". Sides are counted like ticked rows (a side counts when its
// cell has text); the share is of all payments.
class BreakdownBuilder {
public:
    explicit BreakdownBuilder(BreakdownBy by) : m_by(by) {}
    // A detail row's seven cells.
    void add(std::span<const std::u16string_view> cells);
    // `keys`, when given, receives the group key of each group row in the order the rows are
    // appended (a row's identity); the total row, appended last, has none.
    void finish(Table& breakdown, std::vector<std::u16string>* keys = nullptr);

private:
    struct Group {
        std::u16string key;
        std::vector<std::pair<std::u16string_view, std::size_t>> spellings; // first seen first
        CheckedTotals sums;
    };
    BreakdownBy m_by;
    std::vector<Group> m_groups;
    std::unordered_map<std::u16string, std::uint32_t> m_byKey;
    // Each spelling met so far: its group and its place among the group's spellings. A deque,
    // so that the views of the texts stay valid as spellings are added.
    std::deque<std::u16string> m_texts;
    std::unordered_map<std::u16string_view, std::pair<std::uint32_t, std::uint32_t>> m_bySpelling;
    std::u16string m_scratch;
};

// Over the rows of `detail` at `positions` (all rows when null).
void BuildBreakdown(const Table& detail, BreakdownBy by, Table& breakdown,
                    const std::vector<std::uint32_t>* positions = nullptr,
                    std::vector<std::u16string>* keys = nullptr);

// Ticks exactly the detail rows of the group `key` (among `positions` when given); returns
// the position of the first ticked row, if any.
std::optional<std::size_t> checkBreakdownKey(Table& detail, BreakdownBy by, std::u16string_view key,
                                             const std::vector<std::uint32_t>* positions = nullptr);

} // namespace statement
