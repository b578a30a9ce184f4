// Whole pages of the fixture statement against reviewed copies in tests/data/printview.
// After a deliberate change of the page, HOSHIZORA_UPDATE_GOLDEN=1 rewrites the copies (the
// cases are then skipped); review the difference before committing it.
#include "page_fixture.h"

#include "shell/zen_to_han.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using pagefixture::Chosen;

struct GoldenCase {
    const char* name; // also the file name, with ".html"
    Chosen chosen;
    int sort;
    std::set<int> omit;
    bool halfWidth;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class GoldenPageTest : public testing::TestWithParam<GoldenCase> {};

std::string makePage(const GoldenCase& c) {
    const auto tables = pagefixture::windowTables(c.chosen, c.sort, c.omit);
    printview::PageOptions options = pagefixture::fixedOptions();
    options.halfWidth = c.halfWidth;
    options.zenToHan = shell::ZenToHan;
    return printview::pageBytes(tables.header, tables.chosen, options);
}

TEST_P(GoldenPageTest, MatchesReviewedPage) {
    const GoldenCase& c = GetParam();
    const std::string path = pagefixture::dataPath(std::string(c.name) + ".html");
    const std::string page = makePage(c);
    if (const char* update = std::getenv("HOSHIZORA_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << page;
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::string golden = pagefixture::readBytes(path);
    ASSERT_FALSE(golden.empty()) << path;
    // Line by line first, so that a difference names its line.
    const auto expected = pagefixture::splitLines(golden);
    const auto actual = pagefixture::splitLines(page);
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(page, golden);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GoldenPageTest,
    testing::Values(GoldenCase{"detail", Chosen::Detail, 0, {}, false},
                    GoldenCase{"detail_sorted_ascending", Chosen::Detail, 4, {}, false},
                    GoldenCase{"detail_omitted_halfwidth", Chosen::Detail, 0, {1, 3}, true},
                    GoldenCase{
                        "detail_no_columns", Chosen::Detail, 0, {1, 2, 3, 4, 5, 6, 7}, false},
                    GoldenCase{"summary_sorted_descending", Chosen::Monthly, -1, {}, false}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// Every value column of the monthly table is right-aligned and column 0 is never converted,
// so the half-width option leaves the summary page as it is.
TEST(GoldenPage, HalfWidthLeavesSummaryUnchanged) {
    const std::string plain = makePage({"summary", Chosen::Monthly, 2, {}, false});
    const std::string halfWidth = makePage({"summary", Chosen::Monthly, 2, {}, true});
    EXPECT_EQ(halfWidth, plain);
}

} // namespace
