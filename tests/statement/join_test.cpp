/*
 * Tests the joining of several statement downloads from one account. Each case writes a download's
 * CSV text from a Download value, turns it into a JoinSource through the fixture and calls
 * statement::joinStatements. It then checks the status, report lines, duplicate count, header
 * cells and the record lines that writeJoinedStatement produces. A shared History supplies ten
 * rows whose balances chain, so overlapping, gapped, conflicting or cut-short downloads are built
 * by slicing or altering it. JoinAgain writes a joined result, reads it back as a "book" input and
 * expects a second join to give the same text as joining the downloads directly, while the
 * JoinSteps tests check the day arithmetic, period text and coverage helpers on their own.
 */
#include "join_source_fixture.h"
#include "statement_fixture.h"

#include "statement/join.h"
#include "statement/join_steps.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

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
    // Every case keeps this account except "another account", which sets a different one to get
    // ForeignAccount.
    std::string account = "10000-12345671";
    std::string balance = "1,000";
    std::optional<std::size_t> counted = {}; // its 明細件数 when not the count of its records
};

// The download is built as lines ended by CRLF, with the balance quoted because it may hold a
// thousands comma, as in "1,000". A whole-period download gets no 日付指定 line, so its header is one
// line shorter. 明細件数 is the record count unless `counted` overrides it, which is how cut-short
// downloads are made. The caption line and each record get a trailing comma, the way the record
// lines of a download end.
std::string downloadText(const Download& d) {
    std::string text = "入出金明細\r\n現在高：,\"" + d.balance + "\",円,\r\n出力日時：" + d.outputTime +
                       "\r\nお客さま口座番号：" + d.account + "\r\n";
    text += d.range.empty() ? "照会対象：全期間\r\n" : "照会対象：期間指定\r\n日付指定：" + d.range + "\r\n";
    text += "明細件数：" + std::to_string(d.counted.value_or(d.records.size())) + "件\r\n" +
            fixture::RecordHeader + ",\r\n";
    for (const std::string& r : d.records)
        text += r + ",\r\n";
    return text;
}

// Name and text are converted to UTF-16 before the fixture builds the JoinSource.
statement::JoinSource source(const Download& d) {
    return fixture::joinSourceOf(u16(d.name), u16(downloadText(d)));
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

    // Rows 2 and 6 are the only deposits (i % 4 == 2), and amounts are 1000 + 100·i. The balances
    // therefore run 99,000, 97,900, 99,100, 97,800, 96,400, 94,900, 96,500, 94,800, 93,000,
    // 91,100, and the sequence numbers run "0000000" to "0000009".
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
    // balanceChange shifts only this row's written balance, so the row no longer follows from the
    // one before it. A non-empty seq replaces the row's sequence number and leaves every other
    // cell as it is. A zero amount is written as an empty cell.
    std::string record(std::size_t i, long balanceChange = 0, const std::string& seq = "") const {
        const Row& r = rows[i];
        return fixture::record(r.date, seq.empty() ? r.seq : seq, r.in ? std::to_string(r.in) : "",
                               r.out ? std::to_string(r.out) : "", r.detail, "ﾐﾅﾓﾘ ｼﾖｳｼﾞ",
                               std::to_string(balances[i] + balanceChange));
    }
    // Rows from the half-open range [from, to), so records(0, 3) gives rows 0, 1 and 2.
    std::vector<std::string> records(std::size_t from, std::size_t to) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < to; ++i)
            out.push_back(record(i));
        return out;
    }
};

// Expected rows in the cases are built from this same object, so inputs and expectations agree
// cell for cell.
const History H;
const std::string Jan = "2024年01月01日～2024年01月31日";
// February ends on the 29th because 2024 is a leap year; findUncoveredStretches relies on that
// too.
const std::string Feb = "2024年02月01日～2024年02月29日";
const std::string JanFeb = "2024年01月01日～2024年02月29日";
const std::string FebMar = "2024年02月01日～2024年03月31日";
const std::string JanMar = "2024年01月01日～2024年03月31日";
const std::string Mar = "2024年03月01日～2024年03月31日";

// Every field after status is checked only when status is Joined, except reportMentions, which are
// searched in the report for every status.
struct JoinCase {
    const char* name;
    std::vector<Download> inputs;
    statement::JoinStatus status;
    std::vector<std::string> rows;           // the record lines written, when joined
    std::size_t duplicates = 0;
    std::vector<std::string> reportMentions; // texts the report must contain
    std::string range = "";                  // the joined header's date range, when joined
    bool leftOut = false;
    bool cutShort = false; // an input has fewer records than its 明細件数
};

// A case's name as GoogleTest takes it.
std::string testName(const char* text) {
    std::string name;
    // Each byte that is not an ASCII letter or digit becomes an underscore, because parameterised
    // test names allow only those characters. The cast to unsigned char keeps isalnum defined for
    // the bytes of UTF-8 text, which are above 127.
    for (const char* p = text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// GoogleTest calls this to show a failing parameter by its case name instead of a byte dump of the
// struct.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

// A written joined statement, its text in UTF-8 as the test inputs are.
std::string writtenText(const statement::JoinResult& result) {
    std::string text;
    // The header converter yields UTF-8 so the result compares directly with the UTF-8 inputs; the
    // writer hands its output over in pieces that are appended in order.
    statement::writeJoinedStatement(
        result, [](std::u16string_view header) { return statement::toUtf8(header); },
        [&](std::string_view piece) { text += piece; });
    return text;
}

// The record lines of a written joined statement.
std::vector<std::string> writtenRecords(const statement::JoinResult& result) {
    const std::string text = writtenText(result);
    std::vector<std::string> lines;
    // Splits on CRLF. A final CRLF ends the loop without adding an empty line, and a last piece
    // with no CRLF is still kept, because find then returns npos and the substring runs to the
    // end.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    // Drops the first eight lines, which the joined statement spends on its title, its six header
    // lines and the caption line. The min keeps this defined for text with fewer lines.
    return std::vector<std::string>(lines.begin() + std::min<std::size_t>(lines.size(), 8), lines.end());
}

class JoinCases : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinCases, JoinsReportsOrRefuses) {
    const JoinCase& c = GetParam();
    std::vector<statement::JoinSource> sources;
    for (const Download& d : c.inputs)
        sources.push_back(source(d));
    const statement::JoinResult result = statement::joinStatements(std::move(sources));

    std::string report;
    // Report lines are joined with LF only for the failure messages.
    for (const auto& line : result.reportLines())
        report += u8(line) + "\n";
    EXPECT_EQ(result.status, c.status) << report;
    for (const std::string& mention : c.reportMentions)
        EXPECT_NE(report.find(mention), std::string::npos) << "missing: " << mention << "\n" << report;
    // The remaining expectations describe a joined result, so refused cases stop here.
    if (c.status != statement::JoinStatus::Joined)
        return;
    EXPECT_EQ(result.inputLeftOut(), c.leftOut);
    EXPECT_EQ(result.inputCutShort(), c.cutShort);
    EXPECT_EQ(result.duplicates, c.duplicates) << report;
    EXPECT_EQ(u8(result.headerCells[4]), c.range);
    // 現在高 is what the rows reach, whatever any download's header said.
    if (result.rowCount() > 0) {
        // Column 6 of a row is its balance, so the header balance must be the last row's balance
        // followed by 円.
        EXPECT_EQ(u8(result.headerCells[0]), u8(result.cell(result.rowCount() - 1, 6)) + "円");
    }
    // headerCells[5] is 明細件数; it must count the rows written, not repeat any input's count.
    EXPECT_EQ(u8(result.headerCells[5]), std::to_string(c.rows.size()) + "件");
    // Each line as its input wrote it (the inputs end their lines with a comma).
    std::vector<std::string> expected;
    for (const std::string& row : c.rows)
        expected.push_back(row + ",");
    // Rows that two inputs share are expected to appear once, in chain order.
    EXPECT_EQ(writtenRecords(result), expected) << report;
    // Sorting by ID gives the order of the chain.
    for (std::size_t r = 1; r < result.rowCount(); ++r)
        EXPECT_LT(result.cell(r - 1, 1), result.cell(r, 1)) << r;
}

// Balances of rows at or after `off` are shifted by `by`. For example, (3, 9, 4, 1) leaves row 3
// at 97,800 and writes row 4 as 96,401, so on 2024/02/10 this download disagrees by one yen with
// one that holds the plain row.
std::vector<std::string> withBalanceOff(std::size_t from, std::size_t to, std::size_t off, long by) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < to; ++i)
        out.push_back(H.record(i, i >= off ? by : 0));
    return out;
}

// `a` is taken by value so it can be appended to and returned.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Row 4 of the history under another counter, as a second download may number it.
std::vector<std::string> febMarRenumbered() {
    // H.records(3, 9) starts at row 3, so index 1 is row 4.
    auto records = H.records(3, 9);
    records[1] = H.record(4, 0, "0009999");
    return records;
}

// A day on which a card purchase of 1,000 yen is refunded and then made again: the download
// made during 10 March holds the first two; a later one all three, under its own numbers.
const std::string March10 = "2024年03月01日～2024年03月10日";
const std::string March = "2024年03月10日～2024年03月31日";
std::string purchase(std::string seq, std::string balance) {
    // The balances chain as Before 9,500, purchase 8,500, refund 9,500, purchase 8,500 and after
    // 10,500.
    return fixture::record("20240310", seq, "", "1000", "カード", "ﾐﾅﾓﾘ ｼﾖｳｼﾞ", balance);
}
std::string refund(std::string seq) {
    return fixture::record("20240310", seq, "1000", "", "カード　返金", "ﾐﾅﾓﾘ ｼﾖｳｼﾞ", "9500");
}
// Amount and balance are quoted, and the balance is written with a comma; the expected rows hold
// Before exactly as written, so the joined output must keep a line as its input wrote it.
const std::string Before = fixture::record("20240305", "0000001", "", "\"500\"", "ＡＴＭ", "", "\"9,500\"");
std::string after(std::string seq) {
    return fixture::record("20240320", seq, "2000", "", "給与", "", "10500");
}
Download during(std::string name = "during.csv") {
    // Covers 1 to 10 March and was made at noon on the 10th, so it holds the first purchase and
    // refund of that day but not the second purchase.
    return {name, March10, "2024年03月10日 12時00分", {Before, purchase("0000002", "8500"), refund("0000003")}};
}
Download later(std::vector<std::string> seqs) {
    // seqs[0] to seqs[3] number the four rows in order. Its period starts on 10 March, so it
    // overlaps during() on that day only.
    return {"later.csv", March, "2024年04月01日 09時00分",
            {purchase(seqs[0], "8500"), refund(seqs[1]), purchase(seqs[2], "8500"), after(seqs[3])}};
}

// In the gap case, 差額 -4,200 is 96,500 less row 6's deposit of 1,600, less 99,100; that is the net
// of the absent rows 3 to 5. In the 10 March cases, the two rows shared with during() are the
// duplicates, and the repeated purchase is kept because later.csv lists it as a row of its own. A
// cut download's period ends on its last row's day, and its header balance of 99,999 is ignored.
// over.csv's rows 2 and 6 go from 99,100 to 96,500 across a 1,600 deposit, so the chain breaks
// inside its own period.
INSTANTIATE_TEST_SUITE_P(
    Join, JoinCases,
    testing::Values(
        JoinCase{"disjoint",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"feb.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6)}},
                 statement::JoinStatus::Joined, H.records(0, 6), 0,
                 {"jan.csv: 2024/01/01～2024/01/31、3件（新しい明細 3件）", "つないだ明細: 6件"},
                 "2024年01月01日～2024年02月29日"},
        JoinCase{"overlapping, given newest first",
                 {{"febmar.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 9)},
                  {"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)}},
                 statement::JoinStatus::Joined, H.records(0, 9), 3,
                 {"febmar.csv: 2024/02/01～2024/03/31、6件（新しい明細 6件）", "重複 3件"}, JanMar},
        JoinCase{"identical downloads",
                 {{"a.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"b.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)}},
                 statement::JoinStatus::Joined, H.records(0, 6), 6,
                 {"a.csv: 2024/01/01～2024/02/29、6件（新しい明細 0件）"}, JanFeb},
        JoinCase{"renumbered IDs: the newest download's lines",
                 {{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"febmar.csv", FebMar, "2024年04月01日 09時00分", febMarRenumbered()}},
                 statement::JoinStatus::Joined, concat(H.records(0, 3), febMarRenumbered()), 3, {}, JanMar},
        JoinCase{"the same purchase twice in a day, made-during download first",
                 {during(), later({"0000001", "0000002", "0000003", "0000004"})},
                 statement::JoinStatus::Joined,
                 {Before, purchase("0000001", "8500"), refund("0000002"), purchase("0000003", "8500"), after("0000004")},
                 2, {"つないだ明細: 5件"}, "2024年03月01日～2024年03月31日"},
        JoinCase{"the same purchase twice in a day, made-during download last",
                 {later({"0000001", "0000002", "0000003", "0000004"}), during()},
                 statement::JoinStatus::Joined,
                 {Before, purchase("0000001", "8500"), refund("0000002"), purchase("0000003", "8500"), after("0000004")},
                 2, {}, "2024年03月01日～2024年03月31日"},
        JoinCase{"IDs shared by different transactions",
                 // during.csv's 0000003 is the refund, later.csv's the purchase made again.
                 {during(), later({"0000001", "0000002", "0000003", "0000001"})},
                 statement::JoinStatus::Joined,
                 {Before, purchase("0000001", "8500"), refund("0000002"), purchase("0000003", "8500"), after("0000001")},
                 2, {}, "2024年03月01日～2024年03月31日"},
        JoinCase{"IDs out of order in a day are numbered anew",
                 {during(), later({"0000009", "0000003", "0000004", "0000001"})},
                 statement::JoinStatus::Joined,
                 {Before, purchase("0000001", "8500"), refund("0000002"), purchase("0000003", "8500"), after("0000001")},
                 2, {}, "2024年03月01日～2024年03月31日"},
        JoinCase{"a day told two ways",
                 {{"a.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"b.csv", FebMar, "2024年04月01日 09時00分", withBalanceOff(3, 9, 4, 1)}},
                 statement::JoinStatus::Conflict, {}, 0, {"2024/02/10 の明細が", "a.csv", "b.csv", "で違います"}},
        JoinCase{"a download that lacks a row of a day it covers whole",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 2)},
                  {"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)}},
                 statement::JoinStatus::Conflict, {}, 0, {"2024/01/25 の明細が jan.csv と janfeb.csv で違います"}},
        JoinCase{"a gap between downloads",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"mar.csv", Mar, "2024年04月01日 09時00分", H.records(6, 9)}},
                 statement::JoinStatus::Joined, concat(H.records(0, 3), H.records(6, 9)), 0,
                 {"2024/01/25（残高 99,100円）と 2024/03/05（残高 96,500円）の間に明細の抜けがあります（差額 -4,200円）",
                  "2024/02/01～2024/02/29 はどのファイルの期間にも入っていません"},
                 // The header names what the rows cover, not a span over the gap.
                 "2024年01月01日～2024年01月31日、2024年03月01日～2024年03月31日"},
        JoinCase{"a break in the balance inside one download's days",
                 {{"a.csv", JanFeb, "2024年03月01日 09時00分", withBalanceOff(0, 6, 4, 50)}},
                 statement::JoinStatus::BrokenChain, {}, 0, {"残高がつながりません", "a.csv の期間の中です"}},
        JoinCase{"an input left out",
                 {{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"bad.csv", Feb, "2024年03月01日 09時00分", {"20240203,202402030000003,,1"}}},
                 statement::JoinStatus::Joined, H.records(0, 3), 0, {"bad.csv: 除きました"}, Jan, true},
        JoinCase{"whole-period downloads",
                 {{"a.csv", "", "2024年03月01日 09時00分", H.records(0, 4)},
                  {"b.csv", "", "2024年03月02日 09時00分", H.records(2, 6)}},
                 statement::JoinStatus::Joined, H.records(0, 6), 2, {}, "2024年01月05日～2024年02月25日"},
        JoinCase{"a download cut short, alone",
                 {{"cut.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 7), "10000-12345671",
                   "1,000", 6}},
                 statement::JoinStatus::Joined,
                 H.records(3, 7),
                 0,
                 {"cut.csv: 2024/02/01～2024/03/05、4件",
                  "cut.csv: 明細が 4 件しかありません（明細件数は 6 "
                  "件）。ダウンロードが途中で切れたかもしれません。"},
                 "2024年02月01日～2024年03月05日",
                 false,
                 true},
        JoinCase{"a download cut short, with the one before it",
                 {{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)},
                  {"cut.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 7), "10000-12345671",
                   "99,999", 6}},
                 statement::JoinStatus::Joined,
                 H.records(0, 7),
                 3,
                 {"2024/03/05 まで"},
                 "2024年01月01日～2024年03月05日",
                 false,
                 true},
        JoinCase{"a download cut short during a day, with the full download",
                 {{"cut.csv",
                   March,
                   "2024年04月01日 09時00分",
                   {purchase("0000001", "8500"), refund("0000002")},
                   "10000-12345671",
                   "1,000",
                   4},
                  later({"0000001", "0000002", "0000003", "0000004"})},
                 statement::JoinStatus::Joined,
                 {purchase("0000001", "8500"), refund("0000002"), purchase("0000003", "8500"),
                  after("0000004")},
                 2,
                 {},
                 "2024年03月10日～2024年03月31日",
                 false,
                 true},
        JoinCase{
            "a download cut short during a day, with the rest of the month",
            {{"cut.csv",
              March,
              "2024年04月01日 09時00分",
              {purchase("0000001", "8500"), refund("0000002")},
              "10000-12345671",
              "1,000",
              4},
             {"rest.csv",
              "2024年03月11日～2024年03月31日",
              "2024年04月01日 10時00分",
              {after("0000004")}}},
            statement::JoinStatus::Joined,
            {purchase("0000001", "8500"), refund("0000002"), after("0000004")},
            0,
            {"2024/03/10（残高 9,500円）と 2024/03/20（残高 10,500円）の間に明細の抜けがあります"},
            // The rows missing there belong to the end of 10 March: the book says so.
            "2024年03月10日～2024年03月10日、2024年03月11日～2024年03月31日",
            false,
            true},
        JoinCase{"a book with a gap, with a download it was made from",
                 {{"book.csv", "2024年01月01日～2024年01月31日、2024年03月01日～2024年03月31日",
                   "2024年04月01日 09時00分", concat(H.records(0, 3), H.records(6, 9))},
                  {"mar.csv", Mar, "2024年04月01日 09時00分", H.records(6, 9)}},
                 statement::JoinStatus::Joined,
                 concat(H.records(0, 3), H.records(6, 9)),
                 3,
                 {"book.csv: 2024/01/01～2024/01/31、2024/03/01～2024/03/31、6件",
                  "間に明細の抜けがあります",
                  "2024/02/01～2024/02/29 はどのファイルの期間にも入っていません"},
                 "2024年01月01日～2024年01月31日、2024年03月01日～2024年03月31日"},
        JoinCase{"a book with a gap, with the download that fills it",
                 {{"book.csv", "2024年01月01日～2024年01月31日、2024年03月01日～2024年03月31日",
                   "2024年04月01日 09時00分", concat(H.records(0, 3), H.records(6, 9))},
                  {"feb.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6)}},
                 statement::JoinStatus::Joined,
                 H.records(0, 9),
                 0,
                 {"つないだ明細: 9件、2024/01/01～2024/03/31"},
                 JanMar},
        JoinCase{"a download over a book's gap that has no rows there",
                 {{"book.csv", "2024年01月01日～2024年01月31日、2024年03月01日～2024年03月31日",
                   "2024年04月01日 09時00分", concat(H.records(0, 3), H.records(6, 9))},
                  {"over.csv",
                   "2024年01月25日～2024年03月05日",
                   "2024年04月02日 09時00分",
                   {H.record(2), H.record(6)}}},
                 statement::JoinStatus::BrokenChain,
                 {},
                 0,
                 {"over.csv の期間の中です"}},
        JoinCase{"another account",
                 {{"a.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)},
                  {"b.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6), "10000-99999991"}},
                 statement::JoinStatus::ForeignAccount, {}, 0, {"口座番号の違う明細はつなげません"}},
        JoinCase{"nothing to join",
                 {{"bad.csv", Jan, "2024年02月01日 09時00分", {"x"}}},
                 statement::JoinStatus::NothingToJoin, {}, 0, {"つなげる明細がありません"}}),
    [](const testing::TestParamInfo<JoinCase>& info) { return testName(info.param.name); });

// new.csv was made later than old.csv and covers only January and February, yet its output time
// and period kind head the result, while the period and balance come from the joined rows.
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
    // Its 現在高 is neither download's: the balance the last row reaches.
    EXPECT_EQ(u8(result.headerCells[0]), u8(statement::formatNumber(H.balances[8])) + "円");
    // The space between date and time in the input's 出力日時 is not written in the joined header.
    EXPECT_EQ(u8(result.headerCells[1]), "2024年04月02日08時00分");
    EXPECT_EQ(u8(result.headerCells[3]), "期間指定");
    // The name carries the joined period's first and last day as yyyymmdd.
    EXPECT_EQ(u8(statement::joinedFileName(result)), "ゆうちょ明細_20240101-20240331.csv");
}

// Joins the downloads in the order given; used for both the book and the reference.
statement::JoinResult joinDownloads(const std::vector<Download>& downloads) {
    std::vector<statement::JoinSource> sources;
    for (const Download& d : downloads)
        sources.push_back(source(d));
    return statement::joinStatements(std::move(sources));
}

// A joined statement joins again: with the downloads it was made from, with a newer one, with
// the full download of one that was cut short. It gives what joining the downloads gives.
struct AgainCase {
    const char* name;
    std::vector<Download> book; // joined first, then read back as the first input; none if empty
    std::vector<Download> with;
    // Joined on its own, it must succeed with no input cut short, and its written text is what the
    // second join must produce.
    std::vector<Download> reference;
    // This is what inputCutShort() must say after the second join, not after the book's own join.
    bool cutShort = false;
};

void PrintTo(const AgainCase& c, std::ostream* os) {
    *os << c.name;
}

class JoinAgain : public testing::TestWithParam<AgainCase> {};

TEST_P(JoinAgain, GivesWhatJoiningTheDownloadsGives) {
    const AgainCase& c = GetParam();
    std::vector<statement::JoinSource> inputs;
    if (!c.book.empty()) {
        const statement::JoinResult book = joinDownloads(c.book);
        ASSERT_TRUE(book.joined()) << u8(book.message);
        // The written book is read back through the same fixture as a download, under the name
        // "book.csv".
        inputs.push_back(fixture::joinSourceOf(u"book.csv", u16(writtenText(book))));
        ASSERT_TRUE(inputs.back().load.ok());
        // The book was made from a cut download, but it must not itself read as cut short.
        EXPECT_FALSE(inputs.back().load.incomplete());
    }
    for (const Download& d : c.with)
        inputs.push_back(source(d));
    const statement::JoinResult again = statement::joinStatements(std::move(inputs));
    std::string report;
    for (const auto& line : again.reportLines())
        report += u8(line) + "\n";
    ASSERT_TRUE(again.joined()) << report;
    EXPECT_EQ(again.inputCutShort(), c.cutShort);
    const statement::JoinResult reference = joinDownloads(c.reference);
    ASSERT_TRUE(reference.joined());
    EXPECT_FALSE(reference.inputCutShort());
    // The whole written text is compared, header included, so period, balance and 明細件数 must match
    // as well as the rows.
    EXPECT_EQ(writtenText(again), writtenText(reference)) << report;
}

const Download JanFebDownload{"janfeb.csv", JanFeb, "2024年03月01日 09時00分", H.records(0, 6)};
const Download FebMarDownload{"febmar.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 9)};
// The same download cut short after its fourth row: the same header, 明細件数 6.
const Download FebMarCut{
    "cut.csv", FebMar, "2024年04月01日 09時00分", H.records(3, 7), "10000-12345671", "1,000", 6};
// These downloads are the ones the JoinCases use, now given names so several cases can share them.
const Download JanDownload{"jan.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)};
const Download FebDownload{"feb.csv", Feb, "2024年03月01日 09時00分", H.records(3, 6)};
const Download MarDownload{"mar.csv", Mar, "2024年04月01日 09時00分", H.records(6, 9)};
// Holds only row 9, dated 2024/04/05.
const Download AprDownload{"apr.csv", "2024年04月01日～2024年04月30日", "2024年05月01日 09時00分",
                           H.records(9, 10)};
// `later` cut short during 10 March, after two of its three rows of the day.
const Download LaterCut{"cut.csv",
                        March,
                        "2024年04月01日 09時00分",
                        {purchase("0000001", "8500"), refund("0000002")},
                        "10000-12345671",
                        "1,000",
                        4};
const Download RestOfMarch{
    "rest.csv", "2024年03月11日～2024年03月31日", "2024年04月01日 10時00分", {after("0000004")}};
const Download Later = later({"0000001", "0000002", "0000003", "0000004"});

// Only the second case has a cut download among the inputs of the join under test, so only it
// expects inputCutShort. In the others the cut download went into the book, and the second join is
// expected to report none.
INSTANTIATE_TEST_SUITE_P(
    Join, JoinAgain,
    testing::Values(
        AgainCase{"a book with a download cut short, then its full download",
                  {JanFebDownload, FebMarCut},
                  {FebMarDownload},
                  {JanFebDownload, FebMarDownload}},
        AgainCase{"a download cut short with its full download at once",
                  {},
                  {JanFebDownload, FebMarCut, FebMarDownload},
                  {JanFebDownload, FebMarDownload},
                  true},
        AgainCase{"a book cut short during a day, then the full download",
                  {during(), LaterCut},
                  {Later},
                  {during(), Later}},
        AgainCase{
            "a book cut short during a day, with the rest of the month, then the full download",
            {LaterCut, RestOfMarch},
            {Later},
            {Later, RestOfMarch}},
        AgainCase{"a book with a gap, with the downloads it was made from",
                  {JanDownload, MarDownload},
                  {JanDownload, MarDownload},
                  {JanDownload, MarDownload}},
        AgainCase{"a book with a gap, with a newer download",
                  {JanDownload, MarDownload},
                  {AprDownload},
                  {JanDownload, MarDownload, AprDownload}},
        AgainCase{"a book with a gap, with the download that fills it",
                  {JanDownload, MarDownload},
                  {FebDownload},
                  {JanDownload, FebDownload, MarDownload}}),
    [](const testing::TestParamInfo<AgainCase>& info) { return testName(info.param.name); });

// What the loader reads back from the written statement equals the join in memory, including
// texts with spaces, commas and quotes, at several sizes.
TEST(Join, WrittenStatementLoadsBackToTheSameTables) {
    // Zero and one row are edge sizes; 2,500 rows on consecutive days from 2023-01-01 run across
    // several year ends.
    for (int rows : {0, 1, 7, 2500}) {
        SCOPED_TRACE(rows);
        std::vector<std::string> first, second;
        long balance = 5000000;
        for (int i = 0; i < rows; ++i) {
            // Each row falls on its own day, the i-th day after 2023-01-01.
            const std::string date = std::to_string(statement::addDays(20230101, i));
            balance -= 100 + i;
            // The texts cover a double half-width space, a full-width space, a quoted field with a
            // comma and doubled quotes, a lone quote inside a field, and leading and trailing
            // spaces.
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

        std::string bytes;
        statement::writeJoinedStatement(
            result, [](std::u16string_view header) { return statement::toUtf8(header); },
            [&](std::string_view piece) { bytes += piece; });
        EXPECT_EQ(bytes.find("\n\r"), std::string::npos);
        // The loader reads UTF-16, so the written UTF-8 bytes are converted back before loading.
        const statement::LoadResult back = statement::loadStatement(statement::fromUtf8(bytes));
        // failure is dereferenced only in the message, which is built only when ok() is false.
        ASSERT_TRUE(back.ok()) << u8(back.failure->reason) << " line " << back.failure->line;
        EXPECT_EQ(back.headerCaptions, result.headerCaptions);
        EXPECT_EQ(back.headerCells, result.headerCells);
        EXPECT_EQ(back.detailCaptions, result.detailCaptions);
        // Every cell of the joined table must equal the cell read back, so quoting and spacing
        // must survive writing and loading.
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
    // The cases cover an empty list giving days 0 and 0, a one-day gap on the leap day 2024-02-29,
    // a year boundary with no gap, a gap from 1 December to 1 January, and a period nested in
    // another that leaves only 1 April uncovered. The input periods need not be in day order.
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

// 2024-02-29 falls on a Thursday, which appendDateText writes as (木).
TEST(JoinSteps, DateFormsOfOneCalendar) {
    std::u16string text;
    statement::appendSlashDay(text, 20240229);
    text += u' ';
    statement::appendKanjiDay(text, 20240229);
    text += u' ';
    statement::appendDateText(text, 2024, 2, 29);
    EXPECT_EQ(u8(text), "2024/02/29 2024年02月29日 2024/02/29(木)");
    EXPECT_TRUE(statement::isValidDate(2000, 2, 29));
    // 1900 is a century year not divisible by 400, so it has no 29 February, unlike 2000.
    EXPECT_FALSE(statement::isValidDate(1900, 2, 29));
    EXPECT_FALSE(statement::isValidDate(2024, 4, 31));
    EXPECT_EQ(statement::daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(statement::addDays(20241231, 1), 20250101);
}

TEST(JoinSteps, DateRangesNameOneOrMorePeriods) {
    using Periods = std::vector<statement::DayPeriod>;
    const struct {
        const char* text;
        Periods periods;
    } cases[] = {
        {"2024年01月01日～2024年02月27日", {{20240101, 20240227}}},
        {"2024年01月01日～2024年03月29日、2024年05月01日～2024年06月28日",
         {{20240101, 20240329}, {20240501, 20240628}}},
        {"2024年05月01日～2024年06月28日、2024年01月01日～2024年03月29日", // in any order
         {{20240101, 20240329}, {20240501, 20240628}}},
        {"2024年01月01日～2024年02月30日", {}},
        {"2024年03月01日～2024年02月01日", {}},
        {"2024年01月01日～2024年02月27日、2024年03月01日", {}},
        {"-", {}},
    };
    for (const auto& c : cases) {
        // Periods come back sorted by day, whatever their order in the text. Any invalid item,
        // such as 30 February, a reversed range, a lone date or no date, empties the whole result
        // rather than dropping that one item.
        EXPECT_EQ(statement::readPeriods(u16(c.text)), c.periods) << c.text;
        // Valid periods must survive a round trip through periodsText.
        if (!c.periods.empty())
            EXPECT_EQ(statement::readPeriods(statement::periodsText(c.periods)), c.periods)
                << c.text;
    }
}

TEST(JoinSteps, CoveredPeriodsLeaveOutUncoveredDaysAndEndBeforeGapsInTheBalance) {
    using Periods = std::vector<statement::DayPeriod>;
    const struct {
        const char* name;
        std::vector<statement::CoverageGap> uncovered;
        std::vector<statement::BalanceGap> balanceGaps;
        Periods periods;
    } cases[] = {
        {"whole", {}, {}, {{20240101, 20240630}}},
        {"a month uncovered",
         {{20240401, 20240430}},
         {},
         {{20240101, 20240331}, {20240501, 20240630}}},
        {"a balance gap across the uncovered month",
         {{20240401, 20240430}},
         {{20240329, 20240504}},
         {{20240101, 20240331}, {20240501, 20240630}}},
        {"a balance gap in covered days",
         {},
         {{20240304, 20240320}},
         {{20240101, 20240304}, {20240305, 20240630}}},
        {"a balance gap within a day", {}, {{20240304, 20240304}}, {{20240101, 20240630}}},
    };
    // A balance gap from day A to day B ends a covered period on A and starts the next on A + 1,
    // as 20240304 to 20240305 shows. A gap within one day splits nothing, and a gap that spans an
    // uncovered month adds no split beyond the uncovered one.
    for (const auto& c : cases)
        EXPECT_EQ(
            statement::join_steps::coveredPeriods(20240101, 20240630, c.uncovered, c.balanceGaps),
            c.periods)
            << c.name;
}

// So many gaps that naming them all would make a header line longer than the loader reads:
// the oldest are named as one, and the statement stays readable.
TEST(JoinSteps, HeaderNamesTooManyPeriodsAsFewerOldestFirst) {
    std::vector<statement::DayPeriod> periods;
    // There are 400 periods of 21 days, starting every 31 days from 2000-01-01, so each is
    // followed by a 10-day gap.
    for (int month = 0; month < 400; ++month) {
        const int day = statement::addDays(20000101, month * 31);
        periods.push_back({day, statement::addDays(day, 20)});
    }
    Download top{"top.csv", Jan, "2024年02月01日 09時00分", H.records(0, 3)};
    statement::JoinResult result;
    // The 3 and "99,100" passed here must come out as 明細件数 and 現在高, with 円 and 件 added.
    statement::join_steps::makeHeader(source(top), periods, 3, u"99,100", result);
    const std::u16string& range = result.headerCells[4];
    // The range is measured in UTF-16 code units against half of HeaderLineLimit.
    EXPECT_LE(range.size(), statement::HeaderLineLimit / 2);
    const auto named = statement::readPeriods(range);
    ASSERT_GT(named.size(), 10u);
    // The oldest periods are merged into one, which still starts where the first period started;
    // the newest period is kept exactly.
    EXPECT_EQ(named.front().first, periods.front().first);
    EXPECT_EQ(named.back(), periods.back());
    EXPECT_EQ(u8(result.headerCells[0]), "99,100円");
    EXPECT_EQ(u8(result.headerCells[5]), "3件");

    // Only the header is written here, since the result holds no rows; the loader must accept it
    // and read back the shortened range unchanged.
    const statement::LoadResult loaded = statement::loadStatement(u16(writtenText(result)));
    ASSERT_TRUE(loaded.ok()) << u8(loaded.failure->reason);
    EXPECT_EQ(loaded.headerCells[4], range);
}
