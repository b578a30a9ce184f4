/*
 * Renders small built tables through printview::pageBytes with pagefixture's fixed options, splits
 * the bytes at CR LF and checks single lines of the page. headerTable and chosenTable make tables
 * whose texts name their own column and row, so a line such as "r0c1" shows exactly which cell it
 * came from. bodyLines and captionLines search from the chosen table's "<div id=\"table2\">" line,
 * so the header table's own thead and tbody are never picked up. The tests cover the line count,
 * the clock lines, sort markers, half-width conversion, escaping, left-out columns, the filter
 * note and streaming through writePage.
 */
#include "page_fixture.h"

#include "printview/page_writer.h"
#include "shell/zen_to_han.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using pagefixture::column;
using pagefixture::splitLines;
using statement::Alignment;
using statement::fromUtf8;
using statement::Table;
using statement::toUtf8;

// Lines of the page that depend neither on the header table nor on the chosen table.
constexpr std::size_t FixedLineCount = 68 - 4;

// Makes one column per caption, with H0 left-aligned and the rest centred, and one row of cells
// h0, h1, …; the page prints all of them centred, as the tests below expect.
Table headerTable(std::size_t columns) {
    Table header(columns);
    std::vector<std::u16string> cells;
    for (std::size_t k = 0; k < columns; ++k) {
        header.columns().push_back(column(u"H" + statement::toDecimal(std::int64_t(k)),
                                          k == 0 ? Alignment::Left : Alignment::Center));
        cells.push_back(u"h" + statement::toDecimal(std::int64_t(k)));
    }
    // The views point into cells, which stays alive until appendRow has returned.
    std::vector<std::u16string_view> views(cells.begin(), cells.end());
    header.appendRow(views);
    return header;
}

// A table whose columns have the given alignments and whose cells read "r<row>c<column>".
Table chosenTable(const std::vector<Alignment>& alignments, std::size_t rows) {
    Table table(alignments.size());
    for (std::size_t k = 0; k < alignments.size(); ++k)
        table.columns().push_back(
            column(u"C" + statement::toDecimal(std::int64_t(k)), alignments[k]));
    // Row r gets the cells "r<r>c0", "r<r>c1", …, so rows = 0 gives a table with captions and no
    // rows.
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::u16string> cells;
        for (std::size_t k = 0; k < alignments.size(); ++k)
            cells.push_back(u"r" + statement::toDecimal(std::int64_t(r)) + u"c" +
                            statement::toDecimal(std::int64_t(k)));
        std::vector<std::u16string_view> views(cells.begin(), cells.end());
        table.appendRow(views);
    }
    return table;
}

// The default options fix the clock and the names, so lines can be compared as literal text.
std::vector<std::string> page(const Table& header, const Table& table,
                              const printview::PageOptions& options = pagefixture::fixedOptions()) {
    return splitLines(printview::pageBytes(header, table, options));
}

// The lines between the chosen table's "<tbody>" and "</tbody>".
std::vector<std::string> bodyLines(const std::vector<std::string>& lines) {
    const auto table2 = std::find(lines.begin(), lines.end(), "<div id=\"table2\">");
    // Searching from table2 skips the header table's tbody, which comes first.
    const auto start = std::find(table2, lines.end(), "<tbody>");
    const auto end = std::find(start, lines.end(), "</tbody>");
    // The marker lines themselves are excluded.
    return {start + 1, end};
}

// The chosen table's header cells: the lines between "<thead>" "<tr>" and "</tr>".
std::vector<std::string> captionLines(const std::vector<std::string>& lines) {
    const auto table2 = std::find(lines.begin(), lines.end(), "<div id=\"table2\">");
    // The + 2 steps over "<thead>" and "<tr>" to the first caption cell.
    const auto start = std::find(table2, lines.end(), "<thead>") + 2;
    return {start, std::find(start, lines.end(), "</tr>")};
}

TEST(PageWriter, BeginsWithMarkAndDoctypeAndEndsEveryLineWithCrLf) {
    const std::string bytes = printview::pageBytes(
        headerTable(6), chosenTable({Alignment::Left}, 1), pagefixture::fixedOptions());
    // These are 20 bytes: the three mark bytes, the 15 characters of the doctype and CR LF; the
    // last 9 are "</html>" and CR LF.
    EXPECT_EQ(bytes.substr(0, 20), "\xEF\xBB\xBF<!DOCTYPE html>\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "</html>\r\n");
    // Every LF needs a CR before it and every CR an LF after it, so neither may appear alone
    // anywhere, cell texts included.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

// The page's length follows the tables: a caption line per header column and a line per
// header sub-item (the row's caption line is always there), a line per printed column, and
// per row "<tr>", its printed cells and "</tr>".
TEST(PageWriter, LineCountFollowsTheTables) {
    struct Case {
        const char* name;
        std::size_t headerColumns, columns, rows, leftOut;
    };
    const Case cases[] = {
        {"Typical", 6, 7, 3, 0},         {"LeftOutColumns", 6, 7, 3, 2}, {"NoRows", 6, 7, 0, 0},
        {"OneHeaderColumn", 1, 2, 2, 0}, {"AllLeftOut", 6, 7, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = chosenTable(std::vector<Alignment>(c.columns, Alignment::Left), c.rows);
        // Left-out columns are taken from the right end by setting printTag to -1.
        for (std::size_t k = 0; k < c.leftOut; ++k)
            table.columns()[c.columns - 1 - k].printTag = -1;
        const std::size_t printed = c.columns - c.leftOut;
        const auto lines = page(headerTable(c.headerColumns), table);
        // Typical: 64 + 6 + 5 + 7 + 3 × 9 = 109. AllLeftOut still prints "<tr>" and "</tr>" per
        // row: 64 + 6 + 5 + 0 + 4 × 2 = 83. OneHeaderColumn has no sub-item line: 64 + 1 + 0 + 2 +
        // 2 × 4 = 75.
        EXPECT_EQ(lines.size(), FixedLineCount + c.headerColumns + (c.headerColumns - 1) + printed +
                                    c.rows * (printed + 2));
        EXPECT_EQ(bodyLines(lines).size(), c.rows * (printed + 2));
    }
}

// The two clock lines, with the examples of the page's description and zero padding.
TEST(PageWriter, WritesTheClockInBothFormats) {
    struct Case {
        const char* name;
        printview::DateTime now;
        const char* generated;
        const char* made;
    };
    const Case cases[] = {
        {"Afternoon",
         {2024, 5, 1, 13, 45, 30},
         "Generated 2024/05/01 13:45:30 By Hoshizora.exe V1.7",
         "作表日時：2024/05/01(水) 13:45:30<br>"},
        {"SingleDigits",
         {2026, 1, 2, 3, 4, 5},
         "Generated 2026/01/02 03:04:05 By Hoshizora.exe V1.7",
         "作表日時：2026/01/02(金) 03:04:05<br>"},
        {"Midnight",
         {2000, 2, 29, 0, 0, 0},
         "Generated 2000/02/29 00:00:00 By Hoshizora.exe V1.7",
         "作表日時：2000/02/29(火) 00:00:00<br>"},
    };
    // The cases cover zero padding of every field, midnight as 00:00:00 and the leap day
    // 2000/02/29, each with its weekday in the expected line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = pagefixture::fixedOptions();
        options.now = c.now;
        const auto lines = page(headerTable(6), chosenTable({Alignment::Left}, 1), options);
        // The clock lines sit at fixed indices, 2 and 26, counting the doctype line as 0.
        EXPECT_EQ(lines[2], c.generated);
        EXPECT_EQ(lines[26], c.made);
    }
}

struct MarkerCase {
    const char* name;
    int imageIndex;
    const char* caption;
};

class MarkerTest : public testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, PrefixesTheCaption) {
    Table table = chosenTable({Alignment::Left, Alignment::Right}, 1);
    // Only column 1 gets the marker; column 0's caption must stay unmarked beside it.
    table.columns()[1].imageIndex = GetParam().imageIndex;
    const auto captions = captionLines(page(headerTable(6), table));
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], "<td align=\"center\">C0</td>");
    EXPECT_EQ(captions[1], GetParam().caption);
}

// Ascending and descending put "^ " and "v " before the caption, while ImageRow, like ImageNone,
// adds nothing; captions are centred whatever the column's alignment.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerTest,
    testing::Values(
        MarkerCase{"None", statement::ImageNone, "<td align=\"center\">C1</td>"},
        MarkerCase{"Ascending", statement::ImageSortAscending, "<td align=\"center\">^ C1</td>"},
        MarkerCase{"Descending", statement::ImageSortDescending, "<td align=\"center\">v C1</td>"},
        MarkerCase{"RowImage", statement::ImageRow, "<td align=\"center\">C1</td>"}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

// Which cells go through the half-width conversion: a marking conversion shows it.
struct CellCase {
    const char* name;
    std::size_t column; // 0 or 1
    Alignment alignment;
    bool halfWidth;
    const char* line;
};

class CellLineTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellLineTest, FollowsAlignmentAndOption) {
    const CellCase& c = GetParam();
    std::vector<Alignment> alignments{Alignment::Left, Alignment::Left};
    alignments[c.column] = c.alignment;
    const Table table = chosenTable(alignments, 1);
    auto options = pagefixture::fixedOptions();
    options.halfWidth = c.halfWidth;
    // Wrapping the text in brackets makes every converted cell visible in the output.
    options.zenToHan = [](std::u16string_view text) { return u"[" + std::u16string(text) + u"]"; };
    const auto body = bodyLines(page(headerTable(6), table, options));
    // One row gives "<tr>", two cells and "</tr>", so the cell of column k is body[1 + k].
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1 + c.column], c.line);
}

// Left and centred cells are converted when halfWidth is set and right-aligned ones never are; the
// first column prints centred and unconverted whatever its alignment or the option.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellLineTest,
    testing::Values(
        CellCase{"LeftOff", 1, Alignment::Left, false, "<td align=\"left\">r0c1</td>"},
        CellCase{"LeftOn", 1, Alignment::Left, true, "<td align=\"left\">[r0c1]</td>"},
        CellCase{"CentreOff", 1, Alignment::Center, false, "<td align=\"center\">r0c1</td>"},
        CellCase{"CentreOn", 1, Alignment::Center, true, "<td align=\"center\">[r0c1]</td>"},
        CellCase{"RightOff", 1, Alignment::Right, false, "<td align=\"right\">r0c1</td>"},
        CellCase{"RightOn", 1, Alignment::Right, true, "<td align=\"right\">r0c1</td>"},
        CellCase{"FirstColumnLeftOn", 0, Alignment::Left, true, "<td align=\"center\">r0c0</td>"},
        CellCase{"FirstColumnRightOn", 0, Alignment::Right, true,
                 "<td align=\"center\">r0c0</td>"}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// The conversion may produce markup characters, so escaping comes after it.
TEST(PageWriter, EscapesAfterTheHalfWidthConversion) {
    Table table(2);
    table.columns() = {column(u"日付", Alignment::Left), column(u"詳細", Alignment::Left)};
    // The first cell is in the first column and so stays full-width; the second becomes "<b>ABC
    // ｶｰﾄﾞ&" and only then is escaped.
    table.appendRow({u"２０２６", u"＜ｂ＞ＡＢＣ　カード＆"});
    auto options = pagefixture::fixedOptions();
    options.halfWidth = true;
    options.zenToHan = shell::ZenToHan;
    const auto body = bodyLines(page(headerTable(6), table, options));
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1], "<td align=\"center\">２０２６</td>");
    // Had escaping come first, the full-width brackets would have passed it and turned into a raw
    // "<b>" afterwards.
    EXPECT_EQ(body[2], "<td align=\"left\">&lt;b&gt;ABC ｶｰﾄﾞ&amp;</td>");
}

TEST(PageWriter, HalfWidthWithoutConversionLeavesTexts) {
    auto options = pagefixture::fixedOptions();
    // halfWidth is set but zenToHan stays as fixedOptions leaves it, and the cell comes out
    // unchanged.
    options.halfWidth = true;
    const auto body = bodyLines(
        page(headerTable(6), chosenTable({Alignment::Left, Alignment::Left}, 1), options));
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[2], "<td align=\"left\">r0c1</td>");
}

// A left-out column is missing from the caption line and from every row; the header table's
// print tags do not matter.
TEST(PageWriter, LeavesOutColumnsByPrintTag) {
    Table table = chosenTable({Alignment::Left, Alignment::Left, Alignment::Right}, 2);
    // Column 1 of the chosen table is left out; every header column also gets -1 to show that the
    // header table ignores print tags.
    table.columns()[1].printTag = -1;
    Table header = headerTable(3);
    for (auto& c : header.columns())
        c.printTag = -1;
    const auto lines = page(header, table);
    EXPECT_EQ(captionLines(lines), (std::vector<std::string>{"<td align=\"center\">C0</td>",
                                                             "<td align=\"center\">C2</td>"}));
    EXPECT_EQ(bodyLines(lines),
              (std::vector<std::string>{"<tr>", "<td align=\"center\">r0c0</td>",
                                        "<td align=\"right\">r0c2</td>", "</tr>", "<tr>",
                                        "<td align=\"center\">r1c0</td>",
                                        "<td align=\"right\">r1c2</td>", "</tr>"}));
    const auto table1 = std::find(lines.begin(), lines.end(), "<div id=\"table1\">");
    // With three header columns the captions sit 4 to 6 lines after the table1 line and the cells
    // 11 to 13; the cell offset moves with the column count, as +9 for two columns in the next
    // test shows.
    EXPECT_EQ(
        std::vector<std::string>(table1 + 4, table1 + 7),
        (std::vector<std::string>{"<td align=\"center\">H0</td>", "<td align=\"center\">H1</td>",
                                  "<td align=\"center\">H2</td>"}));
    EXPECT_EQ(
        std::vector<std::string>(table1 + 11, table1 + 14),
        (std::vector<std::string>{"<td align=\"center\">h0</td>", "<td align=\"center\">h1</td>",
                                  "<td align=\"center\">h2</td>"}));
}

// Before any load the header table has no row: its cells print empty.
TEST(PageWriter, HeaderTableWithoutRowPrintsEmptyCells) {
    Table header(2);
    header.columns() = {column(u"現在高", Alignment::Left), column(u"出力日時", Alignment::Center)};
    const auto lines = page(header, chosenTable({Alignment::Left}, 1));
    const auto table1 = std::find(lines.begin(), lines.end(), "<div id=\"table1\">");
    // With two columns the captions are at +4 and +5, so the row's "<tr>" is at +9; both cells
    // print empty because the table has no row.
    EXPECT_EQ(std::vector<std::string>(table1 + 9, table1 + 12),
              (std::vector<std::string>{"<tr>", "<td align=\"center\"></td>",
                                        "<td align=\"center\"></td>"}));
}

// Every text that comes from outside the program is escaped wherever it lands.
TEST(PageWriter, AFilteredTableSaysWhatItHolds) {
    const Table header = headerTable(6);
    const Table table = chosenTable({Alignment::Left, Alignment::Right}, 2);
    const std::vector<std::string> whole = page(header, table);
    printview::PageOptions options = pagefixture::fixedOptions();
    // The filter shows 2 rows out of 12345 in total, and the total prints with a thousands
    // separator.
    options.filter = printview::FilterNote{u"「ﾃﾞﾝｷ」　払出のみ", 2, 12345};
    std::vector<std::string> filtered = page(header, table, options);
    // Two lines under the date the page was made; nothing else changes.
    const auto made = std::find_if(filtered.begin(), filtered.end(),
                                   [](const std::string& l) { return l.starts_with("作表日時："); });
    ASSERT_NE(made, filtered.end());
    // This checks that made[3] exists before it is read.
    ASSERT_LT(std::size_t(made - filtered.begin()) + 3, filtered.size());
    EXPECT_EQ(made[1], "絞込み：「ﾃﾞﾝｷ」　払出のみ<br>");
    EXPECT_EQ(made[2], "絞込み結果：2 件／全 12,345 件<br>");
    EXPECT_EQ(made[3], "</div>");
    // Erasing the two filter lines must leave exactly the unfiltered page.
    filtered.erase(made + 1, made + 3);
    EXPECT_EQ(filtered, whole);
}

TEST(PageWriter, EscapesEveryOutsideText) {
    // The text holds all five escaped characters, and its "&amp;" is escaped again into
    // "&amp;amp;" rather than kept as an entity.
    const std::u16string hostile = u"<i x=\"1\" y='2'>&amp;";
    const std::string escaped = "&lt;i x=&quot;1&quot; y=&#39;2&#39;&gt;&amp;amp;";
    struct Case {
        const char* name;
        std::function<void(Table& header, Table& table, printview::PageOptions&)> plant;
    };
    // Each case plants the text in one place only; HeaderCell writes row 0, column 3 of the header
    // table.
    const Case cases[] = {
        {"HeaderCaption", [&](Table& h, Table&, auto&) { h.columns()[2].caption = hostile; }},
        {"HeaderCell", [&](Table& h, Table&, auto&) { h.setCell(0, 3, hostile); }},
        {"Caption", [&](Table&, Table& t, auto&) { t.columns()[1].caption = hostile; }},
        {"MarkedCaption",
         [&](Table&, Table& t, auto&) {
             t.columns()[1].caption = hostile;
             t.columns()[1].imageIndex = statement::ImageSortDescending;
         }},
        {"DateCell", [&](Table&, Table& t, auto&) { t.setCell(0, 0, hostile); }},
        {"LeftCell", [&](Table&, Table& t, auto&) { t.setCell(0, 1, hostile); }},
        {"RightCell", [&](Table&, Table& t, auto&) { t.setCell(0, 2, hostile); }},
        {"ExecutableName", [&](Table&, Table&, auto& o) { o.executableFileName = hostile; }},
        {"StatementName", [&](Table&, Table&, auto& o) { o.statementFileName = hostile; }},
        {"ComputerName", [&](Table&, Table&, auto& o) { o.computerName = hostile; }},
        {"UserName", [&](Table&, Table&, auto& o) { o.userName = hostile; }},
        {"IconPath", [&](Table&, Table&, auto& o) { o.iconPath = hostile; }},
        {"FilterWords", [&](Table&, Table&, auto& o) { o.filter = printview::FilterNote{hostile, 1, 2}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table header = headerTable(6);
        // Three columns, left, centred and right, so that the planted cells land in each
        // alignment.
        Table table = chosenTable({Alignment::Left, Alignment::Center, Alignment::Right}, 1);
        auto options = pagefixture::fixedOptions();
        c.plant(header, table, options);
        const std::string bytes = printview::pageBytes(header, table, options);
        // No raw "<i " may survive anywhere, and the escaped form must appear at least once.
        EXPECT_EQ(bytes.find("<i "), std::string::npos);
        EXPECT_NE(bytes.find(escaped), std::string::npos);
    }
}

TEST(PageWriter, EscapeHtmlReplacesTheFiveCharacters) {
    EXPECT_EQ(printview::escapeHtml(u"a&b<c>d\"e'f"), u"a&amp;b&lt;c&gt;d&quot;e&#39;f");
    // Text without the five characters, full-width or half-width, comes back unchanged.
    EXPECT_EQ(printview::escapeHtml(u"明細 ｶｰﾄﾞ"), u"明細 ｶｰﾄﾞ");
}

// A long table reaches the sink in several pieces that add up to the whole page.
TEST(PageWriter, StreamsLongTablesInPieces) {
    const Table header = headerTable(6);
    // 5000 rows are enough for writePage to hand the page over in more than one piece.
    const Table table = chosenTable({Alignment::Left, Alignment::Left, Alignment::Right}, 5000);
    const auto options = pagefixture::fixedOptions();
    std::string joined;
    std::size_t pieces = 0;
    // The sink gets each piece as a string_view and appends it to joined before the call returns.
    printview::writePage(header, table, options, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
    });
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(joined, printview::pageBytes(header, table, options));
    const auto body = bodyLines(splitLines(joined));
    ASSERT_EQ(body.size(), 5000u * 5);
    // Each row is five lines ("<tr>", three cells, "</tr>"), so the last row's third cell is at 5
    // × 4999 + 3.
    EXPECT_EQ(body[5 * 4999 + 3], "<td align=\"right\">r4999c2</td>");
}

} // namespace
