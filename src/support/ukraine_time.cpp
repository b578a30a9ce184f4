#include "support/ukraine_time.h"

namespace support {

using namespace std::chrono;

// Windows' LOCALE_SMONTHNAME1..12 and LOCALE_SDAYNAME1..7 for uk-UA: the nominative forms,
// which the date format shows even after a day number.
const char16_t* const UkrainianMonthNames[12] = {u"січень",   u"лютий",   u"березень", u"квітень",
                                                 u"травень",  u"червень", u"липень",   u"серпень",
                                                 u"вересень", u"жовтень", u"листопад", u"грудень"};
const char16_t* const UkrainianDayNames[7] = {u"понеділок", u"вівторок", u"середа", u"четвер",
                                              u"пʼятниця",  u"субота",   u"неділя"};

namespace {

std::u16string digits(int value, int width) {
    std::u16string text;
    do {
        text.insert(text.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (int(text.size()) < width)
        text.insert(text.begin(), u'0');
    return text;
}

// "d mmmm yyyy aaaa hh:nn" with the Ukrainian names.
std::u16string formatUkrainian(sys_time<milliseconds> time) {
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    const unsigned mondayFirst = (weekday{day}.iso_encoding() + 6) % 7; // Monday 0 .. Sunday 6
    return digits(int(unsigned(date.day())), 1) + u' ' +
           UkrainianMonthNames[unsigned(date.month()) - 1] + u' ' + digits(int(date.year()), 4) +
           u' ' + UkrainianDayNames[mondayFirst] + u' ' + digits(int(clock.hours().count()), 2) +
           u':' + digits(int(clock.minutes().count()), 2);
}

} // namespace

std::u16string ukraineTimeText(UtcTime utc) {
    // K: the time in Ukraine at standard time, UTC+2. It is kept as a plain calendar time.
    sys_time<milliseconds> k = utc + minutes(120);
    const year kYear = year_month_day{floor<days>(k)}.year();
    const sys_time<milliseconds> start = sys_days{kYear / March / Sunday[last]} + hours(3);
    const sys_time<milliseconds> end = sys_days{kYear / October / Sunday[last]} + hours(4);
    const bool daylightSaving = k > start && k < end;
    if (daylightSaving) {
        k += minutes(60);
        return u"Peace for Ukraine\n" + formatUkrainian(k) +
               u", Ukraine Standard Time (in Daylight Saving Time)";
    }
    return u"Peace For Ukraine\n" + formatUkrainian(k) + u", Ukraine Standard Time";
}

std::u16string GetUkraineTimeText(const LocalClock& clock) {
    const LocalTime local = clock.now();
    const UtcTime utc{local.time_since_epoch() - clock.utcOffsetAt(local)};
    return ukraineTimeText(utc);
}

} // namespace support
