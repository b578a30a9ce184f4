/*
 * Tests computeCheckedTotals and totalsLine. computeCheckedTotals counts and sums the in and out
 * amounts of ticked detail rows. totalsLine writes those totals as one caption line in either
 * wording. Rows are built by addRow with the other fields fixed, so only the two amount cells and
 * the tick vary between cases.
 */
#include "statement_fixture.h"

#include "statement/totals.h"

#include <gtest/gtest.h>

using fixture::u8;
using statement::CheckedTotals;
using statement::Table;
using statement::Wording;

namespace {

// The amounts go into the third and fourth of the seven record fields, and the tick is set on the
// row just appended.
void addRow(Table& detail, std::string_view in, std::string_view out, bool ticked) {
    fixture::appendDetail(detail, {"2024/04/01(月)", "ID", in, out, "", "", "0"});
    detail.setChecked(detail.rowCount() - 1, ticked);
}

std::string lineOf(const CheckedTotals& totals, Wording wording) {
    return u8(statement::totalsLine(totals, statement::captionWords(wording)));
}

TEST(CheckedTotals, CountsAndSumsOnlyTickedRowsPerNonEmptySide) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "50,000", "", true);
    addRow(detail, "50,000", "", true);
    addRow(detail, "", "1,500", true);
    addRow(detail, "99,999", "99,999", false); // unticked: counts nowhere
    addRow(detail, "50,000", "2,300", true);   // both sides
    addRow(detail, "", "", false);
    const CheckedTotals totals = statement::computeCheckedTotals(detail);
    // CheckedTotals holds count and sum for the in side, then for the out side: three in cells of
    // 50,000 give 150,000, and the out cells 1,500 and 2,300 give 3,800 over two rows.
    EXPECT_EQ(totals, (CheckedTotals{3, 150000, 2, 3800}));
    // Each half is the caption word, the count in parentheses and the grouped sum, and a
    // full-width space joins the halves.
    EXPECT_EQ(lineOf(totals, Wording::InOut), "受入計 (3) 150,000　払出計 (2) 3,800");
    EXPECT_EQ(lineOf(totals, Wording::DepositWithdrawal), "入金計 (3) 150,000　出金計 (2) 3,800");
}

TEST(CheckedTotals, CellThatDoesNotReadAsANumberCountsWithZero) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "", "1,000", true);
    addRow(detail, "-", "abc", true);
    // A cell that is not empty counts for its side even when it does not parse: "-" adds one in
    // row with 0, and "abc" adds a second out row without changing 1,000.
    EXPECT_EQ(statement::computeCheckedTotals(detail), (CheckedTotals{1, 0, 2, 1000}));
}

TEST(CheckedTotals, TicksFollowRowsAndNothingCarriesOver) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "", "1,000", false);
    addRow(detail, "2,000,000,000", "", false);
    addRow(detail, "2,000,000,000", "", false);
    EXPECT_EQ(statement::computeCheckedTotals(detail), CheckedTotals{});
    detail.setAllChecked(true);
    // 64-bit sums: two ticked rows of two billion do not wrap.
    EXPECT_EQ(statement::computeCheckedTotals(detail), (CheckedTotals{2, 4000000000LL, 1, 1000}));
    // Unticking rows 1 and 2 leaves only row 0, so the in side drops to a count and sum of zero.
    detail.setChecked(1, false);
    detail.setChecked(2, false);
    EXPECT_EQ(lineOf(statement::computeCheckedTotals(detail), Wording::InOut),
              "受入計 (0) 0　払出計 (1) 1,000");
}

TEST(TotalsLine, Wordings) {
    struct Case {
        CheckedTotals totals;
        Wording wording;
        const char* line;
    } cases[] = {
        {{}, Wording::InOut, "受入計 (0) 0　払出計 (0) 0"},
        {{}, Wording::DepositWithdrawal, "入金計 (0) 0　出金計 (0) 0"},
        {{1024, 12345678, 1, -5}, Wording::InOut, "受入計 (1,024) 12,345,678　払出計 (1) -5"},
        {{3, 4000000000LL, 1234567, 999},
         Wording::DepositWithdrawal,
         "入金計 (3) 4,000,000,000　出金計 (1,234,567) 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineOf(c.totals, c.wording), c.line);
    }
}

TEST(CaptionWords, TwoCharactersEach) {
    const auto io = statement::captionWords(Wording::InOut);
    EXPECT_EQ(u8(io.in), "受入");
    EXPECT_EQ(u8(io.out), "払出");
    const auto dw = statement::captionWords(Wording::DepositWithdrawal);
    EXPECT_EQ(u8(dw.in), "入金");
    EXPECT_EQ(u8(dw.out), "出金");
}

} // namespace
