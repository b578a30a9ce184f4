/*
 * Checks how amount texts are read into integers and written back in grouped form, and how
 * calendar dates are checked and written with their weekday. MoneyStrToInt reads into 64 bits and
 * falls back to 0 for any text it cannot read. FormatMoneyStr keeps to the 32-bit range and
 * reports failure as an empty optional. The last test ties isValidDate, appendDateText and
 * monthKey together on the same dates.
 */
#include "statement_fixture.h"

#include "statement/loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using fixture::u16;
using fixture::u8;

namespace {

// Whitespace on either side is trimmed and every comma is dropped before the digits are read, so
// "1,2,3" becomes 123. One past the 64-bit maximum, a full-width digit, a decimal point or an
// inner space all give 0, so a result of 0 cannot tell "0" apart from unreadable text.
TEST(MoneyStrToInt, ReadsAmountTextsAndGivesZeroForAnythingElse) {
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"0", 0},
        {"1,234", 1234},
        {"-1,234", -1234},
        {"12,345,678", 12345678},
        {" \t1,000\r\n", 1000},
        {"1,2,3", 123}, // every comma goes, wherever it stands
        {",-5", -5},
        {"+7", 7},
        {"2,147,483,648", 2147483648LL}, // beyond 32 bits: sums and totals are read back
        {"-4,000,000,000", -4000000000LL},
        {"9,223,372,036,854,775,807", std::numeric_limits<std::int64_t>::max()},
        {"-9,223,372,036,854,775,808", std::numeric_limits<std::int64_t>::min()},
        {"0000000000000000000000000000000000042", 42},
        {"9,223,372,036,854,775,808", 0},
        {"99999999999999999999999999999999999999", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0}, // the total row's balance
        {",", 0},
        {"abc", 0},
        {"12a", 0},
        {"1 000", 0},
        {"１，０００", 0},
        {"1.5", 0},
        {"合計 (3)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(statement::MoneyStrToInt(u16(c.text)), c.value);
    }
}

// The extremes include the 64-bit minimum, whose magnitude has no positive 64-bit value, so both
// functions must handle the sign without negating it.
TEST(MoneyStrToInt, ReadsBackWhatFormatNumberWrites) {
    for (std::int64_t v :
         {std::int64_t(0), std::int64_t(-1), std::int64_t(999), std::int64_t(-1234),
          std::int64_t(1) << 40, std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max()}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(statement::MoneyStrToInt(statement::formatNumber(v)), v);
    }
}

// Blank text gives an empty string, not nullopt. Commas are dropped and the digits regrouped, so
// "1,2,3,4" reads as 1234 and gives "1,234". "-0" and leading zeros are normalised. Any value
// outside -2147483648..2147483647 gives nullopt.
TEST(FormatMoneyStr, GivesAmountFormOrNothingForAThirtyTwoBitInteger) {
    struct Case {
        const char* text;
        std::optional<std::string> result;
    } cases[] = {
        {"", ""},
        {" \t ", ""},
        {"0", "0"},
        {"-0", "0"},
        {"1234", "1,234"},
        {"-1234", "-1,234"},
        {" 1,234,567 ", "1,234,567"},
        {"1,2,3,4", "1,234"},
        {"+1000", "1,000"},
        {"000000000000000000000000000001000", "1,000"},
        {"2147483647", "2,147,483,647"},
        {"-2147483648", "-2,147,483,648"},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"１２", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = statement::FormatMoneyStr(u16(c.text));
        // ASSERT rather than EXPECT, so *c.result is only dereferenced when the expected case also
        // holds a value.
        ASSERT_EQ(got.has_value(), c.result.has_value());
        if (got) {
            EXPECT_EQ(u8(*got), *c.result);
        }
    }
}

// Leap years follow the Gregorian rule: 2024 and 2000 have 29 February, while 2023 and 2100 do
// not. Years run from 1 to 9999 and are written with four digits, as in "0001/01/01(月)".
TEST(DateText, ValidDatesAndTheirWeekdays) {
    struct Case {
        int y, m, d;
        bool valid;
        const char* text;
    } cases[] = {
        {2024, 5, 1, true, "2024/05/01(水)"},
        {2024, 2, 29, true, "2024/02/29(木)"},
        {2023, 2, 28, true, "2023/02/28(火)"},
        {2000, 2, 29, true, "2000/02/29(火)"},
        {2100, 3, 1, true, "2100/03/01(月)"},
        {1970, 1, 1, true, "1970/01/01(木)"},
        {1, 1, 1, true, "0001/01/01(月)"},
        {9999, 12, 31, true, "9999/12/31(金)"},
        {2023, 2, 29, false, nullptr},
        {2100, 2, 29, false, nullptr},
        {2024, 4, 31, false, nullptr},
        {2024, 12, 32, false, nullptr},
        {2024, 0, 1, false, nullptr},
        {2024, 13, 1, false, nullptr},
        {0, 1, 1, false, nullptr},
        {10000, 1, 1, false, nullptr},
        {2024, 1, 0, false, nullptr},
        {-1, 1, 1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(statement::isValidDate(c.y, c.m, c.d), c.valid);
        // Only the valid dates carry a text, so invalid dates are checked for rejection but never
        // formatted.
        if (c.text) {
            std::u16string text;
            statement::appendDateText(text, c.y, c.m, c.d);
            EXPECT_EQ(u8(text), c.text);
            // monthKey gives the "YYYY/MM" prefix. substr(0, 7) on the UTF-8 form is exact because
            // those seven characters are ASCII.
            EXPECT_EQ(u8(statement::monthKey(text)), std::string(c.text).substr(0, 7));
        }
    }
}

} // namespace
