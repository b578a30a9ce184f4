// Counts and sums of the ticked detail rows, and the line that shows them.
#pragma once

#include "statement/table.h"
#include "statement/wording.h"

#include <cstdint>
#include <string>

namespace statement {

struct CheckedTotals {
    std::int64_t inCount = 0, inSum = 0, outCount = 0, outSum = 0;
    bool operator==(const CheckedTotals&) const = default;
};

// Adds one ticked row: a side counts when its cell is not empty.
void addToTotals(CheckedTotals& totals, CellText in, CellText out);

// Over the ticked rows: a row counts on a side when that side's cell is not empty.
CheckedTotals computeCheckedTotals(const Table& detail);

// "受入計 (3) 150,000　払出計 (2) 3,800"
std::u16string totalsLine(const CheckedTotals& totals, const CaptionWords& words);

} // namespace statement
