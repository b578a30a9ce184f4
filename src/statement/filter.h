// Finding transactions: a text matched regardless of width and kana forms, a date range, an
// amount range and one side of the money.
#pragma once

#include "statement/table.h"
#include "statement/totals.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

// The form texts are compared in: full-width Latin letters and digits as ASCII, letters in
// lower case, half-width katakana as full-width (a voiced mark joined to its kana), hiragana
// as katakana, small kana as large ones (the bank writes ﾘﾖｳｷﾝ for リョウキン), the
// ideographic space as a space.
void appendFolded(std::u16string& out, std::u16string_view text);
std::u16string foldForSearch(std::u16string_view text);

enum class MoneySide { Both, Receipts, Payments };

struct RowFilter {
    std::u16string text; // words separated by spaces; each must occur in 詳細１, 詳細２ or the ID
    int fromDay = 0;     // yyyymmdd, 0 for no limit
    int toDay = 0;
    std::optional<std::int64_t> minAmount; // the row's received or paid amount
    std::optional<std::int64_t> maxAmount;
    MoneySide side = MoneySide::Both;

    bool empty() const;
};

// What the date, range and side conditions look at in a row: its day (yyyymmdd, 0 when the
// date is not one) and its amounts, a side present when its cell is not empty.
struct RowValues {
    std::int64_t in = 0;
    std::int64_t out = 0;
    int day = 0;
    bool hasIn = false;
    bool hasOut = false;
};
RowValues rowValues(std::u16string_view date, std::u16string_view in, std::u16string_view out);

// The folded search text of every row of a detail table (詳細１, 詳細２ and the ID) and the
// values of its other conditions, made once per loaded statement so that each keystroke only
// searches. Rows are found by identity, so the index stays right while the table is sorted.
class FilterIndex {
public:
    FilterIndex() = default;
    explicit FilterIndex(const Table& detail);
    std::u16string_view text(std::uint32_t rowId) const {
        return {m_text.data() + m_offsets[rowId], m_offsets[rowId + 1] - m_offsets[rowId]};
    }
    const RowValues& values(std::uint32_t rowId) const { return m_values[rowId]; }
    bool covers(const Table& detail) const { return m_offsets.size() == detail.rowCount() + 1; }
    std::size_t rowCount() const { return m_values.size(); }

    // One bit per row identity (bit id % 64 of word id / 64): the rows whose text holds
    // `word` (folded, without spaces, not empty). Valid until the next call.
    const std::vector<std::uint64_t>& rowsWith(const std::u16string& word) const;

private:
    // A word searched for and the rows that hold it. The user types a word a letter at a
    // time: a word that holds a remembered one is only looked for in that one's rows.
    struct Found {
        std::u16string word;
        std::vector<std::uint64_t> rows;
        std::size_t count = 0;
        std::uint64_t lastUse = 0;
    };
    void searchAll(const std::u16string& word, Found& into) const;
    void searchWithin(const std::u16string& word, const Found& within, Found& into) const;

    // A vector, not a string: a string given an empty one keeps its room.
    std::vector<char16_t> m_text;
    std::vector<std::uint32_t> m_offsets;
    std::vector<RowValues> m_values;
    // Remembered searches: a cache, so a const index may fill it (one thread only).
    mutable std::vector<Found> m_found;
    mutable std::uint64_t m_uses = 0;
};

class RowMatcher {
public:
    explicit RowMatcher(const RowFilter& filter);

    // A detail row's seven cells (date caption, ID, received, paid, detail 1, detail 2, balance).
    bool matches(std::span<const std::u16string_view> cells) const;
    // A row of the table, its text searched in the index when one is given.
    bool matches(const Table& detail, std::size_t row, const FilterIndex* index = nullptr) const;
    // Positions of the rows that match, in the table's current order, found in `index`
    // (which covers `detail`).
    std::vector<std::uint32_t> matchingRows(const Table& detail, const FilterIndex& index) const;

private:
    bool matchesValues(const RowValues& values) const;
    bool matchesText(std::u16string_view folded) const;

    RowFilter m_filter;
    bool m_valueConditions = false;
    std::vector<std::u16string> m_words;
    mutable std::u16string m_scratch;
};

// Positions of the rows that match, in the table's current order.
std::vector<std::uint32_t> matchingRows(const Table& detail, const RowFilter& filter,
                                        const FilterIndex* index = nullptr);

// The counts and sums of the rows at `positions`, their amounts read from `index` (which
// covers `detail`), as computeCheckedTotals counts ticked rows.
CheckedTotals totalsOf(const Table& detail, std::span<const std::uint32_t> positions,
                       const FilterIndex& index);

// A day typed by the user: "2024/03/05", "2024-3-5" or "20240305"; nullopt when it is none.
std::optional<int> parseDay(std::u16string_view text);

} // namespace statement
