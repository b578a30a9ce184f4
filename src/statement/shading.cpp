/*
 * Picks a cell's background: even rows or columns get the button face, odd ones the stripe colour,
 * and the receipt rule shades by each row's amounts.
 */
#include "statement/shading.h"

#include "statement/columns.h"
#include "statement/loader.h"

namespace statement {

namespace {

Shade alternate(std::size_t index) {
    return index % 2 == 0 ? Shade::Face : Shade::Stripe;
}

} // namespace

Shade cellShade(const Table& table, bool detailTable, Shading shading, std::size_t row,
                std::size_t column) {
    switch (shading) {
    case Shading::Columns:
        return alternate(column);
    case Shading::Rows:
        return alternate(row);
    case Shading::ReceiptsPayments:
        // Rows past the end, and tables without the monthly paid column, keep their own
        // background.
        if (row >= table.rowCount() || table.cellCount() <= cellOf(MonthlyColumn::Paid))
            return Shade::Own;
        if (detailTable)
            return table.cell(row, cellOf(DetailColumn::Received)).empty() ? Shade::Stripe
                                                                           : Shade::Face;
        // Unreadable amounts count as 0, and ties go to the stripe: received 500 against paid 500
        // is Stripe.
        return MoneyStrToInt(table.cell(row, cellOf(MonthlyColumn::Received))) >
                       MoneyStrToInt(table.cell(row, cellOf(MonthlyColumn::Paid)))
                   ? Shade::Face
                   : Shade::Stripe;
    case Shading::None:
        break;
    }
    return Shade::Own;
}

} // namespace statement
