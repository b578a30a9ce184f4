// Texts written for other programs: cells a spreadsheet must not run, texts cut to the length
// an importer takes, and the texts every export makes of a transaction's two details.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace statement {

// Whether a spreadsheet opening a CSV would take `text` for a formula: it begins with "=",
// "+", "-", "@", a tab or a carriage return, and is not a plain number (an amount such as
// -1,234 stays a number). Such a text is written after FormulaGuard, which makes it text.
bool looksLikeFormula(std::u16string_view text);
inline constexpr char16_t FormulaGuard = u'\'';

// How an importer counts a text's length in bytes: UTF-8, or code page 932 (one byte for ASCII
// and half-width katakana, two for the rest).
enum class ByteMeasure { Utf8, ShiftJis };

// The longest beginning of `text` of at most `characters` code points and `bytes` bytes: cut
// between characters only, never inside a surrogate pair, and never between a character and
// the sound mark or combining mark that belongs to it (ﾃﾞ stays whole or goes whole).
std::u16string_view cutText(std::u16string_view text, std::size_t characters, std::size_t bytes,
                            ByteMeasure measure);

// The counterparty of a transaction: 詳細２, else 詳細１ (both trimmed).
std::u16string_view counterpartyOf(std::u16string_view detail1, std::u16string_view detail2);
// 摘要: both details trimmed, one space between; the one alone when the other is empty.
void appendSummary(std::u16string& out, std::u16string_view detail1, std::u16string_view detail2);

} // namespace statement
