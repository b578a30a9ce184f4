// The summary read from a statement's bytes against the full load of the decoded text: the same
// result, failure and summary for good and bad files, whatever the pieces the bytes come in.
#include "statement_fixture.h"

#include "../common/scratch.h"

#include "shell/codec.h"
#include "shell/statement_file.h"
#include "statement/loader.h"
#include "statement/summary.h"
#include "statement/summary_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using fixture::Period;
using fixture::u16;
using fixture::u8;

namespace {

// Everything the two paths must agree on: the captions and cells taken from the header, the detail
// captions, the failure (kind, reason, line) and the finished summary as UTF-8 texts. The
// defaulted == compares every field, so a difference in any one of them fails the test.
struct Outcome {
    std::vector<std::u16string> headerCaptions, headerCells, detailCaptions;
    std::optional<statement::FailureKind> kind;
    std::u16string reason;
    std::size_t line = 0;
    std::vector<std::vector<std::string>> summary;
    bool operator==(const Outcome&) const = default;
};

// gtest prints an Outcome with this on a failed assertion. It shows only the summary row count and
// the failure, so a mismatch in captions or cells prints identical-looking values on both sides.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{summary rows " << o.summary.size();
    if (o.kind)
        *os << ", failure " << int(*o.kind) << " line " << o.line << " " << u8(o.reason);
    *os << "}";
}

// Failure fields are copied only when the load failed, otherwise they stay at nullopt, empty and
// 0. A failed load and a good one therefore never compare equal, even when both summaries are
// empty.
Outcome outcomeOf(const statement::LoadResult& r, statement::MonthlySummaryBuilder& builder) {
    Outcome o{r.headerCaptions, r.headerCells, r.detailCaptions, std::nullopt, u"", 0, {}};
    if (r.failure) {
        o.kind = r.failure->kind;
        o.reason = r.failure->reason;
        o.line = r.failure->line;
    }
    // The builder is finished into a new monthly table here, so each builder must receive all its
    // records before outcomeOf is called, and only once.
    statement::Table monthly(statement::MonthlyColumnCount);
    builder.finish(monthly);
    o.summary = fixture::tableTexts(monthly);
    return o;
}

// The full load: the decoded text through the parser, every record to the summary.
Outcome fullLoad(const std::string& bytes) {
    statement::MonthlySummaryBuilder builder;
    // Cells arrive in record-header order, so 0, 2, 3 and 6 are the transaction date, 受入金額, 払出金額
    // and 現在（貸付）高. The builder is filled the same way the scanner fills its own builder, so the
    // two summaries can be compared row by row.
    statement::StatementParser parser(0, [&](std::span<const std::u16string_view> cells) {
        builder.add(cells[0], cells[2], cells[3], cells[6]);
    });
    // The reference path: the whole file is decoded to UTF-16 first and handed to the parser in a
    // single feed.
    parser.feed(shell::decodeAnsi(bytes));
    return outcomeOf(parser.finish(), builder);
}

// The scanner, fed the bytes in the pieces that `cuts` (ascending) make.
Outcome scanned(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    statement::MonthlySummaryBuilder builder;
    // The scanner reads raw code-page bytes and passes each record to the builder it holds by
    // reference. No decodeAnsi happens on this path.
    shell::AnsiSummaryScanner scanner(builder);
    std::size_t at = 0;
    // Each cut ends one piece and starts the next, so cuts must be ascending. For example, cuts
    // {3, 5} over 10 bytes give the pieces [0,3), [3,5) and [5,10); two equal cuts give an empty
    // piece.
    for (const std::size_t cut : cuts) {
        scanner.feed(std::string_view(bytes).substr(at, cut - at));
        at = cut;
    }
    // The remainder after the last cut is always fed. It is empty when the last cut equals the
    // file size, so the scanner also sees an empty piece.
    scanner.feed(std::string_view(bytes).substr(at));
    return outcomeOf(scanner.finish(), builder);
}

// Turns UTF-8 test text into the bytes that decodeAnsi reads back, by way of UTF-16 and
// encodeAnsi.
std::string cp932(const std::string& utf8) { return shell::encodeAnsi(u16(utf8)); }

// Good and GoodMay are the April and May records of threeRecords, so the surrounding good records
// fall in two different months.
const std::string Good = "20240401,202404010000001,50000,,振込,ヤマダ　タロウ,1284567";
const std::string GoodMay = "20240501,202405010000003,\"1,000\",,利息,,1284067";

struct ScanCase {
    const char* name;
    std::string bytes; // the whole file, in code page 932
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

// A statement whose records are `lines` (code page 932 bytes each) between good ones.
std::string withRecords(const std::vector<std::string>& lines, Period period = Period::Range,
                        const std::string& eol = "\r\n") {
    // The header's 明細件数 counts only Good, even though the extra lines and GoodMay follow. Both
    // paths see the same mismatch.
    std::string text = cp932(fixture::statementText({Good}, period, eol));
    for (const std::string& line : lines)
        text += line + eol;
    // GoodMay always closes the file, so every line under test sits between a good April record
    // and a good May record.
    return text + cp932(GoodMay) + eol;
}

std::string sampleFile() {
    // Read as binary so that CR bytes reach both paths unchanged. If the file cannot be opened,
    // the iterator range is empty and the case behaves like Empty.
    std::ifstream in(std::string(HOSHIZORA_TEST_DATA) + "/../../samples/sample.csv", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<ScanCase> cases() {
    const std::string lead = "\x88"; // a lead byte
    // Names repeat, most of all "Bad", and the instantiation below appends each case's index to
    // keep test names unique.
    std::vector<ScanCase> c{
        {"Sample", sampleFile()},
        {"ThreeRecordsCrLf", cp932(fixture::statementText(fixture::threeRecords()))},
        {"WholePeriodLf",
         cp932(fixture::statementText(fixture::threeRecords(), Period::Whole, "\n"))},
        {"LoneCr", cp932(fixture::statementText(fixture::threeRecords(), Period::Range, "\r"))},
        {"LfCrIsTwoBreaks", withRecords({}, Period::Range, "\n\r")},
        {"NoBreakAtTheEnd", cp932(fixture::statementText({Good})) + cp932(GoodMay)},
        {"LeadByteEndsTheFile", withRecords({}) + lead},
        {"Empty", ""},
        {"HeaderOnly", cp932(fixture::statementText({})).substr(0, 40)},
        {"NoRecordHeader",
         cp932(fixture::joinLines({"a", "現在高：,1,2,", "b：c", "d：e", "f：g", "h：i", "j：k"}))},
        {"MonthComesBack", withRecords({cp932(GoodMay), cp932(Good), cp932(Good)})},
        {"QuotedAmountsAndSigns",
         withRecords({"20240402,202404020000001,\"+1,234\",,a,b,\"-2,147,483,648\"",
                      "20240403,202404030000001,,\",-5\",a,b,-0",
                      "20240404,202404040000001,000000000000000000001,,a,b,1"})},
        {"TrailingCommas", withRecords({"20240402,202404020000001,1,,a,b,9,,,",
                                        "20240402,202404020000001,1,,a,\"\",9,"})},
        {"DetailTextsOfAnyKind",
         withRecords({cp932("20240402,202404020000001,1,,\"He said \"\"hi\"\", ok\",　ｶ) ﾐﾅﾓﾘ  ,9"),
                      "20240402,202404020000001,1,,\ta\x01,\"x,y\",9",
                      "20240402,202404020000001,1,," + lead + std::string(1, '\0') + ",b,9"})},
        {"LeadByteTakesTheComma", withRecords({"20240402,202404020000001,1,,a" + lead + ",b,9"})},
        {"LeadByteTakesTheLineBreak", withRecords({"20240402,202404020000001,1,,a,b" + lead})},
        {"LeadByteTakesTheQuote",
         withRecords({"20240402,202404020000001,1,,\"a" + lead + "\",b,9"})},
        {"IdeographicSpaceInAmount", withRecords({cp932("20240402,202404020000001,　1,,a,b,9")})},
        {"SpacesAroundFields", withRecords({" 20240402 , 202404020000001 , 1 ,,a,b, 9 "})},
        {"SpacesHalvedInTheDate", withRecords({"202  402,202  4020000001,1,,a,b,9"})},
        // Fifteen bytes that the loader reads as fourteen characters.
        {"SpacesHalvedInTheId", withRecords({"20240402,2024040200  001,1,,a,b,9"})},
        {"DoubleByteInTheId", withRecords({cp932("20240402,20240402あ00000,1,,a,b,9")})},
        {"BlankInsideAnAmount", withRecords({"20240402,202404020000001,1 000,,a,b,9"})},
        {"TabInTheBalance", withRecords({"20240402,202404020000001,1,,a,b,9\t"})},
        {"SignedDateParts", withRecords({"2024+401,2024+4010000001,1,,a,b,9"})},
        {"IdNotAscii", withRecords({cp932("20240402,20240402あいうえおか,1,,a,b,9")})},
        {"IdWithQuoteInside", withRecords({"20240402,2024040200\"0001,1,,a,b,9"})},
        {"TextAfterClosingQuote", withRecords({"20240402,202404020000001,\"1\"2,,a,b,9"})},
        {"TextAfterClosingQuoteIsAField", withRecords({"20240402,202404020000001,\"1\"2,a,b,9"})},
        {"UnclosedQuote", withRecords({"20240402,202404020000001,1,,a,b,\"9"})},
        {"LongRecordLine",
         withRecords({"20240402,202404020000001,1,,a," + std::string(70000, 'x') + ",9"})},
        {"RecordLineAtTheLimit",
         withRecords({"20240402,202404020000001,1,,a," +
                      std::string(statement::RecordLineLimit - 33, 'x') + ",9"})},
        {"VeryLongDoubleByteLine", withRecords({std::string(300000, '\x88')})},
        {"VeryLongHeaderLine", cp932("x\r\n現在高：") + std::string(300000, '1')},
        {"LongHeaderLine", cp932("x\r\n現在高：,1,2,") + std::string(5000, '1') + "\r\n"},
    };
    // Every way a record fails, between good records.
    for (const char* bad :
         {"", " ", ",,,,,,", "20240401,202404010000001,1,,a,b,9,x", "20240401,202404010000001,1,,a,9",
          "20240401,202404010000001,1,,a,b,", "2024041,20240410000001,1,,a,b,9",
          "2024AB01,2024AB010000001,1,,a,b,9", "20240230,202402300000001,1,,a,b,9",
          "00000101,000001010000001,1,,a,b,9", "20240401,20240401000001,1,,a,b,9",
          "20240401,202404020000001,1,,a,b,9", "20240401,202404010000001,12a,,a,b,9",
          "20240401,202404010000001,2147483648,,a,b,9", "20240401,202404010000001,,-2147483649,a,b,9",
          "20240401,202404010000001,\",\",,a,b,9", "20240401,202404010000001,,,a,b,9",
          "20240401,202404010000001,1,,a,b,x", "20240401,202404010000001,1,,a,b,\"\"",
          "20240401,202404010000001,1,,a,b, ", "20240401,202404010000001,-,,a,b,9",
          "20240401,2024040100000001,1,,a,b,9"})
        c.push_back({"Bad", withRecords({bad})});
    return c;
}

class SummaryScan : public testing::TestWithParam<ScanCase> {};

TEST_P(SummaryScan, GivesTheFullLoadsResultInAnyPieces) {
    const std::string& bytes = GetParam().bytes;
    // Every scanned result below must equal this full load, including its failure and line.
    const Outcome whole = fullLoad(bytes);
    ASSERT_EQ(scanned(bytes, {}), whole);
    // Every cut for small files; for long ones, cuts around every line break and a few more.
    std::vector<std::size_t> at;
    // Files under 2000 bytes are cut at every offset from 0 to the size. Longer ones are cut right
    // after each CR or LF and at every multiple of 4099. The bytes[i - 1] read is reached only
    // when the size is at least 2000, so it never touches an empty file.
    for (std::size_t i = 0; i <= bytes.size(); ++i)
        if (bytes.size() < 2000 || bytes[i > 0 ? i - 1 : 0] == '\n' || bytes[i > 0 ? i - 1 : 0] == '\r' ||
            i % 4099 == 0)
            at.push_back(i);
    for (const std::size_t cut : at) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(scanned(bytes, {cut}), whole);
        if (cut + 1 <= bytes.size()) {
            // A three-piece split whose middle piece is the single byte at cut. A one-byte piece
            // therefore lands on each line break, lead byte or quote next to a cut.
            ASSERT_EQ(scanned(bytes, {cut, cut + 1}), whole);
        }
    }
    if (bytes.size() < 2000) {
        std::vector<std::size_t> everyByte;
        // Cuts 1 to size - 1 give single-byte pieces. For an empty file there are no cuts and the
        // scanner gets one empty feed.
        for (std::size_t i = 1; i < bytes.size(); ++i)
            everyByte.push_back(i);
        EXPECT_EQ(scanned(bytes, everyByte), whole) << "one byte at a time";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryScan, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ScanCase>& info) {
                             return std::string(info.param.name) + std::to_string(info.index);
                         });

// What the scanner counts on: ASCII bytes decode to themselves, and every other character,
// one byte or a lead byte with its trail, to one unit outside ASCII.
TEST(AnsiCodePage, KeepsAsciiAndGivesOneUnitOutsideItForEveryOtherCharacter) {
    // lead is indexed by byte value and marks the bytes that the code page pairs with a trail
    // byte.
    const auto lead = shell::ansiLeadBytes();
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        if (b < 0x80) {
            EXPECT_FALSE(lead[std::size_t(b)]);
            EXPECT_EQ(shell::decodeAnsi(one), std::u16string(1, char16_t(b)));
            continue;
        }
        if (!lead[std::size_t(b)]) {
            const std::u16string text = shell::decodeAnsi(one);
            ASSERT_EQ(text.size(), 1u);
            EXPECT_GE(text[0], 0x80);
            continue;
        }
        // Trail 0 is left out. Every other trail, valid pair or not, must decode to exactly one
        // UTF-16 unit at 0x80 or above, never to an ASCII comma, quote or line break.
        for (int trail = 1; trail < 256; ++trail) {
            const std::u16string text = shell::decodeAnsi(one + static_cast<char>(trail));
            ASSERT_EQ(text.size(), 1u) << trail;
            EXPECT_GE(text[0], 0x80) << trail;
        }
    }
}

// The file reader of the summary gives what the full load with a summary consumer gives.
TEST(StatementSummaryFile, AgreesWithTheFullLoad) {
    // An empty path means the scratch folder could not be made, and the test stops there.
    const std::filesystem::path dir = testsupport::makeScratchFolder("hoshizora-test");
    ASSERT_FALSE(dir.empty());
    for (const ScanCase& c : cases()) {
        if (c.bytes.empty())
            continue;
        SCOPED_TRACE(c.name);
        const auto path = dir / "statement.csv";
        // The temporary stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file closed before openStatementSummary reads it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        statement::MonthlySummaryBuilder builder;
        shell::StatementOutcome file =
            shell::openStatementSummary(shell::NativePath::fromFilesystem(path), builder);
        // Every non-empty case must open, including the bad ones. The bad cases are expected to
        // surface in file.load's failure instead.
        ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened);
        EXPECT_EQ(outcomeOf(file.load, builder), fullLoad(c.bytes));
    }
    // The error_code overload of remove_all keeps a cleanup failure from throwing at the end of
    // the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
