/*
 * Tests the text helpers in statement: trimming, strict integer parsing into 64 and 32 bits, digit
 * grouping, field splitting with double quotes, file extensions and UTF-8 conversion. Most tests
 * loop over a table of cases under SCOPED_TRACE, so a failure names its input. Field splitting is
 * a parameterized suite whose case names become test names. Each UTF-8 case is also written back
 * and read again, to show that its replacement characters stay put.
 */
#include "statement_fixture.h"

#include "statement/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using fixture::u16;
using fixture::u8;

namespace {

// trim drops every unit up to and including U+0020 (controls and the space) from both ends; units
// inside, and any unit above the space, stay.
TEST(Trim, RemovesEveryCharacterUpToSpaceAtBothEndsOnly) {
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"", u""},
        {u"   ", u""},
        {u"\t\r\n\x01 abc \x1F", u"abc"},
        {u" a  b ", u"a  b"},
        // U+3000 and U+00A0 are above the space and stay.
        {u"\u3000a\u3000", u"\u3000a\u3000"},
        {u"\u00A0a", u"\u00A0a"},
        {u"!a!", u"!a!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        EXPECT_EQ(statement::trim(c.text), std::u16string_view(c.expected));
    }
    // An embedded NUL is a control character too.
    const std::u16string withNul(u"\0x\0", 3);
    EXPECT_EQ(statement::trim(withNul), u"x");
}

// parseInteger takes an optional + or -, then one or more ASCII digits and nothing else; it gives
// nullopt for any other character, for empty or sign-only text, and for values outside int64, e.g.
// 9223372036854775808 is the maximum plus one.
TEST(ParseInteger, AcceptsOptionalSignAndDigitsOnly) {
    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+42", 42},
        {"-42", -42},
        {"000123", 123},
        {"9223372036854775807", max64},
        {"-9223372036854775808", min64},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,000", std::nullopt},
        {"--1", std::nullopt},
        {"1-", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {"1.0", std::nullopt},
        {"１２", std::nullopt}, // full-width digits are not decimal digits here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(statement::parseInteger(u16(c.text)), c.expected);
    }
}

// The int32 range applies to the parsed value, so leading zeros still reach the minimum exactly,
// and 4294967296 is refused instead of narrowed.
TEST(ParseInt32, RejectsValuesOutsideTheSigned32BitRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt}, // would wrap to 0 if narrowed blindly
        {"-00002147483648", std::numeric_limits<std::int32_t>::min()},
        {"x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(statement::parseInt32(u16(c.text)), c.expected);
    }
}

// A comma goes before each group of three digits counted from the right, so 12345678 becomes
// 12,345,678; the minus leads with no comma after it, as -999 shows, and the int64 minimum is
// there because its magnitude has no positive int64 value.
TEST(FormatNumber, GroupsDigitsByThreeWithLeadingMinus) {
    struct Case {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {12345678, "12,345,678"},
        {100000, "100,000"},
        {2147483648LL, "2,147,483,648"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(u8(statement::formatNumber(c.value)), c.expected);
    }
    std::u16string out = u"残高 ";
    // appendNumber adds the grouped form to the end of existing text; toDecimal below gives the
    // plain digits without commas.
    statement::appendNumber(out, -5000);
    EXPECT_EQ(u8(out), "残高 -5,000");
    EXPECT_EQ(u8(statement::toDecimal(-1234567)), "-1234567");
}

struct SplitCase {
    const char* name;
    const char* text;
    char16_t delimiter;
    std::vector<std::string> fields;
};

// Lets googletest print a case by its name when a parameter appears in a failure message.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitFields : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFields, FollowsTheQuotingRule) {
    const SplitCase& c = GetParam();
    std::vector<std::string> got;
    // A field begins at the start, after each delimiter and after a closing quote; a quote opens
    // quoting only at a field's start, a doubled quote inside gives one quote, and an unclosed
    // quote runs to the end; a final delimiter adds one empty field, and empty text gives none.
    for (const auto& field : statement::splitFields(u16(c.text), c.delimiter))
        got.push_back(u8(field));
    EXPECT_EQ(got, c.fields);

    // The reusing overload gives the same fields even when its vector held longer ones.
    std::vector<std::u16string> reused(10, u"stale text that must go");
    const std::size_t n = statement::splitFields(u16(c.text), c.delimiter, reused);
    ASSERT_EQ(n, c.fields.size());
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(u8(reused[i]), c.fields[i]) << "field " << i;
}

// In FullWidthColon the second field begins with a comma, so its quotes fall mid-field and the
// whole rest stays one field.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFields,
    testing::Values(
        SplitCase{"Empty", "", u',', {}}, SplitCase{"Plain", "a,b,c", u',', {"a", "b", "c"}},
        SplitCase{"NoSpaceSkipping", " a , b ", u',', {" a ", " b "}},
        SplitCase{"EmptyBetween", "a,,b", u',', {"a", "", "b"}},
        SplitCase{"LeadingDelimiter", ",a", u',', {"", "a"}},
        SplitCase{"TrailingDelimiterAddsOne", "a,", u',', {"a", ""}},
        SplitCase{"TwoTrailingDelimiters", "a,,", u',', {"a", "", ""}},
        SplitCase{"DelimiterOnly", ",", u',', {"", ""}},
        SplitCase{"QuotedWithDelimiters", "\"1,234,567\",円", u',', {"1,234,567", "円"}},
        SplitCase{"DoubledQuote", "\"a\"\"b\",c", u',', {"a\"b", "c"}},
        SplitCase{"EmptyQuoted", "\"\",x", u',', {"", "x"}},
        SplitCase{"QuotedThenTrailingDelimiter", "\"a,b\",", u',', {"a,b", ""}},
        SplitCase{"UnclosedQuoteRunsToEnd", "a,\"b,c", u',', {"a", "b,c"}},
        SplitCase{"TextAfterClosingQuoteStartsField", "\"ab\"cd,e", u',', {"ab", "cd", "e"}},
        SplitCase{"QuoteInsideFieldIsText", "a\"b,c", u',', {"a\"b", "c"}},
        SplitCase{"FullWidthColon", "現在高：,\"1,2\",円", u'：', {"現在高", ",\"1,2\",円"}},
        SplitCase{"ColonTwice", "a：b：c", u'：', {"a", "b", "c"}},
        SplitCase{"ColonAtEnd", "明細件数：", u'：', {"明細件数", ""}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The extension of a file name; the name of a path is shell::NativePath's (its tests there).
TEST(FileNames, ExtensionOfAFileName) {
    struct Case {
        const char* name;
        const char* extension;
    } cases[] = {
        {"明細.csv", ".csv"}, {"A.CSV", ".csv"},        {"a.Csv", ".csv"},
        {"statement", ""},    {"data.csv.txt", ".txt"}, {"a.csvx", ".csvx"},
        {"a.", "."},          {".csv", ".csv"},         {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u8(statement::lowerExtensionOf(u16(c.name))), c.extension);
    }
}

TEST(Utf8, RoundTripsBmpAndSupplementaryCharacters) {
    const std::string text = "ABC ゆうちょ ①ｱ 😀";
    EXPECT_EQ(u8(u16(text)), text);
    // The 14 units are four for "ABC ", four kana, one space, two for the circled digit and the
    // half-width kana, one space, and two for the emoji's surrogate pair.
    EXPECT_EQ(u16(text).size(), 14u); // the emoji takes two UTF-16 units
}

// Found by fuzz/ini_fuzz: a UTF-8 settings value holding an encoded surrogate read as a lone
// surrogate, was written back as U+FFFD and so changed at the next save.
TEST(Utf8, InvalidBytesBecomeReplacementsThatReadTheSameWhenWrittenBack) {
    // A byte that cannot start or continue a sequence becomes one U+FFFD each, while a valid start
    // cut short becomes one U+FFFD for the whole stretch; U+FFFD itself encodes validly, so
    // writing back and reading again gives the same text.
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"a\xED\xA0\x80\x62", u"a\uFFFD\uFFFD\uFFFDb"},      // encoded surrogate U+D800
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                       // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},             // overlong "/" in three bytes
        {"\xF0\x82\x82\xAC", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // overlong euro sign
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // beyond U+10FFFF: no start
        {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // no lead byte at all
        {"\xE6\x98", u"\uFFFD"},                             // cut short: one stretch
        {"\xE6\x98\x61\xF0\x9F\x98\x62", u"\uFFFDa\uFFFDb"}, // broken off, twice
        {"\xFF\xFE", u"\uFFFD\uFFFD"},                       // bytes no UTF-8 holds
        {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},       // either side of the surrogates
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u16(c.bytes), c.text);
        EXPECT_EQ(u16(u8(u16(c.bytes))), c.text);
    }
}

} // namespace
