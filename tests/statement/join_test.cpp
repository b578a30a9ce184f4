#include "statement_fixture.h"

#include "statement/join.h"
#include "statement/join_steps.h"
#include "statement/loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

using fixture::u16;
using fixture::u8;

namespace {

// One download of the test account: its period ("" for the whole period), output time and rows.
struct Download {
    std::string name;
    std::string range; // "2024年04月01日～2024年05月31日", or "" for 全期間
    std::string outputTime = "2024年06月01日 10時00分";
    std::vector<std::string> records;
    std::string account = "10000-12345671";
    std::string balance = "1,000";
};

std::string downloadText(const Download& d) {
    std::string text = "入出金明細\r\n現在高：,\"" + d.balance + "\",円,\r\n出力日時：" + d.outputTime +
                       "\r\nお客さま口座番号：" + d.account + "\r\n";
    text += d.range.empty() ? "照会対象：全期間\r\n" : "照会対象：期間指定\r\n日付指定：" + d.range + "\r\n";
    text += "明細件数：" + std::to_string(d.records.size()) + "件\r\n" + fixture::RecordHeader + ",\r\n";
    for (const std::string& r : d.records)
        text += r + ",\r\n";
    return text;
}

statement::JoinSource source(const Download& d) {
    return statement::readJoinSourceText(u16(d.name), u16(downloadText(d)));
}

// A running history: row i on day `day(i)`, balance 100,000 + the net of rows 0..i.
struct History {
    struct Row {
        std::string date, seq;
        long in, out;
        std::string detail;
    };
    std::vector<Row> rows;
    std::vector<long> balances;

    History() {
        long balance = 100000;
        const char* dates[] = {"20240105", "20240120", "20240125", "20240203", "20240210",
                               "20240225", "20240305", "20240310", "20240325", "20240405"};
        for (int i = 0; i < 10; ++i) {
            const bool in = i % 4 == 2;
            const long amount = 1000 + 100 * i;
            balance += in ? amount : -amount;
            rows.push_back({dates[i], "000000" + std::to_string(i), in ? amount : 0, in ? 0 : amount,
                            in ? "給与" : "カード"});
            balances.push_back(balance);
        }
    }
    std::string record(std::size_t i, long balanceChange = 0, const std::string& seq = "") const {
        const Row& r = rows[i];
        return fixture::record(r.date, seq.empty() ? r.seq : seq, r.in ? std::to_string(r.in) : "",
                               r.out ? std::to_string(r.out) : "", r.detail, "ﾐﾅﾓﾘ ｼﾖｳｼﾞ",
                               std::to_string(balances[i] + balanceChange));
    }
    std::vector<std::string> records(std::size_t from, std::size_t to) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < to; ++i)
            out.push_back(record(i));
        return out;
    }
};

const History H;
const std::string Jan = "2024年01月01日～2024年01月31日";
const std::string Feb = "2024年02月01日～2024年02月29日";
const std::string JanFeb = "2024年01月01日～2024年02月29日";
const std::string FebMar = "2024年02月01日～2024年03月31日";
const std::string JanMar = "2024年01月01日～2024年03月31日";
const std::string Mar = "2024年03月01日～2024年03月31日";

struct JoinCase {
    const char* name;
    std::vector<Download> inputs;
    statement::JoinStatus status;
    std::size_t rows;
    std::size_t duplicates;
    std::size_t contentMatches;
    std::vector<std::string> reportMentions; // texts the report must contain
    std::string range = "";                  // the joined header's date range, when joined
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class JoinCases : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinCases, JoinsReportsOrRefuses) {
    const JoinCase& c = GetParam();
    std::vector<statement::JoinSource> sources;
    for (const Download& d : c.inputs)
        sources.push_back(source(d));
    const statement::JoinResult result = statement::joinStatements(std::move(sources));

    std::string report;
    for (const auto& line : result.reportLines())
        report += u8(line) + "\n";
    EXPECT_EQ(result.status, c.status) << report;
    for (const std::string& mention : c.reportMentions)
        EXPECT_NE(report.find(mention), std::string::npos) << "missing: " << mention << "\n" << report;
    if (c.status != statement::JoinStatus::Joined)
        return;
    EXPECT_EQ(result.rowCount(), c.rows) << report;
    EXPECT_EQ(result.duplicates, c.duplicates);
    EXPECT_EQ(result.contentMatches, c.contentMatches);
    EXPECT_EQ(u8(result.headerCells[4]), c.range);
    EXPECT_EQ(u8(result.headerCells[5]), std::to_string(c.rows) + "件");
    // Ordered by ID, so that the balance reads top to bottom.
    for (std::size_t r = 1; r < result.rowCount(); ++r)
        EXPECT_LT(result.cell(r - 1, 1), result.cell(r, 1));
}

std::vector<std::string> withBalanceOff(std::size_t from, std::size_t to, std::size_t off, long by) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < to; ++i)
        out.push_back(H.record(i, i >= off ? by : 0));
    return out;
}

// Row 4 of the history under another counter, as a second download may number it.
std::vector<std::string> febMarRenumbered() {
    auto records = H.records(3, 9);
    const auto& r = H.rows[4];
    records[1] = fixture::record(r.date, "0009999", "", std::to_string(r.out), r.detail, "ﾐﾅﾓﾘ ｼﾖｳｼﾞ",
                                 std::to_string(H.balances[4]));
    return records;
}

// The history's rows under IDs that are not all digits ("20240105X000000"); row `renumbered`
// under another one.
std::vector<std::string> lettered(std::size_t from, std::size_t to, std::size_t renumbered = SIZE_MAX) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < to; ++i)
        out.push_back(H.record(i, 0, (i == renumbered ? "Y00000" : "X00000") + std::to_string(i)));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Join, JoinCases,
    testing::Values(
        JoinCase{"disjoint",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"feb.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6)}},
                 statement::JoinStatus::Joined, 6, 0, 0,
                 {"jan.csv: 2024/01/01～2024/01/31、3件（新しい明細 3件）", "つないだ明細: 6件"},
                 "2024年01月01日～2024年02月29日"},
        JoinCase{"overlapping, given newest first",
                 {{"febmar.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 9)},
                  {"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)}},
                 statement::JoinStatus::Joined, 9, 3, 0,
                 {"febmar.csv: 2024/02/01～2024/03/31、6件（新しい明細 3件）", "重複 3件"},
                 "2024年01月01日～2024年03月31日"},
        JoinCase{"identical",
                 {{"a.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"b.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)}},
                 statement::JoinStatus::Joined, 6, 6, 0, {"b.csv: 2024/01/01～2024/02/29、6件（新しい明細 0件）"},
                 JanFeb},
        JoinCase{"contained",
                 {{"q1.csv", JanMar, "2024年04月01日 09時00分", H.records(0, 9)},
                  {"feb.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6)}},
                 statement::JoinStatus::Joined, 9, 3, 0, {"feb.csv: 2024/02/01～2024/02/29、3件（新しい明細 0件）"},
                 JanMar},
        JoinCase{"another ID for the same transaction",
                 {{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"febmar.csv", FebMar, "2024年04月01日 09時00分", febMarRenumbered()}},
                 statement::JoinStatus::Joined, 9, 2, 1, {"ID違いの同じ明細 1件"}, JanMar},
        JoinCase{"IDs with letters",
                 {{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", lettered(0, 6)},
                  {"febmar.csv", FebMar, "2024年04月01日 09時00分", lettered(3, 9, 4)}},
                 statement::JoinStatus::Joined, 9, 2, 1, {"ID違いの同じ明細 1件"}, JanMar},
        JoinCase{"IDs with letters beside digits",
                 {{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"febmar.csv", FebMar, "2024年04月01日 09時00分", lettered(3, 9)}},
                 statement::JoinStatus::Joined, 9, 0, 3, {"febmar.csv: 2024/02/01～2024/03/31、6件（新しい明細 3件）"},
                 JanMar},
        JoinCase{"conflicting ID",
                 {{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"febmar.csv", FebMar, "2024年04月01日 09時00分", withBalanceOff(3, 9, 4, 7)}},
                 statement::JoinStatus::Conflict, 0, 0, 0,
                 {"入出金明細ID 202402100000004 の内容が janfeb.csv と febmar.csv で違います",
                  "現在（貸付）高「96,400」と「96,407」"}},
        JoinCase{"another account",
                 {{"mine.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"theirs.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6), "20000-99999991"}},
                 statement::JoinStatus::ForeignAccount, 0, 0, 0,
                 {"theirs.csv（20000-99999991）は mine.csv（10000-12345671）と別の口座です"}},
        JoinCase{"a gap by balance",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"feb.csv", Feb, "2024年03月01日 09時00分", withBalanceOff(3, 6, 3, -2345)}},
                 statement::JoinStatus::Joined, 6, 0, 0,
                 {"2024/01/25（残高 99,100円）と 2024/02/03（残高 95,455円）の間に明細の抜けがあります（差額 -2,345円）"},
                 JanFeb},
        JoinCase{"a gap in coverage",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"mar.csv", Mar, "2024年04月01日 09時00分", H.records(6, 9)}},
                 statement::JoinStatus::Joined, 6, 0, 0,
                 {"2024/02/01～2024/02/29 はどのファイルの期間にも入っていません",
                  "2024/01/25（残高 99,100円）と 2024/03/05（残高 96,500円）の間に明細の抜けがあります（差額 -4,200円）"},
                 JanMar},
        JoinCase{"a whole-period input covers its own rows",
                 {{"all.csv", "", "2024年03月01日 09時00分", H.records(1, 5)},
                  {"mar.csv", Mar, "2024年04月01日 09時00分", H.records(6, 9)}},
                 statement::JoinStatus::Joined, 7, 0, 0,
                 {"all.csv: 2024/01/20～2024/02/10", "2024/02/11～2024/02/29 はどのファイルの期間にも入っていません"},
                 "2024年01月20日～2024年03月31日"},
        JoinCase{"an input that fails to load is left out",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"broken.csv", Feb, "2024年03月01日 09時00分", {"20240230,202402300000001,,100,x,,1"}}},
                 statement::JoinStatus::Joined, 3, 0, 0,
                 {"broken.csv: 除きました — CSVファイルの形式・内容が違います（9行目: 02.レコード行の取引日付が違います）"},
                 Jan},
        JoinCase{"nothing loads",
                 {{"broken.csv", Feb, "2024年03月01日 09時00分", {"x"}}},
                 statement::JoinStatus::NothingToJoin, 0, 0, 0, {"つなげる明細がありません"}},
        JoinCase{"one input", {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)}},
                 statement::JoinStatus::Joined, 3, 0, 0, {"つないだ明細: 3件、2024/01/01～2024/01/31（重複 0件"}, Jan}),
    [](const testing::TestParamInfo<JoinCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(Join, HeaderComesFromTheNewestDownload) {
    Download older{"old.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 9)};
    older.balance = "111";
    Download newer{"new.csv", JanFeb, "2024年04月02日 08時00分", H.records(0, 6)};
    newer.balance = "222";
    std::vector<statement::JoinSource> sources;
    sources.push_back(source(older));
    sources.push_back(source(newer));
    const auto result = statement::joinStatements(std::move(sources));
    ASSERT_TRUE(result.joined());
    EXPECT_EQ(u8(result.headerCells[0]), "222円");
    EXPECT_EQ(u8(result.headerCells[1]), "2024年04月02日08時00分");
    EXPECT_EQ(u8(result.headerCells[3]), "期間指定");
    EXPECT_EQ(u8(statement::joinedFileName(result)), "ゆうちょ明細_20240101-20240331.csv");
}

// Rows in any order come out in ID order, as the statement of all of them in order reads:
// an input in blocks out of order, beside one in order or in reverse.
TEST(Join, OrdersRowsGivenOutOfOrder) {
    std::vector<std::string> all;
    long balance = 100000;
    for (int i = 0; i < 300; ++i) { // two or three rows a day
        char date[16], seq[16];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i / 75, 1 + i / 3 % 25);
        std::snprintf(seq, sizeof seq, "%07d", i);
        balance += i % 3 == 0 ? 500 : -100;
        all.push_back(fixture::record(date, seq, i % 3 == 0 ? "500" : "", i % 3 == 0 ? "" : "100", "x", "",
                                      std::to_string(balance)));
    }
    const statement::LoadResult inOrder = statement::loadStatement(u16(downloadText({"all.csv", "", "", all})));
    ASSERT_TRUE(inOrder.ok());
    std::vector<std::string> blocks; // rows 120 to 299, some twice
    for (int from : {250, 150, 200, 120})
        blocks.insert(blocks.end(), all.begin() + from, all.begin() + from + 50);
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        std::vector<std::string> first(all.begin(), all.begin() + 180);
        if (reverse)
            std::reverse(first.begin(), first.end());
        std::vector<statement::JoinSource> sources;
        sources.push_back(source({"first.csv", "", "2024年12月01日 09時00分", first}));
        sources.push_back(source({"blocks.csv", "", "2024年12月02日 09時00分", blocks}));
        const statement::JoinResult result = statement::joinStatements(std::move(sources));
        ASSERT_TRUE(result.joined()) << u8(result.message);
        EXPECT_EQ(result.duplicates, 80u);
        const statement::Table joined = result.detailTable();
        ASSERT_EQ(joined.rowCount(), inOrder.detail.rowCount());
        for (std::size_t r = 0; r < joined.rowCount(); ++r)
            for (std::size_t c = 0; c < joined.cellCount(); ++c)
                ASSERT_EQ(joined.cell(r, c), inOrder.detail.cell(r, c)) << r << "," << c;
    }
}

// What the loader reads back from the written statement equals the join in memory, including
// texts with spaces, commas and quotes, at several sizes.
TEST(Join, WrittenStatementLoadsBackToTheSameTables) {
    for (int rows : {0, 1, 7, 2500}) {
        SCOPED_TRACE(rows);
        std::vector<std::string> first, second;
        long balance = 5000000;
        for (int i = 0; i < rows; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "%04d%02d%02d", 2023 + i / 360, 1 + i / 30 % 12, 1 + i % 28);
            balance -= 100 + i;
            const std::string details[] = {"ﾔﾏﾀﾞ  ﾀﾛｳ", "\"A,B \"\"C\"\" 商店\"", "料　金", "x\"y", "  空白    あり  "};
            char seq[32];
            std::snprintf(seq, sizeof seq, "%07d", i);
            const std::string rec = fixture::record(date, seq, "", "\"" + std::to_string(100 + i) + "\"",
                                                    details[i % 5], details[(i + 2) % 5], std::to_string(balance));
            (i < rows * 2 / 3 ? first : second).push_back(rec);
            if (i >= rows / 3 && i < rows * 2 / 3)
                second.push_back(rec);
        }
        std::vector<statement::JoinSource> sources;
        sources.push_back(source({"a.csv", "", "2024年01月01日 09時00分", first}));
        sources.push_back(source({"b.csv", "", "2024年01月02日 09時00分", second}));
        const auto result = statement::joinStatements(std::move(sources));
        ASSERT_TRUE(result.joined()) << u8(result.message);

        std::u16string text;
        statement::writeJoinedStatement(result, [&](std::u16string_view piece) { text += piece; });
        EXPECT_EQ(text.find(u"\n\r"), std::u16string::npos);
        const statement::LoadResult back = statement::loadStatement(text);
        ASSERT_TRUE(back.ok()) << u8(back.failure->reason) << " line " << back.failure->line;
        EXPECT_EQ(back.headerCaptions, result.headerCaptions);
        EXPECT_EQ(back.headerCells, result.headerCells);
        EXPECT_EQ(back.detailCaptions, result.detailCaptions);
        const statement::Table joined = result.detailTable();
        ASSERT_EQ(back.detail.rowCount(), std::size_t(rows));
        ASSERT_EQ(joined.rowCount(), std::size_t(rows));
        for (std::size_t r = 0; r < joined.rowCount(); ++r)
            for (std::size_t c = 0; c < joined.cellCount(); ++c)
                ASSERT_EQ(back.detail.cell(r, c), joined.cell(r, c)) << r << "," << c;
    }
}

} // namespace

TEST(JoinSteps, UncoveredStretchesCrossMonthsYearsAndLeapDays) {
    struct Case {
        std::vector<std::pair<int, int>> periods;
        int first, last;
        std::vector<std::pair<int, int>> gaps;
    };
    const Case cases[] = {
        {{}, 0, 0, {}},
        {{{20240301, 20240331}, {20240101, 20240228}}, 20240101, 20240331, {{20240229, 20240229}}},
        {{{20230101, 20231231}, {20240101, 20240131}}, 20230101, 20240131, {}},
        {{{20231101, 20231130}, {20240102, 20240110}}, 20231101, 20240110, {{20231201, 20240101}}},
        {{{20240101, 20240331}, {20240201, 20240229}, {20240402, 20240430}}, 20240101, 20240430, {{20240401, 20240401}}},
    };
    for (const Case& c : cases) {
        const auto coverage = statement::join_steps::findUncoveredStretches(c.periods);
        EXPECT_EQ(coverage.firstDay, c.first);
        EXPECT_EQ(coverage.lastDay, c.last);
        std::vector<std::pair<int, int>> gaps;
        for (const auto& g : coverage.gaps)
            gaps.push_back({g.fromDay, g.toDay});
        EXPECT_EQ(gaps, c.gaps) << c.first;
    }
}

TEST(JoinSteps, DateFormsOfOneCalendar) {
    std::u16string text;
    statement::appendSlashDay(text, 20240229);
    text += u' ';
    statement::appendKanjiDay(text, 20240229);
    text += u' ';
    statement::appendDateText(text, 2024, 2, 29);
    EXPECT_EQ(u8(text), "2024/02/29 2024年02月29日 2024/02/29(木)");
    EXPECT_TRUE(statement::isValidDate(2000, 2, 29));
    EXPECT_FALSE(statement::isValidDate(1900, 2, 29));
    EXPECT_FALSE(statement::isValidDate(2024, 4, 31));
    EXPECT_EQ(statement::daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(statement::addDays(20241231, 1), 20250101);
}
