/*
 * Checks the monthly summary built from a detail table. Each run of consecutive rows in one month
 * becomes a row holding the in count and amount, the out count and amount, the month's net, and
 * the month's last balance as written. After the month rows come a 合計 row and a 平均 row, whose
 * averages round halves up. A MonthlySummaryBuilder asked to show uncovered months inserts （明細なし）
 * rows where the balance chain breaks across missing months, whether fed detail texts or parsed
 * values. The remaining tests cover captions per wording, row kinds that travel with rows through
 * a sort, and checkMonth ticking one month's detail rows.
 */
#include "statement_fixture.h"

#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using fixture::u16;
using fixture::u8;
using statement::Table;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A detail row by hand: only the date, the money cells and the balance matter to the summary.
void addRow(Table& detail, std::string_view date, std::string_view in, std::string_view out,
            std::string_view balance) {
    fixture::appendDetail(detail, {date, "ID", in, out, "", "", balance});
}

// A fresh monthly table every time, so the rows returned come only from this one build.
Rows summaryOf(const Table& detail) {
    Table monthly(statement::MonthlyColumnCount);
    statement::BuildMonthlySummary(detail, monthly);
    return fixture::tableTexts(monthly);
}

TEST(MonthlySummary, OneTransactionGivesMonthTotalAndAverageRows) {
    Table detail(statement::RecordFieldCount);
    // One 払出 of 12,000 gives an out count of 1 and a net of -12,000. The 合計 row shows "-" for the
    // balance, while 平均 averages the month-end balances: -5,000 over one month.
    addRow(detail, "2024/04/10(水)", "", "12,000", "-5,000");
    EXPECT_EQ(summaryOf(detail),
              (Rows{{"2024/04", "0", "0", "1", "12,000", "-12,000", "-5,000"},
                    {"合計 (1)", "0", "0", "1", "12,000", "-12,000", "-"},
                    {"平均 (1)", "0", "0", "1", "12,000", "-12,000", "-5,000"}}));
}

// April's net is 51,000 - 1,500 = 49,500. Averages over two months: in count (2+0)/2 = 1, in
// amount 51,000/2 = 25,500, out 3,800/2 = 1,900, net 47,200/2 = 23,600, and balance
// (1,049,500+1,047,200)/2 = 1,048,350.
TEST(MonthlySummary, GroupsRunsOfOneMonthAndTakesTheLastBalanceUnchanged) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "50,000", "", "1,050,000");
    addRow(detail, "2024/04/15(月)", "1,000", "1,500", "1,049,500");
    addRow(detail, "2024/05/01(水)", "", "2,300", "1,047,200");
    EXPECT_EQ(summaryOf(detail),
              (Rows{{"2024/04", "2", "51,000", "1", "1,500", "49,500", "1,049,500"},
                    {"2024/05", "0", "0", "1", "2,300", "-2,300", "1,047,200"},
                    {"合計 (2)", "2", "51,000", "2", "3,800", "47,200", "-"},
                    {"平均 (2)", "1", "25,500", "1", "1,900", "23,600", "1,048,350"}}));
}

// Rows group by run, not by calendar month, so April's return gets its own row and the caption
// counts 3. Averages over 3: out amount 50/3 rounds to 17, net 250/3 to 83, and balance
// (100+300+250)/3 = 216.67 to 217.
TEST(MonthlySummary, MonthAppearingAgainAfterAnotherGetsASecondRow) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "100", "", "100");
    addRow(detail, "2024/05/01(水)", "200", "", "300");
    addRow(detail, "2024/04/02(火)", "", "50", "250");
    EXPECT_EQ(summaryOf(detail), (Rows{{"2024/04", "1", "100", "0", "0", "100", "100"},
                                       {"2024/05", "1", "200", "0", "0", "200", "300"},
                                       {"2024/04", "0", "0", "1", "50", "-50", "250"},
                                       {"合計 (3)", "2", "300", "1", "50", "250", "-"},
                                       {"平均 (3)", "1", "100", "0", "17", "83", "217"}}));
}

// "abc" and "x" still count as one in and one out, but add 0. April therefore shows 2 ins
// totalling 500 and 1 out totalling 0.
TEST(MonthlySummary, UnreadableMoneyCellCountsButAddsNothing) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "abc", "", "1,000");
    addRow(detail, "2024/04/02(火)", "500", "x", "1,500");
    EXPECT_EQ(summaryOf(detail).front(),
              (std::vector<std::string>{"2024/04", "2", "500", "1", "0", "500", "1,500"}));
}

TEST(MonthlySummary, AverageRoundsHalvesUp) {
    struct Case {
        const char* name;
        int months;
        std::int64_t total;
        const char* average;
    } cases[] = {
        {"25/12", 12, 25, "2"},  {"-30/4", 4, -30, "-7"},
        {"-28/4", 4, -28, "-7"}, {"-26/4", 4, -26, "-6"},
        {"-31/4", 4, -31, "-8"}, {"5/2", 2, 5, "3"},
        {"-5/2", 2, -5, "-2"},   {"-13/5", 5, -13, "-3"},
        {"7/3", 3, 7, "2"},      {"big", 2, 4294967297LL, "2,147,483,649"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The total sits in the first month; the others hold zero.
        Table detail(statement::RecordFieldCount);
        for (int m = 0; m < c.months; ++m) {
            const std::string date =
                "2024/" + std::string(m < 9 ? "0" : "") + std::to_string(m + 1) + "/01(月)";
            const std::string amount =
                m == 0 ? statement::toUtf8(statement::formatNumber(c.total)) : std::string("0");
            // The same text is used for 受入 and balance. The net and the month-end balance then
            // both total c.total, and all three averages equal c.total/months rounded.
            addRow(detail, date, amount, "", amount);
        }
        const Rows rows = summaryOf(detail);
        ASSERT_EQ(rows.size(), std::size_t(c.months) + 2);
        const auto& total = rows[std::size_t(c.months)];
        const auto& average = rows.back();
        EXPECT_EQ(total[2], u8(statement::formatNumber(c.total)));
        // Every month has one 受入 cell, and a "0" counts as one too, so the average in count is
        // exactly 1.
        EXPECT_EQ(average[1], "1");
        EXPECT_EQ(average[2], c.average); // 受入金額
        EXPECT_EQ(average[5], c.average); // 月内収支
        EXPECT_EQ(average[6], c.average); // 月末残高, the mean of the month-end balances
        EXPECT_EQ(total[6], "-");
    }
}

TEST(MonthlySummary, CountAverageOfTwentyFiveRowsOverTwelveMonthsIsTwo) {
    Table detail(statement::RecordFieldCount);
    for (int m = 1; m <= 12; ++m) {
        const std::string date =
            "2023/" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "/05(金)";
        // January gets 14 rows and the other eleven months one each, for 25 in all. 25/12 = 2.08
        // rounds to 2.
        for (int i = 0; i < (m == 1 ? 14 : 1); ++i)
            addRow(detail, date, "1", "", "1");
    }
    const Rows rows = summaryOf(detail);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[12][0], "合計 (12)");
    EXPECT_EQ(rows[12][1], "25");
    EXPECT_EQ(rows[13][0], "平均 (12)");
    EXPECT_EQ(rows[13][1], "2");
}

TEST(MonthlySummary, SumsBeyondThirtyTwoBitsDoNotWrap) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "2,000,000,000", "", "2,000,000,000");
    addRow(detail, "2024/04/02(火)", "2,000,000,000", "", "2,147,483,647");
    // An out of -2,147,483,648 counts as one out with a negative amount, so May's net is
    // 2,147,483,647 + 2,147,483,648 = 4,294,967,295. The averages 6,147,483,647/2 and
    // 8,294,967,295/2 are halves and round up to 3,073,741,824 and 4,147,483,648.
    addRow(detail, "2024/05/01(水)", "2,147,483,647", "-2,147,483,648", "2,147,483,647");
    EXPECT_EQ(summaryOf(detail),
              (Rows{{"2024/04", "2", "4,000,000,000", "0", "0", "4,000,000,000", "2,147,483,647"},
                    {"2024/05", "1", "2,147,483,647", "1", "-2,147,483,648", "4,294,967,295",
                     "2,147,483,647"},
                    {"合計 (2)", "3", "6,147,483,647", "1", "-2,147,483,648", "8,294,967,295", "-"},
                    {"平均 (2)", "2", "3,073,741,824", "1", "-1,073,741,824", "4,147,483,648",
                     "2,147,483,647"}}));
}

TEST(MonthlySummary, CaptionCountHasNoSeparators) {
    Table detail(statement::RecordFieldCount);
    // 1200 consecutive months, from 1900/01 to 1999/12. The caption shows the bare count 1200,
    // while the count column is grouped as 1,200.
    for (int m = 0; m < 1200; ++m) {
        char date[32];
        std::snprintf(date, sizeof date, "%04d/%02d/01(月)", 1900 + m / 12, m % 12 + 1);
        addRow(detail, date, "1", "", "1");
    }
    const Rows rows = summaryOf(detail);
    ASSERT_EQ(rows.size(), 1202u);
    EXPECT_EQ(rows[1200][0], "合計 (1200)");
    EXPECT_EQ(rows[1200][1], "1,200");
    EXPECT_EQ(rows[1201][0], "平均 (1200)");
}

TEST(MonthlySummary, EmptyDetailGivesEmptySummaryAndRebuildReplacesRows) {
    Table detail(statement::RecordFieldCount);
    Table monthly(statement::MonthlyColumnCount);
    addRow(detail, "2024/04/01(月)", "1", "", "1");
    statement::BuildMonthlySummary(detail, monthly);
    EXPECT_EQ(monthly.rowCount(), 3u);
    statement::BuildMonthlySummary(detail, monthly);
    EXPECT_EQ(monthly.rowCount(), 3u); // rebuilt, not appended

    // An empty detail table gives no month rows and no 合計 or 平均 row either.
    detail.clearRows();
    statement::BuildMonthlySummary(detail, monthly);
    EXPECT_EQ(monthly.rowCount(), 0u);
}

TEST(MonthlySummary, FollowsTheDetailTablesCurrentOrder) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "1", "", "10");
    addRow(detail, "2024/05/01(水)", "2", "", "20");
    addRow(detail, "2024/04/02(火)", "4", "", "30");
    // After the permute the rows read 04/01, 04/02, 05/01, so April's run holds 1 + 4 = 5 and
    // takes the balance 30 from the last April row in the current order.
    detail.permute({0, 2, 1}); // 04, 04, 05
    const Rows rows = summaryOf(detail);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2024/04", "2", "5", "0", "0", "5", "30"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2024/05", "1", "2", "0", "0", "2", "20"}));
}

// Months without rows between two months with rows: uncovered when the balance jumps across
// them (a download missing from a joined book), quiet when it carries on. Shown only by a
// builder asked to; BuildMonthlySummary stays as it always was.
TEST(MonthlySummary, ShowsMonthsTheBalanceChainSkipsAsUncovered) {
    using Detail = std::vector<std::array<const char*, 4>>; // date, in, out, balance
    // An uncovered month appears where the previous month's end balance plus the next month's net
    // differs from that month's balance. March's 1,000 - 50 is 950, not 700, so April is shown.
    // Averages still divide only by month rows: the balance is (1,300+1,200+1,000+700+800)/5 =
    // 1,000, and the caption switches to the か月 form.
    struct Case {
        const char* name;
        Detail rows;
        Rows shown; // with the uncovered months shown
    } cases[] = {
        {"April missing from a joined book",
         {{"2024/01/10(水)", "300", "", "1,300"},
          {"2024/02/10(土)", "", "100", "1,200"},
          {"2024/03/10(日)", "", "200", "1,000"},
          // April's rows are missing: 1,000 - 50 is not 700.
          {"2024/05/10(金)", "", "50", "700"},
          {"2024/06/10(月)", "100", "", "800"}},
         {{"2024/01", "1", "300", "0", "0", "300", "1,300"},
          {"2024/02", "0", "0", "1", "100", "-100", "1,200"},
          {"2024/03", "0", "0", "1", "200", "-200", "1,000"},
          {"2024/04", "（明細なし）", "", "", "", "", ""},
          {"2024/05", "0", "0", "1", "50", "-50", "700"},
          {"2024/06", "1", "100", "0", "0", "100", "800"},
          {"合計 (5か月)", "2", "400", "3", "350", "50", "-"},
          {"平均 (5か月)", "0", "80", "1", "70", "10", "1,000"}}},
        {"a quiet month: the balance carries on",
         {{"2024/01/10(水)", "300", "", "1,300"}, {"2024/03/10(日)", "", "200", "1,100"}},
         {{"2024/01", "1", "300", "0", "0", "300", "1,300"},
          {"2024/03", "0", "0", "1", "200", "-200", "1,100"},
          {"合計 (2)", "1", "300", "1", "200", "100", "-"},
          {"平均 (2)", "1", "150", "1", "100", "50", "1,200"}}},
        {"two months over a year's end",
         {{"2023/11/30(木)", "", "1,000", "5,000"}, {"2024/02/01(木)", "2,000", "", "9,000"}},
         {{"2023/11", "0", "0", "1", "1,000", "-1,000", "5,000"},
          {"2023/12", "（明細なし）", "", "", "", "", ""},
          {"2024/01", "（明細なし）", "", "", "", "", ""},
          {"2024/02", "1", "2,000", "0", "0", "2,000", "9,000"},
          {"合計 (2か月)", "1", "2,000", "1", "1,000", "1,000", "-"},
          {"平均 (2か月)", "1", "1,000", "1", "500", "500", "7,000"}}},
        {"a jump inside adjacent months shows no month",
         {{"2024/01/10(水)", "300", "", "1,300"}, {"2024/02/10(土)", "", "100", "9,999"}},
         {{"2024/01", "1", "300", "0", "0", "300", "1,300"},
          {"2024/02", "0", "0", "1", "100", "-100", "9,999"},
          {"合計 (2)", "1", "300", "1", "100", "200", "-"},
          {"平均 (2)", "1", "150", "1", "50", "100", "5,650"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table detail(statement::RecordFieldCount);
        for (const auto& r : c.rows)
            addRow(detail, r[0], r[1], r[2], r[3]);

        Table fromTexts(statement::MonthlyColumnCount);
        statement::MonthlySummaryBuilder texts;
        // Uncovered months are added only after this call. The same call is made on the value-fed
        // builder below.
        texts.showUncoveredMonths();
        texts.addRows(detail);
        texts.finish(fromTexts);
        EXPECT_EQ(fixture::tableTexts(fromTexts), c.shown);
        for (std::size_t r = 0; r < fromTexts.rowCount(); ++r)
            EXPECT_EQ(statement::isUncoveredMonthRow(fromTexts, r), c.shown[r][1] == "（明細なし）")
                << r;

        // The loader gives the rows by value: the same summary.
        Table fromValues(statement::MonthlyColumnCount);
        statement::MonthlySummaryBuilder values;
        values.showUncoveredMonths();
        for (const auto& r : c.rows) {
            const auto amount = [](const char* text) -> std::optional<std::int64_t> {
                if (!*text)
                    return std::nullopt;
                return statement::MoneyStrToInt(u16(text));
            };
            // atoi reads the year up to the '/', and r[0] + 5 points at the month digits, e.g.
            // 2024 and 1 for "2024/01/10(水)". An empty in or out cell becomes nullopt, and every
            // balance here is non-empty, so dereferencing it is valid.
            values.add(std::atoi(r[0]), std::atoi(r[0] + 5), amount(r[1]), amount(r[2]),
                       *amount(r[3]));
        }
        values.finish(fromValues);
        EXPECT_EQ(fixture::tableTexts(fromValues), c.shown);

        // Without being asked, no month is added and the counts stay plain.
        Rows plain;
        // The plain summary is expected to match the shown one minus the （明細なし） rows. Where rows
        // were dropped, only the caption counts change, from "5か月" to "5". Every number stays the
        // same, because uncovered months never enter the totals or the averages.
        for (const auto& row : c.shown)
            if (row[1] != "（明細なし）")
                plain.push_back(row);
        const bool skipped = plain.size() < c.shown.size();
        // The last two rows are 合計 and 平均, so the rest are month rows.
        std::size_t months = plain.size() - 2;
        if (skipped) {
            plain[months][0] = "合計 (" + std::to_string(months) + ")";
            plain[months + 1][0] = "平均 (" + std::to_string(months) + ")";
        }
        EXPECT_EQ(summaryOf(detail), plain);
    }
}

TEST(MonthlyCaptions, FollowTheWording) {
    // The default captions equal the InOut wording's captions. DepositWithdrawal renames only the
    // count and amount columns to 入金 and 出金.
    const auto plain = statement::monthlyCaptions();
    EXPECT_EQ(u8(plain[0]), "年月");
    EXPECT_EQ(u8(plain[6]), "月末残高");
    const auto in = statement::monthlyCaptions(statement::captionWords(statement::Wording::InOut));
    EXPECT_EQ(in, plain);
    const auto dw =
        statement::monthlyCaptions(statement::captionWords(statement::Wording::DepositWithdrawal));
    std::vector<std::string> got;
    for (const auto& c : dw)
        got.push_back(u8(c));
    EXPECT_EQ(got, (std::vector<std::string>{"年月", "入金件数", "入金金額", "出金件数", "出金金額",
                                             "月内収支", "月末残高"}));
}

// Each monthly row says what it stands for, whatever its caption, and keeps it through a sort.
TEST(MonthlyRowKind, CarriedByTheRowsThroughASort) {
    using Kind = statement::MonthlyRowKind;
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2023/11/30(木)", "", "1,000", "5,000");
    // November's 5,000 plus February's 2,000 is 7,000, not 9,000, so December and January come out
    // as Uncovered rows.
    addRow(detail, "2024/02/01(木)", "2,000", "", "9,000"); // the balance jumps: 12 and 01 missing
    Table monthly(statement::MonthlyColumnCount);
    statement::MonthlySummaryBuilder builder;
    builder.showUncoveredMonths();
    builder.addRows(detail);
    builder.finish(monthly);

    auto kinds = [&monthly] {
        std::vector<std::pair<std::string, Kind>> rows;
        for (std::size_t r = 0; r < monthly.rowCount(); ++r)
            rows.emplace_back(u8(monthly.caption(r)), statement::monthlyRowKind(monthly, r));
        return rows;
    };
    const std::vector<std::pair<std::string, Kind>> built{
        {"2023/11", Kind::Month}, {"2023/12", Kind::Uncovered},  {"2024/01", Kind::Uncovered},
        {"2024/02", Kind::Month}, {"合計 (2か月)", Kind::Total}, {"平均 (2か月)", Kind::Average}};
    EXPECT_EQ(kinds(), built);

    // The expected order is a descending byte comparison of the UTF-8 captions, which puts 平均
    // ahead of 合計 and both ahead of the dates. Each row's kind must move with its row.
    statement::sortMonthlyTable(monthly, -1); // by caption, descending: 平均 first
    auto sorted = built;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    EXPECT_EQ(kinds(), sorted);

    // A table filled by hand has months only, whatever the captions say.
    Table byHand(statement::MonthlyColumnCount);
    fixture::appendDetail(byHand, {"平均 (2)", "1", "1", "1", "1", "0", "1"});
    // A row's kind is not read from its caption text, so a hand-filled row captioned 平均 still
    // counts as a Month.
    EXPECT_EQ(statement::monthlyRowKind(byHand, 0), Kind::Month);
}

TEST(CheckMonth, TicksExactlyThatMonthsRowsInTheCurrentOrder) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "1", "", "1");
    addRow(detail, "2024/05/01(水)", "1", "", "1");
    addRow(detail, "2024/04/20(土)", "1", "", "1");
    addRow(detail, "2025/04/01(火)", "1", "", "1"); // another year's April
    detail.permute({1, 3, 2, 0});                   // 05, 2025/04, 04/20, 04/01
    detail.setChecked(0, true);                     // a tick that must go

    // Every tick is cleared first. Then the rows of exactly that year and month are ticked, and
    // the result is the first of them in the current order: rows 2 and 3 here, returning 2. The
    // 2025 April row stays unticked.
    EXPECT_EQ(statement::checkMonth(detail, u"2024/04"), std::optional<std::size_t>(2));
    std::vector<bool> ticks;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        ticks.push_back(detail.checked(r));
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, true}));

    // A month with no rows returns nullopt but still clears the ticks set by the previous call.
    EXPECT_EQ(statement::checkMonth(detail, u"2023/01"), std::nullopt);
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        EXPECT_FALSE(detail.checked(r)) << r;
}

} // namespace
