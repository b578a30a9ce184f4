/*
 * Formats and counts calendar days through std::chrono. The appenders share appendDay, which
 * writes a zero-padded year, month and day with the chosen separators, and the yyyymmdd forms
 * split the number before calling it.
 */
#include "statement/calendar.h"

#include "statement/locale_ja.h"

namespace statement {

namespace {

// Writes exactly `width` digits, filled from the right and zero-padded. A wider value keeps only
// its low digits, and width must not exceed 8.
void appendPadded(std::u16string& out, int value, int width) {
    char16_t digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    out.append(digits, std::size_t(width));
}

// Year, month and day with the given separators after each ("/", "/", "" or "年", "月", "日").
void appendDay(std::u16string& out, int year, int month, int day, std::u16string_view afterYear,
               std::u16string_view afterMonth, std::u16string_view afterDay) {
    appendPadded(out, year, 4);
    out += afterYear;
    appendPadded(out, month, 2);
    out += afterMonth;
    appendPadded(out, day, 2);
    out += afterDay;
}

} // namespace

bool isValidDate(int year, int month, int day) {
    // The range checks run first so the conversions to chrono types get values they can hold. ok()
    // then rejects days past the month's end, such as 2023/02/29, while 2024/02/29 passes.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(unsigned(month)),
                                       std::chrono::day(unsigned(day)))
        .ok();
}

std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    // 1970-01-01 gives 0, and 1969-12-31 gives -1.
    return std::chrono::sys_days(std::chrono::year(y) / std::chrono::month(m) / std::chrono::day(d))
        .time_since_epoch()
        .count();
}

void appendDateText(std::u16string& out, int year, int month, int day) {
    appendDay(out, year, month, day, u"/", u"/", u"(");
    const std::chrono::weekday weekday{std::chrono::sys_days(
        std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::day(unsigned(day)))};
    out.push_back(locale::WeekdayNames[weekday.c_encoding()]); // Sunday first, as the names are
    out.push_back(u')');
}

void appendSlashDay(std::u16string& out, int yyyymmdd) {
    // 20240315 splits into 2024, 3 and 15.
    appendDay(out, yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, u"/", u"/", u"");
}

void appendKanjiDay(std::u16string& out, int yyyymmdd) {
    appendDay(out, yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, u"年", u"月", u"日");
}

} // namespace statement
