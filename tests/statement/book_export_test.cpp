/*
 * Tests the export of a loaded statement as bookkeeping files. Fixture records become statement
 * text, `loadStatement` reads it, and `bookHeaderOf` builds the header from the load's captions
 * and cells. `writeBook` then writes the rows as accounting CSV or OFX, and the helpers here split
 * that text into lines, FITIDs or ledger tags. Any header field the loader does not set, such as
 * `cutShort`, is copied in after `bookHeaderOf` and before export. The tests also cover reading
 * 出力日時, book file names, and `TransactionIds`, which must give each transaction the same FITID
 * across overlapping downloads, joined books, sorts and filters.
 */
#include "join_source_fixture.h"
#include "statement_fixture.h"

#include "statement/book_export.h"
#include "statement/join.h"
#include "statement/loader.h"
#include "statement/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

using fixture::u16;
using fixture::u8;

namespace {

// The export's own time. The empty-statement test expects it back as
// `<DTSERVER>20261213060708[0:GMT]`, so tests do not depend on the clock.
const statement::UtcTime Now{2026, 12, 13, 6, 7, 8};

// Keeps the load result with the header built from it, so a test can change the header (for
// example `cutShort`) before exporting.
struct Loaded {
    statement::LoadResult load;
    statement::BookHeader header;
};

// A failed load is recorded by `EXPECT_TRUE` with the loader's reason in UTF-8, but the function
// still builds a header and returns, so the test goes on with whatever was loaded.
Loaded load(const std::vector<std::string>& records,
            fixture::Period period = fixture::Period::Range) {
    Loaded l{statement::loadStatement(u16(fixture::statementText(records, period))), {}};
    EXPECT_TRUE(l.load.ok()) << (l.load.ok() ? "" : u8(l.load.failure->reason));
    l.header = statement::bookHeaderOf(l.load.headerCaptions, l.load.headerCells);
    return l;
}

// The encoder callback returns a view into `encoded`, which the next call overwrites, so each view
// is good only until the following piece is encoded. The tests pass an empty `included` when every
// row is to be exported.
std::string exportText(const Loaded& l, statement::BookFormat format,
                       const std::vector<bool>& included = {}) {
    // The texts in UTF-8 whatever the format: the encodings are the file writer's.
    std::string text;
    // Owns the bytes behind the view the encoder callback returns.
    std::string encoded;
    statement::writeBook(
        l.load.detail, included, format, l.header, Now,
        [&](std::u16string_view piece) -> std::string_view { return encoded = statement::toUtf8(piece); },
        [&](std::string_view bytes) { text += bytes; });
    return text;
}

// Splits on CR LF and drops the terminators, so "a\r\nb\r\n" gives {"a", "b"} and `start` ends at
// 6, the text's size. Text after the last CR LF is reported as a failure and left out.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // `end` is the next CR LF. Stepping `start` past its two bytes moves to the following line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return out;
}

// The FITIDs of an OFX text, in order.
std::vector<std::string> fitids(const std::string& ofx) {
    // Each FITID value runs from the end of its tag to the next '<'. If no '<' follows, `find`
    // gives npos and `substr` takes the rest of the text.
    std::vector<std::string> ids;
    for (std::size_t at = 0; (at = ofx.find("<FITID>", at)) != std::string::npos;) {
        // 7 is the length of "<FITID>", so the value starts right after the tag.
        at += 7;
        ids.push_back(ofx.substr(at, ofx.find('<', at) - at));
    }
    return ids;
}

// The accounting CSV's fixed first row of eight captions. Every accounting export, even an empty
// one, begins with it.
const std::string CsvHeader = "日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID";

// One bank record and the two outputs expected from it. The OFX part leaves out the FITID, which
// is tested apart.
struct RowCase {
    const char* name;
    std::string record;  // as the bank writes it
    std::string csv;     // the accounting CSV's row
    std::string ofx;     // the OFX transaction from TRNTYPE to the end of its texts
};

// Names the case in gtest output by its `name` alone, not as a dump of its fields.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class BookRows : public testing::TestWithParam<RowCase> {};

TEST_P(BookRows, AccountingCsvAndOfx) {
    const RowCase& c = GetParam();
    const Loaded l = load({c.record});
    EXPECT_EQ(lines(exportText(l, statement::BookFormat::Accounting)),
              (std::vector<std::string>{CsvHeader, c.csv}));
    const std::string ofx = exportText(l, statement::BookFormat::Ofx);
    // The transaction runs from `<STMTTRN>` up to, but not including, `</STMTTRN>`.
    const std::size_t from = ofx.find("<STMTTRN>");
    ASSERT_NE(from, std::string::npos);
    std::string row = ofx.substr(from, ofx.find("</STMTTRN>") - from);
    // The identity is tested on its own.
    const std::size_t id = row.find("<FITID>");
    // Removes the FITID tag and its value up to the next tag. Searching from `id + 1` skips the
    // tag's own '<', so the rest compares equal to "<STMTTRN>" plus the expected text.
    row.erase(id, row.find('<', id + 1) - id);
    EXPECT_EQ(row, "<STMTTRN>" + c.ofx);
}

// The cases show what the export does. It rewrites the day as YYYY/MM/DD, drops thousands
// separators, and joins 詳細１ and 詳細２ with a space, with no space when 詳細２ is empty. OFX takes NAME
// from 詳細２, or from 詳細１ when 詳細２ is empty, and makes payments DEBIT with a negative amount. Only
// the CSV doubles quotes and puts a quote mark before a leading = or @. Only the OFX escapes &, <
// and >. An ideographic space becomes an ASCII space in both.
INSTANTIATE_TEST_SUITE_P(
    Export, BookRows,
    testing::Values(
        RowCase{"receipt", "20240401,202404010000001,\"50,000\",,振込,カ）ミナモリ,\"1,284,567\"",
                "2024/04/01,50000,,1284567,振込 カ）ミナモリ,振込,カ）ミナモリ,202404010000001",
                "<TRNTYPE>CREDIT<DTPOSTED>20240401<TRNAMT>50000<NAME>カ）ミナモリ<MEMO>振込 "
                "カ）ミナモリ"},
        RowCase{"payment without 詳細２", "20240415,202404150000002,,\"1,500\",カード,,1283067",
                "2024/04/15,,1500,1283067,カード,カード,,202404150000002",
                "<TRNTYPE>DEBIT<DTPOSTED>20240415<TRNAMT>-1500<NAME>カード<MEMO>カード"},
        RowCase{"negative balance", "20240420,202404200000003,,\"12,000\",貸付,ﾃｲｷﾀﾝﾎﾟ,\"-2,300\"",
                "2024/04/20,,12000,-2300,貸付 ﾃｲｷﾀﾝﾎﾟ,貸付,ﾃｲｷﾀﾝﾎﾟ,202404200000003",
                "<TRNTYPE>DEBIT<DTPOSTED>20240420<TRNAMT>-12000<NAME>ﾃｲｷﾀﾝﾎﾟ<MEMO>貸付 ﾃｲｷﾀﾝﾎﾟ"},
        RowCase{"comma, quotes and markup in the texts",
                "20240421,202404210000004,,300,\"振込,手数料\",\"\"\"A&B\"\" <C>\",1000",
                "2024/04/21,,300,1000,\"振込,手数料 \"\"A&B\"\" "
                "<C>\",\"振込,手数料\",\"\"\"A&B\"\" <C>\",202404210000004",
                "<TRNTYPE>DEBIT<DTPOSTED>20240421<TRNAMT>-300<NAME>\"A&amp;B\" "
                "&lt;C&gt;<MEMO>振込,手数料 \"A&amp;B\" &lt;C&gt;"},
        RowCase{
            "ideographic space and half-width kana",
            "20240422,202404220000005,,\"10,355\",料　金,ﾃﾞﾝｷﾘﾖｳｷﾝ,\"355,320\"",
            "2024/04/22,,10355,355320,料 金 ﾃﾞﾝｷﾘﾖｳｷﾝ,料 金,ﾃﾞﾝｷﾘﾖｳｷﾝ,202404220000005",
            "<TRNTYPE>DEBIT<DTPOSTED>20240422<TRNAMT>-10355<NAME>ﾃﾞﾝｷﾘﾖｳｷﾝ<MEMO>料 金 ﾃﾞﾝｷﾘﾖｳｷﾝ"},
        RowCase{"a formula in a text, made text in the CSV",
                "20240423,202404230000006,,100,=1+1,@SUM(A1),900",
                "2024/04/23,,100,900,'=1+1 @SUM(A1),'=1+1,'@SUM(A1),202404230000006",
                "<TRNTYPE>DEBIT<DTPOSTED>20240423<TRNAMT>-100<NAME>@SUM(A1)<MEMO>=1+1 @SUM(A1)"}));

// With no rows the OFX still carries its header lines, account and balance, but no `<STMTTRN>`.
TEST(BookExport, EmptyStatementHasItsFrameAndBalance) {
    const Loaded l = load({});
    EXPECT_EQ(lines(exportText(l, statement::BookFormat::Accounting)), std::vector<std::string>{CsvHeader});
    const std::string ofx = exportText(l, statement::BookFormat::Ofx);
    // The OFX starts with an SGML header, and each of its lines ends in CR LF like the CSV's.
    EXPECT_TRUE(ofx.starts_with("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n")) << ofx;
    EXPECT_NE(ofx.find("ENCODING:UTF-8\r\nCHARSET:NONE\r\n"), std::string::npos);
    EXPECT_EQ(ofx.find("<STMTTRN>"), std::string::npos);
    EXPECT_NE(ofx.find("<DTSERVER>20261213060708[0:GMT]"), std::string::npos);
    EXPECT_NE(ofx.find("<BANKID>9900<ACCTID>10000-12345671<ACCTTYPE>SAVINGS"), std::string::npos);
    // The period ends, and the balance stands, at the statement's output time.
    EXPECT_NE(ofx.find("<DTSTART>20240510123400[+9:JST]<DTEND>20240510123400[+9:JST]"), std::string::npos);
    EXPECT_NE(ofx.find("<LEDGERBAL><BALAMT>1234567<DTASOF>20240510123400[+9:JST]</LEDGERBAL>"),
              std::string::npos);
    EXPECT_TRUE(ofx.ends_with("</OFX>\r\n"));
}

// A statement cut short (fewer rows than its 明細件数) states no balance its rows do not reach:
// the OFX ledger balance is the chain's last row's, as of its day, whatever the table's order
// or the rows exported; the accounting CSV has no balance of its own and stays as it is.
TEST(BookExport, LedgerBalanceOfAStatementCutShortIsItsLastRows) {
    // The balance and day of the last row loaded from `threeRecords` when the header's 明細件数 claims
    // more rows than are there.
    const std::string CutShortLedger = "<LEDGERBAL><BALAMT>1284067<DTASOF>20240501</LEDGERBAL>";
    const std::string HeaderLedger =
        "<LEDGERBAL><BALAMT>1234567<DTASOF>20240510123400[+9:JST]</LEDGERBAL>";
    // `counted` is written into the header as 明細件数, and `rows` is how many fixture records are
    // really kept. A case is cut short when `counted > rows`. `sort` is handed to
    // `sortDetailTable` as it stands. With no rows at all the header's own balance is expected.
    const struct {
        const char* name;
        std::size_t counted;
        std::size_t rows;
        int sort;
        std::vector<bool> included;
        std::string ledger;
    } cases[] = {
        {"whole", 3, 3, 0, {}, HeaderLedger},
        {"cut short", 5, 3, 0, {}, CutShortLedger},
        {"cut short, sorted by balance", 5, 3, -7, {}, CutShortLedger},
        {"cut short, its last row not exported", 5, 3, 0, {true, true, false}, CutShortLedger},
        {"cut short before the first row", 5, 0, 0, {}, HeaderLedger},
        {"cut short after the first row",
         5,
         1,
         0,
         {},
         "<LEDGERBAL><BALAMT>1284567<DTASOF>20240401</LEDGERBAL>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = fixture::threeRecords();
        // Keeps only the first `rows` of the three fixture records.
        const std::vector<std::string> records(all.begin(), all.begin() + std::ptrdiff_t(c.rows));
        std::string text = fixture::statementText(records);
        // `statementText` writes 明細件数 for the records it was given. The test replaces that count
        // with `counted`, so the header claims more rows than exist.
        const std::string count = "明細件数：" + std::to_string(c.rows) + "件";
        text.replace(text.find(count), count.size(),
                     "明細件数：" + std::to_string(c.counted) + "件");
        Loaded l{statement::loadStatement(u16(text)), {}};
        ASSERT_TRUE(l.load.ok());
        l.header = statement::bookHeaderOf(l.load.headerCaptions, l.load.headerCells);
        // `bookHeaderOf` works from the header cells alone, so whether the load came up short is
        // copied in here.
        l.header.cutShort = l.load.incomplete();
        EXPECT_EQ(l.header.cutShort, c.counted > c.rows);
        // Sorting before the export checks that the ledger balance follows the chain, not the
        // table's current order.
        statement::sortDetailTable(l.load.detail, c.sort);

        const std::string ofx = exportText(l, statement::BookFormat::Ofx, c.included);
        EXPECT_NE(ofx.find(c.ledger), std::string::npos) << ofx.substr(ofx.find("</BANKTRANLIST>"));
        // The same load with `cutShort` cleared must give byte-equal accounting CSV, so the flag
        // may change only the OFX.
        Loaded whole = l;
        whole.header.cutShort = false;
        EXPECT_EQ(exportText(l, statement::BookFormat::Accounting, c.included),
                  exportText(whole, statement::BookFormat::Accounting, c.included));
    }
}

// The base name is kept and the extension replaced, even an upper-case ".CSV". A name without an
// extension gets one added. Each format except OFX also adds its own suffix.
TEST(BookExport, FileNamesFollowTheStatement) {
    EXPECT_EQ(statement::bookFileName(u"ゆうちょ明細_2024年01-02月.CSV", statement::BookFormat::Accounting),
              u"ゆうちょ明細_2024年01-02月_freee.csv");
    EXPECT_EQ(statement::bookFileName(u"明細", statement::BookFormat::Ofx), u"明細.ofx");
    EXPECT_EQ(statement::bookFileName(u"明細.csv", statement::BookFormat::Yayoi),
              u"明細_yayoi.txt");
    EXPECT_EQ(statement::bookFileName(u"明細.csv", statement::BookFormat::HomeBank),
              u"明細_homebank.csv");
}

// The statement's 出力日時 written as the bank may write it, as it reaches the export (the
// loader has taken the header's spaces away) or as typed.
TEST(OutputTime, WesternAndEraFormsReadOthersDoNot) {
    // An empty `time` means the text must not be read. The era years map to Western years: 令和元年 is
    // 2019, 令和6年 is 2024, and 昭和64年 is 1989. Days outside an era's span, year 0, a missing era, an
    // invalid date or hour, and a missing time are all refused.
    const struct {
        std::u16string_view text;
        std::u16string_view time;
    } cases[] = {
        {u"2024年02月29日 09時12分", u"20240229091200"},
        {u"2025年04月01日10時17分", u"20250401101700"},
        {u"2025/04/01 10:17:05", u"20250401101705"},
        {u"2025年04月01日 10時17分30秒", u"20250401101730"},
        {u"令和 6 年 05 月 01 日 13 時 45 分", u"20240501134500"},
        {u"令和6年05月01日13時45分", u"20240501134500"},
        {u"令和６年５月１日　１３時４５分", u"20240501134500"},
        {u"令和元年05月01日00時00分", u"20190501000000"},
        {u"平成31年04月30日23時59分", u"20190430235900"},
        {u"平成元年01月08日09時00分", u"19890108090000"},
        {u"昭和64年01月07日09時00分", u"19890107090000"},
        {u"令和元年04月30日10時00分", u""}, // before 令和 began
        {u"平成31年05月01日10時00分", u""}, // 平成 had ended
        {u"令和0年05月01日10時00分", u""},
        {u"6年05月01日13時45分", u""}, // a year without its era is no year
        {u"2024年02月30日09時12分", u""},
        {u"2024年02月29日24時00分", u""},
        {u"2024年02月29日", u""},
        {u"大正5年05月01日13時45分", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement::outputTimeOf(c.text), c.time) << u8(c.text);
}

// Relies on `statementText` writing exactly this 出力日時 line. If it did not, `find` would give npos
// and `replace` would throw.
std::string withOutputTime(const std::vector<std::string>& records, const std::string& outputTime) {
    std::string text = fixture::statementText(records);
    const std::string line = "出力日時：2024年05月10日 12時34分";
    text.replace(text.find(line), line.size(), "出力日時：" + outputTime);
    return text;
}

// A readable 出力日時 becomes the period's end and the balance's date, with the JST offset. Otherwise
// both fall back to the last row's day, 20240415, with no time. DTSTART is always the first row's
// day here.
TEST(BookExport, OfxTakesTheEraTimeOrElseTheLastDay) {
    const std::vector<std::string> records{
        fixture::record("20240401", "0000001", "500", "", "振込", "ミナモリ", "9500"),
        fixture::record("20240415", "0000002", "", "200", "カード", "", "9300"),
    };
    const struct {
        std::string outputTime;
        std::string asOf;
    } cases[] = {
        {"令和 6 年 05 月 01 日 13 時 45 分", "20240501134500[+9:JST]"},
        {"令和6年05月01日13時45分", "20240501134500[+9:JST]"},
        {"6年05月01日13時45分", "20240415"},
        {"不明", "20240415"},
    };
    for (const auto& c : cases) {
        Loaded l{statement::loadStatement(u16(withOutputTime(records, c.outputTime))), {}};
        ASSERT_TRUE(l.load.ok());
        l.header = statement::bookHeaderOf(l.load.headerCaptions, l.load.headerCells);
        const std::string ofx = exportText(l, statement::BookFormat::Ofx);
        EXPECT_NE(ofx.find("<DTSTART>20240401<DTEND>" + c.asOf + "\r\n"), std::string::npos)
            << c.outputTime;
        EXPECT_NE(ofx.find("<DTASOF>" + c.asOf + "</LEDGERBAL>"), std::string::npos)
            << c.outputTime;
    }
}

TEST(BookExport, OfxNameIsTheCounterpartyCutBetweenCharacters) {
    // A counterparty of 100 characters ending in characters outside the BMP.
    std::string counterparty;
    for (int i = 0; i < 30; ++i)
        counterparty += "ア";
    for (int i = 0; i < 70; ++i)
        counterparty += "\U00020BB7";
    const Loaded l =
        load({fixture::record("20240401", "0000001", "500", "", "振込", counterparty, "9500")});
    const std::string ofx = exportText(l, statement::BookFormat::Ofx);
    // Adding 6 skips the "<NAME>" tag itself.
    const std::size_t at = ofx.find("<NAME>") + 6;
    const std::string name = ofx.substr(at, ofx.find('<', at) - at);
    // 30 three-byte characters, then the four-byte ones while 96 bytes allow: 1.
    std::string expected;
    for (int i = 0; i < 30; ++i)
        expected += "ア";
    expected += "\U00020BB7";
    EXPECT_EQ(name, expected);
    const std::size_t memoAt = ofx.find("<MEMO>") + 6;
    const std::string memo = ofx.substr(memoAt, ofx.find('<', memoAt) - memoAt);
    EXPECT_EQ(memo, "振込 " + counterparty) << "MEMO takes the whole 摘要 within 255 characters";
}

// A history of four days; day 3 has a withdrawal and its return, so two of its rows are alike
// in everything but their IDs.
std::vector<std::string> history(const std::string& seqPrefix) {
    // Builds one record with its ID as `seqPrefix` plus `n`, and 詳細２ left empty.
    auto r = [&](const char* date, int n, const char* in, const char* out, const char* d1,
                 const char* balance) {
        return fixture::record(date, seqPrefix + std::to_string(n), in, out, d1, "", balance);
    };
    // Rows 4 and 6 are both a 300 withdrawal by カード that leaves 9000, so only their IDs tell them
    // apart.
    return {
        r("20240401", 1, "", "1000", "ＡＴＭ", "9000"),
        r("20240401", 2, "500", "", "振込", "9500"),
        r("20240402", 3, "", "200", "カード", "9300"),
        r("20240403", 4, "", "300", "カード", "9000"),
        r("20240403", 5, "300", "", "カード", "9300"),
        r("20240403", 6, "", "300", "カード", "9000"),
        r("20240404", 7, "", "100", "料　金", "8900"),
    };
}

// The FITIDs of each transaction, by its date, content and occurrence, over several exports.
std::map<std::string, std::string> idsByRecord(const Loaded& l) {
    // Assumes every row was exported, so the Nth FITID belongs to table row N.
    const std::vector<std::string> ids = fitids(exportText(l, statement::BookFormat::Ofx));
    std::map<std::string, std::string> byRecord;
    std::map<std::string, int> seen;
    EXPECT_EQ(ids.size(), l.load.detail.rowCount());
    for (std::size_t r = 0; r < ids.size(); ++r) {
        // Column 1 is left out of the key, so downloads with renumbered IDs give the same key for
        // the same transaction.
        std::string key;
        for (const int c : {0, 2, 3, 4, 5, 6})
            key += u8(l.load.detail.cell(r, c)) + "|";
        // Counts repeats of a key, so the two alike rows of 2024/04/03 get keys ending in 1 and 2.
        key += std::to_string(++seen[key]);
        byRecord[key] = ids[r];
    }
    return byRecord;
}

TEST(TransactionIds, SameInOverlappingDownloadsWithRenumberedIds) {
    const std::vector<std::string> all = history("000000");
    // The first download was made during 2024/04/03: it holds that day's first row only. The
    // second holds the whole day, under other IDs.
    const Loaded first = load({all.begin(), all.begin() + 4});
    const std::vector<std::string> renumbered = history("999999");
    const Loaded second = load({renumbered.begin() + 2, renumbered.end()});

    const auto a = idsByRecord(first);
    const auto b = idsByRecord(second);
    std::set<std::string> distinct;
    int shared = 0;
    // A record found in both downloads must keep its FITID. A record only in the second must not
    // reuse any FITID of the first.
    for (const auto& [record, id] : b) {
        distinct.insert(id);
        if (const auto found = a.find(record); found != a.end()) {
            EXPECT_EQ(found->second, id) << record;
            ++shared;
        } else {
            EXPECT_TRUE(std::ranges::none_of(a, [&](const auto& p) { return p.second == id; })) << id;
        }
    }
    EXPECT_EQ(shared, 2); // 2024/04/02 and the first row of 2024/04/03
    EXPECT_EQ(distinct.size(), b.size()) << "the alike rows of 2024/04/03 differ";
    // The map is ordered by key, and the key starts with the date, so the first entry is the
    // 2024/04/02 row. Its FITID starts with that day.
    EXPECT_EQ(b.begin()->second.substr(0, 9), "20240402-");

    // Exported alone, the second of the alike rows keeps its place in its day.
    std::vector<bool> onlySecond(all.size(), false);
    // Index 5 is record 6, the second of the alike rows. Its "-2" shows that repeats are counted
    // over the whole table, not only over the exported rows.
    onlySecond[5] = true;
    const std::vector<std::string> alone = fitids(exportText(load(all), statement::BookFormat::Ofx, onlySecond));
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(alone[0].ends_with("-2")) << alone[0];
    EXPECT_EQ(alone[0], fitids(exportText(load(all), statement::BookFormat::Ofx))[5]);
}

TEST(TransactionIds, SameInJoinedBookSortedOrFilteredExport) {
    const std::vector<std::string> all = history("000000");
    const std::vector<std::string> firstRecords(all.begin(), all.begin() + 4);
    const std::vector<std::string> secondRecords(all.begin() + 2, all.end());
    // Each download covers the days of its own rows: the first was made during 2024/04/03.
    std::vector<statement::JoinSource> sources;
    sources.push_back(fixture::joinSourceOf(
        u"a.csv", u16(fixture::statementText(firstRecords, fixture::Period::Whole))));
    sources.push_back(fixture::joinSourceOf(
        u"b.csv", u16(fixture::statementText(secondRecords, fixture::Period::Whole))));
    const statement::JoinResult joined = statement::joinStatements(std::move(sources));
    ASSERT_TRUE(joined.joined()) << u8(joined.message);
    std::string book;
    statement::writeJoinedStatement(
        joined, [](std::u16string_view header) { return statement::toUtf8(header); },
        [&](std::string_view piece) { book += piece; });
    Loaded whole{statement::loadStatement(u16(book)), {}};
    ASSERT_TRUE(whole.load.ok());
    whole.header = statement::bookHeaderOf(whole.load.headerCaptions, whole.load.headerCells);

    // A direct load of all rows, the joined book and each download alone must all give the same
    // FITID for the same key.
    const auto direct = idsByRecord(load(all));
    EXPECT_EQ(idsByRecord(whole), direct);
    for (const auto& part : {idsByRecord(load(firstRecords)), idsByRecord(load(secondRecords))})
        for (const auto& [record, id] : part)
            EXPECT_EQ(direct.at(record), id) << record;

    // Sorted by amount and filtered to two rows, the table still gives each its identity.
    std::vector<std::string> rows = all;
    // Removes record 6, so no two rows are alike and each FITID follows from its record.
    rows.erase(rows.begin() + 5);
    Loaded sorted = load(rows);
    const std::vector<std::string> unsortedIds = fitids(exportText(sorted, statement::BookFormat::Ofx));
    statement::sortDetailTable(sorted.load.detail, -3);
    std::vector<bool> included(rows.size(), false);
    // Picks two rows after sorting. They are expected to come out as the 4th and 6th FITIDs of the
    // unsorted export, records 0000004 and 0000007.
    included[3] = included[5] = true;
    const std::string ofx = exportText(sorted, statement::BookFormat::Ofx, included);
    EXPECT_EQ(fitids(ofx), (std::vector<std::string>{unsortedIds[3], unsortedIds[5]}));
    // A sorted table with no filter still writes its transactions, and their FITIDs, in the
    // chain's order.
    EXPECT_EQ(fitids(exportText(sorted, statement::BookFormat::Ofx)), unsortedIds) << "in the chain's order";
    // DTSTART is the first exported row's day (record 4, 2024/04/03), not the statement's first
    // day.
    EXPECT_NE(ofx.find("<DTSTART>20240403<DTEND>"), std::string::npos) << "the first exported day";
    const std::vector<std::string> csv = lines(exportText(sorted, statement::BookFormat::Accounting, included));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_TRUE(csv[1].ends_with("0000004")) << csv[1];
    EXPECT_TRUE(csv[2].ends_with("0000007")) << csv[2];
}

TEST(TransactionIds, SettledSpacesAndPlainAmounts) {
    // The same transaction as a statement and as a book written from one read back: spaces
    // halved once more, amounts with or without separators.
    statement::TransactionIds a;
    // Separate objects, since each one counts its own repeats. Two rows sent to one object would
    // get "-1" and "-2".
    statement::TransactionIds b;
    // The pair differs in ID, thousands separators, and the spacing of 詳細２ (four spaces against an
    // ideographic space plus a trailing one) yet gets one identity. `other` drops a letter of 詳細２
    // and must differ.
    const std::u16string_view first[] = {u"2024/04/01(月)", u"1", u"1,000", u"", u"振込", u"ヤマダ    タロウ", u"12,000"};
    const std::u16string_view second[] = {u"2024/04/01(月)", u"2", u"1000", u"", u"振込", u"ヤマダ　タロウ ", u"12000"};
    const std::u16string_view other[] = {u"2024/04/01(月)", u"2", u"1000", u"", u"振込", u"ヤマダ タロ", u"12000"};
    const std::u16string id(a.next(first));
    EXPECT_EQ(id, b.next(second));
    EXPECT_NE(id, statement::TransactionIds().next(other));
    EXPECT_TRUE(id.starts_with(u"20240401-")) << u8(id);
    EXPECT_TRUE(id.ends_with(u"-1")) << u8(id);
    // "20240401-" is 9 characters, then 16 hex digits of the hash, then "-1".
    EXPECT_EQ(id.size(), 9u + 16 + 2);
}

TEST(TransactionIds, TheHashTheReadmeGives) {
    // Importers remember identities from earlier exports: the hash must stay FNV-1a over the
    // UTF-8 text "day␟in␟out␟詳細１␟詳細２␟balance" (values worked out apart from this program),
    // a character outside the BMP as its four bytes and a lone surrogate as U+FFFD.
    const struct {
        // The cells in table order: day, ID, in, out, 詳細１, 詳細２, balance.
        std::array<std::u16string_view, 7> cells;
        std::u16string_view id;
    } cases[] = {
        {{u"2024/04/01(月)", u"7", u"1,000", u"", u"振込", u"ヤマダ　 タロウ", u"12,000"},
         u"20240401-9a9a718fc9bc8b6a-1"},
        {{u"2024/04/02(火)", u"8", u"", u"500", u"\U00020BB7野家", u"\xD800", u"-300"},
         u"20240402-c8edd8c52c96cc26-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement::TransactionIds().next(c.cells), c.id);
}

} // namespace

namespace {

TEST(TransactionIds, CountAlikeRowsInAnyOrderAndInLongDays) {
    // Twenty alike rows in one day (more than a day usually has), and a chain that goes back
    // to an earlier day: every row still its own identity, alike rows counted on.
    statement::TransactionIds ids;
    // Every call goes to the one `ids`, so repeats build up across calls.
    auto row = [&](const char16_t* date, const char16_t* detail) {
        const std::u16string_view cells[] = {date, u"1", u"", u"100", detail, u"", u"900"};
        return std::u16string(ids.next(cells));
    };
    std::set<std::u16string> seen;
    // Twenty alike rows on one day get suffixes -1 to -20.
    for (int i = 1; i <= 20; ++i) {
        const std::u16string id = row(u"2024/04/02(火)", u"ＡＴＭ");
        EXPECT_TRUE(id.ends_with(u"-" + statement::toDecimal(i))) << u8(id);
        seen.insert(id);
    }
    // A row on an earlier day starts its own count at -1.
    const std::u16string earlier = row(u"2024/04/01(月)", u"ＡＴＭ");
    EXPECT_TRUE(earlier.starts_with(u"20240401-") && earlier.ends_with(u"-1")) << u8(earlier);
    // Returning to 2024/04/02 goes on from 20 to -21. The earlier day's row did not reset that
    // day's count.
    const std::u16string again = row(u"2024/04/02(火)", u"ＡＴＭ");
    EXPECT_TRUE(again.ends_with(u"-21")) << u8(again);
    seen.insert(earlier);
    seen.insert(again);
    // The 20 rows of 04/02, the earlier row and the -21 row: all 22 identities differ.
    EXPECT_EQ(seen.size(), 22u);
}

} // namespace
