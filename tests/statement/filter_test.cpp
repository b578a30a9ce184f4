/*
 * Tests the search and grouping of statement rows loaded from CSV text. foldForSearch normalises
 * text for matching, and matchingRows applies a RowFilter either by scanning or through a
 * FilterIndex built from the table. The index must keep giving the same rows as a plain scan
 * across series of typed texts and after the table has been re-sorted beneath it. Breakdown tables
 * group rows by kind or by folded counterparty and are checked against the monthly summary.
 * checkBreakdownKey ticks detail rows, whose sums computeCheckedTotals reads back.
 */
#include "statement_fixture.h"

#include "statement/breakdown.h"
#include "statement/filter.h"
#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "statement/totals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using fixture::u16;
using fixture::u8;

namespace {

// Half-width kana become full-width with their voiced marks joined, hiragana become katakana, and
// small kana become full size. Full-width Latin letters and digits become lower-case ASCII, and
// the ideographic space becomes a space. A mark with nothing to join stays as ゛, as after the
// small ッ or at the start. A hyphen becomes ー only with half-width katakana on both sides.
TEST(Filter, FoldsWidthKanaAndCase) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"ｶｰﾄﾞ", "カード"},           {"ＡＢＣ abc", "abc abc"},     {"ﾃﾞﾝｷﾘﾖｳｷﾝ", "デンキリヨウキン"},
        {"でんき", "デンキ"},           {"リョウキン", "リヨウキン"}, {"ﾊﾟﾊﾞﾊ", "パバハ"},
        {"ｳﾞｧ", "ヴア"},                {"ﾂﾞﾄﾞｯﾞ", "ヅドツ゛"},        {"１２３－", "123-"},
        {"料　金", "料 金"},           {"ﾞｱ", "゛ア"},                {"ヵヶ", "カケ"},
        // The bank's hyphen for the long-vowel mark, only between half-width katakana.
        {"ｸﾞﾛ-ﾊﾞﾙ", "グローバル"},     {"ｶｰﾄﾞ-", "カード-"},          {"-ｶ", "-カ"},
        {"AB-CD", "ab-cd"},             {"カ-ド", "カ-ド"},            {"ｶﾞ-ｷﾞ", "ガーギ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(statement::foldForSearch(u16(c.text))), c.folded) << c.text;
}

class FilterRows : public testing::Test {
protected:
    // Six rows whose IDs end in 1 to 6, so a string of last digits names the matching rows. A
    // failed load stops the test in SetUp.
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
        // substr(14) takes the fifteenth and last digit of each ID in column 0.
        std::string ids;
        for (std::uint32_t r : statement::matchingRows(detail, f, index))
            ids += u8(detail.subItem(r, 0).substr(14));
        return ids;
    }
    statement::Table detail;
};

TEST_F(FilterRows, MatchesTextRangesAndSides) {
    using statement::MoneySide;
    // A from or to of 0 leaves that end open, and an empty min or max leaves that bound off.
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
        {"a receipt's amount", "248000", 0, 0, {}, {}, MoneySide::Both, "6"},
        {"an amount with separators", "8,200", 0, 0, {}, {}, MoneySide::Both, "3"},
        {"a full-width amount with 円", "１，５００円", 0, 0, {}, {}, MoneySide::Both, "2"},
        {"an amount is matched whole", "820", 0, 0, {}, {}, MoneySide::Both, ""},
        {"an amount and a word", "300 ｶｰﾄﾞ", 0, 0, {}, {}, MoneySide::Both, "5"},
        {"an amount on the other side", "248000", 0, 0, {}, {}, MoneySide::Payments, ""},
        {"digits in the ID still count", "0000004", 0, 0, {}, {}, MoneySide::Both, "4"},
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
        // Only the filter with no text, days or amounts and both sides counts as empty.
        EXPECT_EQ(f.empty(), std::string(c.name) == "empty");
    }
}

TEST_F(FilterRows, IndexFollowsRowsWhenSorted) {
    // The index is built before the sort. After it, matching lists rows in the new table order, so
    // the カード rows 2 and 5 come out as "52".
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
        // The breakdown's last row is its total. Its columns 1 to 4 must equal the monthly table's
        // second-to-last row.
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
    // From 20240501 the rows are 4, 5 and 6. Their payments, 7,900 and 300, make the 8,200 on the
    // total row.
    const auto shown = statement::matchingRows(detail, f);
    statement::Table breakdown;
    statement::BuildBreakdown(detail, statement::BreakdownBy::Kind, breakdown, &shown);
    EXPECT_EQ(u8(breakdown.cell(breakdown.rowCount() - 1, 0)), "合計 (3)");
    EXPECT_EQ(u8(breakdown.cell(breakdown.rowCount() - 1, 4)), "8,200");

    const auto first = statement::checkBreakdownKey(detail, statement::BreakdownBy::Kind, u"料金", &shown);
    EXPECT_EQ(first, std::optional<std::size_t>(3));
    EXPECT_EQ(statement::computeCheckedTotals(detail), (statement::CheckedTotals{0, 0, 1, 7900}));
}

// A statement whose kinds, counterparties and IDs share many pieces, so that each letter
// typed narrows the rows a little, for the index's remembered searches.
class TypedFilter : public testing::Test {
protected:
    void SetUp() override {
        const char* kinds[] = {"振込", "カード", "料　金", "ＡＴＭ", "給与", ""};
        const char* names[] = {"ﾔﾏﾀﾞ ﾀﾛｳ", "ﾔﾏﾀﾞﾊﾅｺ",  "ﾔﾏﾓﾄ", "ﾃﾞﾝｷﾘﾖｳｷﾝ",
                               "abcマート", "ＡＢＣストア", "",     "ﾔﾏﾀ ﾀﾞｲｽｹ"};
        // A fixed-seed linear congruential generator, so every run builds the same 240 rows. Each
        // draw is (seed >> 16) % n, in 0 to n-1.
        std::uint32_t seed = 12345;
        auto next = [&seed](std::uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        std::vector<std::string> records;
        for (int i = 0; i < 240; ++i) {
            char day[9], seq[8];
            // Nine rows per day: i = 0..8 fall on the 1st, and the last row, 239, falls on the
            // 27th.
            std::snprintf(day, sizeof day, "202404%02d", 1 + i / 9);
            std::snprintf(seq, sizeof seq, "%07d", i);
            const bool receipt = next(3) == 0;
            // Amounts run from 100 to 50,000 in steps of 100.
            const std::string amount = std::to_string(100 * (1 + next(500)));
            // Row 11 starts with the kind 振込 right after row 10's ID, which ends in 0.
            const char* kind = i == 11 ? "振込" : kinds[next(6)];
            records.push_back(fixture::record(day, seq, receipt ? amount : "", receipt ? "" : amount,
                                              kind, names[next(8)], "100000"));
        }
        const auto load = statement::loadStatement(u16(fixture::statementText(records)));
        ASSERT_TRUE(load.ok());
        detail = load.detail;
    }

    // The filter's rows with `index`, against the rows found without one, and their totals.
    void expectSameRows(const statement::RowFilter& f, const statement::FilterIndex& index) {
        // The indexed rows must equal the scan's rows. totalsOf through the index must equal the
        // totals added row by row from columns 1 and 2 of the scanned rows.
        const std::vector<std::uint32_t> fresh = statement::matchingRows(detail, f);
        const std::vector<std::uint32_t> found = statement::matchingRows(detail, f, &index);
        EXPECT_EQ(found, fresh);
        statement::CheckedTotals totals;
        for (const std::uint32_t r : fresh)
            statement::addToTotals(totals, detail.subItem(r, 1), detail.subItem(r, 2));
        EXPECT_EQ(statement::totalsOf(detail, found, index), totals);
    }

    statement::Table detail;
};

// Each keystroke gives the texts typed so far; every step must find what a fresh search finds,
// whatever the index remembers from the steps before.
TEST_F(TypedFilter, EveryKeystrokeFindsWhatAFreshSearchFinds) {
    // Texts typed a letter at a time, then deleted a letter at a time.
    auto typedAndDeleted = [](std::u16string_view text) {
        // For "abc" the steps are a, ab, abc, then ab, a.
        std::vector<std::u16string> steps;
        for (std::size_t n = 1; n <= text.size(); ++n)
            steps.emplace_back(text.substr(0, n));
        // n-- > 1 tests before decrementing, so the full text is not repeated and the last step is
        // one letter.
        for (std::size_t n = text.size(); n-- > 1;)
            steps.emplace_back(text.substr(0, n));
        return steps;
    };
    struct Case {
        const char* name;
        std::vector<std::u16string> steps;
    } cases[] = {
        {"a name typed and deleted", typedAndDeleted(u"ﾔﾏﾀﾞ ﾀﾛｳ")},
        {"a voiced mark joins the letter before", {u"ﾔ", u"ﾔﾏ", u"ﾔﾏﾀ", u"ﾔﾏﾀﾞ", u"ﾔﾏﾀ", u"ﾔﾏﾓ", u"ﾔﾏﾓﾄ"}},
        {"a different letter after a backspace", {u"ﾔﾏﾀ", u"ﾔﾏ", u"ﾔﾏﾓ", u"ﾔﾏ", u"ﾔﾏﾀ", u"ﾔﾏﾀﾞ"}},
        {"a word longer than eight letters", typedAndDeleted(u"ﾃﾞﾝｷﾘﾖｳｷﾝ")},
        {"a whole ID and one digit more", typedAndDeleted(u"20240410000003199")},
        {"words that span two rows of the index", {u"0", u"0振", u"0振込", u"ﾄ2024", u"ｳ\u3000ｶ"}},
        {"a second word", {u"ｶ", u"ｶｰ", u"ｶｰﾄﾞ", u"ｶｰﾄﾞ ", u"ｶｰﾄﾞ 2", u"ｶｰﾄﾞ 20", u"ｶｰﾄﾞ 202404"}},
        {"the same word twice", {u"ﾔﾏ ﾔﾏ", u"ﾔﾏ ﾔﾏﾀ", u"ﾔﾏﾀ ﾔﾏ"}},
        {"more words than the index remembers",
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"0", u"12", u"1", u"123", u"ﾔ"}},
        {"case and width", {u"a", u"ab", u"abC", u"ＡＢＣ", u"ａｂｃマ", u"ABCｽﾄ"}},
        {"letters found nowhere", {u"ﾔﾏﾀﾞ ﾊﾅ", u"ﾔﾏﾀﾞ ﾊﾅｺ", u"x", u"xy", u"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh index per case. It is shared by that case's steps so that each step meets what
        // the steps before left in it.
        const statement::FilterIndex index(detail);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(u8(c.steps[i]));
            statement::RowFilter f;
            f.text = c.steps[i];
            expectSameRows(f, index);
            expectSameRows(f, statement::FilterIndex(detail)); // nothing remembered
            // The same steps again, with a payments-only and date condition that a fresh
            // search applies after the text.
            f.side = statement::MoneySide::Payments;
            f.fromDay = 20240405;
            f.maxAmount = 30000;
            expectSameRows(f, index);
            // Halfway through, the table is re-sorted under the index that was built before, and
            // the remaining steps must still agree with a scan.
            if (i == c.steps.size() / 2)
                statement::sortDetailTable(detail, i % 2 ? -5 : 2); // detail 1 or the ID
        }
        // The table is sorted again before the next case, which builds its own index.
        statement::sortDetailTable(detail, 1);
    }
}

TEST_F(TypedFilter, SpanningWordsAndNarrowingFindTheExpectedRows) {
    const statement::FilterIndex index(detail);
    auto rows = [&](const char16_t* text) {
        statement::RowFilter f;
        f.text = text;
        return statement::matchingRows(detail, f, &index).size();
    };
    // Row 10's ID ends in 0 and row 11 begins with 振込: no single row holds the two.
    EXPECT_EQ(rows(u"0振込"), 0u);
    // Day 02 holds i = 9..17. The sequences 0000010 to 0000017 give eight rows, and one more digit
    // leaves only row 11. "2024040" covers days 01 to 09, which is i = 0..80, or 81 rows.
    EXPECT_EQ(rows(u"20240402000001"), 8u);
    EXPECT_EQ(rows(u"202404020000011"), 1u);
    EXPECT_EQ(rows(u"2024040"), 81u);
    EXPECT_EQ(rows(u"20240402000001"), 8u);
}

// Slashes, hyphens, eight bare digits, full-width digits and 年月日 all parse. An impossible date, a
// missing day, an extra part, letters or empty text give no value, read here as 0.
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
    // The argument is the column plus one, and its sign gives the direction: 6 sorts column 5 and
    // -3 sorts column 2. The total row is sorted with the others, and shares compare as numbers,
    // so "100.0%" comes after "89.9%".
    statement::sortBreakdownTable(breakdown, 6); // share, ascending as numbers ("100.0%" last)
    EXPECT_EQ(column(5), (std::vector<std::string>{"0.0%", "0.0%", "10.1%", "89.9%", "100.0%"}));
    statement::sortBreakdownTable(breakdown, -3); // received sum, descending
    EXPECT_EQ(column(2), (std::vector<std::string>{"298,000", "248,000", "50,000", "0", "0"}));
}

TEST(Breakdown, SharesOfAnySignAndSize) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    // One decimal place, with halves rounded away from zero: 1/2000 is 0.05% and gives "0.1%",
    // while 1/2001 gives "0.0%" with no minus sign. A whole of 0 gives "-". Max/1 is written in
    // full as 9223372036854775807 × 100.
    const struct {
        std::int64_t part, whole;
        const char* share;
    } cases[] = {
        {1, 3, "33.3%"},           {-1, 3, "-33.3%"},        {1, -3, "-33.3%"},
        {-1, -3, "33.3%"},         {2, 3, "66.7%"},          {-2, 3, "-66.7%"},
        {1, 2000, "0.1%"},         {-1, 2000, "-0.1%"},      {1, 2001, "0.0%"},
        {-1, 2001, "0.0%"},        {9995, 10000, "100.0%"},  {99949, 100000, "99.9%"},
        {0, 5, "0.0%"},            {5, 0, "-"},              {3, 3, "100.0%"},
        {-400, 100, "-400.0%"},    {25, 1000, "2.5%"},
        // Sums where doubling or scaling by a thousand would pass the 64-bit range.
        {5'000'000'000'000'000, 10'000'000'000'000'000, "50.0%"},
        {Max / 3, Max, "33.3%"},   {Max, Max, "100.0%"},     {Min, Max, "-100.0%"},
        {Min, Min, "100.0%"},      {Max, 1, "922337203685477580700.0%"},
        {Min, -1, "922337203685477580800.0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(statement::shareText(c.part, c.whole)), c.share) << c.part << " / " << c.whole;
}

// Rows of one kind: amounts paid and the counterparty's text.
statement::Table paymentsTo(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<std::string> lines;
    // The date is "2024040" followed by n, so n must stay below 10. stoi accepts negative amounts
    // such as "-50".
    int n = 0, balance = 1'000'000;
    for (const auto& [paid, name] : rows) {
        ++n;
        balance -= std::stoi(paid);
        const std::string date = "2024040" + std::to_string(n); // at most nine rows
        lines.push_back(date + "," + date + "000000" + std::to_string(n) + ",," + paid + ",振込," +
                        name + "," + std::to_string(balance));
    }
    auto load = statement::loadStatement(u16(fixture::statementText(lines)));
    // On failure the reason is printed, and the table is returned anyway.
    EXPECT_TRUE(load.ok()) << (load.ok() ? "" : u8(statement::describeFailure(*load.failure)));
    return load.detail;
}

TEST(Breakdown, OneRowPerCounterpartyWhateverItsSpelling) {
    statement::Table detail = paymentsTo({{"100", "ｸﾞﾛ-ﾊﾞﾙ"},
                                          {"200", "グローバル"},
                                          {"300", "ｸﾞﾛｰﾊﾞﾙ"},
                                          {"400", "ｸﾞﾛ-ﾊﾞﾙ"},
                                          {"1000", "ﾔﾏﾀﾞ ﾀﾛｳ"},
                                          {"-50", "やまだ　たろう"},
                                          {"10", "ＡＢＣ"},
                                          {"20", "abc"},
                                          {"30", "Abc"}});
    statement::Table breakdown;
    std::vector<std::u16string> keys;
    statement::BuildBreakdown(detail, statement::BreakdownBy::Counterparty, breakdown, nullptr, &keys);
    const char* expected[][6] = {
        // The most frequent spelling names the group; the first seen among equals.
        {"ｸﾞﾛ-ﾊﾞﾙ", "0", "0", "4", "1,000", "49.8%"},
        {"ﾔﾏﾀﾞ ﾀﾛｳ", "0", "0", "2", "950", "47.3%"},
        {"ＡＢＣ", "0", "0", "3", "60", "3.0%"},
        {"合計 (3)", "0", "0", "9", "2,010", "100.0%"},
    };
    ASSERT_EQ(breakdown.rowCount(), std::size(expected));
    for (std::size_t r = 0; r < breakdown.rowCount(); ++r)
        for (std::size_t c = 0; c < 6; ++c)
            EXPECT_EQ(u8(breakdown.cell(r, c)), expected[r][c]) << r << "," << c;
    ASSERT_EQ(keys.size(), 3u);

    // Double-clicking a group ticks every spelling of it.
    EXPECT_EQ(statement::checkBreakdownKey(detail, statement::BreakdownBy::Counterparty, keys[1]),
              std::optional<std::size_t>(4));
    EXPECT_EQ(statement::computeCheckedTotals(detail), (statement::CheckedTotals{0, 0, 2, 950}));
}

TEST(Breakdown, GroupsNamedLikeTheTotalAreOrdinaryGroups) {
    // The empty counterparty is captioned "（なし）", the same as the row literally named so, and two
    // names read like the total's caption.
    statement::Table detail = paymentsTo(
        {{"100", "合計"}, {"200", "平均"}, {"300", "（なし）"}, {"400", ""}, {"500", "合計 (2)"}});
    statement::Table breakdown;
    std::vector<std::u16string> keys;
    statement::BuildBreakdown(detail, statement::BreakdownBy::Counterparty, breakdown, nullptr, &keys);
    ASSERT_EQ(breakdown.rowCount(), 6u);
    ASSERT_EQ(keys.size(), 5u);
    // Each row's own rows, by its identity: the caption says nothing of what it stands for.
    const struct {
        const char* caption;
        std::int64_t paid;
    } rows[] = {{"合計 (2)", 500}, {"（なし）", 400}, {"（なし）", 300}, {"平均", 200}, {"合計", 100}};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].caption);
        EXPECT_EQ(u8(breakdown.caption(r)), rows[r].caption);
        // rowId indexes keys, so a group is ticked by its key and not by its caption, and the two
        // （なし） rows stay apart.
        const std::uint32_t id = breakdown.rowId(r);
        ASSERT_LT(id, keys.size());
        EXPECT_TRUE(statement::checkBreakdownKey(detail, statement::BreakdownBy::Counterparty, keys[id]));
        EXPECT_EQ(statement::computeCheckedTotals(detail), (statement::CheckedTotals{0, 0, 1, rows[r].paid}));
    }
    EXPECT_GE(breakdown.rowId(5), keys.size()); // the total
}

TEST(Breakdown, NegativeSharesSortAsNumbers) {
    // The total paid is 300 - 100 - 50 = 150. So the shares are 200.0%, -66.7% and -33.3%, and
    // negatives sort below the total's 100.0%.
    statement::Table detail = paymentsTo({{"300", "A"}, {"-100", "B"}, {"-50", "C"}});
    statement::Table breakdown;
    statement::BuildBreakdown(detail, statement::BreakdownBy::Counterparty, breakdown);
    statement::sortBreakdownTable(breakdown, 6);
    std::vector<std::string> shares;
    for (std::size_t r = 0; r < breakdown.rowCount(); ++r)
        shares.push_back(u8(breakdown.cell(r, 5)));
    EXPECT_EQ(shares, (std::vector<std::string>{"-66.7%", "-33.3%", "100.0%", "200.0%"}));
}

} // namespace
