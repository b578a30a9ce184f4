// The rules of a record line, in one place for the loader (decoded text) and the summary
// scanner (the bytes of a line whose fields are plain ASCII): what a transaction's fields must
// hold and the values they give. Defined here so that both readers inline them: they run once
// per row of a statement of up to a million rows.
#pragma once

#include "statement/calendar.h"
#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/text.h"
#include "statement/trim.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace statement {

// A record line's values, as the rules read them.
struct RecordValues {
    int year = 0, month = 0, day = 0;
    std::optional<std::int64_t> received, paid; // none for an empty field
    std::int64_t balance = 0;
};

// Why a record line fails the rules, and the field that fails them.
struct RecordFault {
    FailureKind kind;
    DetailColumn field;
};

// The text read as a signed integer once every comma is removed (no trimming).
std::optional<std::int64_t> integerWithoutCommas(std::u16string_view text);
std::optional<std::int64_t> integerWithoutCommas(std::string_view text);

namespace record_rules {

enum class Money { Empty, Value, NotNumber, TooLarge };

// Why a trimmed, non-empty amount field that is no 32-bit amount fails: a whole number beyond
// the range is too large rather than not a number.
Money moneyFault(std::u16string_view text);
Money moneyFault(std::string_view text);

// integerWithoutCommas in one pass for the common case (up to 18 digits); nullopt also
// when the text is longer, for the caller to ask integerWithoutCommas.
template <class Char>
[[gnu::always_inline]] inline std::optional<std::int64_t>
shortIntegerWithoutCommas(std::basic_string_view<Char> text, bool& tooLong) {
    bool any = false, negative = false;
    int digits = 0;
    std::int64_t value = 0;
    for (const Char c : text) {
        if (c == Char(','))
            continue;
        if (!any && (c == Char('-') || c == Char('+'))) {
            any = true;
            negative = c == Char('-');
            continue;
        }
        any = true;
        const unsigned digit = unsigned(std::make_unsigned_t<Char>(c)) - unsigned('0');
        if (digit > 9)
            return std::nullopt;
        if (++digits > 18) {
            tooLong = true;
            return std::nullopt;
        }
        value = value * 10 + std::int64_t(digit);
    }
    if (digits == 0)
        return std::nullopt;
    return negative ? -value : value;
}

// A part of the date as parseInt32 reads it (a sign is allowed, as there); `text` is not empty
// and at most four units long.
template <class Char>
[[gnu::always_inline]] inline bool datePart(std::basic_string_view<Char> text, int& value) {
    std::size_t i = text[0] == Char('-') || text[0] == Char('+') ? 1 : 0;
    if (i == text.size())
        return false;
    int v = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        const unsigned digit = unsigned(std::make_unsigned_t<Char>(text[k])) - unsigned('0');
        if (digit > 9)
            return false;
        v = v * 10 + int(digit);
    }
    value = text[0] == Char('-') ? -v : v;
    return true;
}

// An amount field: trimmed; empty, or a signed 32-bit integer once its commas are removed.
template <class Char>
[[gnu::always_inline]] inline Money readMoney(std::basic_string_view<Char> field,
                                              std::int64_t& value) {
    const std::basic_string_view<Char> text = trimText(field);
    if (text.empty())
        return Money::Empty;
    bool tooLong = false;
    auto parsed = shortIntegerWithoutCommas(text, tooLong);
    if (tooLong)
        parsed = integerWithoutCommas(text);
    if (parsed && *parsed >= INT32_MIN && *parsed <= INT32_MAX) {
        value = *parsed;
        return Money::Value;
    }
    return moneyFault(text);
}

template <class Char>
[[gnu::always_inline]] inline std::optional<RecordFault>
readFields(const std::basic_string_view<Char>* fields, RecordValues& values) {
    using enum DetailColumn;
    const auto date = trimText(cellIn(fields, Date));
    if (date.size() != 8)
        return RecordFault{FailureKind::DateLength, Date};
    int year = 0, month = 0, day = 0;
    if (!datePart(date.substr(0, 4), year) || !datePart(date.substr(4, 2), month) ||
        !datePart(date.substr(6, 2), day))
        return RecordFault{FailureKind::DateNotNumber, Date};
    if (!isValidDate(year, month, day))
        return RecordFault{FailureKind::DateInvalid, Date};
    values.year = year;
    values.month = month;
    values.day = day;

    const auto id = trimText(cellIn(fields, Id));
    if (id.size() != 15)
        return RecordFault{FailureKind::IdLength, Id};
    if (id.substr(0, 8) != date)
        return RecordFault{FailureKind::IdFormat, Id};

    for (const DetailColumn column : {Received, Paid}) {
        auto& amount = column == Received ? values.received : values.paid;
        std::int64_t value = 0;
        switch (readMoney(cellIn(fields, column), value)) {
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
    switch (readMoney(cellIn(fields, Balance), values.balance)) {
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

} // namespace record_rules

// Reads the seven fields of a record line (as split, untrimmed) into `values`; the first rule
// the line breaks, in the order the bank's checks go: the date, the ID, the amounts, the
// balance. The fields' units up to the space are blanks.
inline std::optional<RecordFault> readRecordFields(const std::u16string_view* fields,
                                                   RecordValues& values) {
    return record_rules::readFields(fields, values);
}
inline std::optional<RecordFault> readRecordFields(const std::string_view* fields,
                                                   RecordValues& values) {
    return record_rules::readFields(fields, values);
}

} // namespace statement
