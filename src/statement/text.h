// UTF-16 text helpers shared by the loader, the tables and the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

// Removes leading and trailing characters up to and including the space (U+0020).
std::u16string_view trim(std::u16string_view text);
std::string_view trim(std::string_view text);

// A signed decimal integer: an optional sign and at least one digit, nothing else.
std::optional<std::int64_t> parseInteger(std::u16string_view text);
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<std::int32_t> parseInt32(std::u16string_view text);
std::optional<std::int32_t> parseInt32(std::string_view text);

// "#,0": digits grouped by three with the thousands separator, leading minus, no decimals.
std::u16string formatNumber(std::int64_t value);
void appendNumber(std::u16string& out, std::int64_t value);
// Plain decimal digits, no separators.
std::u16string toDecimal(std::int64_t value);

// Splits at `delimiter` with the statement file's quoting rule: a field that starts with a
// double quote runs to the next undoubled quote (a doubled quote stands for one); text after
// a closing quote starts a new field; a trailing delimiter adds one empty field; an empty text
// gives no field. The fields are written into `fields[0..n)` (reusing their storage); returns n.
std::size_t splitFields(std::u16string_view text, char16_t delimiter,
                        std::vector<std::u16string>& fields);
std::vector<std::u16string> splitFields(std::u16string_view text, char16_t delimiter);
// The same rule without copies: views into `text`, or into `scratch` for a quoted field with
// doubled quotes. The views last until `scratch` or `text` changes.
std::size_t splitFieldViews(std::u16string_view text, char16_t delimiter,
                            std::vector<std::u16string_view>& fields, std::u16string& scratch);

// A name shown on one line of a report: each line break in it (CR, LF, CR LF, and the other
// characters that end a line: VT, FF, NEL, U+2028, U+2029) becomes "↵".
std::u16string oneLine(std::u16string_view text);

// Text conversions at the program's edges.
std::string toUtf8(std::u16string_view text);
// Appends the UTF-8 form of `text` to `out`, as toUtf8 gives it (but see writeUtf8).
void appendUtf8(std::string& out, std::u16string_view text, bool tabsAndBreaksAsSpaces = false);
// Writes the UTF-8 form of `text` at `out`, which has room for three bytes per unit; returns
// the end of what it wrote. With `tabsAndBreaksAsSpaces`, TAB, CR and LF are written as spaces.
char* writeUtf8(char* out, std::u16string_view text, bool tabsAndBreaksAsSpaces = false);
// Writes the UTF-8 bytes of the code point `c` (one to four) at `out`; returns their end.
inline char* writeUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}
// The one reading of UTF-8. The sequence at the start of `bytes` (not empty): its length, with
// its code point in `c`, when it is a valid one (overlong forms, surrogates and values past
// U+10FFFF are none); else 0, with `invalid` set to how many bytes make the invalid stretch
// (the byte that begins no sequence, or as far as a sequence went right: its maximal subpart)
// and `cut` to whether `bytes` ended within a sequence that was right so far.
std::size_t utf8Sequence(std::string_view bytes, char32_t& c, std::size_t* invalid = nullptr,
                         bool* cut = nullptr);
// Each invalid stretch (see utf8Sequence) becomes one U+FFFD.
std::u16string fromUtf8(std::string_view text);
// Valid UTF-8 with at least one sequence beyond ASCII; an incomplete sequence at the end
// counts as valid unless `whole`.
bool isUtf8BeyondAscii(std::string_view bytes, bool whole);

// The extension of a file name (no folder; see shell::NativePath::fileName), from its last "."
// (dot included, empty when there is none), lower-cased.
std::u16string lowerExtensionOf(std::u16string_view fileName);

} // namespace statement
