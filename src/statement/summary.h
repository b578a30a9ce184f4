// The month-by-month summary of the detail table, with its total and average rows.
#pragma once

#include "statement/table.h"
#include "statement/wording.h"

#include <array>
#include <optional>
#include <string>

namespace statement {

inline constexpr int MonthlyColumnCount = 7;

// Captions of the monthly table as the window defines them, and as a wording gives them.
std::array<std::u16string, MonthlyColumnCount> monthlyCaptions();
std::array<std::u16string, MonthlyColumnCount> monthlyCaptions(const CaptionWords& words);

// Rebuilds `monthly`'s rows from the detail rows in their current order: one row per run of
// consecutive rows of one month, then "合計 (N)" and "平均 (N)". No detail rows, no rows.
void BuildMonthlySummary(const Table& detail, Table& monthly);

// Whether a summary caption stands for the total or average row (it begins with 合計 or 平均).
bool isTotalOrAverageCaption(std::u16string_view caption);

// Ticks exactly the detail rows of `month` ("yyyy/mm") and unticks the others; returns the
// position of the first ticked row, if any.
std::optional<std::size_t> checkMonth(Table& detail, std::u16string_view month);

} // namespace statement
