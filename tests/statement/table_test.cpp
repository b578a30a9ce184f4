#include "statement_fixture.h"

#include "statement/table.h"

#include <gtest/gtest.h>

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
    t.permute({2, 0, 1});
    EXPECT_EQ(fixture::tableTexts(t),
              (Rows{{"f", "g", "h"}, {"a", "b", "longer text"}, {"", "d", "e"}}));
    EXPECT_TRUE(t.checked(0));
    EXPECT_FALSE(t.checked(1));

    // An edit after reordering lands on the row at that position.
    t.setCell(2, 1, u"D");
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
    Table target(2);
    target.columns().push_back({u"caption"});
    target.appendRow({u"old", u"row"});
    Table source(2);
    source.appendRow({u"new", u"row"});
    source.setChecked(0, true);

    target.takeRows(std::move(source));
    EXPECT_EQ(fixture::tableTexts(target), (Rows{{"new", "row"}}));
    EXPECT_TRUE(target.checked(0));
    ASSERT_EQ(target.columns().size(), 1u);
    EXPECT_EQ(u8(target.columns()[0].caption), "caption");
    EXPECT_TRUE(source.empty());

    target.clearRows();
    EXPECT_TRUE(target.empty());
    target.appendRow({u"again"});
    EXPECT_EQ(fixture::tableTexts(target), (Rows{{"again", ""}}));
    EXPECT_FALSE(target.checked(0)); // new rows start unticked
}

} // namespace
