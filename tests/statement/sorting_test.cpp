/*
 * Tests how the detail and monthly tables sort. A sort state is a signed 1-based column position:
 * positive means ascending, negative descending and 0 unsorted. nextSortState turns a header click
 * into the next state, and setSortMarkers shows that state as column images. ListView1Compare and
 * ListView2Compare give the per-column order, built on ordinalCompare and localeCompare.
 * sortDetailTable and sortMonthlyTable must agree with those comparers, keep tied rows in their
 * prior order, and move each row's check mark with it.
 */
#include "statement_fixture.h"

#include "statement/sorting.h"
#include "statement/summary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using fixture::u16;
using fixture::u8;
using statement::Table;

namespace {

// Only the sign of a comparer result is specified, so results are reduced to -1, 0 or 1 before
// they are compared.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// Gathers each column's image index in column order, to compare against the expected markers.
std::vector<int> markers(const Table& table) {
    std::vector<int> out;
    for (const auto& column : table.columns())
        out.push_back(column.imageIndex);
    return out;
}

// Clicking the column that is already sorted flips its direction. Clicking any other column, even
// from a descending state such as -3, starts it ascending. The marker shows in column click-1, and
// state 0 clears every marker.
TEST(SortState, HeaderClicksReverseTheSameColumnAndStartOthersAscending) {
    Table table(statement::RecordFieldCount);
    // setSortMarkers writes into the column list, so that list is given its seven entries before
    // the first call.
    table.columns().resize(statement::RecordFieldCount);
    constexpr int N = statement::ImageNone, Up = statement::ImageSortAscending,
                  Down = statement::ImageSortDescending;
    struct Step {
        int click;
        int state;
        std::vector<int> markers;
    } steps[] = {
        {3, 3, {N, N, Up, N, N, N, N}}, {3, -3, {N, N, Down, N, N, N, N}},
        {3, 3, {N, N, Up, N, N, N, N}}, {5, 5, {N, N, N, N, Up, N, N}},
        {1, 1, {Up, N, N, N, N, N, N}}, {1, -1, {Down, N, N, N, N, N, N}},
        {7, 7, {N, N, N, N, N, N, Up}},
    };
    // Every sequence starts unsorted.
    int state = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "click " << step.click << " from " << state);
        state = statement::nextSortState(state, step.click);
        EXPECT_EQ(state, step.state);
        statement::setSortMarkers(table, state);
        EXPECT_EQ(markers(table), step.markers);
    }
    EXPECT_EQ(statement::nextSortState(-3, 5), 5);
    statement::setSortMarkers(table, 0);
    EXPECT_EQ(markers(table), std::vector<int>(7, N));
}

// Two rows that differ in the compared column only.
Table pair(std::size_t cells, std::size_t column, std::string_view a, std::string_view b) {
    // Every other cell holds "1" and the first holds the same date, so the two rows differ only in
    // the compared cell. The UTF-16 strings are all built before the views over them are taken.
    Table table(cells);
    for (std::string_view value : {a, b}) {
        std::vector<std::string_view> row(cells, "1");
        row[0] = "2024/04/01(月)";
        row[column] = value;
        std::vector<std::u16string> texts;
        for (auto v : row)
            texts.push_back(u16(v));
        std::vector<std::u16string_view> views(texts.begin(), texts.end());
        table.appendRow(views);
    }
    return table;
}

// position is the signed 1-based column, and expected is the sign of a compared with b in
// ascending order.
struct CompareCase {
    int position;
    const char* a;
    const char* b;
    int expected;
};

// Each case is checked four ways. Swapping the rows or negating the state must flip the sign, and
// state 0 must compare as equal. In the money columns "abc" reads as 0 and so sorts above "-1".
// "2,147,483,648" is read beyond 32 bits and so sorts above "2,147,483,647".
TEST(ListView1Compare, RulePerColumn) {
    const CompareCase cases[] = {
        // Dates sort chronologically; the weekday never decides (水 is above 木 in code units).
        {1, "2024/04/30(火)", "2024/05/01(水)", -1},
        {1, "2023/12/31(日)", "2024/01/01(月)", -1},
        {1, "2024/05/01(水)", "2024/05/02(木)", -1},
        {1, "2024/05/01(水)", "2024/05/01(水)", 0},
        // Ordinal: code units, upper case before lower, Latin before kana, prefix first.
        {2, "202404010000002", "202404010000010", -1},
        {2, "ABC", "abc", -1},
        {2, "Z", "a", -1},
        {5, "ABC", "abc", -1},
        {5, "abc", "あいう", -1},
        {5, "ABC", "あいう", -1},
        {5, "上", "愛", -1}, // code-unit order, not the reading order (あい before うえ)
        {5, "ア", "ｱ", -1},
        {5, "abc", "abcd", -1},
        {5, "", "a", -1},
        {5, "振込", "振込", 0},
        {6, "Z", "a", -1},
        {6, "b", "a", 1},
        // Numbers: commas removed, empty and "-" read as 0.
        {3, "", "100", -1},
        {3, "-1,000", "", -1},
        {3, "9,999", "10,000", -1},
        {3, "-", "", 0},
        {3, "", "0", 0},
        {3, "2,147,483,648", "2,147,483,647", 1},
        {4, "1,500", "800", 1},
        {4, "abc", "-1", 1},
        {7, "1,000", "999", 1},
        {7, "-5", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << ": " << c.a << " vs " << c.b);
        // The position is 1-based, and the cell index is one less.
        const Table t = pair(statement::RecordFieldCount, std::size_t(c.position - 1), c.a, c.b);
        EXPECT_EQ(sign(statement::ListView1Compare(t, 0, 1, c.position)), c.expected);
        EXPECT_EQ(sign(statement::ListView1Compare(t, 1, 0, c.position)), -c.expected);
        EXPECT_EQ(sign(statement::ListView1Compare(t, 0, 1, -c.position)), -c.expected);
        EXPECT_EQ(statement::ListView1Compare(t, 0, 1, 0), 0);
    }
}

// The caption column uses the locale order, so digit captions come before 合計 and 合計 before 平均.
// Money columns compare by value, with "-" read as 0.
TEST(ListView2Compare, MonthCaptionsByLocaleAndCellsByNumber) {
    const CompareCase cases[] = {
        {1, "2024/04", "2024/05", -1},
        {1, "2024/12", "2025/01", -1},
        {1, "2025/01", "合計 (12)", -1},
        {1, "合計 (12)", "平均 (12)", -1},
        {1, "2024/04", "平均 (1)", -1},
        {1, "2024/04", "2024/04", 0},
        {2, "9", "10", -1},
        {3, "1,000,000", "999,999", 1},
        {6, "-12,000", "0", -1},
        {7, "-", "0", 0},
        {7, "-", "-1", 1},
        {7, "-", "1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << ": " << c.a << " vs " << c.b);
        const Table t = pair(statement::MonthlyColumnCount, std::size_t(c.position - 1), c.a, c.b);
        EXPECT_EQ(sign(statement::ListView2Compare(t, 0, 1, c.position)), c.expected);
        EXPECT_EQ(sign(statement::ListView2Compare(t, 0, 1, -c.position)), -c.expected);
        EXPECT_EQ(statement::ListView2Compare(t, 0, 1, 0), 0);
    }
}

// Every pair is checked in both orders, so each comparison must be antisymmetric. Ordinal compares
// unsigned code units, so U+FFFF sorts after U+0001. The locale order compares case-blind first
// and only then puts lower case first.
TEST(TextComparisons, OrdinalAndLocale) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int ordinal;
        int locale;
    } cases[] = {
        {u"abc", u"abc", 0, 0},       {u"a", u"B", 1, -1}, // the locale ignores case first
        {u"a", u"A", 1, -1},                               // and puts lower case first on a tie
        {u"ab", u"A", 1, 1},  // a longer text after its prefix, whatever the case
        {u"/", u"0", -1, -1}, // symbols before digits
        {u"9", u"a", -1, -1}, // digits before letters
        {u"z", u"あ", -1, -1},        {u"あ", u"合", -1, -1},
        {u"\xFFFF", u"\x0001", 1, 1}, // code units compare unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.a) + " vs " + u8(c.b));
        EXPECT_EQ(sign(statement::ordinalCompare(c.a, c.b)), c.ordinal);
        EXPECT_EQ(sign(statement::ordinalCompare(c.b, c.a)), -c.ordinal);
        EXPECT_EQ(sign(statement::localeCompare(c.a, c.b)), c.locale);
        EXPECT_EQ(sign(statement::localeCompare(c.b, c.a)), -c.locale);
    }
}

// Rows with ties in every column; the ID (column 2) is unique and names the row.
Table sampleDetail() {
    // Only the ID is unique, and subItem(r, 0) returns it, so it identifies each row after
    // sorting.
    const char* rows[][7] = {
        {"2024/05/01(水)", "202405010000001", "1,000", "", "ABC", "x", "5,000"},
        {"2024/04/01(月)", "202404010000002", "", "1,500", "abc", "", "3,500"},
        {"2024/05/01(水)", "202405010000003", "-", "", "あいう", "x", "5,000"},
        {"2024/04/15(月)", "202404150000004", "10,000", "800", "ABC", "y", "12,700"},
        {"2024/04/01(月)", "202404010000005", "", "1,500", "上", "", "-200"},
        {"2024/06/30(日)", "202406300000006", "1,000", "", "愛", "x", "800"},
        {"2024/04/15(月)", "202404150000007", "9,999", "", "abc", "y", "12,700"},
        {"2023/12/31(日)", "202312310000008", "", "2,300", "Z", "", "0"},
    };
    Table t(statement::RecordFieldCount);
    for (const auto& row : rows)
        fixture::appendDetail(t, {row[0], row[1], row[2], row[3], row[4], row[5], row[6]});
    return t;
}

// All fifteen states are run, including 0, with the rows at even original positions ticked. After
// each sort every row must still be whole and keep its tick. Each neighbouring pair must be in
// order by ListView1Compare. Rows that compare equal must keep their original relative order, so
// the sort has to be stable.
TEST(SortDetailTable, AgreesWithCompareKeepsTiesInOrderAndMovesTicks) {
    const Table original = sampleDetail();
    std::map<std::string, std::size_t> originalIndex;
    for (std::size_t r = 0; r < original.rowCount(); ++r)
        originalIndex[u8(original.subItem(r, 0))] = r;

    for (int state = -7; state <= 7; ++state) {
        SCOPED_TRACE(state);
        Table t = sampleDetail();
        for (std::size_t r = 0; r < t.rowCount(); r += 2)
            t.setChecked(r, true);
        statement::sortDetailTable(t, state);

        ASSERT_EQ(t.rowCount(), original.rowCount());
        std::map<std::string, int> seen;
        for (std::size_t r = 0; r < t.rowCount(); ++r) {
            const std::string id = u8(t.subItem(r, 0));
            ASSERT_TRUE(originalIndex.count(id));
            ++seen[id];
            const std::size_t from = originalIndex[id];
            // The whole row moved, and its tick with it.
            EXPECT_EQ(fixture::rowTexts(t, r), fixture::rowTexts(original, from));
            EXPECT_EQ(t.checked(r), from % 2 == 0) << id;
            if (r + 1 < t.rowCount()) {
                const int c = statement::ListView1Compare(t, r, r + 1, state);
                EXPECT_LE(c, 0) << "rows " << r << " and " << r + 1;
                if (c == 0) {
                    EXPECT_LT(from, originalIndex[u8(t.subItem(r + 1, 0))]) << "tie reordered";
                }
            }
        }
        // Every one of the eight IDs must appear after the sort.
        EXPECT_EQ(seen.size(), original.rowCount());
    }
}

// Texts that begin alike for longer than the sort looks at before comparing in full: a shared
// beginning, differences only after it, a text that begins another, case, full-width letters,
// a NUL, and equal texts.
TEST(SortDetailTable, TextsThatBeginAlikeSortAsTheComparisonSays) {
    // The texts include two duplicate pairs, an embedded NUL and near-identical prefixes. Sorting
    // by the date (1), ID (2) and text (5) columns must still agree with ListView1Compare on every
    // neighbouring pair.
    const std::u16string texts[] = {u"2024/05/01(水)x",  u"2024/05/01(水)",
                                    u"2024/05/01(水)X",  u"2024/05/01(水)",
                                    u"2024/05/0",        u"2024/05/01(木)",
                                    u"2024/05/01(水)a",  std::u16string(u"2024/05/01") + u'\0',
                                    u"2024/05/01(水)ａ", u"2024/05/01(水)Ａ",
                                    u"2024/05/01",       u"2024/05/01(水)x"};
    Table t(statement::RecordFieldCount);
    for (const std::u16string& text : texts)
        t.appendRow({text, text, u"1", u"", text, text, u"1"});
    for (const int state : {1, -1, 2, -2, 5, -5}) {
        SCOPED_TRACE(state);
        // Each state sorts a fresh copy, so every run starts from insertion order. Equal rows must
        // then keep increasing rowId values.
        Table sorted = t;
        statement::sortDetailTable(sorted, state);
        for (std::size_t r = 0; r + 1 < sorted.rowCount(); ++r) {
            const int c = statement::ListView1Compare(sorted, r, r + 1, state);
            EXPECT_LE(c, 0) << "rows " << r << " and " << r + 1;
            if (c == 0) {
                EXPECT_LT(sorted.rowId(r), sorted.rowId(r + 1)) << "tie reordered";
            }
        }
    }
}

// Blank and "-" read as 0, so the four rows without money in come first in their original order
// (original rows 1, 2, 4 and 7). Those are followed by 1,000 twice, then 9,999 and 10,000.
TEST(SortDetailTable, MoneyInAscendingPutsRowsWithoutMoneyInFirst) {
    Table t = sampleDetail();
    statement::sortDetailTable(t, 3);
    std::vector<std::string> in;
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        in.push_back(u8(t.subItem(r, 1)));
    EXPECT_EQ(in, (std::vector<std::string>{"", "-", "", "", "1,000", "1,000", "9,999", "10,000"}));

    // Descending starts from the ascending result. Only the top two rows are checked, since 10,000
    // and 9,999 have no ties.
    statement::sortDetailTable(t, -3);
    EXPECT_EQ(u8(t.subItem(0, 1)), "10,000");
    EXPECT_EQ(u8(t.subItem(1, 1)), "9,999");

    statement::sortDetailTable(t, 0); // unsorted state: rows stay where they stand
    EXPECT_EQ(u8(t.subItem(0, 1)), "10,000");
}

// Column 5 uses ordinal order on code units: upper case before lower, Latin before kana, and 上
// (U+4E0A) before 愛 (U+611B).
TEST(SortDetailTable, DetailTextInCodeUnitOrder) {
    Table t = sampleDetail();
    statement::sortDetailTable(t, 5);
    std::vector<std::string> detail1;
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        detail1.push_back(u8(t.subItem(r, 3)));
    EXPECT_EQ(detail1,
              (std::vector<std::string>{"ABC", "ABC", "Z", "abc", "abc", "あいう", "上", "愛"}));
}

// BuildMonthlySummary adds a 合計 row and a 平均 row after the three months. These two rows are sorted
// by value like the others, so the total of 600 lands last by money in. The total's balance of "-"
// reads as 0 and so sorts first. Captions sort by locale, with 合計 before 平均 after the digit
// months.
TEST(SortMonthlyTable, TotalRowLastByMoneyInAndFirstByBalance) {
    Table detail(statement::RecordFieldCount);
    fixture::appendDetail(detail, {"2024/04/01(月)", "I1", "300", "", "", "", "1,300"});
    fixture::appendDetail(detail, {"2024/05/01(水)", "I2", "100", "", "", "", "1,400"});
    fixture::appendDetail(detail, {"2024/06/01(土)", "I3", "200", "", "", "", "1,600"});
    Table monthly(statement::MonthlyColumnCount);
    statement::BuildMonthlySummary(detail, monthly);
    // Reads the first-column caption of every row in its current order.
    auto captions = [&] {
        std::vector<std::string> out;
        for (std::size_t r = 0; r < monthly.rowCount(); ++r)
            out.push_back(u8(monthly.caption(r)));
        return out;
    };

    statement::sortMonthlyTable(monthly, 3); // 受入金額: 100, 200, 200 (平均), 300, 600 (合計)
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"2024/05", "2024/06", "平均 (3)", "2024/04", "合計 (3)"}));

    statement::sortMonthlyTable(monthly, 7); // 月末残高: the total's "-" reads as 0
    EXPECT_EQ(captions().front(), "合計 (3)");

    statement::sortMonthlyTable(monthly, -1);
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"平均 (3)", "合計 (3)", "2024/06", "2024/05", "2024/04"}));
    statement::sortMonthlyTable(monthly, 1);
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"2024/04", "2024/05", "2024/06", "合計 (3)", "平均 (3)"}));
}

} // namespace
