// The rules of a record line, in one place for the loader (decoded text) and the summary
// scanner (the bytes of a line whose fields are plain ASCII): what a transaction's fields must
// hold and the values they give.
#pragma once

#include "statement/columns.h"
#include "statement/loader.h"

#include <cstdint>
#include <optional>
#include <string_view>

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

// Reads the seven fields of a record line (as split, untrimmed) into `values`; the first rule
// the line breaks, in the order the bank's checks go: the date, the ID, the amounts, the
// balance. The fields' units up to the space are blanks.
std::optional<RecordFault> readRecordFields(const std::u16string_view* fields,
                                            RecordValues& values);
std::optional<RecordFault> readRecordFields(const std::string_view* fields, RecordValues& values);

} // namespace statement
