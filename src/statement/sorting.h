// Column sorting of the detail and monthly tables.
#pragma once

#include "statement/table.h"

#include <string_view>

namespace statement {

// Sort state: 0 unsorted, +k ascending by column position k (first column = 1), -k descending.

// The state after a click on the header at position k: the same column reverses, another
// column starts ascending.
int nextSortState(int state, int position);

// Clears every marker and puts the state's marker on its column.
void setSortMarkers(Table& table, int state);

// Comparisons of two rows (positions) under a sort state: negative, zero or positive.
int ListView1Compare(const Table& detail, std::size_t rowA, std::size_t rowB, int state);
int ListView2Compare(const Table& monthly, std::size_t rowA, std::size_t rowB, int state);

// Sorts all rows by the table's comparison; rows that compare equal keep their order.
void sortDetailTable(Table& detail, int state);
void sortMonthlyTable(Table& monthly, int state);
// The breakdown: its first column by language, the others as numbers (the share too).
void sortBreakdownTable(Table& breakdown, int state);

// Text comparisons used by the rules.
int ordinalCompare(CellText a, CellText b);
// A linguistic, case-sensitive comparison in the manner of the Japanese user locale: symbols,
// then digits, Latin letters (case-insensitive first, lower case before upper on a tie),
// kana and the rest.
int localeCompare(CellText a, CellText b);

} // namespace statement
