// Cell shading of the detail and monthly tables: stripes by row or column, and the receipt rule
// that reads the received amount.
#include "statement_fixture.h"

#include "statement/shading.h"
#include "statement/summary.h"

#include <gtest/gtest.h>

using statement::Shade;
using statement::Shading;

namespace {

// Detail rows: a receipt, a payment, a row with both sides.
statement::Table detailTable() {
    statement::Table detail(statement::RecordFieldCount);
    fixture::appendDetail(
        detail, {"2024/04/01(月)", "202404010000001", "50,000", "", "振込", "", "1,284,567"});
    fixture::appendDetail(
        detail, {"2024/04/15(月)", "202404150000002", "", "1,500", "カード", "", "1,283,067"});
    fixture::appendDetail(
        detail, {"2024/04/16(火)", "202404160000003", "10", "20", "振替", "", "1,283,057"});
    return detail;
}

// Monthly rows: a surplus month, a deficit month, an even one, and one whose sums pass the
// 32-bit range (compared as numbers, not as texts: "9,000,000,000" < "900" as text).
statement::Table monthlyTable() {
    statement::Table monthly(statement::MonthlyColumnCount);
    fixture::appendDetail(monthly, {"2024/04", "1", "50,000", "1", "1,500", "48,500", "1,284,567"});
    fixture::appendDetail(monthly, {"2024/05", "1", "900", "2", "1,000", "-100", "1,284,467"});
    fixture::appendDetail(monthly, {"2024/06", "1", "700", "1", "700", "0", "1,284,467"});
    fixture::appendDetail(monthly,
                          {"2024/07", "3", "9,000,000,000", "1", "900", "8,999,999,100", "1"});
    return monthly;
}

struct ShadeCase {
    const char* name;
    bool detail;
    Shading shading;
    std::size_t row, column;
    Shade expected;
};

class CellShade : public testing::TestWithParam<ShadeCase> {};

TEST_P(CellShade, FollowsTheOption) {
    const ShadeCase& c = GetParam();
    const statement::Table table = c.detail ? detailTable() : monthlyTable();
    EXPECT_EQ(statement::cellShade(table, c.detail, c.shading, c.row, c.column), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellShade,
    testing::Values(
        ShadeCase{"NoneIsOwn", true, Shading::None, 1, 2, Shade::Own},
        ShadeCase{"EvenRowFace", true, Shading::Rows, 0, 3, Shade::Face},
        ShadeCase{"OddRowStripe", true, Shading::Rows, 1, 3, Shade::Stripe},
        ShadeCase{"RowsIgnoreColumn", false, Shading::Rows, 2, 5, Shade::Face},
        ShadeCase{"EvenColumnFace", true, Shading::Columns, 1, 0, Shade::Face},
        ShadeCase{"OddColumnStripe", false, Shading::Columns, 0, 5, Shade::Stripe},
        ShadeCase{"ReceiptRowFace", true, Shading::ReceiptsPayments, 0, 4, Shade::Face},
        ShadeCase{"PaymentRowStripe", true, Shading::ReceiptsPayments, 1, 0, Shade::Stripe},
        ShadeCase{"BothSidesCountAsReceipt", true, Shading::ReceiptsPayments, 2, 6, Shade::Face},
        ShadeCase{"SurplusMonthFace", false, Shading::ReceiptsPayments, 0, 1, Shade::Face},
        ShadeCase{"DeficitMonthStripe", false, Shading::ReceiptsPayments, 1, 1, Shade::Stripe},
        ShadeCase{"EvenMonthStripe", false, Shading::ReceiptsPayments, 2, 0, Shade::Stripe},
        ShadeCase{"LargeSumsByValue", false, Shading::ReceiptsPayments, 3, 0, Shade::Face},
        ShadeCase{"RowPastTheEndIsOwn", true, Shading::ReceiptsPayments, 3, 0, Shade::Own}),
    [](const testing::TestParamInfo<ShadeCase>& info) { return std::string(info.param.name); });

} // namespace
