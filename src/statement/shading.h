// Background shading of the detail and monthly tables' cells: row or column stripes, or
// receipt and payment rows.
#pragma once

#include "statement/table.h"

#include <cstddef>

namespace statement {

// The colouring option in force; at most one is on at a time.
enum class Shading { None, Rows, Columns, ReceiptsPayments };

// What a cell is painted with: the table's own background, the stripe colour or the button
// face.
enum class Shade { Own, Stripe, Face };

// `row` is the row's current position, so stripes follow a re-sort. The receipt rule reads the
// received amount: in the detail table a row without one is a payment row; in the monthly table
// a month is a surplus month when its received sum is greater than its paid sum.
Shade cellShade(const Table& table, bool detailTable, Shading shading, std::size_t row,
                std::size_t column);

} // namespace statement
