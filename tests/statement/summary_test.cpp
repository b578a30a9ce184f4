#include "statement_fixture.h"

#include "statement/summary.h"

#include <gtest/gtest.h>

#include <cstdio>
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

Rows summaryOf(const Table& detail) {
    Table monthly(statement::MonthlyColumnCount);
    statement::BuildMonthlySummary(detail, monthly);
    return fixture::tableTexts(monthly);
}

TEST(MonthlySummary, OneTransactionGivesMonthTotalAndAverageRows) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/10(水)", "", "12,000", "-5,000");
    EXPECT_EQ(summaryOf(detail),
              (Rows{{"2024/04", "0", "0", "1", "12,000", "-12,000", "-5,000"},
                    {"合計 (1)", "0", "0", "1", "12,000", "-12,000", "-"},
                    {"平均 (1)", "0", "0", "1", "12,000", "-12,000", "-5,000"}}));
}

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
            addRow(detail, date, amount, "", amount);
        }
        const Rows rows = summaryOf(detail);
        ASSERT_EQ(rows.size(), std::size_t(c.months) + 2);
        const auto& total = rows[std::size_t(c.months)];
        const auto& average = rows.back();
        EXPECT_EQ(total[2], u8(statement::formatNumber(c.total)));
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

    detail.clearRows();
    statement::BuildMonthlySummary(detail, monthly);
    EXPECT_EQ(monthly.rowCount(), 0u);
}

TEST(MonthlySummary, FollowsTheDetailTablesCurrentOrder) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "1", "", "10");
    addRow(detail, "2024/05/01(水)", "2", "", "20");
    addRow(detail, "2024/04/02(火)", "4", "", "30");
    detail.permute({0, 2, 1}); // 04, 04, 05
    const Rows rows = summaryOf(detail);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2024/04", "2", "5", "0", "0", "5", "30"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2024/05", "1", "2", "0", "0", "2", "20"}));
}

TEST(MonthlyCaptions, FollowTheWording) {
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

TEST(TotalOrAverageCaption, LooksAtTheFirstTwoCharacters) {
    struct Case {
        const char* caption;
        bool expected;
    } cases[] = {
        {"合計 (12)", true}, {"平均 (12)", true}, {"合計", true}, {"平均値", true},
        {"2024/04", false},  {"合", false},       {"", false},    {" 合計", false},
        {"合算", false},     {"平", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(statement::isTotalOrAverageCaption(u16(c.caption)), c.expected);
    }
}

TEST(CheckMonth, TicksExactlyThatMonthsRowsInTheCurrentOrder) {
    Table detail(statement::RecordFieldCount);
    addRow(detail, "2024/04/01(月)", "1", "", "1");
    addRow(detail, "2024/05/01(水)", "1", "", "1");
    addRow(detail, "2024/04/20(土)", "1", "", "1");
    addRow(detail, "2025/04/01(火)", "1", "", "1"); // another year's April
    detail.permute({1, 3, 2, 0});                   // 05, 2025/04, 04/20, 04/01
    detail.setChecked(0, true);                     // a tick that must go

    EXPECT_EQ(statement::checkMonth(detail, u"2024/04"), std::optional<std::size_t>(2));
    std::vector<bool> ticks;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        ticks.push_back(detail.checked(r));
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, true}));

    EXPECT_EQ(statement::checkMonth(detail, u"2023/01"), std::nullopt);
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        EXPECT_FALSE(detail.checked(r)) << r;
}

} // namespace
