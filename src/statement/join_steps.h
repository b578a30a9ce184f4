// The steps of a join, each on its own so that it can be read, tested and replaced alone:
// order the inputs, check the account, merge the days, check the balances, find the uncovered
// stretches, make the header.
#pragma once

#include "statement/join.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace statement::join_steps {

// Puts the inputs that loaded first, in order of the days they cover, those left out after
// them, and gives each its line of the report. Returns how many loaded.
std::size_t orderInputs(std::vector<JoinSource>& sources, std::vector<JoinInputReport>& reports);

// Why the inputs cannot be joined for belonging to different accounts; nothing when they share one.
std::optional<std::u16string> checkAccount(std::span<const JoinSource> inputs);

// The rows of the joined statement in their order, or why the inputs cannot be joined.
// `reports` give each input's covered days; `newest` ranks the inputs, newest download first
// (see newestFirst). The rows of a day whose own IDs do not ascend are listed in `renumber`.
struct MergedRows {
    std::vector<JoinRowRef> rows;
    std::vector<std::uint32_t> sequence; // see JoinResult
    std::size_t duplicates = 0;
    std::optional<std::u16string> conflict;
};
MergedRows mergeDays(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports,
                     std::span<const std::size_t> newest);

// The inputs from the newest download to the oldest: by output time, then by last covered day,
// then the later given.
std::vector<std::size_t> newestFirst(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports);

// Where the running balance does not follow from one row to the next. A break between days
// that one input covers whole is no missing download: `fault` then says where.
struct BalanceCheck {
    std::vector<BalanceGap> gaps;
    std::optional<std::u16string> fault;
};
BalanceCheck checkBalances(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports,
                           std::span<const JoinRowRef> rows);

// The span that the inputs' periods (first and last day, yyyymmdd) cover together, and the
// days between them that none covers.
struct Coverage {
    int firstDay = 0;
    int lastDay = 0;
    std::vector<CoverageGap> gaps;
};
Coverage findUncoveredStretches(std::vector<std::pair<int, int>> periods);

// The periods the joined statement covers: the span from `firstDay` to `lastDay` less the
// uncovered stretches, each cut after the day a gap in the balance starts from (the rows
// missing there belong to the end of that day or to the days after it).
std::vector<DayPeriod> coveredPeriods(int firstDay, int lastDay,
                                      std::span<const CoverageGap> uncovered,
                                      std::span<const BalanceGap> balanceGaps);

// The header block of the joined statement: that of the newest input, with the covered
// periods, the count of rows and, as 現在高, the balance its last row reaches.
void makeHeader(const JoinSource& newest, std::span<const DayPeriod> periods, std::size_t rowCount,
                std::u16string_view lastBalance, JoinResult& result);

} // namespace statement::join_steps
