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
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+'))) {
        negative = text[i] == Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    if (text.size() - i <= 18) {
        // Eighteen digits cannot overflow: the common case needs no range checks.
        std::int64_t value = 0;
        for (; i < text.size(); ++i) {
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
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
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
    char16_t text[32];
    char16_t* p = std::end(text);
    // Work on the magnitude as unsigned so that the minimum value needs no special case.
    std::uint64_t magnitude =
        value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : std::uint64_t(value);
    int digits = 0;
    do {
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
                fields.push_back(std::u16string_view(scratch).substr(from));
            } else {
                fields.push_back(text.substr(start, i - start));
                if (i < n)
                    ++i; // the closing quote
            }
        } else {
            const std::size_t start = i;
            while (i < n && text[i] != delimiter)
                ++i;
            fields.push_back(text.substr(start, i - start));
        }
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
    out.resize(start + text.size() * 3);
    char* end = writeUtf8(out.data() + start, text, tabsAndBreaksAsSpaces);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* writeUtf8(char* o, std::u16string_view text, bool tabsAndBreaksAsSpaces) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            if (tabsAndBreaksAsSpaces && (c == u'\t' || c == u'\n' || c == u'\r'))
                c = u' ';
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        o = writeUtf8(o, c);
    }
    return o;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > text.size()) {
                len = 1;
            } else {
                c = b & (0xFF >> (len + 1));
                for (std::size_t k = 1; k < len; ++k) {
                    const unsigned char t = static_cast<unsigned char>(text[i + k]);
                    if ((t & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        len = 1;
                        break;
                    }
                    c = (c << 6) | (t & 0x3F);
                }
                // An overlong form or an encoded surrogate is no character: its first byte
                // becomes U+FFFD like any other invalid byte, so that the text written back
                // as UTF-8 reads the same again.
                static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
                if (len > 1 && (c < shortest[len] || (c >= 0xD800 && c <= 0xDFFF))) {
                    c = 0xFFFD;
                    len = 1;
                }
            }
        }
        i += len;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(c > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(c));
        }
    }
    return out;
}

namespace {
bool isPathSeparator(char16_t c) {
#ifdef _WIN32
    return c == u'\\' || c == u'/';
#else
    return c == u'/';
#endif
}
} // namespace

std::u16string_view fileNameOf(std::u16string_view path) {
    std::size_t i = path.size();
    while (i > 0 && !isPathSeparator(path[i - 1]))
        --i;
    return path.substr(i);
}

std::u16string lowerExtensionOf(std::u16string_view path) {
    const std::u16string_view name = fileNameOf(path);
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return {};
    std::u16string ext(name.substr(dot));
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
    return ext;
}

bool hasCsvExtension(std::u16string_view path) {
    return lowerExtensionOf(path) == u".csv";
}

// Valid UTF-8 with at least one sequence beyond ASCII; an incomplete sequence at the end
// counts as valid unless `whole`.
bool isUtf8BeyondAscii(std::string_view bytes, bool whole) {
    bool beyond = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= bytes.size())
                return !whole && beyond;
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                return false;
        }
        beyond = true;
        i += length;
    }
    return beyond;
}

} // namespace statement
