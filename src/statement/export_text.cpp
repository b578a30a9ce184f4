#include "statement/export_text.h"

#include "statement/text.h"

namespace statement {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A sign, digits with thousands separators, and decimals: what a spreadsheet takes as a number.
bool isPlainNumber(std::u16string_view text) {
    std::size_t i = text.empty() || (text[0] != u'-' && text[0] != u'+') ? 0 : 1;
    if (i >= text.size() || !isDigit(text[i]))
        return false;
    while (i < text.size() && (isDigit(text[i]) || text[i] == u','))
        ++i;
    if (i < text.size() && text[i] == u'.') {
        if (++i >= text.size())
            return false;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    return i == text.size();
}

// Marks that belong to the character before them: half-width and combining sound marks,
// combining diacritics, variation selectors.
bool joinsPrevious(char32_t c) {
    return c == 0xFF9E || c == 0xFF9F || c == 0x3099 || c == 0x309A ||
           (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

std::size_t byteCount(char32_t c, ByteMeasure measure) {
    if (measure == ByteMeasure::ShiftJis)
        return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

bool looksLikeFormula(std::u16string_view text) {
    if (text.empty())
        return false;
    switch (text[0]) {
    case u'=':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    case u'+':
    case u'-':
        return !isPlainNumber(text);
    default:
        return false;
    }
}

std::u16string_view cutText(std::u16string_view text, std::size_t characters, std::size_t bytes,
                            ByteMeasure measure) {
    std::size_t end = 0;      // the cut so far: after a whole character
    std::size_t lastBase = 0; // where the character that marks may join begins
    std::size_t count = 0;
    std::size_t used = 0;
    while (end < text.size()) {
        char32_t c = text[end];
        std::size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && end + 1 < text.size() && text[end + 1] >= 0xDC00 &&
            text[end + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[end + 1] - 0xDC00);
            units = 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone half: written as U+FFFD, three bytes
        }
        const std::size_t size = byteCount(c, measure);
        if (count + 1 > characters || used + size > bytes)
            return text.substr(0, joinsPrevious(c) ? lastBase : end);
        if (!joinsPrevious(c))
            lastBase = end;
        ++count;
        used += size;
        end += units;
    }
    return text;
}

std::u16string_view counterpartyOf(std::u16string_view detail1, std::u16string_view detail2) {
    const std::u16string_view second = trim(detail2);
    return second.empty() ? trim(detail1) : second;
}

void appendSummary(std::u16string& out, std::u16string_view detail1, std::u16string_view detail2) {
    detail1 = trim(detail1);
    detail2 = trim(detail2);
    out += detail1;
    if (!detail1.empty() && !detail2.empty())
        out += u' ';
    out += detail2;
}

} // namespace statement
