// The Ukraine clock of the version box: its daylight-saving edges, its names, and its
// independence from the local time zone it is read through.
#include "support/ukraine_time.h"

#include "statement/text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono;
using support::UtcTime;

// A UTC instant from its calendar parts.
UtcTime utc(year_month_day date, int h, int m, int s = 0, int ms = 0) {
    return UtcTime(sys_days(date) + hours(h) + minutes(m) + seconds(s) + milliseconds(ms));
}

struct EdgeCase {
    const char* name;
    UtcTime instant;
    const char* expected; // UTF-8
};

std::string printName(const testing::TestParamInfo<EdgeCase>& info) {
    return info.param.name;
}

// K is UTC+2. In 2026 the last Sundays are 29 March and 25 October.
const EdgeCase EdgeCases[] = {
    {"MarchStartExactly", utc(2026y / March / 29, 1, 0),
     "Peace For Ukraine\n29 березень 2026 неділя 03:00, Ukraine Standard Time"},
    {"MarchJustAfterStart", utc(2026y / March / 29, 1, 0, 0, 1),
     "Peace for Ukraine\n29 березень 2026 неділя 04:00, Ukraine Standard Time (in Daylight "
     "Saving Time)"},
    {"MarchDayBefore", utc(2026y / March / 28, 12, 0),
     "Peace For Ukraine\n28 березень 2026 субота 14:00, Ukraine Standard Time"},
    {"OctoberJustBeforeEnd", utc(2026y / October / 25, 1, 59, 59, 999),
     "Peace for Ukraine\n25 жовтень 2026 неділя 04:59, Ukraine Standard Time (in Daylight "
     "Saving Time)"},
    {"OctoberEndExactly", utc(2026y / October / 25, 2, 0),
     "Peace For Ukraine\n25 жовтень 2026 неділя 04:00, Ukraine Standard Time"},
    {"Summer", utc(2026y / July / 1, 21, 30),
     "Peace for Ukraine\n2 липень 2026 четвер 00:30, Ukraine Standard Time (in Daylight Saving "
     "Time)"},
    // K passes into the new year before UTC does; the window is that of K's year.
    {"NewYearInUkraineFirst", utc(2026y / December / 31, 22, 5),
     "Peace For Ukraine\n1 січень 2027 пʼятниця 00:05, Ukraine Standard Time"},
    // 31 March 2024 and 31 October 2021 are themselves Sundays.
    {"LastDayOfMarchIsSunday", utc(2024y / March / 31, 1, 0, 0, 1),
     "Peace for Ukraine\n31 березень 2024 неділя 04:00, Ukraine Standard Time (in Daylight "
     "Saving Time)"},
    {"LastDayOfOctoberIsSunday", utc(2021y / October / 31, 2, 0),
     "Peace For Ukraine\n31 жовтень 2021 неділя 04:00, Ukraine Standard Time"},
};

class UkraineTimeEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(UkraineTimeEdges, TextForTheInstant) {
    EXPECT_EQ(statement::toUtf8(support::ukraineTimeText(GetParam().instant)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, UkraineTimeEdges, testing::ValuesIn(EdgeCases), printName);

// A clock in a zone of fixed offset, showing the local time of `instant`.
support::LocalClock fixedZoneClock(UtcTime instant, seconds offset) {
    support::LocalClock clock;
    clock.now = [instant, offset] {
        return support::LocalTime(instant.time_since_epoch() + offset);
    };
    clock.utcOffsetAt = [offset](support::LocalTime) { return offset; };
    return clock;
}

// The same instants read through the clocks of Tokyo (+9), New York in winter (-5) and India
// (+5:30) give the same text.
class UkraineTimeFromZones
    : public testing::TestWithParam<std::tuple<EdgeCase, int /* offset in minutes */>> {};

TEST_P(UkraineTimeFromZones, SameTextInEveryZone) {
    const auto& [edge, offsetMinutes] = GetParam();
    const support::LocalClock clock = fixedZoneClock(edge.instant, minutes(offsetMinutes));
    EXPECT_EQ(statement::toUtf8(support::GetUkraineTimeText(clock)), edge.expected);
}

INSTANTIATE_TEST_SUITE_P(Zones, UkraineTimeFromZones,
                         testing::Combine(testing::ValuesIn(EdgeCases),
                                          testing::Values(9 * 60, -5 * 60, 5 * 60 + 30)),
                         [](const auto& info) {
                             const int offset = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (offset < 0 ? "_minus" : "_plus") +
                                    std::to_string(std::abs(offset));
                         });

// The names are those Windows gives for uk-UA, as recorded under Wine with GetLocaleInfoW
// (scripts/windows/record-uk-ua-names.sh).
TEST(UkrainianNames, MatchWindowsRecording) {
    std::ifstream in(HOSHIZORA_TEST_DATA "/uk_ua_names_windows.txt");
    ASSERT_TRUE(in) << "tests/data/uk_ua_names_windows.txt is missing";
    std::map<std::string, std::u16string> recorded;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        key.pop_back(); // the colon
        std::u16string name;
        for (std::string unit; fields >> unit;)
            name += char16_t(std::stoi(unit, nullptr, 16));
        recorded[key] = name;
    }
    ASSERT_EQ(recorded.size(), 19u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(support::UkrainianMonthNames[i], recorded["SMONTHNAME" + std::to_string(i + 1)])
            << "month " << i + 1;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(support::UkrainianDayNames[i], recorded["SDAYNAME" + std::to_string(i + 1)])
            << "day " << i + 1;
}

} // namespace
