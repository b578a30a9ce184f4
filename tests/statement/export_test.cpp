// The table writer: cells in UTF-8, TSV blanks for TABs and breaks, CSV quoting, cells longer
// than its buffer, written in pieces that join to the whole.
#include "statement/export.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using statement::TableFormat;

// One line for the writer: the format, the UTF-16 cells, and the exact bytes the sink must receive
// for them. The name labels the instantiated test and its failures.
struct WriterCase {
    const char* name;
    TableFormat format;
    std::vector<std::u16string> cells;
    std::string expected;
};

// Lets gtest print a case by its name instead of dumping the cells, one of which holds 70000
// characters.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class Writer : public testing::TestWithParam<WriterCase> {};

TEST_P(Writer, WritesOneLineOfCells) {
    const WriterCase& c = GetParam();
    std::string out;
    std::size_t pieces = 0;
    {
        statement::TableWriter writer(c.format, [&](std::string_view bytes) {
            out.append(bytes);
            ++pieces;
        });
        writer.line(std::span<const std::u16string>(c.cells));
    }
    EXPECT_EQ(out, c.expected);
    // Even a short line must reach the sink as at least one piece.
    EXPECT_GE(pieces, 1u);
}

// 70000 copies of あ. Each is one UTF-16 unit and three UTF-8 bytes, so the line carries 210000
// bytes for this cell alone.
const std::u16string Long(70000, u'あ');
// The expected UTF-8 of Long: one three-byte sequence per UTF-16 unit, in the same order.
std::string longUtf8() {
    std::string s;
    for (std::size_t i = 0; i < Long.size(); ++i)
        s += "\xE3\x81\x82";
    return s;
}

// In TSV a TAB, CR or LF inside a cell becomes one space each, so "a\tb\r\nc" gives "a b  c". A
// lone surrogate becomes EF BF BD. CSV opens with the UTF-8 BOM, quotes cells holding a comma,
// quote or break, doubles inner quotes and ends lines with "\r\n". A guarded formula gets its
// apostrophe inside the quotes, as in "\"'=A1,B1\"".
INSTANTIATE_TEST_SUITE_P(
    Cases, Writer,
    testing::Values(
        WriterCase{"TsvPlain",
                   TableFormat::Tsv,
                   {u"2024/04/01(月)", u"1,000", u""},
                   "2024/04/01(\xE6\x9C\x88)\t1,000\t\n"},
        WriterCase{
            "TsvBlanksForTabsAndBreaks", TableFormat::Tsv, {u"a\tb\r\nc", u"d"}, "a b  c\td\n"},
        WriterCase{"TsvSurrogates",
                   TableFormat::Tsv,
                   {u"\U0001F600", std::u16string(1, char16_t(0xD800))},
                   "\xF0\x9F\x98\x80\t\xEF\xBF\xBD\n"},
        WriterCase{"CsvBomAndQuoting",
                   TableFormat::Csv,
                   {u"a,b", u"say \"hi\"", u"x\ny", u"plain"},
                   "\xEF\xBB\xBF\"a,b\",\"say \"\"hi\"\"\",\"x\ny\",plain\r\n"},
        WriterCase{"TsvCellLongerThanTheBuffer",
                   TableFormat::Tsv,
                   {u"a", Long, u"b"},
                   "a\t" + longUtf8() + "\tb\n"},
        WriterCase{"CsvQuotedCellLongerThanTheBuffer",
                   TableFormat::Csv,
                   {Long + u","},
                   "\xEF\xBB\xBF\"" + longUtf8() + ",\"\r\n"},
        // A text a spreadsheet would run is made text; amounts, negative ones too, stay numbers.
        WriterCase{
            "CsvFormulasAsText",
            TableFormat::Csv,
            {u"=1+1", u"-1,234", u"+5", u"@SUM(A1)", u"-", u"\tx", u"\rx", u"=A1,B1", u"1=1"},
            "\xEF\xBB\xBF'=1+1,\"-1,234\",+5,'@SUM(A1),'-,'\tx,\"'\rx\",\"'=A1,B1\",1=1\r\n"},
        WriterCase{
            "TsvLeavesFormulasToTheScript", TableFormat::Tsv, {u"=1+1", u"-x"}, "=1+1\t-x\n"}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// Many lines go out in pieces, each ending a line, that join to the whole.
TEST(Writer, ManyLinesGoOutInWholeLines) {
    // Pieces are kept apart so each one can be checked for ending at a line break.
    std::vector<std::string> pieces;
    std::string expected;
    {
        statement::TableWriter writer(TableFormat::Tsv,
                                      [&](std::string_view bytes) { pieces.emplace_back(bytes); });
        for (int i = 0; i < 20000; ++i) {
            const std::u16string number = statement::toDecimal(i);
            // line takes these string_views here and a span of u16string in the test above.
            const std::u16string_view cells[] = {number, u"カード"};
            writer.line(cells);
            expected += statement::toUtf8(number) + "\t\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89\n";
        }
    }
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string& piece : pieces) {
        // A piece must never stop inside a line, so a sink writing each piece as it comes never
        // holds half a line.
        EXPECT_EQ(piece.back(), '\n');
        joined += piece;
    }
    EXPECT_EQ(joined, expected);
}

} // namespace
