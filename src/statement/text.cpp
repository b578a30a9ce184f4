/*
 * Converts and splits the program's UTF-16 text: trimming, strict decimal parsing into 64- and
 * 32-bit integers, grouped and plain number formatting, splitting at a delimiter with double-quote
 * rules, flattening line breaks, and UTF-8 conversion both ways. Parsing and trimming each use one
 * template for both UTF-16 units and raw bytes, so both kinds of input follow the same rule. Every
 * UTF-8 decode goes through utf8Sequence, on which fromUtf8 and isUtf8BeyondAscii build, and every
 * encode goes through writeUtf8, which appendUtf8 and toUtf8 wrap.
 */
#include "statement/text.h"

#include "statement/locale_ja.h"
#include "statement/trim.h"

#include <iterator>
#include <limits>
#include <type_traits>

namespace statement {

namespace {

// parseInteger for UTF-16 text and for the bytes of a file alike.
template <class Char> std::optional<std::int64_t> integerOf(std::basic_string_view<Char> text) {
    // Empty text and a lone sign give nothing, and any unit after the sign that is not a digit, a
    // space included, also gives nothing.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+'))) {
        negative = text[i] == Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // At most 18 digits stays below 10^18, under the int64 maximum of about 9.22e18; leading zeros
    // send a text to the slower path without changing its value.
    if (text.size() - i <= 18) {
        // Eighteen digits cannot overflow: the common case needs no range checks.
        std::int64_t value = 0;
        for (; i < text.size(); ++i) {
            // Subtracting as unsigned wraps every unit below '0' to a large number, so one
            // comparison rejects units on both sides of the digit range, negative bytes of a
            // signed char included.
            const unsigned digit = unsigned(text[i]) - unsigned('0');
            if (digit > 9)
                return std::nullopt;
            value = value * 10 + std::int64_t(digit);
        }
        return negative ? -value : value;
    }
    // Accumulate negatively so that the most negative value fits.
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const Char c = text[i];
        if (c < Char('0') || c > Char('9'))
            return std::nullopt;
        const int digit = int(c) - '0';
        // value * 10 - digit stays at or above min exactly when value is at least (min + digit) /
        // 10, because dividing a negative number truncates toward zero, which rounds it up.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    // The magnitude of min has no positive int64, so "9223372036854775808" without a minus is
    // rejected here, while "-9223372036854775808" comes back as min.
    if (!negative) {
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace

std::u16string_view trim(std::u16string_view text) {
    return trimText(text);
}
std::string_view trim(std::string_view text) {
    return trimText(text);
}
std::optional<std::int64_t> parseInteger(std::u16string_view text) {
    return integerOf(text);
}
std::optional<std::int64_t> parseInteger(std::string_view text) {
    return integerOf(text);
}

// Each break becomes one ↵ and a CR directly followed by LF counts as one break, so "a\r\nb" gives
// "a↵b" and "a\n\nb" gives "a↵↵b"; the output never has more units than the input.
std::u16string oneLine(std::u16string_view text) {
    std::u16string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\u0085' ||
            c == u'\u2028' || c == u'\u2029') {
            line += u'\u21B5';
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    return line;
}

namespace {

std::optional<std::int32_t> int32Of(std::optional<std::int64_t> value) {
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

} // namespace

std::optional<std::int32_t> parseInt32(std::u16string_view text) {
    return int32Of(parseInteger(text));
}
std::optional<std::int32_t> parseInt32(std::string_view text) {
    return int32Of(parseInteger(text));
}

void appendNumber(std::u16string& out, std::int64_t value) {
    // Twenty digits, six separators and a minus fit in 32 units; digits are written backwards from
    // the end of the buffer.
    char16_t text[32];
    char16_t* p = std::end(text);
    // Work on the magnitude as unsigned so that the minimum value needs no special case.
    std::uint64_t magnitude =
        value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : std::uint64_t(value);
    int digits = 0;
    do {
        // A separator goes before every fourth, seventh, ... digit from the right, so 1234567
        // comes out as 1, separator, 234, separator, 567; for zero the do loop still writes one 0.
        if (digits > 0 && digits % 3 == 0)
            *--p = locale::ThousandsSeparator;
        *--p = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0)
        *--p = u'-';
    out.append(p, static_cast<std::size_t>(std::end(text) - p));
}

// std::to_string gives only ASCII digits and a minus, so widening each byte gives the same text in
// UTF-16.
std::u16string toDecimal(std::int64_t value) {
    std::u16string out;
    for (char c : std::to_string(value))
        out.push_back(static_cast<char16_t>(c));
    return out;
}

std::u16string formatNumber(std::int64_t value) {
    std::u16string out;
    appendNumber(out, value);
    return out;
}

std::size_t splitFieldViews(std::u16string_view text, char16_t delimiter,
                            std::vector<std::u16string_view>& fields, std::u16string& scratch) {
    fields.clear();
    scratch.clear();
    // Unquoted text never grows, so views into the scratch text stay valid for the line.
    scratch.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] == u'"') {
            // An opening quote with no closing one leaves i at n, so the field runs to the end of
            // the text.
            const std::size_t start = ++i;
            while (i < n && text[i] != u'"')
                ++i;
            if (i + 1 < n && text[i + 1] == u'"') {
                // A doubled quote inside: the field is unquoted into the scratch text.
                const std::size_t from = scratch.size();
                scratch.append(text.substr(start, i - start));
                while (i < n) {
                    if (text[i] == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            scratch.push_back(u'"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    scratch.push_back(text[i++]);
                }
                // Because scratch never outgrows its reserve, appending this field does not move
                // it, and earlier views into it keep pointing at live storage.
                fields.push_back(std::u16string_view(scratch).substr(from));
            } else {
                // Text after the closing quote but before a delimiter is not part of this field;
                // the outer loop starts a new field with it, so "ab"cd gives ab and cd.
                fields.push_back(text.substr(start, i - start));
                if (i < n)
                    ++i; // the closing quote
            }
        } else {
            // Between two delimiters this pushes an empty field, so "a,,b" gives three fields and
            // a leading delimiter gives an empty first field.
            const std::size_t start = i;
            while (i < n && text[i] != delimiter)
                ++i;
            fields.push_back(text.substr(start, i - start));
        }
        // A delimiter in the last position would otherwise end the loop without its empty field,
        // so "a," gives "a" and "".
        if (i < n && text[i] == delimiter) {
            ++i;
            if (i == n)
                fields.emplace_back();
        }
    }
    return fields.size();
}

std::size_t splitFields(std::u16string_view text, char16_t delimiter,
                        std::vector<std::u16string>& fields) {
    std::vector<std::u16string_view> views;
    std::u16string scratch;
    const std::size_t count = splitFieldViews(text, delimiter, views, scratch);
    // The vector only grows: entries from count onward keep their earlier contents, which is why
    // the caller gets count back.
    if (fields.size() < count)
        fields.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        fields[k].assign(views[k]);
    return count;
}

std::vector<std::u16string> splitFields(std::u16string_view text, char16_t delimiter) {
    std::vector<std::u16string> fields;
    fields.resize(splitFields(text, delimiter, fields));
    return fields;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

void appendUtf8(std::string& out, std::u16string_view text, bool tabsAndBreaksAsSpaces) {
    // No unit gives more than three bytes (a surrogate pair gives four for its two units).
    const std::size_t start = out.size();
    // Sizes for the worst case, lets writeUtf8 fill the space, then shrinks to what was written; a
    // lone surrogate, written as U+FFFD, also takes three bytes.
    out.resize(start + text.size() * 3);
    char* end = writeUtf8(out.data() + start, text, tabsAndBreaksAsSpaces);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* writeUtf8(char* o, std::u16string_view text, bool tabsAndBreaksAsSpaces) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            // Only ASCII TAB, LF and CR are replaced; other breaks such as U+2028 are encoded
            // unchanged.
            if (tabsAndBreaksAsSpaces && (c == u'\t' || c == u'\n' || c == u'\r'))
                c = u' ';
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both units
            // are consumed.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        o = writeUtf8(o, c);
    }
    return o;
}

std::size_t utf8Sequence(std::string_view bytes, char32_t& c, std::size_t* invalid, bool* cut) {
    // What does not begin a sequence is one invalid byte; a sequence that goes wrong is
    // invalid as far as it went right.
    const auto fail = [&](std::size_t length, bool ended) -> std::size_t {
        if (invalid)
            *invalid = length;
        if (cut)
            *cut = ended;
        return 0;
    };
    // The caller must pass at least one byte, since bytes[0] is read before any size check.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    // Leads C0 and C1 only start overlong forms and F5 to FF would pass U+10FFFF, so they join the
    // bare continuation bytes 80 to BF as one-byte failures.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return fail(1, false);
    }
    // Only the second byte has a narrowed range. For E0 80 the 80 is below A0, so the failure has
    // length 1; for E2 82 at the end of bytes the result is cut with length 2.
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= bytes.size())
            return fail(k, true);
        const auto t = static_cast<unsigned char>(bytes[k]);
        if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF))
            return fail(k, false);
        c = (c << 6) | (t & 0x3F);
    }
    return length;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        std::size_t invalid = 1;
        // utf8Sequence sets invalid whenever it returns 0, so each pass removes at least one byte
        // and the loop ends.
        std::size_t length = utf8Sequence(text, c, &invalid);
        if (length == 0) {
            // Each invalid stretch becomes one U+FFFD, as the Unicode standard recommends;
            // written back as UTF-8 it reads the same again.
            c = 0xFFFD;
            length = invalid;
        }
        text.remove_prefix(length);
        // A code point above U+FFFF becomes a surrogate pair: U+1F600 leaves 0xF600, giving D83D
        // and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::u16string lowerExtensionOf(std::u16string_view name) {
    // The last dot wins, so "a.tar.GZ" gives ".gz", and ".profile" is all extension; only ASCII
    // letters are lowered.
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return {};
    std::u16string ext(name.substr(dot));
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
    return ext;
}

bool isUtf8BeyondAscii(std::string_view bytes, bool whole) {
    bool beyond = false;
    while (!bytes.empty()) {
        char32_t c = 0;
        bool cut = false;
        const std::size_t length = utf8Sequence(bytes, c, nullptr, &cut);
        // An invalid sequence makes the answer false, except a sequence cut off by the end of
        // bytes when whole is false and an earlier multi-byte sequence was already seen.
        if (length == 0)
            return cut && !whole && beyond;
        beyond = beyond || length > 1;
        bytes.remove_prefix(length);
    }
    return beyond;
}

} // namespace statement
