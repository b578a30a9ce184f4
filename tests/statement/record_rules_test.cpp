// The record rules read a line's fields alike from decoded text and from a file's bytes: the
// loader and the summary scanner share them.
#include "statement_fixture.h"

#include "statement/record_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

using statement::DetailColumn;
using statement::FailureKind;

namespace {

// One input line of seven fields in the order date, ID, received, paid, two free texts and
// balance, together with the expected outcome.
struct RulesCase {
    const char* name;
    std::array<const char*, 7> fields;
    // An empty fault means the line must be accepted with these values. When a fault is set,
    // values stays default and is not compared.
    std::optional<statement::RecordFault> fault;
    statement::RecordValues values; // when no fault
};

// Two faults match when both are absent, or when both name the same kind and the same field. No
// other member of RecordFault is compared.
bool sameFault(const std::optional<statement::RecordFault>& a,
               const std::optional<statement::RecordFault>& b) {
    return a.has_value() == b.has_value() && (!a || (a->kind == b->kind && a->field == b->field));
}

class RecordRules : public testing::TestWithParam<RulesCase> {};

// Each field is held both as narrow bytes and as UTF-16 text, and readRecordFields is given seven
// views of each kind. Both calls must report the same fault and, when there is none, the same
// values.
TEST_P(RecordRules, TextAndBytesAgree) {
    const RulesCase& c = GetParam();
    std::array<std::string, 7> bytes;
    std::array<std::u16string, 7> texts;
    std::array<std::string_view, 7> byteViews;
    std::array<std::u16string_view, 7> textViews;
    // Each view is taken only after its string has been assigned, and the fixed-size arrays never
    // reallocate. The views therefore stay valid for both readRecordFields calls.
    for (std::size_t i = 0; i < 7; ++i) {
        bytes[i] = c.fields[i];
        texts[i] = fixture::u16(c.fields[i]);
        byteViews[i] = bytes[i];
        textViews[i] = texts[i];
    }
    statement::RecordValues fromBytes, fromText;
    const auto byteFault = statement::readRecordFields(byteViews.data(), fromBytes);
    const auto textFault = statement::readRecordFields(textViews.data(), fromText);
    EXPECT_TRUE(sameFault(byteFault, c.fault));
    EXPECT_TRUE(sameFault(textFault, c.fault));
    // On a fault the read values are left unchecked, since the cases specify none.
    if (c.fault)
        return;
    for (const auto* v : {&fromBytes, &fromText}) {
        EXPECT_EQ(v->year, c.values.year);
        EXPECT_EQ(v->month, c.values.month);
        EXPECT_EQ(v->day, c.values.day);
        EXPECT_EQ(v->received, c.values.received);
        EXPECT_EQ(v->paid, c.values.paid);
        EXPECT_EQ(v->balance, c.values.balance);
    }
}

using F = statement::RecordFault;
using V = statement::RecordValues;

// The cases fix the rules for a line. The date must be eight digits and a real day. The ID must be
// fifteen characters starting with that date, so "202404020000001" under 20240401 fails with
// IdFormat. Amounts may carry spaces, signs and leading zeros but must fit 32 bits, and "0" counts
// as present. A line needs a received or a paid amount; a blank-only one counts as empty, and the
// fault is then reported on Received. The balance is required, and "-" is rejected there even
// though MoneyStrToInt reads it as 0. The name lambda turns each case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Lines, RecordRules,
    testing::Values(RulesCase{"Receipt",
                              {"20240401", "202404010000001", "1,000", "", "a", "b", "5,000"},
                              {},
                              V{2024, 4, 1, 1000, std::nullopt, 5000}},
                    RulesCase{"PaymentTrimmedSignedZeros",
                              {" 20240229 ", "202402290000001", "", " -007 ", "", "", "+0"},
                              {},
                              V{2024, 2, 29, std::nullopt, -7, 0}},
                    RulesCase{"ZeroIsAnAmount",
                              {"20240401", "202404010000001", "0", "", "", "", "1"},
                              {},
                              V{2024, 4, 1, 0, std::nullopt, 1}},
                    RulesCase{
                        "Int32Edges",
                        {"20240401", "202404010000001", "2147483647", "-2147483648", "", "", "0"},
                        {},
                        V{2024, 4, 1, 2147483647, -2147483648LL, 0}},
                    RulesCase{"ShortDate",
                              {"2024041", "202404010000001", "1", "", "", "", "1"},
                              F{FailureKind::DateLength, DetailColumn::Date}, V{}},
                    RulesCase{"DateLetters",
                              {"2024O401", "2024O4010000001", "1", "", "", "", "1"},
                              F{FailureKind::DateNotNumber, DetailColumn::Date}, V{}},
                    RulesCase{"NoSuchDay",
                              {"20230229", "202302290000001", "1", "", "", "", "1"},
                              F{FailureKind::DateInvalid, DetailColumn::Date}, V{}},
                    RulesCase{"ShortId",
                              {"20240401", "20240401000001", "1", "", "", "", "1"},
                              F{FailureKind::IdLength, DetailColumn::Id}, V{}},
                    RulesCase{"IdOfAnotherDay",
                              {"20240401", "202404020000001", "1", "", "", "", "1"},
                              F{FailureKind::IdFormat, DetailColumn::Id}, V{}},
                    RulesCase{"ReceivedLetters",
                              {"20240401", "202404010000001", "1x", "", "", "", "1"},
                              F{FailureKind::AmountNotNumber, DetailColumn::Received}, V{}},
                    RulesCase{"PaidTooLarge",
                              {"20240401", "202404010000001", "", "2,147,483,648", "", "", "1"},
                              F{FailureKind::AmountTooLarge, DetailColumn::Paid}, V{}},
                    RulesCase{"BothEmpty",
                              {"20240401", "202404010000001", " ", "", "", "", "1"},
                              F{FailureKind::AmountsEmpty, DetailColumn::Received}, V{}},
                    RulesCase{"BalanceMinus",
                              {"20240401", "202404010000001", "1", "", "", "", "-"},
                              F{FailureKind::BalanceNotNumber, DetailColumn::Balance}, V{}},
                    RulesCase{"BalanceTooLarge",
                              {"20240401", "202404010000001", "1", "", "", "", "99999999999"},
                              F{FailureKind::AmountTooLarge, DetailColumn::Balance}, V{}},
                    RulesCase{"BalanceEmpty",
                              {"20240401", "202404010000001", "1", "", "", "", ""},
                              F{FailureKind::BalanceEmpty, DetailColumn::Balance}, V{}}),
    [](const testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

} // namespace
