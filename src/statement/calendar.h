// The one calendar of the statement core: days as the bank writes them (yyyymmdd), days
// counted from 1970-01-01, and the three date forms the program writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace statement {

// Whether year, month and day form a date the bank can write (years 1 to 9999).
bool isValidDate(int year, int month, int day);
// Days since 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int y, unsigned m, unsigned d);

// A day as the number yyyymmdd, as the first eight digits of a transaction ID give it.
inline std::chrono::year_month_day civilOf(int yyyymmdd) {
    return std::chrono::year(yyyymmdd / 10000) / std::chrono::month(unsigned(yyyymmdd / 100 % 100)) /
           std::chrono::day(unsigned(yyyymmdd % 100));
}
inline int yyyymmddOf(std::chrono::year_month_day ymd) {
    return int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
}
// The yyyymmdd day `days` days after (before, when negative) `yyyymmdd`.
inline int addDays(int yyyymmdd, int days) {
    return yyyymmddOf(std::chrono::sys_days(civilOf(yyyymmdd)) + std::chrono::days(days));
}
// Days from `from` to `to`, both yyyymmdd.
inline std::int64_t daysBetween(int from, int to) {
    return (std::chrono::sys_days(civilOf(to)) - std::chrono::sys_days(civilOf(from))).count();
}

// "yyyy/mm/dd(aaa)" with the one-character Japanese weekday (the detail table's date cell);
// the caller checks the date.
void appendDateText(std::u16string& out, int year, int month, int day);
// "yyyy/mm/dd" of a yyyymmdd day (the join's report).
void appendSlashDay(std::u16string& out, int yyyymmdd);
// "yyyy年mm月dd日" of a yyyymmdd day (a header's date range).
void appendKanjiDay(std::u16string& out, int yyyymmdd);

} // namespace statement
