// The locale pieces of the program's Japanese display formats, kept in one place.
#pragma once

#include <array>

namespace statement::locale {

// Digit-group separator of amounts and counts ("#,0").
inline constexpr char16_t ThousandsSeparator = u',';

// One-character weekday names, Sunday first, as the Japanese short date format writes them.
inline constexpr std::array<char16_t, 7> WeekdayNames = {u'日', u'月', u'火', u'水',
                                                         u'木', u'金', u'土'};

} // namespace statement::locale
