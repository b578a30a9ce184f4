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
// as katakana, small kana as large ones (the bank writes ﾘﾖｳｷﾝ for リョウキン), a hyphen-minus
// between half-width katakana as the long-vowel mark (the bank writes ｸﾞﾛ-ﾊﾞﾙ for グローバル),
// the ideographic space as a space.
void appendFolded(std::u16string& out, std::u16string_view text);
std::u16string foldForSearch(std::u16string_view text);

// The searched texts of a cell: folded, without spaces, so that 料金 finds the bank's 料　金
// and ヤマダ タロウ finds ﾔﾏﾀﾞﾀﾛｳ. Also what the breakdown groups by.
void appendSearchText(std::u16string& out, std::u16string_view cell);

// The most words a search takes and the longest word it looks for: what is typed beyond them
// is ignored, so that a keystroke's work stays bounded however much text is pasted.
inline constexpr std::size_t SearchWordLimit = 8;
inline constexpr std::size_t SearchWordLengthLimit = 64;

struct SearchWords {
    std::vector<std::u16string> words; // folded, not empty
    std::size_t ignoredWords = 0;      // words past SearchWordLimit
    bool shortened = false;            // a word was cut to SearchWordLengthLimit
};
// The words of a text, separated by spaces of either width, each folded; none empty.
std::vector<std::u16string> foldedWords(std::u16string_view text);
// The words of a search text, within the limits above.
SearchWords searchWords(std::u16string_view text);

// The amount a folded word stands for when it is made of digits, with or without grouping
// commas and a trailing 円 ("85000", "85,000" and "８５，０００" all give 85000).
std::optional<std::int64_t> amountOfWord(std::u16string_view folded);

enum class MoneySide { Both, Receipts, Payments };

struct RowFilter {
    // Words separated by spaces; each must occur in 詳細１, 詳細２ or the ID, or, when it is
    // an amount, equal the row's received or paid amount.
    std::u16string text;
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
    bool matchesWords(std::u16string_view folded, const RowValues& values) const;

    RowFilter m_filter;
    bool m_valueConditions = false;
    std::vector<std::u16string> m_words;
    std::vector<std::optional<std::int64_t>> m_amounts; // per word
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
