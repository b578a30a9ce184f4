// Where the money goes: the rows grouped by kind (詳細１) or by counterparty (詳細２).
#pragma once

#include "statement/table.h"
#include "statement/totals.h"
#include "statement/wording.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace statement {

inline constexpr int BreakdownColumnCount = 6;

enum class BreakdownBy { Kind = 1, Counterparty = 2, Category = 3 }; // 詳細１, 詳細２, 費目

// The caption of a row whose detail text is empty.
inline constexpr std::u16string_view BreakdownEmptyCaption = u"（なし）";

// 詳細１ (詳細２, 費目), 受入件数, 受入金額, 払出件数, 払出金額, 払出割合.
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
    // A detail row's seven cells, grouped by the detail text the builder was made for.
    void add(std::span<const std::u16string_view> cells);
    // A detail row grouped by `groupText` (its 費目).
    void add(std::span<const std::u16string_view> cells, std::u16string_view groupText);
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

// The text a row is grouped by when it is not one of the row's cells (its 費目), by row identity.
using GroupText = std::function<std::u16string_view(std::uint32_t rowId)>;

// Over the rows of `detail` at `positions` (all rows when null); grouped by `groupOf` when given.
void BuildBreakdown(const Table& detail, BreakdownBy by, Table& breakdown,
                    const std::vector<std::uint32_t>* positions = nullptr,
                    std::vector<std::u16string>* keys = nullptr, const GroupText& groupOf = {});

// Ticks exactly the detail rows of the group `key` (among `positions` when given); returns
// the position of the first ticked row, if any.
std::optional<std::size_t> checkBreakdownKey(Table& detail, BreakdownBy by, std::u16string_view key,
                                             const std::vector<std::uint32_t>* positions = nullptr,
                                             const GroupText& groupOf = {});

// A year by month and group (費目): one row per group, the columns the group's caption, the
// twelve months ("1月" to "12月"), 合計 and 平均. A group's cells are its payments, or, for a
// group that paid nothing that year, its receipts, its caption then marked "（受入）"; months
// before the year's first row or after its last are empty. Groups with
// payments come first, the most paid first, then those with receipts. 平均 is over the months
// from the year's first row to its last (a statement that starts in June averages over its
// months, not twelve).
inline constexpr int CategoryMonthColumnCount = 15;
std::array<std::u16string, CategoryMonthColumnCount> categoryMonthCaptions();
// The years the rows of `detail` fall in, in order.
std::vector<int> yearsOf(const Table& detail);
// `keys` receives each row's group key (folded, as checkBreakdownKey takes it).
void BuildCategoryMonths(const Table& detail, const GroupText& groupOf, int year, Table& out,
                         std::vector<std::u16string>* keys = nullptr);
// Ticks exactly the rows of the group `key` in month `month` (1 to 12, 0 for the whole year) of
// `year`; returns the first ticked position.
std::optional<std::size_t> checkCategoryMonth(Table& detail, const GroupText& groupOf, std::u16string_view key,
                                              int year, int month);

// Each month's payments by group (費目), for a chart of stacked bars: the `shown` groups that
// paid the most over all the rows, the largest first, then "その他" for the rest when they paid
// anything. Groups that only received are left out.
inline constexpr std::u16string_view OtherCategories = u"その他";
struct MonthlyGroupPayments {
    std::vector<int> months;           // yyyy * 100 + mm, in order: the months with rows
    std::vector<std::u16string> names; // the groups' captions (first spelling met)
    std::vector<std::vector<std::int64_t>> amounts; // [group][month]
};
MonthlyGroupPayments monthlyGroupPayments(const Table& detail, const GroupText& groupOf,
                                          std::size_t shown = 7);

} // namespace statement
