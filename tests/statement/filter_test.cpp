#include "statement_fixture.h"

#include "statement/breakdown.h"
#include "statement/filter.h"
#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "statement/totals.h"

#include <gtest/gtest.h>

using fixture::u16;
using fixture::u8;

namespace {

TEST(Filter, FoldsWidthKanaAndCase) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"ｶｰﾄﾞ", "カード"},           {"ＡＢＣ abc", "abc abc"},     {"ﾃﾞﾝｷﾘﾖｳｷﾝ", "デンキリヨウキン"},
        {"でんき", "デンキ"},           {"リョウキン", "リヨウキン"}, {"ﾊﾟﾊﾞﾊ", "パバハ"},
        {"ｳﾞｧ", "ヴア"},                {"ﾂﾞﾄﾞｯﾞ", "ヅドツ゛"},        {"１２３－", "123-"},
        {"料　金", "料 金"},           {"ﾞｱ", "゛ア"},                {"ヵヶ", "カケ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(statement::foldForSearch(u16(c.text))), c.folded) << c.text;
}

class FilterRows : public testing::Test {
protected:
    void SetUp() override {
        const auto load = statement::loadStatement(u16(fixture::statementText({
            "20240401,202404010000001,\"50,000\",,振込,ﾔﾏﾀﾞ ﾀﾛｳ,150000",
            "20240405,202404050000002,,1500,カード,ＡＢＣストア,148500",
            "20240410,202404100000003,,\"8,200\",料　金,ﾃﾞﾝｷﾘﾖｳｷﾝ,140300",
            "20240510,202405100000004,,\"7,900\",料　金,ﾃﾞﾝｷﾘﾖｳｷﾝ,132400",
            "20240520,202405200000005,,300,カード,abcマート,132100",
            "20240525,202405250000006,\"248,000\",,給与,ｶ)ﾐﾅﾓﾘｼﾖｳｼﾞ,380100",
        })));
        ASSERT_TRUE(load.ok());
        detail = load.detail;
    }
    // The IDs' last digits of the rows that match, in table order.
    std::string matching(const statement::RowFilter& f, const statement::FilterIndex* index = nullptr) {
        std::string ids;
        for (std::uint32_t r : statement::matchingRows(detail, f, index))
            ids += u8(detail.subItem(r, 0).substr(14));
        return ids;
    }
    statement::Table detail;
};

TEST_F(FilterRows, MatchesTextRangesAndSides) {
    using statement::MoneySide;
    struct Case {
        const char* name;
        const char* text;
        int from = 0, to = 0;
        std::optional<std::int64_t> min = {}, max = {};
        MoneySide side = MoneySide::Both;
        const char* expected;
    } cases[] = {
        {"empty", "", 0, 0, {}, {}, MoneySide::Both, "123456"},
        {"half-width kana finds full-width", "ｶｰﾄﾞ", 0, 0, {}, {}, MoneySide::Both, "25"},
        {"full-width Latin finds either case", "ＡＢＣ", 0, 0, {}, {}, MoneySide::Both, "25"},
        {"hiragana and small kana", "でんきりょうきん", 0, 0, {}, {}, MoneySide::Both, "34"},
        {"spaces in the data do not count", "料金", 0, 0, {}, {}, MoneySide::Both, "34"},
        {"every word must occur", "ヤマダ タロウ", 0, 0, {}, {}, MoneySide::Both, "1"},
        {"a word that occurs nowhere", "ヤマダ ハナコ", 0, 0, {}, {}, MoneySide::Both, ""},
        {"the ID", "2024051", 0, 0, {}, {}, MoneySide::Both, "4"},
        {"the amounts are not text", "248000", 0, 0, {}, {}, MoneySide::Both, ""},
        {"date range, both ends included", "", 20240405, 20240510, {}, {}, MoneySide::Both, "234"},
        {"open start", "", 0, 20240404, {}, {}, MoneySide::Both, "1"},
        {"amount range", "", 0, 0, 1500, 8200, MoneySide::Both, "234"},
        {"receipts only", "", 0, 0, {}, {}, MoneySide::Receipts, "16"},
        {"payments only", "", 0, 0, {}, {}, MoneySide::Payments, "2345"},
        {"payments over 1,000 in May", "", 20240501, 20240531, 1000, {}, MoneySide::Payments, "4"},
        {"text and side", "ﾐﾅﾓﾘ", 0, 0, {}, {}, MoneySide::Payments, ""},
    };
    const statement::FilterIndex index(detail);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statement::RowFilter f;
        f.text = u16(c.text);
        f.fromDay = c.from;
        f.toDay = c.to;
        f.minAmount = c.min;
        f.maxAmount = c.max;
        f.side = c.side;
        EXPECT_EQ(matching(f), c.expected);
        EXPECT_EQ(matching(f, &index), c.expected);
        EXPECT_EQ(f.empty(), std::string(c.name) == "empty");
    }
}

TEST_F(FilterRows, IndexFollowsRowsWhenSorted) {
    const statement::FilterIndex index(detail);
    statement::sortDetailTable(detail, -2); // by ID, descending
    statement::RowFilter f;
    f.text = u"カード";
    EXPECT_EQ(matching(f, &index), "52");
}

TEST_F(FilterRows, BreakdownAddsUpToTheMonthlyTotals) {
    statement::Table monthly(statement::MonthlyColumnCount), breakdown;
    statement::BuildMonthlySummary(detail, monthly);
    for (auto by : {statement::BreakdownBy::Kind, statement::BreakdownBy::Counterparty}) {
        statement::BuildBreakdown(detail, by, breakdown);
        const std::size_t total = breakdown.rowCount() - 1;
        for (std::size_t c = 1; c <= 4; ++c)
            EXPECT_EQ(breakdown.cell(total, c), monthly.cell(monthly.rowCount() - 2, c)) << c;
    }
    statement::BuildBreakdown(detail, statement::BreakdownBy::Kind, breakdown);
    const char* expected[][6] = {
        {"料 金", "0", "0", "2", "16,100", "89.9%"}, {"カード", "0", "0", "2", "1,800", "10.1%"},
        {"給与", "1", "248,000", "0", "0", "0.0%"},  {"振込", "1", "50,000", "0", "0", "0.0%"},
        {"合計 (4)", "2", "298,000", "4", "17,900", "100.0%"},
    };
    ASSERT_EQ(breakdown.rowCount(), std::size(expected));
    for (std::size_t r = 0; r < breakdown.rowCount(); ++r)
        for (std::size_t c = 0; c < 6; ++c)
            EXPECT_EQ(u8(breakdown.cell(r, c)), expected[r][c]) << r << "," << c;
}

TEST_F(FilterRows, BreakdownFollowsTheFilterAndTicksAKind) {
    statement::RowFilter f;
    f.fromDay = 20240501;
    const auto shown = statement::matchingRows(detail, f);
    statement::Table breakdown;
    statement::BuildBreakdown(detail, statement::BreakdownBy::Kind, breakdown, &shown);
    EXPECT_EQ(u8(breakdown.cell(breakdown.rowCount() - 1, 0)), "合計 (3)");
    EXPECT_EQ(u8(breakdown.cell(breakdown.rowCount() - 1, 4)), "8,200");

    std::u16string key;
    ASSERT_TRUE(statement::breakdownKey(u"料 金", key));
    EXPECT_FALSE(statement::breakdownKey(u"合計 (3)", key));
    const auto first = statement::checkBreakdownKey(detail, statement::BreakdownBy::Kind, u"料 金", &shown);
    EXPECT_EQ(first, std::optional<std::size_t>(3));
    EXPECT_EQ(statement::computeCheckedTotals(detail), (statement::CheckedTotals{0, 0, 1, 7900}));
}

TEST(Filter, ParsesTypedDays) {
    const struct {
        const char* text;
        int day;
    } cases[] = {
        {"2024/03/05", 20240305}, {"2024-3-5", 20240305}, {"20240305", 20240305},
        {"２０２４／０３／０５", 20240305}, {"2024年3月5日", 20240305}, {"2024/02/30", 0},
        {"2024/03", 0}, {"", 0}, {"abc", 0}, {"2024/03/05/01", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement::parseDay(u16(c.text)).value_or(0), c.day) << c.text;
}

} // namespace

namespace {

TEST_F(FilterRows, BreakdownSortsByTextNumbersAndShare) {
    statement::Table breakdown;
    statement::BuildBreakdown(detail, statement::BreakdownBy::Kind, breakdown);
    auto column = [&](std::size_t c) {
        std::vector<std::string> cells;
        for (std::size_t r = 0; r < breakdown.rowCount(); ++r)
            cells.push_back(u8(breakdown.cell(r, c)));
        return cells;
    };
    statement::sortBreakdownTable(breakdown, 6); // share, ascending as numbers ("100.0%" last)
    EXPECT_EQ(column(5), (std::vector<std::string>{"0.0%", "0.0%", "10.1%", "89.9%", "100.0%"}));
    statement::sortBreakdownTable(breakdown, -3); // received sum, descending
    EXPECT_EQ(column(2), (std::vector<std::string>{"298,000", "248,000", "50,000", "0", "0"}));
}

} // namespace
