// The columns of the detail and monthly tables by name: no other code counts them by number.
#pragma once

#include <cstddef>

namespace statement {

// A record line's fields, which are also the detail table's columns, in the file's order.
enum class DetailColumn : std::size_t { Date, Id, Received, Paid, Detail1, Detail2, Balance };

// The monthly summary's columns.
enum class MonthlyColumn : std::size_t {
    Month,
    ReceivedCount,
    Received,
    PaidCount,
    Paid,
    Net,     // 月内収支
    Balance, // 月末残高
};

// The position of a column in a table's row of cells.
constexpr std::size_t cellOf(DetailColumn column) {
    return static_cast<std::size_t>(column);
}
constexpr std::size_t cellOf(MonthlyColumn column) {
    return static_cast<std::size_t>(column);
}

// A detail row's cell, for a row given as its cells (a span, an array).
template <class Cells> constexpr decltype(auto) cellIn(const Cells& cells, DetailColumn column) {
    return cells[cellOf(column)];
}

} // namespace statement
