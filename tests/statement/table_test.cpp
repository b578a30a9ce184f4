/*
 * Tests statement::Table, a grid of text cells of fixed width with a tick per row, and CellText,
 * the value a cell reads back as. Rows are appended, edited, reordered and moved between tables.
 * They are then read back through fixture::tableTexts to check that every cell and tick followed
 * its row. Cell texts are checked in both ways they are stored, one byte per unit for ASCII and
 * two otherwise. This covers the alignment of wide cells and comparison between the two kinds.
 */
#include "statement_fixture.h"

#include "statement/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using fixture::u8;
using statement::Table;

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(Table, RowsHoldTheirCellsThroughEditsAndReordering) {
    Table t(3);
    t.appendRow({u"a", u"b"});              // a missing cell is empty
    t.appendRow({u"c", u"d", u"e", u"xx"}); // an extra one is ignored
    t.appendRow({u"f", u"g", u"h"});
    EXPECT_EQ(fixture::tableTexts(t), (Rows{{"a", "b", ""}, {"c", "d", "e"}, {"f", "g", "h"}}));

    t.setCell(0, 2, u"longer text");
    t.setCell(1, 0, u"");
    EXPECT_EQ(fixture::tableTexts(t),
              (Rows{{"a", "b", "longer text"}, {"", "d", "e"}, {"f", "g", "h"}}));

    t.setChecked(2, true);
    // permute takes, for each new position, the old row index to put there: {2, 0, 1} brings old
    // row 2 (f, g, h) to the top, and its tick travels with it to row 0.
    t.permute({2, 0, 1});
    EXPECT_EQ(fixture::tableTexts(t),
              (Rows{{"f", "g", "h"}, {"a", "b", "longer text"}, {"", "d", "e"}}));
    EXPECT_TRUE(t.checked(0));
    EXPECT_FALSE(t.checked(1));

    // An edit after reordering lands on the row at that position.
    t.setCell(2, 1, u"D");
    // {1, 2, 0} undoes the previous order, so the original layout comes back with the edited "D"
    // in the middle row and the tick on the last row again.
    t.permute({1, 2, 0});
    EXPECT_EQ(fixture::tableTexts(t),
              (Rows{{"a", "b", "longer text"}, {"", "D", "e"}, {"f", "g", "h"}}));
    EXPECT_TRUE(t.checked(2));

    t.setAllChecked(true);
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        EXPECT_TRUE(t.checked(r));
    t.setAllChecked(false);
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        EXPECT_FALSE(t.checked(r));
}

TEST(Table, TakeRowsKeepsTheTargetsColumnsAndEmptiesTheSource) {
    // The count given to the constructor pads and cuts every appended row; columns() holds only
    // the one caption pushed below, apart from that count.
    Table target(2);
    target.columns().push_back({u"caption"});
    target.appendRow({u"old", u"row"});
    Table source(2);
    source.appendRow({u"new", u"row"});
    source.setChecked(0, true);

    // takeRows replaces the target's rows and ticks with the source's but leaves the target's
    // columns as they were.
    target.takeRows(std::move(source));
    EXPECT_EQ(fixture::tableTexts(target), (Rows{{"new", "row"}}));
    EXPECT_TRUE(target.checked(0));
    ASSERT_EQ(target.columns().size(), 1u);
    EXPECT_EQ(u8(target.columns()[0].caption), "caption");
    EXPECT_TRUE(source.empty());

    target.clearRows();
    EXPECT_TRUE(target.empty());
    // After clearRows the width of 2 still applies, so a one-cell row is padded with an empty
    // cell.
    target.appendRow({u"again"});
    EXPECT_EQ(fixture::tableTexts(target), (Rows{{"again", ""}}));
    EXPECT_FALSE(target.checked(0)); // new rows start unticked
}

// Cells are kept in one byte per unit when they are ASCII and in two otherwise; a row mixes
// both, wide cells after odd-length narrow ones, and lengths that take more than one byte.
TEST(Table, NarrowAndWideCellsReadBackAsTheyWereStored) {
    // 70000 units is more than 65535, so this cell's length does not fit in two bytes.
    const std::u16string longAscii(70000, u'7');
    // 300 wide units plus an ASCII "x" give a wide cell of odd length, 301.
    const std::u16string longWide = std::u16string(300, u'円') + u"x";
    // "abc" is narrow with odd length, and the wide cell after it must still come out aligned, as
    // checked below; U+007F is the last narrow unit and U+0080 the first wide one, and the emoji
    // is a surrogate pair of size 2.
    const std::vector<std::vector<std::u16string>> rows{
        {u"2025/04/01(火)", u"abc", u"ＡＴＭ", u"", u"ﾔﾏﾀﾞ ﾀﾛｳ"},
        {u"1", u"é", u"12,345", longAscii, longWide},
        {u"\u007f", u"\u0080", u"\U0001F600", u"x\u3000y", u"-1"},
    };
    Table t(5);
    for (const auto& row : rows) {
        std::vector<std::u16string_view> views(row.begin(), row.end());
        t.appendRow(views);
    }
    ASSERT_EQ(t.rowCount(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c) {
            const statement::CellText cell = t.cell(r, c);
            EXPECT_EQ(cell.str(), rows[r][c]) << r << "," << c;
            EXPECT_EQ(cell.size(), rows[r][c].size());
            const bool ascii = std::all_of(rows[r][c].begin(), rows[r][c].end(),
                                           [](char16_t u) { return u < 0x80; });
            EXPECT_EQ(cell.narrow(), ascii) << r << "," << c;
            if (!cell.narrow()) { // two-byte units are read in place, so they must be aligned
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cell.wideText().data()) % 2, 0u);
            }
        }

    // A row copied cell by cell keeps every text, and an edit re-stores the row whole.
    Table copy(5);
    // One RowTexts is reused for every row; read(t, r) yields the texts of row r of t in a form
    // appendRow accepts.
    statement::RowTexts texts;
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        copy.appendRow(texts.read(t, r));
    // The empty narrow cell at (0, 3) turns wide, so row 0 is stored again; the check on (0, 4)
    // shows its neighbour survived.
    copy.setCell(0, 3, u"now wide：");
    // Wide turns narrow here, and the 70000-unit cell in the same row must survive the rewrite.
    copy.setCell(1, 4, u"now ascii");
    EXPECT_EQ(copy.cell(0, 3).str(), u"now wide：");
    EXPECT_EQ(copy.cell(0, 4).str(), rows[0][4]);
    EXPECT_EQ(copy.cell(1, 4).str(), u"now ascii");
    EXPECT_TRUE(copy.cell(1, 4).narrow());
    EXPECT_EQ(copy.cell(1, 3).str(), longAscii);
    EXPECT_EQ(copy.cell(2, 2).str(), rows[2][2]);
}

// Texts compare by their UTF-16 units whichever way each is kept.
TEST(Table, CellTextsCompareAcrossTheirStorage) {
    using statement::CellText;
    const std::string ascii = "abc";
    // fromAscii builds narrow texts from byte strings; narrowAb is the two-unit prefix "ab".
    const CellText narrowAbc = CellText::fromAscii(ascii);
    const CellText narrowAb = CellText::fromAscii(std::string_view(ascii).substr(0, 2));
    // Each case gives the sign of a.compare(b) as exactly -1, 0 or 1: a prefix sorts first, U+00E9
    // sorts after 'a', two empty texts are equal whatever their source, and U+FF71 sorts after
    // U+30A2 by unit value alone.
    const struct {
        CellText a, b;
        int order;
    } cases[] = {
        {narrowAbc, u"abc", 0},  {narrowAbc, u"abd", -1}, {narrowAbc, u"ab", 1},
        {narrowAb, narrowAbc, -1}, {narrowAbc, u"abc\u00e9", -1}, {u"\u00e9", narrowAbc, 1},
        {CellText(), narrowAbc.substr(3), 0}, {u"\uff71", u"\u30a2", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.compare(c.b), c.order) << fixture::u8(c.a) << " / " << fixture::u8(c.b);
        // Swapping the sides must negate the result, and == and < must agree with compare.
        EXPECT_EQ(c.b.compare(c.a), -c.order);
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a < c.b, c.order < 0);
    }
    EXPECT_TRUE(narrowAbc.starts_with(u"ab"));
    EXPECT_FALSE(narrowAb.starts_with(narrowAbc));
    std::u16string scratch;
    // view takes a scratch string owned by the caller; here the returned view is used only while
    // scratch is alive.
    EXPECT_EQ(narrowAbc.view(scratch), u"abc");
    EXPECT_EQ(narrowAbc.substr(1, 1).str(), u"b");
}

} // namespace
