#include "statement/shading.h"

#include "statement/loader.h"

namespace statement {

namespace {

constexpr std::size_t ReceivedColumn = 2;       // both tables
constexpr std::size_t MonthlyPaidSumColumn = 4; // the monthly table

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
        if (row >= table.rowCount() || table.cellCount() <= MonthlyPaidSumColumn)
            return Shade::Own;
        if (detailTable)
            return table.cell(row, ReceivedColumn).empty() ? Shade::Stripe : Shade::Face;
        return MoneyStrToInt(table.cell(row, ReceivedColumn)) >
                       MoneyStrToInt(table.cell(row, MonthlyPaidSumColumn))
                   ? Shade::Face
                   : Shade::Stripe;
    case Shading::None:
        break;
    }
    return Shade::Own;
}

} // namespace statement
