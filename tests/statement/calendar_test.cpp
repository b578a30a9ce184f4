// The one calendar of the statement core: which dates the bank can write, day numbers, and the
// three date forms.
#include "statement_fixture.h"

#include "statement/calendar.h"

#include <gtest/gtest.h>

using fixture::u8;

namespace {

// One isValidDate case: a year, month and day, and whether the calendar should accept them.
struct ValidCase {
    int year, month, day;
    bool valid;
};

class ValidDate : public testing::TestWithParam<ValidCase> {};

// The date is streamed into the failure message because a parameterized test otherwise names a
// failing case only by its index.
TEST_P(ValidDate, AsTheCalendarHasIt) {
    const ValidCase& c = GetParam();
    EXPECT_EQ(statement::isValidDate(c.year, c.month, c.day), c.valid)
        << c.year << "/" << c.month << "/" << c.day;
}

// The cases follow the Gregorian leap rule: years divisible by 4 are leap, except centuries not
// divisible by 400, so 1900 fails and 2000 passes. Month and day bounds are checked too, and only
// years 1 to 9999 are accepted.
INSTANTIATE_TEST_SUITE_P(Dates, ValidDate,
                         testing::Values(ValidCase{2024, 2, 29, true},  // leap year
                                         ValidCase{2023, 2, 29, false}, // common year
                                         ValidCase{1900, 2, 29, false}, // century, not leap
                                         ValidCase{2000, 2, 29, true},  // fourth century
                                         ValidCase{2024, 4, 31, false},
                                         ValidCase{2024, 12, 31, true},
                                         ValidCase{2024, 13, 1, false},
                                         ValidCase{2024, 0, 1, false}, ValidCase{2024, 1, 0, false},
                                         ValidCase{2024, 1, 32, false}, ValidCase{1, 1, 1, true},
                                         ValidCase{0, 12, 31, false}, ValidCase{9999, 12, 31, true},
                                         ValidCase{10000, 1, 1, false},
                                         ValidCase{-1, 1, 1, false}));

// One date packed as yyyymmdd, its day number with 1970/01/01 as day 0, and its three written
// forms. Only dateText carries the weekday.
struct DayCase {
    int yyyymmdd;
    std::int64_t daysSince1970;
    const char* dateText; // appendDateText
    const char* slash;    // appendSlashDay
    const char* kanji;    // appendKanjiDay
};

class Day : public testing::TestWithParam<DayCase> {};

TEST_P(Day, NumberAndForms) {
    const DayCase& c = GetParam();
    // Unpacks by division: 20240407 / 10000 = 2024, 20240407 / 100 % 100 = 4 and 20240407 % 100 =
    // 7. The case 10101 gives year 1, month 1 and day 1.
    const int y = c.yyyymmdd / 10000, m = c.yyyymmdd / 100 % 100, d = c.yyyymmdd % 100;
    EXPECT_EQ(statement::daysFromCivil(y, unsigned(m), unsigned(d)), c.daysSince1970);
    std::u16string text, slash, kanji;
    // appendDateText takes the split parts, while the slash and kanji forms take the packed
    // integer.
    statement::appendDateText(text, y, m, d);
    statement::appendSlashDay(slash, c.yyyymmdd);
    statement::appendKanjiDay(kanji, c.yyyymmdd);
    EXPECT_EQ(u8(text), c.dateText);
    EXPECT_EQ(u8(slash), c.slash);
    EXPECT_EQ(u8(kanji), c.kanji);
}

// Day 0 is a Thursday (木), so day -1 is a Wednesday. 2024/04/01 is day 19814, a Monday. Adding 5
// and 6 days gives 19819 (土) and 19820 (日), which checks the weekday at the end of a week.
INSTANTIATE_TEST_SUITE_P(
    Days, Day,
    testing::Values(DayCase{19700101, 0, "1970/01/01(木)", "1970/01/01", "1970年01月01日"},
                    DayCase{19691231, -1, "1969/12/31(水)", "1969/12/31", "1969年12月31日"},
                    DayCase{20000301, 11017, "2000/03/01(水)", "2000/03/01", "2000年03月01日"},
                    DayCase{20240401, 19814, "2024/04/01(月)", "2024/04/01", "2024年04月01日"},
                    DayCase{20240407, 19820, "2024/04/07(日)", "2024/04/07", "2024年04月07日"},
                    DayCase{20240406, 19819, "2024/04/06(土)", "2024/04/06", "2024年04月06日"},
                    // Short years are written with four digits.
                    DayCase{10101, -719162, "0001/01/01(月)", "0001/01/01", "0001年01月01日"}));

// from and to are packed yyyymmdd dates; days may be negative or zero.
struct StepCase {
    int from;
    int days;
    int to;
};

class DaySteps : public testing::TestWithParam<StepCase> {};

TEST_P(DaySteps, AcrossMonthsYearsAndLeapDays) {
    const StepCase& c = GetParam();
    // Every case is checked both ways, so addDays and daysBetween must stay inverses of each
    // other.
    EXPECT_EQ(statement::addDays(c.from, c.days), c.to);
    EXPECT_EQ(statement::daysBetween(c.from, c.to), c.days);
}

// 20240101 + 366 lands on 20250101 because 2024 is a leap year, while 20230228 + 1 skips straight
// to March.
INSTANTIATE_TEST_SUITE_P(
    Steps, DaySteps,
    testing::Values(StepCase{20240131, 1, 20240201}, StepCase{20240228, 1, 20240229},
                    StepCase{20230228, 1, 20230301}, StepCase{20231231, 1, 20240101},
                    StepCase{20240301, -1, 20240229}, StepCase{20240101, 366, 20250101},
                    StepCase{20240515, 0, 20240515}, StepCase{20000101, -1, 19991231}));

} // namespace
