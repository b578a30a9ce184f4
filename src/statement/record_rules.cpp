#include "statement/record_rules.h"

#include "statement/calendar.h"
#include "statement/text.h"

#include <climits>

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

enum class Money { Empty, Value, NotNumber, TooLarge };

// An amount field: trimmed; empty, or a signed 32-bit integer once its commas are removed.
// A whole number beyond that range is too large rather than not a number.
template <class Char> Money readMoney(std::basic_string_view<Char> field, std::int64_t& value) {
    const std::basic_string_view<Char> text = trim(field);
    if (text.empty())
        return Money::Empty;
    const auto parsed = parseWithoutCommas(text);
    if (parsed && *parsed >= INT32_MIN && *parsed <= INT32_MAX) {
        value = *parsed;
        return Money::Value;
    }
    std::basic_string_view<Char> digits = text;
    if (digits[0] == Char('-') || digits[0] == Char('+'))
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

template <class Char>
std::optional<RecordFault> readFields(const std::basic_string_view<Char>* fields,
                                      RecordValues& values) {
    using enum DetailColumn;
    auto field = [&](DetailColumn c) { return fields[cellOf(c)]; };
    const auto date = trim(field(Date));
    if (date.size() != 8)
        return RecordFault{FailureKind::DateLength, Date};
    const auto year = parseInt32(date.substr(0, 4));
    const auto month = parseInt32(date.substr(4, 2));
    const auto day = parseInt32(date.substr(6, 2));
    if (!year || !month || !day)
        return RecordFault{FailureKind::DateNotNumber, Date};
    if (!isValidDate(*year, *month, *day))
        return RecordFault{FailureKind::DateInvalid, Date};
    values.year = *year;
    values.month = *month;
    values.day = *day;

    const auto id = trim(field(Id));
    if (id.size() != 15)
        return RecordFault{FailureKind::IdLength, Id};
    if (id.substr(0, 8) != date)
        return RecordFault{FailureKind::IdFormat, Id};

    std::optional<std::int64_t>* const amounts[] = {&values.received, &values.paid};
    for (const DetailColumn column : {Received, Paid}) {
        auto& amount = *amounts[column == Received ? 0 : 1];
        std::int64_t value = 0;
        switch (readMoney(field(column), value)) {
        case Money::Empty:
            amount.reset();
            break;
        case Money::Value:
            amount = value;
            break;
        case Money::NotNumber:
            return RecordFault{FailureKind::AmountNotNumber, column};
        case Money::TooLarge:
            return RecordFault{FailureKind::AmountTooLarge, column};
        }
    }
    if (!values.received && !values.paid)
        return RecordFault{FailureKind::AmountsEmpty, Received};
    switch (readMoney(field(Balance), values.balance)) {
    case Money::Empty:
        return RecordFault{FailureKind::BalanceEmpty, Balance};
    case Money::Value:
        break;
    case Money::NotNumber:
        return RecordFault{FailureKind::BalanceNotNumber, Balance};
    case Money::TooLarge:
        return RecordFault{FailureKind::AmountTooLarge, Balance};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> integerWithoutCommas(std::u16string_view text) {
    return parseWithoutCommas(text);
}

std::optional<RecordFault> readRecordFields(const std::u16string_view* fields,
                                            RecordValues& values) {
    return readFields(fields, values);
}

std::optional<RecordFault> readRecordFields(const std::string_view* fields, RecordValues& values) {
    return readFields(fields, values);
}

} // namespace statement
