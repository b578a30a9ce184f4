// The clock line of the version box: the time in Ukraine, worked out from this machine's local
// clock and its time zone, with Ukraine's daylight-saving rule applied by hand.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace support {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The machine's local clock and time zone, so that the text can be worked out for any moment
// and any zone.
struct LocalClock {
    // The local date and time now.
    std::function<LocalTime()> now;
    // The zone's offset from UTC at a local time, daylight saving included where it is in
    // force; the standard offset for a local time that occurs twice.
    std::function<std::chrono::seconds(LocalTime)> utcOffsetAt;
};

// The two lines for a UTC instant: "Peace for Ukraine" and the time with
// " (in Daylight Saving Time)" while daylight saving is in force, otherwise "Peace For Ukraine"
// and the standard time. The time reads like "29 березень 2026 неділя 04:00, Ukraine Standard
// Time". Lines are separated by '\n'.
std::u16string ukraineTimeText(UtcTime utc);

// The same for the clock's present moment.
std::u16string GetUkraineTimeText(const LocalClock& clock);

// The Ukrainian locale's full month names (January first) and day names (Monday first), as
// Windows gives them for uk-UA.
extern const char16_t* const UkrainianMonthNames[12];
extern const char16_t* const UkrainianDayNames[7];

} // namespace support
