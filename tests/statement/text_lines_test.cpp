/*
 * Tests statement::splitLines against the line rules of a text box. CR, LF and CR LF each end a
 * line, while LF followed by CR counts as two breaks. A final break adds no empty line, and empty
 * text gives no lines at all. Each case is a named parameter, so a failure names its case.
 */
#include "statement_fixture.h"

#include "statement/text_lines.h"

#include <gtest/gtest.h>

using fixture::u16;
using fixture::u8;

namespace {

struct LinesCase {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
};

class SplitLines : public testing::TestWithParam<LinesCase> {};

TEST_P(SplitLines, AsATextBoxShowsThem) {
    const LinesCase& c = GetParam();
    const std::u16string text = u16(c.text);
    std::vector<std::string> lines;
    // The UTF-16 text stays in a named variable for the whole loop, so the views the loop yields
    // are read while it exists.
    for (const std::u16string_view line : statement::splitLines(text))
        lines.push_back(u8(line));
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, SplitLines,
    testing::Values(LinesCase{"Empty", "", {}}, LinesCase{"OneWithoutBreak", "あ", {"あ"}},
                    LinesCase{"FinalBreakAddsNone", "a\r\nb\r\n", {"a", "b"}},
                    LinesCase{"OnlyABreak", "\r\n", {""}},
                    LinesCase{"MixedBreaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                    LinesCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    LinesCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                    LinesCase{"EmptyLinesKept", "\n\nx\n\n", {"", "", "x", ""}},
                    LinesCase{"FinalCr", "a\r", {"a"}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

} // namespace
