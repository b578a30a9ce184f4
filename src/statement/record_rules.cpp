#include "statement/record_rules.h"

#include <string>

namespace statement {

namespace {

// The text read as a signed integer once every comma is removed. Leading zeros may make a
// number longer than any fixed buffer, so long texts are copied.
template <class Char>
std::optional<std::int64_t> parseWithoutCommas(std::basic_string_view<Char> text) {
    Char buffer[32];
    if (text.size() <= std::size(buffer)) {
        std::size_t n = 0;
        for (Char c : text)
            if (c != Char(','))
                buffer[n++] = c;
        return parseInteger(std::basic_string_view<Char>(buffer, n));
    }
    std::basic_string<Char> stripped;
    for (Char c : text)
        if (c != Char(','))
            stripped.push_back(c);
    return parseInteger(std::basic_string_view<Char>(stripped));
}

template <class Char> record_rules::Money faultOf(std::basic_string_view<Char> text) {
    using record_rules::Money;
    std::basic_string_view<Char> digits = text;
    if (!digits.empty() && (digits[0] == Char('-') || digits[0] == Char('+')))
        digits.remove_prefix(1);
    bool any = false;
    for (const Char c : digits) {
        if (c == Char(','))
            continue;
        if (c < Char('0') || c > Char('9'))
            return Money::NotNumber;
        any = true;
    }
    return any ? Money::TooLarge : Money::NotNumber;
}

} // namespace

std::optional<std::int64_t> integerWithoutCommas(std::u16string_view text) {
    return parseWithoutCommas(text);
}
std::optional<std::int64_t> integerWithoutCommas(std::string_view text) {
    return parseWithoutCommas(text);
}

namespace record_rules {

Money moneyFault(std::u16string_view text) {
    return faultOf(text);
}
Money moneyFault(std::string_view text) {
    return faultOf(text);
}

} // namespace record_rules

} // namespace statement
