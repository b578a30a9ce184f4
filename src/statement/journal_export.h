// Journal entries for accounting and household-budget programs, one transaction a line: the
// statement's account on one side, the rule's 勘定科目 on the other.
#pragma once

#include "statement/book_export.h"

#include <span>
#include <string>
#include <string_view>

namespace statement {

// A CSV field: RFC 4180 quoting where the text holds the separator, a quote or a line break,
// and FormulaGuard before a text a spreadsheet would run.
void appendCsvField(std::u16string& out, std::u16string_view text, char16_t separator = u',');

// Limits of 弥生's import form, in half-width places (two for a full-width character).
inline constexpr std::size_t YayoiAccountBytes = 24;
inline constexpr std::size_t YayoiSummaryBytes = 64;

// One line of 弥生インポート形式 (25 fields, CR LF) for a transaction's seven detail cells:
// a payment debits the booked 勘定科目 and credits `bankAccount`, a receipt the other way.
void appendYayoiRow(std::u16string& out, std::span<const std::u16string_view> cells,
                    const Booking& booking, std::u16string_view bankAccount);

// One line of HomeBank's CSV (8 fields separated by ";", CR LF): the day, no payment mode, the
// counterparty as payee, 摘要 as memo, the signed amount, the 費目 as category.
void appendHomeBankRow(std::u16string& out, std::span<const std::u16string_view> cells,
                       const Booking& booking);

} // namespace statement
