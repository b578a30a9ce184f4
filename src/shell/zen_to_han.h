// Half-width conversion of text for the print view.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Full-width Latin letters, digits and signs become ASCII, full-width katakana half-width
// katakana (a voiced or semi-voiced syllable becomes the base and a separate mark), the
// ideographic space a blank; kanji, hiragana and half-width text stay. The result stops at
// the first NUL and loses leading and trailing blanks and control characters. Windows'
// LCMapStringEx(LCMAP_HALFWIDTH) in the system locale does the work there; elsewhere a table
// with the same results over the Basic Multilingual Plane.
std::u16string ZenToHan(std::u16string_view text);

} // namespace shell
