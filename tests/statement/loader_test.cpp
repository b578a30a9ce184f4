/*
 * Tests loading a bank statement. The text has a header block of colon-separated lines, a record
 * header line of captions, then transaction lines of seven comma-separated fields. Most tests go
 * through statement::loadStatement. Others feed the incremental StatementParser in pieces and call
 * finish, then require the same result as a whole load. Outcome turns a LoadResult into comparable
 * UTF-8 strings. Failure lines are zero-based file lines, and inputs are built with the fixture
 * helpers headerLines, record, statementText and joinLines.
 */
#include "statement_fixture.h"

#include "statement/loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using fixture::Period;
using fixture::u16;
using fixture::u8;
using statement::FailureKind;
using statement::LoadResult;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The fixtures are written in UTF-8, while loadStatement takes UTF-16.
LoadResult load(const std::string& utf8) {
    return statement::loadStatement(u16(utf8));
}

std::vector<std::string> texts(const std::vector<std::u16string>& cells) {
    std::vector<std::string> out;
    for (const auto& cell : cells)
        out.push_back(u8(cell));
    return out;
}

// The captions of the fixture's record header line, as loaded after trimming.
const std::vector<std::string> DetailCaptions{"取引日",         "入出金明細ID", "受入金額（円）",
                                              "払出金額（円）", "詳細１",       "詳細２",
                                              "現在（貸付）高"};

// Loaded cells of fixture::threeRecords: each date becomes yyyy/mm/dd with its weekday, amounts
// gain thousands separators, and an empty amount or detail stays empty.
const Rows ThreeRows{
    {"2024/04/01(月)", "202404010000001", "50,000", "", "振込", "ヤマダ タロウ", "1,284,567"},
    {"2024/04/15(月)", "202404150000002", "", "1,500", "カード", "スーパー ミナモ", "1,283,067"},
    {"2024/05/01(水)", "202405010000003", "1,000", "", "利息", "", "1,284,067"},
};

// Everything a load leaves behind, in a form that compares and prints.
struct Outcome {
    // Header captions, header cells and detail captions, converted to UTF-8.
    std::vector<std::string> headerCaptions, headerCells, detailCaptions;
    Rows rows;
    // Empty when the load succeeded.
    std::optional<FailureKind> kind;
    std::string reason;
    std::size_t line = 0;
    // The defaulted comparison checks every field, so two loads match only if all texts and the
    // failure agree.
    bool operator==(const Outcome&) const = default;
};

// Prints only counts and the failure, which keeps gtest's mismatch messages short.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{rows " << o.rows.size() << ", header cells " << o.headerCells.size();
    if (o.kind)
        *os << ", failure " << int(*o.kind) << " line " << o.line << " " << o.reason;
    *os << "}";
}

Outcome outcomeOf(const LoadResult& r) {
    Outcome o{texts(r.headerCaptions),
              texts(r.headerCells),
              texts(r.detailCaptions),
              fixture::tableTexts(r.detail),
              std::nullopt,
              "",
              0};
    if (r.failure) {
        o.kind = r.failure->kind;
        o.reason = u8(r.failure->reason);
        o.line = r.failure->line;
    }
    return o;
}

TEST(Loader, ReadsHeaderBlockAndRecordsOfAStatementWithDateRange) {
    // Five header captions against six header cells: the balance cell comes first and has no
    // caption here, and 日付指定 yields two cells, its kind 期間指定 and the date-range line.
    const LoadResult r = load(fixture::statementText(fixture::threeRecords()));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(texts(r.headerCaptions),
              (std::vector<std::string>{"出力日時", "お客さま口座番号", "照会対象", "日付指定",
                                        "明細件数"}));
    // The balance joins the second and third parts of its value; spaces leave header values.
    EXPECT_EQ(texts(r.headerCells),
              (std::vector<std::string>{"1,234,567円", "2024年05月10日12時34分", "10000-12345671",
                                        "期間指定", "2024年04月01日～2024年05月31日", "3件"}));
    EXPECT_EQ(texts(r.detailCaptions), DetailCaptions);
    EXPECT_EQ(fixture::tableTexts(r.detail), ThreeRows);
    // A freshly loaded row starts unchecked.
    for (std::size_t row = 0; row < r.detail.rowCount(); ++row)
        EXPECT_FALSE(r.detail.checked(row));
}

// A whole-period file has no date-range line; the loader puts "-" in that cell, so there are still
// six header cells.
TEST(Loader, WholePeriodInsertsDateRangeDash) {
    const LoadResult r = load(fixture::statementText(fixture::threeRecords(), Period::Whole));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(texts(r.headerCaptions),
              (std::vector<std::string>{"出力日時", "お客さま口座番号", "照会対象", "日付指定",
                                        "明細件数"}));
    EXPECT_EQ(texts(r.headerCells),
              (std::vector<std::string>{"1,234,567円", "2024年05月10日12時34分", "10000-12345671",
                                        "全期間", "-", "3件"}));
    EXPECT_EQ(texts(r.detailCaptions), DetailCaptions);
    EXPECT_EQ(fixture::tableTexts(r.detail), ThreeRows);
}

TEST(Loader, HeaderLinesLoseEverySpaceBeforeTheirKeyAndValueAreCut) {
    // headerLines returns the lines as a vector, so single lines can be replaced by index before
    // joining.
    auto lines = fixture::headerLines(Period::Whole);
    lines[2] = " 出力 日時 ：　2024年 05月10日  ";
    lines[3] = "お客さま口座番号： 10000 - 12345671 ";
    // Every space goes, inside the value too: "全 期 間" reads as 全期間, and "2024年 05月10日" becomes
    // "2024年05月10日".
    lines[4] = "照会対象：　全 期 間　"; // still the whole period once the spaces are gone
    lines[5] = "明細件数：3 件";
    const LoadResult r = load(fixture::joinLines(lines));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(texts(r.headerCaptions),
              (std::vector<std::string>{"出力日時", "お客さま口座番号", "照会対象", "日付指定",
                                        "明細件数"}));
    EXPECT_EQ(texts(r.headerCells),
              (std::vector<std::string>{"1,234,567円", "2024年05月10日", "10000-12345671", "全期間",
                                        "-", "3件"}));
}

// The balance value is split like a CSV line, with "-12,000" as one quoted part; parts two and
// three are joined into "-12,000円", and part one and anything after part three are dropped.
TEST(Loader, BalanceIgnoresFirstAndFurtherParts) {
    auto lines = fixture::headerLines(Period::Range);
    lines[1] = "現在高：ignored,\"-12,000\",円,extra,more";
    const LoadResult r = load(fixture::joinLines(lines));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(u8(r.headerCells.at(0)), "-12,000円");
}

// The range line's own text is kept as the fifth cell; the statement has no records, so the table
// is empty.
TEST(Loader, PeriodKeepsItsOwnDateRangeLine) {
    auto lines = fixture::headerLines(Period::Range);
    lines[5] = "日付指定：2024年04月01日～2024年04月30日";
    const LoadResult r = load(fixture::joinLines(lines));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(u8(r.headerCells.at(4)), "2024年04月01日～2024年04月30日");
    EXPECT_TRUE(r.detail.empty());
}

// Both layouts load with zero records and still give the record captions and all six header cells.
TEST(Loader, FileWithoutRecordLinesLoadsWithNoRows) {
    for (Period period : {Period::Whole, Period::Range}) {
        SCOPED_TRACE(period == Period::Whole ? "whole" : "range");
        const LoadResult r = load(fixture::statementText({}, period));
        ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
        EXPECT_EQ(r.detail.rowCount(), 0u);
        EXPECT_EQ(texts(r.detailCaptions), DetailCaptions);
        EXPECT_EQ(r.headerCells.size(), 6u);
    }
}

// Spaces and tabs are trimmed from each caption, and captions past the seventh are dropped.
TEST(Loader, RecordHeaderCaptionsAreTrimmedAndAtMostSeven) {
    auto lines = fixture::headerLines(Period::Range);
    lines[7] = " 日付 ,\tID\t,入,出,詳1,詳2,残高,余分,もっと";
    const LoadResult r = load(fixture::joinLines(lines));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(texts(r.detailCaptions),
              (std::vector<std::string>{"日付", "ID", "入", "出", "詳1", "詳2", "残高"}));
}

TEST(Loader, SpacesAreHalvedInOnePassThenDetailTextsTrimmed) {
    struct Case {
        const char* field;
        const char* cell;
    } cases[] = {
        {"A B", "A B"},       {"A  B", "A B"},  {"A   B", "A  B"}, // three spaces: one pair and one
                                                                   // left over
        {"A    B", "A  B"},                                        // the pass does not repeat
        {"A     B", "A   B"}, {"A　B", "A B"},                     // ideographic space
        {"A　　B", "A B"},    {"A　 B", "A B"},                    // mixed run counts as one run
        {"A 　 　B", "A  B"}, {"  A  ", "A"},   {"　A　", "A"},    {"\"  A  \"", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The same text goes into both detail fields so that both columns can be compared with one
        // expected cell.
        const std::string line =
            fixture::record("20240401", "0000001", "100", "", c.field, c.field, "100");
        const LoadResult r = load(fixture::statementText({line}));
        ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
        ASSERT_EQ(r.detail.rowCount(), 1u);
        // The out amount is empty, yet both cells equal c.cell, so subItem 3 and 4 are the two
        // detail texts.
        EXPECT_EQ(u8(r.detail.subItem(0, 3)), c.cell);
        EXPECT_EQ(u8(r.detail.subItem(0, 4)), c.cell);
    }
}

// normalizeLine replaces out rather than appending to it, and gives an empty result for empty
// input. Runs here: 2 give 1, 3 give 2, two ideographic give 1, and a mixed run of 3 gives 2.
TEST(Loader, NormaliseLineHalvesRunsAndFoldsIdeographicSpaces) {
    std::u16string out = u"leftover";
    statement::normalizeLine(u"a  b   c\u3000\u3000d\u3000 \u3000e", out);
    EXPECT_EQ(out, u"a b  c d  e");
    statement::normalizeLine(u"", out);
    EXPECT_EQ(out, u"");
}

// LF, CR, CR LF, a mix of all three, and a missing final break must each give exactly the outcome
// of the plain CR LF text.
TEST(Loader, EveryLineBreakFormGivesTheSameStatement) {
    const Outcome expected = outcomeOf(load(fixture::statementText(fixture::threeRecords())));
    ASSERT_FALSE(expected.kind);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", fixture::statementText(fixture::threeRecords(), Period::Range, "\n")},
        {"CR", fixture::statementText(fixture::threeRecords(), Period::Range, "\r")},
        {"no final break",
         [] {
             std::string t = fixture::statementText(fixture::threeRecords());
             // Drops the two characters of the final CR LF.
             t.resize(t.size() - 2);
             return t;
         }()},
        {"mixed",
         [] {
             std::string t;
             // Line i ends with eols[i % 3], so every kind of break appears between headers and
             // between records.
             const char* eols[] = {"\r\n", "\n", "\r"};
             auto lines = fixture::headerLines(Period::Range);
             for (const auto& rec : fixture::threeRecords())
                 lines.push_back(rec);
             for (std::size_t i = 0; i < lines.size(); ++i)
                 t += lines[i] + eols[i % 3];
             return t;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(load(c.text)), expected);
    }
}

// One break at the end adds no line, but a second makes an empty record line; it fails the field
// count right after the third record, and the rows already read are discarded.
TEST(Loader, EmptyLineAfterTheLastRecordFails) {
    // A break at the very end adds no line, but a second one makes an empty record line.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        const LoadResult r =
            load(fixture::statementText(fixture::threeRecords(), Period::Range, eol) + eol);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->kind, FailureKind::FieldCount);
        EXPECT_EQ(r.failure->line, fixture::firstRecordLine(Period::Range) + 3);
        EXPECT_EQ(r.detail.rowCount(), 0u);
    }
}

TEST(Loader, CrLfTogetherIsOneBreakButLfCrIsTwo) {
    // LF then CR is two breaks, so an empty line stands between the two records and fails as the
    // second record line.
    const std::string records = fixture::threeRecords()[0] + "\n\r" + fixture::threeRecords()[1];
    const LoadResult r = load(fixture::statementText({records}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->kind, FailureKind::FieldCount);
    EXPECT_EQ(r.failure->line, fixture::firstRecordLine(Period::Range) + 1);
}

// The texts fed in pieces: mixed line breaks, the whole period and a failure on a later line,
// so that line numbers and the inserted line are exercised at every cut.
std::vector<std::string> pieceTexts() {
    // Whole-period header lines plus the three records, ended in turn by CR LF, CR, LF and CR LF.
    std::string mixed;
    auto lines = fixture::headerLines(Period::Whole);
    for (const auto& rec : fixture::threeRecords())
        lines.push_back(rec);
    const char* eols[] = {"\r\n", "\r", "\n", "\r\n"};
    for (std::size_t i = 0; i < lines.size(); ++i)
        mixed += lines[i] + eols[i % 4];
    auto failing = fixture::threeRecords();
    // A February 30 record placed third fails the load after two good records.
    failing.insert(failing.begin() + 2, "20240230,202402300000009,1,,a,b,1");
    // The second text is the first without its last character, which belongs to its final line
    // break; the last, "a\r\nb\rc", is too short for a header block.
    return {mixed, mixed.substr(0, mixed.size() - 1),
            fixture::statementText(failing, Period::Range, "\r"), "a\r\nb\rc"};
}

// Every cut position from 0 to the end, with an empty feed between the halves, must give the
// whole-text outcome; cuts that land inside a CR LF test that the pair still counts as one break.
TEST(StatementParser, TextCutAnywhereParsesAsOnePiece) {
    for (const std::string& utf8 : pieceTexts()) {
        const std::u16string text = u16(utf8);
        const Outcome whole = outcomeOf(statement::loadStatement(text));
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(cut);
            statement::StatementParser parser;
            parser.feed(std::u16string_view(text).substr(0, cut));
            parser.feed(u"");
            parser.feed(std::u16string_view(text).substr(cut));
            ASSERT_EQ(outcomeOf(parser.finish()), whole);
        }
        // Feeds one UTF-16 unit per call, the most cuts a text can have.
        statement::StatementParser parser(text.size());
        for (char16_t unit : text)
            parser.feed(std::u16string_view(&unit, 1));
        EXPECT_EQ(outcomeOf(parser.finish()), whole) << "one unit at a time";
    }
}

// failed() turns true as soon as the failing line has been fed, before finish; the good line fed
// afterwards neither adds a row nor replaces the DateInvalid failure.
TEST(StatementParser, ReportsFailureAsSoonAsALineFails) {
    statement::StatementParser parser;
    parser.feed(u16(fixture::statementText({"20240230,202402300000001,1,,a,b,1"})));
    EXPECT_TRUE(parser.failed());
    parser.feed(u16("20240401,202404010000001,1,,a,b,1\r\n"));
    const LoadResult r = parser.finish();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->kind, FailureKind::DateInvalid);
    EXPECT_EQ(r.detail.rowCount(), 0u);
}

// One record line that must load, and its seven loaded cells.
struct RecordCase {
    const char* name;
    std::string line;
    std::vector<std::string> cells;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class GoodRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(GoodRecord, LoadsAsOneRow) {
    const RecordCase& c = GetParam();
    // The record is the statement's only one.
    const LoadResult r = load(fixture::statementText({c.line}));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    ASSERT_EQ(r.detail.rowCount(), 1u);
    EXPECT_EQ(fixture::rowTexts(r.detail, 0), c.cells);
}

// Accepted forms: trailing commas are stripped, so nine fields become seven; quoted amounts may
// hold commas; amounts run from -2147483648 to 2147483647, with signs, padding spaces and leading
// zeros read away ("-0" gives "0"); only the ID's first eight characters are tied to the date;
// dates from year 1 to 9999, across leap days and before 1970, all get their weekday.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodRecord,
    testing::Values(
        RecordCase{"TrailingCommasRemoved",
                   "20240401,202404010000001,50000,,振込,,1000,,",
                   {"2024/04/01(月)", "202404010000001", "50,000", "", "振込", "", "1,000"}},
        RecordCase{"QuotedAmountsWithCommas",
                   "20240401,202404010000001,\"1,234,567\",\"12,000\",a,b,\"2,147,483,647\"",
                   {"2024/04/01(月)", "202404010000001", "1,234,567", "12,000", "a", "b",
                    "2,147,483,647"}},
        RecordCase{"AmountRangeEdges",
                   "20240401,202404010000001,2147483647,-2147483648,a,b,-2147483648",
                   {"2024/04/01(月)", "202404010000001", "2,147,483,647", "-2,147,483,648", "a",
                    "b", "-2,147,483,648"}},
        RecordCase{"AmountsSignedSpacedAndZeroPadded",
                   "20240401,202404010000001, +500 ,0001000,a,b,-0",
                   {"2024/04/01(月)", "202404010000001", "500", "1,000", "a", "b", "0"}},
        RecordCase{"ManyLeadingZeros",
                   "20240401,202404010000001,000000000000000000000001000,,a,b,"
                   "00000000000000000000000000005",
                   {"2024/04/01(月)", "202404010000001", "1,000", "", "a", "b", "5"}},
        RecordCase{
            "FieldsTrimmedAndQuoted",
            " 20240401 ,\t202404010000001 , 1 ,,\" 振込 \",\"He said \"\"hi\"\", ok\",9",
            {"2024/04/01(月)", "202404010000001", "1", "", "振込", "He said \"hi\", ok", "9"}},
        RecordCase{"IdTailIsFree",
                   "20240401,20240401ABCDEFG,,1,a,b,9",
                   {"2024/04/01(月)", "20240401ABCDEFG", "", "1", "a", "b", "9"}},
        RecordCase{"LeapDay",
                   "20240229,202402290000001,1,,a,b,9",
                   {"2024/02/29(木)", "202402290000001", "1", "", "a", "b", "9"}},
        RecordCase{"LeapDayOfA400Year",
                   "20000229,200002290000001,1,,a,b,9",
                   {"2000/02/29(火)", "200002290000001", "1", "", "a", "b", "9"}},
        RecordCase{"FirstYear",
                   "00010101,000101010000001,1,,a,b,9",
                   {"0001/01/01(月)", "000101010000001", "1", "", "a", "b", "9"}},
        RecordCase{"LastYear",
                   "99991231,999912310000001,1,,a,b,9",
                   {"9999/12/31(金)", "999912310000001", "1", "", "a", "b", "9"}},
        RecordCase{"BeforeTheEpoch",
                   "19691231,196912310000001,1,,a,b,9",
                   {"1969/12/31(水)", "196912310000001", "1", "", "a", "b", "9"}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// One record line that must fail, with the kind and reason expected.
struct BadRecordCase {
    const char* name;
    std::string line;
    FailureKind kind;
    const char* reason; // nullptr: the check has no reason text of its own worth fixing
};

void PrintTo(const BadRecordCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRecord : public testing::TestWithParam<BadRecordCase> {};

TEST_P(BadRecord, FailsTheLoadOnItsLineAndLeavesNoRows) {
    const BadRecordCase& c = GetParam();
    // Each bad line sits between two good records under both layouts: the failure names the middle
    // line, no rows survive, and the header block and record captions stay loaded.
    for (Period period : {Period::Range, Period::Whole}) {
        SCOPED_TRACE(period == Period::Whole ? "whole" : "range");
        // A good record before and after: the rows before are removed, the ones after unread.
        const std::string good = fixture::threeRecords()[0];
        const LoadResult r = load(fixture::statementText({good, c.line, good}, period));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->kind, c.kind);
        if (c.reason) {
            EXPECT_EQ(u8(r.failure->reason), c.reason);
        }
        EXPECT_EQ(r.failure->line, fixture::firstRecordLine(period) + 1);
        EXPECT_EQ(r.detail.rowCount(), 0u);
        EXPECT_EQ(texts(r.detailCaptions), DetailCaptions);
        EXPECT_EQ(r.headerCells.size(), 6u);
    }
}

// Reason texts the loader reports, compared as they stand.
constexpr const char* R01 = "01.レコード部の項目数が違います";
constexpr const char* R03 = "03.レコード行の取引日桁数が違います";
constexpr const char* R02 = "02.レコード行の取引日付が違います";
constexpr const char* R104 = "104.レコード行が出金額・入金額とも空白です";
constexpr const char* RBalance = "レコード行の残高が有りません";

// The checks run in a fixed order (field count, date length, date digits, date value, ID length,
// ID format, amounts, balance), and the first that fails names the reason. Stripping trailing
// commas drops an empty balance, so that case fails the field count; a quoted "1,000" counts as
// one field. A blank, tab or quoted-empty balance survives as a field and gives BalanceEmpty.
// IdLength's reason appends the formatted date, IdFormat's the trimmed ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecord,
    testing::Values(
        BadRecordCase{"EightFields", "20240401,202404010000001,1,,a,b,9,x", FailureKind::FieldCount,
                      R01},
        BadRecordCase{"SixFields", "20240401,202404010000001,1,,a,9", FailureKind::FieldCount, R01},
        BadRecordCase{"EmptyLine", "", FailureKind::FieldCount, R01},
        BadRecordCase{"BlankLine", " ", FailureKind::FieldCount, R01},
        BadRecordCase{"CommasOnly", ",,,,,,", FailureKind::FieldCount, R01},
        // The empty balance goes with the trailing commas, so the field count fails first.
        BadRecordCase{"EmptyBalance", "20240401,202404010000001,1,,a,b,", FailureKind::FieldCount,
                      R01},
        BadRecordCase{"EmptyBalanceAndDetails", "20240401,202404010000001,1,,,,,,",
                      FailureKind::FieldCount, R01},
        BadRecordCase{"QuotedCommaCountsOnce", "20240401,202404010000001,\"1,000\",a,b,9",
                      FailureKind::FieldCount, R01},
        BadRecordCase{"DateSevenCharacters", "2024041,20240410000001,1,,a,b,9",
                      FailureKind::DateLength, R03},
        BadRecordCase{"DateNineCharacters", "202404011,202404011000001,1,,a,b,9",
                      FailureKind::DateLength, R03},
        BadRecordCase{"DateWithSlashes", "2024/4/1,2024/4/10000001,1,,a,b,9",
                      FailureKind::DateNotNumber, nullptr},
        BadRecordCase{"DateLetters", "2024AB01,2024AB010000001,1,,a,b,9",
                      FailureKind::DateNotNumber, nullptr},
        BadRecordCase{"DateInnerSpace", "2024 401,2024 4010000001,1,,a,b,9",
                      FailureKind::DateNotNumber, nullptr},
        BadRecordCase{"February30", "20240230,202402300000001,1,,a,b,9", FailureKind::DateInvalid,
                      R02},
        BadRecordCase{"February29NotLeap", "20230229,202302290000001,1,,a,b,9",
                      FailureKind::DateInvalid, R02},
        BadRecordCase{"February29Century", "19000229,190002290000001,1,,a,b,9",
                      FailureKind::DateInvalid, R02},
        BadRecordCase{"April31", "20240431,202404310000001,1,,a,b,9", FailureKind::DateInvalid,
                      R02},
        BadRecordCase{"Month13", "20241301,202413010000001,1,,a,b,9", FailureKind::DateInvalid,
                      R02},
        BadRecordCase{"Month00", "20240001,202400010000001,1,,a,b,9", FailureKind::DateInvalid,
                      R02},
        BadRecordCase{"Day00", "20240400,202404000000001,1,,a,b,9", FailureKind::DateInvalid, R02},
        BadRecordCase{"Year0", "00000101,000001010000001,1,,a,b,9", FailureKind::DateInvalid, R02},
        BadRecordCase{"NegativeMonth", "2024-101,2024-1010000001,1,,a,b,9",
                      FailureKind::DateInvalid, R02},
        BadRecordCase{"IdFourteen", "20240401,20240401000001,1,,a,b,9", FailureKind::IdLength,
                      "103.レコード行の取引通番桁数が違います2024/04/01(月)"},
        BadRecordCase{"IdSixteen", "20240401,2024040100000011,1,,a,b,9", FailureKind::IdLength,
                      "103.レコード行の取引通番桁数が違います2024/04/01(月)"},
        BadRecordCase{"IdOfAnotherDay", "20240401, 202404020000001 ,1,,a,b,9",
                      FailureKind::IdFormat,
                      "102.レコード行の取引通番形式が違います202404020000001"},
        BadRecordCase{"AmountInLetters", "20240401,202404010000001,12a,,a,b,9",
                      FailureKind::AmountNotNumber, nullptr},
        BadRecordCase{"AmountInTooLarge", "20240401,202404010000001,2147483648,,a,b,9",
                      FailureKind::AmountTooLarge, "レコード行の受入金額が大きすぎます"},
        BadRecordCase{"AmountOutTooSmall", "20240401,202404010000001,,-2147483649,a,b,9",
                      FailureKind::AmountTooLarge, "レコード行の払出金額が大きすぎます"},
        BadRecordCase{"AmountQuotedTooLarge", "20240401,202404010000001,\"2,147,483,648\",,a,b,9",
                      FailureKind::AmountTooLarge, "レコード行の受入金額が大きすぎます"},
        BadRecordCase{"AmountManyDigits",
                      "20240401,202404010000001,+99999999999999999999999,,a,b,9",
                      FailureKind::AmountTooLarge, "レコード行の受入金額が大きすぎます"},
        BadRecordCase{"AmountSignOnly", "20240401,202404010000001,-,,a,b,9",
                      FailureKind::AmountNotNumber, "レコード行の受入金額が数値ではありません"},
        BadRecordCase{"AmountDigitsAndLetters", "20240401,202404010000001,99999999999x,,a,b,9",
                      FailureKind::AmountNotNumber, "レコード行の受入金額が数値ではありません"},
        BadRecordCase{"AmountOnlyComma", "20240401,202404010000001,\",\",,a,b,9",
                      FailureKind::AmountNotNumber, nullptr},
        BadRecordCase{"AmountFullWidthDigits", "20240401,202404010000001,１００,,a,b,9",
                      FailureKind::AmountNotNumber, nullptr},
        BadRecordCase{"AmountsBothEmpty", "20240401,202404010000001,,,a,b,9",
                      FailureKind::AmountsEmpty, R104},
        BadRecordCase{"AmountsBothBlank", "20240401,202404010000001, ,\t,a,b,9",
                      FailureKind::AmountsEmpty, R104},
        BadRecordCase{"BalanceLetters", "20240401,202404010000001,1,,a,b,x",
                      FailureKind::BalanceNotNumber, nullptr},
        BadRecordCase{"BalanceTooLarge", "20240401,202404010000001,1,,a,b,2147483648",
                      FailureKind::AmountTooLarge, "レコード行の残高が大きすぎます"},
        // A balance that is blank but still a field: the only ways to reach the balance reason.
        BadRecordCase{"BalanceBlank", "20240401,202404010000001,1,,a,b, ",
                      FailureKind::BalanceEmpty, RBalance},
        BadRecordCase{"BalanceTab", "20240401,202404010000001,1,,a,b,\t", FailureKind::BalanceEmpty,
                      RBalance},
        BadRecordCase{"BalanceQuotedEmpty", "20240401,202404010000001,1,,a,b,\"\"",
                      FailureKind::BalanceEmpty, RBalance},
        // The checks run in order: the first one a line fails names the reason.
        BadRecordCase{"FieldCountBeforeDate", "2024041,x,,,a,b,", FailureKind::FieldCount, R01},
        BadRecordCase{"DateLengthBeforeId", "2024041,x,,,a,b,9", FailureKind::DateLength, R03},
        BadRecordCase{"DateBeforeId", "20240230,x,,,a,b,9", FailureKind::DateInvalid, R02},
        BadRecordCase{"IdLengthBeforeIdFormat", "20240401,2024050100000011,,,a,b,9",
                      FailureKind::IdLength,
                      "103.レコード行の取引通番桁数が違います2024/04/01(月)"},
        BadRecordCase{"IdBeforeAmounts", "20240401,202405010000001,x,,a,b,x", FailureKind::IdFormat,
                      "102.レコード行の取引通番形式が違います202405010000001"},
        BadRecordCase{"AmountsBeforeBalance", "20240401,202404010000001,,,a,b,x",
                      FailureKind::AmountsEmpty, R104}),
    [](const testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.name); });

// encodingNote looks at the start of the bytes: a UTF-8 or UTF-16 byte-order mark, or a
// well-formed UTF-8 multibyte sequence, gives the matching note. ASCII only, empty text, Shift_JIS
// bytes and malformed UTF-8 (overlong forms, surrogates, values past U+10FFFF) give none. whole
// says the bytes are the entire file: an unfinished sequence at the end still counts as UTF-8 when
// more may follow, but not at the file's real end.
TEST(Loader, NamesAnEncodingThatIsNotTheBanks) {
    const std::string utf8Note = "文字コードがShift_JIS（銀行からダウンロードしたまま）ではありません。"
                                 "UTF-8 で保存し直されたファイルのようです";
    const std::string utf16Note = "文字コードがShift_JIS（銀行からダウンロードしたまま）ではありません。"
                                  "UTF-16 で保存し直されたファイルのようです";
    const struct {
        const char* name;
        std::string head;
        bool whole;
        std::string note;
    } cases[] = {
        {"UTF-8 text", "入出金明細\r\n現在高：1円", true, utf8Note},
        {"UTF-8 byte-order mark, ASCII after it", "\xEF\xBB\xBF" "abc", true, utf8Note},
        {"UTF-16 little end first", "\xFF\xFE" "a\0", true, utf16Note},
        {"UTF-16 big end first", "\xFE\xFF\0a", true, utf16Note},
        {"a sequence cut where the head ends", "明細\xE6\x98", false, utf8Note},
        {"a sequence cut at the file's end", "明細\xE6\x98", true, ""},
        {"ASCII only", "abc,def\r\n", true, ""},
        {"empty", "", true, ""},
        {"Shift_JIS", "\x93\xfc\x8f\x6f\x8b\xe0\x96\xbe\x8d\xd7\r\n", true, ""},
        {"Shift_JIS half-width kana", "\xc3\xde\xdd\xb7", true, ""},
        {"overlong form", "\xC0\xAF", true, ""},
        {"a surrogate", "\xED\xA0\x80", true, ""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(statement::encodingNote(c.head, c.whole)), c.note) << c.name;
}

// The February 30 record becomes the second record line and the empty line comes later; only the
// first failure is kept.
TEST(Loader, FirstFailingLineIsTheOneReported) {
    auto records = fixture::threeRecords();
    records.insert(records.begin() + 1, "20240230,202402300000001,1,,a,b,9"); // 02
    records.insert(records.begin() + 3, "");                                  // 01, later
    const LoadResult r = load(fixture::statementText(records, Period::Whole));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->kind, FailureKind::DateInvalid);
    EXPECT_EQ(r.failure->line, 8u); // file line: the inserted date-range line does not count
}

// When the record header line is short or missing, the failure is RecordHeader and headerFailed
// stays false, so the six header cells remain. Short captions are kept as read; a missing line
// gives none. The whole-period file fails one line earlier because it has no date-range line.
TEST(Loader, RecordHeaderFailuresKeepTheHeaderBlock) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> detailCaptions;
        std::size_t line;
    };
    auto shortHeader = fixture::headerLines(Period::Range);
    shortHeader[7] = " 取引日 ,入出金明細ID,受入金額（円）";
    auto noRecordHeader = fixture::headerLines(Period::Range);
    noRecordHeader.pop_back();
    auto wholeNoRecordHeader = fixture::headerLines(Period::Whole);
    // One line fewer than the whole-period header, so the record header's line is past the end.
    wholeNoRecordHeader.pop_back(); // six lines: enough for the header block once "-" is in
    const Case cases[] = {
        {"ShortRecordHeader", shortHeader, {"取引日", "入出金明細ID", "受入金額（円）"}, 7},
        {"NoRecordHeader", noRecordHeader, {}, 7},
        {"WholePeriodNoRecordHeader", wholeNoRecordHeader, {}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r = load(fixture::joinLines(c.lines));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->kind, FailureKind::RecordHeader);
        EXPECT_FALSE(r.headerFailed());
        EXPECT_EQ(r.failure->line, c.line);
        EXPECT_EQ(texts(r.detailCaptions), c.detailCaptions);
        EXPECT_EQ(r.headerCells.size(), 6u);
        EXPECT_EQ(r.detail.rowCount(), 0u);
    }
}

// A file whose record header line is missing: its first transaction stands in the header's
// place, and is reported rather than turned into captions and lost.
TEST(Loader, TransactionInTheRecordHeadersPlaceFails) {
    struct Case {
        const char* name;
        Period period;
        std::string recordHeader; // what stands on the record header's line
        std::optional<FailureKind> kind;
    };
    const std::string first = fixture::threeRecords().front();
    // A line is taken as a misplaced transaction only when, after trimming, its first field is a
    // real date and its second a 15-character ID starting with that date; the other fields do not
    // matter. Anything less reads as captions, and the three records then load.
    const Case cases[] = {
        {"Range", Period::Range, first, FailureKind::RecordAsHeader},
        {"WholePeriod", Period::Whole, first, FailureKind::RecordAsHeader},
        {"SpacesAroundDateAndId", Period::Range, " 20240401 , 202404010000001 ,1,,a,b,9",
         FailureKind::RecordAsHeader},
        {"OnlyDateAndId", Period::Range, "20240401,202404010000001", FailureKind::RecordAsHeader},
        // Anything short of a transaction's date and ID still reads as captions.
        {"IdOfAnotherDay", Period::Range, "20240401,202404020000001,1,,a,b,9", std::nullopt},
        {"ShortId", Period::Range, "20240401,20240401000001,1,,a,b,9", std::nullopt},
        {"IdWithALetter", Period::Range, "20240401,2024040100000A1,1,,a,b,9", std::nullopt},
        {"NoSuchDay", Period::Range, "20240230,202402300000001,1,,a,b,9", std::nullopt},
        {"DateWithASign", Period::Range, "+2024040,+20240400000001,1,,a,b,9", std::nullopt},
        {"Captions", Period::Range, fixture::RecordHeader, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = fixture::headerLines(c.period);
        lines.back() = c.recordHeader;
        for (const auto& rec : fixture::threeRecords())
            lines.push_back(rec);
        const LoadResult r = load(fixture::joinLines(lines));
        // The record header's line is the one just before the first record.
        const std::size_t recordHeaderLine = fixture::firstRecordLine(c.period) - 1;
        if (!c.kind) {
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(r.detail.rowCount(), 3u);
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->kind, *c.kind);
        EXPECT_EQ(u8(r.failure->reason), "レコード見出し行の位置に取引行があります");
        EXPECT_EQ(r.failure->line, recordHeaderLine);
        // describeFailure writes the line one-based, as line + 1 followed by 行目.
        EXPECT_EQ(u8(statement::describeFailure(*r.failure)),
                  std::to_string(recordHeaderLine + 1) +
                      "行目: レコード見出し行の位置に取引行があります");
        EXPECT_FALSE(r.headerFailed());
        EXPECT_EQ(r.headerCells.size(), 6u);
        EXPECT_TRUE(r.detailCaptions.empty());
        EXPECT_EQ(r.detail.rowCount(), 0u);
    }
}

// Any fault in the header block (no full-width colon, an ASCII one, an empty line, a balance of
// fewer than three parts, or too few lines) fails as HeaderBlock, clears every header and caption
// output, and reports the faulty line; for a short text that is the line count, so empty text
// reports 0.
TEST(Loader, UnreadableHeaderBlockFailsWithEmptyHeaderCells) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
    };
    // Replaces one header line and appends the three records.
    auto lines = [](std::size_t index, const char* text) {
        auto l = fixture::headerLines(Period::Range);
        l[index] = text;
        for (const auto& rec : fixture::threeRecords())
            l.push_back(rec);
        return fixture::joinLines(l);
    };
    // Keeps only the first count header lines, with no records.
    auto firstLines = [](std::size_t count) {
        auto l = fixture::headerLines(Period::Range);
        l.resize(count);
        return fixture::joinLines(l);
    };
    const Case cases[] = {
        {"NoColonInBalanceLine", lines(1, "現在高,\"1,234,567\",円,"), 1},
        {"AsciiColon", lines(3, "お客さま口座番号:10000-12345671"), 3},
        {"EmptyHeaderLine", lines(6, ""), 6},
        {"BalanceWithTwoParts", lines(1, "現在高：1234567,円"), 1},
        {"BalanceWithoutParts", lines(1, "現在高：1234567"), 1},
        {"EmptyText", "", 0},
        {"OnlyFirstLine", firstLines(1), 1},
        {"FiveLines", firstLines(5), 5},
        {"SixLinesWithoutWholePeriod", firstLines(6), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r = load(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.headerFailed());
        EXPECT_EQ(r.failure->kind, FailureKind::HeaderBlock);
        EXPECT_EQ(r.failure->line, c.line);
        EXPECT_TRUE(r.headerCaptions.empty());
        EXPECT_TRUE(r.headerCells.empty());
        EXPECT_TRUE(r.detailCaptions.empty());
        EXPECT_EQ(r.detail.rowCount(), 0u);
    }
}

TEST(Loader, FirstLineIsNeverRead) {
    auto lines = fixture::headerLines(Period::Range);
    lines[0] = ",,,\"unclosed：：";
    lines.push_back(fixture::threeRecords()[0]);
    const LoadResult r = load(fixture::joinLines(lines));
    ASSERT_TRUE(r.ok()) << u8(r.failure->reason);
    EXPECT_EQ(r.detail.rowCount(), 1u);
}

} // namespace

namespace {

// One line made long enough to test a length limit.
struct LongLineCase {
    const char* name;
    std::size_t line;   // file line made long (Range layout: 0 to 6 header block, 7 the
                        // record header, 8 on records)
    std::size_t length; // its length in characters
    // The text then ends in the middle of that line.
    bool endless;       // no line break after it, and nothing else follows
    // When false, kind is ignored.
    bool fails;
    FailureKind kind;
};

void PrintTo(const LongLineCase& c, std::ostream* os) {
    *os << c.name;
}

class LongLine : public testing::TestWithParam<LongLineCase> {};

// Not blank, so that no normalising changes its length.
std::string longText(std::size_t length) {
    return std::string(length, 'x');
}

} // namespace

TEST_P(LongLine, IsRejectedAsSoonAsItPassesItsLimit) {
    const LongLineCase& c = GetParam();
    auto lines = fixture::headerLines(Period::Range);
    lines.push_back(fixture::record("20240401", "0000001", "100", "", "a", "b", "100"));
    lines.push_back(fixture::record("20240402", "0000002", "", "5", "a", "b", "95"));
    // The long line replaces line c.line; a record line stays a record whose detail text is long.
    std::string& target = lines.at(c.line);
    // The long text goes into the first detail field, so the line still passes every record check,
    // and only its length can fail it; the ASSERT below confirms the exact length.
    if (c.line >= 8)
        target = fixture::record("20240401", "0000001", "100", "", longText(c.length - 36), "b",
                                 "100");
    else if (c.line == 0)
        target = longText(c.length);
    else
        target += longText(c.length - statement::fromUtf8(target).size());
    ASSERT_EQ(statement::fromUtf8(target).size(), c.length);
    // Drops every line after the target, then the target's final CR LF.
    if (c.endless)
        lines.resize(c.line + 1);
    std::string utf8 = fixture::joinLines(lines);
    if (c.endless)
        utf8.resize(utf8.size() - 2);
    const std::u16string text = u16(utf8);

    // Whole, and in pieces that stop short of every line break.
    statement::StatementParser parser;
    for (std::size_t at = 0; at < text.size(); at += 1000)
        parser.feed(std::u16string_view(text).substr(at, 1000));
    // The whole load and the pieced parse must each give the same result.
    for (const LoadResult& r : {statement::loadStatement(text), parser.finish()}) {
        if (!c.fails) {
            EXPECT_TRUE(r.ok()) << (r.failure ? u8(r.failure->reason) : "");
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->kind, c.kind);
        EXPECT_EQ(r.failure->line, c.line);
        EXPECT_EQ(r.detail.rowCount(), 0u);
        // A long record line leaves the header block read, as any other record failure does.
        EXPECT_EQ(r.headerCells.empty(), c.kind == FailureKind::HeaderBlock);
    }
}

// The header block and the first line are held to HeaderLineLimit and fail as HeaderBlock; the
// record header line and records are held to RecordLineLimit and fail as LineTooLong. A line at
// its limit passes, one character more fails, and so does a line with no break that runs past a
// limit.
INSTANTIATE_TEST_SUITE_P(
    Loader, LongLine,
    testing::Values(
        LongLineCase{"FirstLineAtTheHeaderLimit", 0, statement::HeaderLineLimit, false, false, {}},
        LongLineCase{"FirstLineOverTheHeaderLimit", 0, statement::HeaderLineLimit + 1, false, true,
                     FailureKind::HeaderBlock},
        LongLineCase{"EndlessFirstLine", 0, 3 * statement::RecordLineLimit, true, true,
                     FailureKind::HeaderBlock},
        LongLineCase{"DateLineOverTheHeaderLimit", 2, statement::HeaderLineLimit + 1, false, true,
                     FailureKind::HeaderBlock},
        LongLineCase{"RecordHeaderOverTheRecordLimit", 7, statement::RecordLineLimit + 1, false,
                     true, FailureKind::LineTooLong},
        LongLineCase{"RecordAtTheRecordLimit", 8, statement::RecordLineLimit, false, false, {}},
        LongLineCase{"RecordOverTheRecordLimit", 9, statement::RecordLineLimit + 1, false, true,
                     FailureKind::LineTooLong},
        LongLineCase{"EndlessRecord", 8, 5 * statement::RecordLineLimit, true, true,
                     FailureKind::LineTooLong}),
    [](const testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

namespace {

// An observer sees every record as it goes into the table, the table keeps them all.
TEST(StatementParser, ObserverSeesTheRowsOfTheTable) {
    for (const std::string& text : pieceTexts()) {
        std::vector<std::vector<std::string>> seen;
        // The third constructor argument sees each record's cells as it is read; cells are copied
        // to UTF-8 inside the call.
        statement::StatementParser parser(0, {}, [&](std::span<const std::u16string_view> cells) {
            std::vector<std::string> row;
            for (const std::u16string_view cell : cells)
                row.push_back(u8(std::u16string(cell)));
            seen.push_back(row);
        });
        parser.feed(u16(text));
        const LoadResult r = parser.finish();
        // Having an observer must not change the load's outcome.
        EXPECT_EQ(outcomeOf(r), outcomeOf(load(text)));
        if (r.ok()) {
            // On success the observer saw exactly the table's rows, in order.
            EXPECT_EQ(seen, fixture::tableTexts(r.detail));
        }
    }
}

} // namespace

namespace {

// The count may carry thousands separators, full-width digits and a trailing 件; a sign, a decimal
// point, other text, an empty value or a count too large for any file gives no count.
TEST(RecordCount, ReadsTheCountAsTheBankWritesItOrNothing) {
    const struct {
        const char* value;
        std::optional<std::uint64_t> count;
    } cases[] = {
        {"80", 80},
        {"80件", 80},
        {"1,234件", 1234},
        {"１２，３４５件", 12345}, // full-width digits and separator
        {"0件", 0},
        {"", std::nullopt},
        {"件", std::nullopt},
        {",", std::nullopt},
        {"-3", std::nullopt},
        {"約80件", std::nullopt},
        {"80.5", std::nullopt},
        {"80件80", std::nullopt},
        {"9999999999999", std::nullopt}, // more than any file holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement::readRecordCount(u16(c.value)), c.count) << c.value;
}

// A statement with fewer records than its 明細件数 is a download cut short; the count is read
// where the header is, whatever reads the records (table or consumer).
TEST(RecordCount, FewerRecordsThanCountedIsIncomplete) {
    // The table load and the parser with a record consumer must agree on records and incomplete.
    // Only fewer records than a count that reads gives a warning, built from both numbers; more
    // records, or an unreadable count, give none.
    const struct {
        const char* name;
        const char* countLine;
        std::size_t records;
        bool incomplete;
        const char* warning;
    } cases[] = {
        {"as counted", "明細件数：3件", 3, false, ""},
        {"more than counted", "明細件数：2", 3, false, ""},
        {"none of three", "明細件数：3件", 0, true,
         "明細が 0 件しかありません（明細件数は 3 件）。ダウンロードが途中で切れたかもしれません。"
         "もう一度ダウンロードしてください。"},
        {"two of 1,000", "明細件数：1,000 件", 2, true,
         "明細が 2 件しかありません（明細件数は 1,000 "
         "件）。ダウンロードが途中で切れたかもしれません。"
         "もう一度ダウンロードしてください。"},
        {"a count that does not read", "明細件数：不明", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = fixture::headerLines(Period::Range);
        lines[6] = c.countLine;
        const auto records = fixture::threeRecords();
        // Takes the first c.records of the three records.
        lines.insert(lines.end(), records.begin(), records.begin() + std::ptrdiff_t(c.records));
        const std::string text = fixture::joinLines(lines);

        const LoadResult table = load(text);
        ASSERT_TRUE(table.ok());
        EXPECT_EQ(table.records, c.records);
        EXPECT_EQ(table.incomplete(), c.incomplete);
        EXPECT_EQ(u8(statement::incompleteWarning(table)), c.warning);

        std::size_t consumed = 0;
        // With a consumer as second argument, records still count each record the consumer was
        // handed.
        statement::StatementParser parser(
            0, [&](std::span<const std::u16string_view>) { ++consumed; });
        parser.feed(u16(text));
        const LoadResult streamed = parser.finish();
        EXPECT_EQ(consumed, c.records);
        EXPECT_EQ(streamed.records, c.records);
        EXPECT_EQ(streamed.incomplete(), c.incomplete);
    }
    // A file that fails is not called incomplete: its failure is what the user is told.
    auto lines = fixture::headerLines(Period::Range);
    // The amount x fails the record, so the load fails with a single record below the count, and
    // is still not called incomplete.
    lines.push_back("20240401,202404010000001,x,,振込,,1");
    EXPECT_FALSE(load(fixture::joinLines(lines)).incomplete());
}

} // namespace
