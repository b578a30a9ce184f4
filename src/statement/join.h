// Joining several statements of one account into one history: the bank only lets a customer
// download about two months at a time, so a year arrives as a folder of overlapping files.
#pragma once

#include "statement/loader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

// One file given to the join: its name for the report and what reading it gave.
struct JoinSource {
    std::u16string name;
    bool readOk = true;
    std::u16string readError; // why the file could not be read
    LoadResult load;
};

enum class JoinStatus {
    Joined,
    NothingToJoin,  // no input could be loaded
    ForeignAccount, // an input belongs to another account
    Conflict,       // one transaction ID with different cells in two inputs
};

struct JoinInputReport {
    std::u16string name;
    bool used = false;
    std::u16string failure;   // why the input was left out
    int firstDay = 0;         // yyyymmdd of the period it covers; 0 when it has none
    int lastDay = 0;
    std::size_t rows = 0;     // its records
    std::size_t newRows = 0;  // records no earlier input had
};

// The running balance does not follow from one row to the next: rows are missing between.
struct BalanceGap {
    int fromDay = 0; // yyyymmdd
    int toDay = 0;
    std::int64_t fromBalance = 0;
    std::int64_t toBalance = 0;
    std::int64_t missing = 0; // the net amount of the missing rows
};

// Days that no input covers.
struct CoverageGap {
    int fromDay = 0; // yyyymmdd
    int toDay = 0;
};

class JoinResult {
public:
    JoinStatus status = JoinStatus::NothingToJoin;
    std::u16string message; // why the join stopped; empty when joined

    std::vector<JoinInputReport> inputs;
    std::vector<BalanceGap> balanceGaps;
    std::vector<CoverageGap> coverageGaps;
    std::size_t duplicates = 0;      // rows already present under the same ID
    std::size_t contentMatches = 0;  // rows already present under another ID
    int firstDay = 0;                // the span covered, yyyymmdd
    int lastDay = 0;

    // The joined statement as the loader reads it back.
    std::vector<std::u16string> headerCaptions;
    std::vector<std::u16string> headerCells;
    std::vector<std::u16string> detailCaptions;

    bool joined() const { return status == JoinStatus::Joined; }
    std::size_t rowCount() const { return m_rows.size(); }
    // The cells of joined row `row` (caption first, as in the detail table).
    CellText cell(std::size_t row, std::size_t column) const;
    // The joined rows as a detail table.
    Table detailTable() const;
    // The report, one line per item: each input, each gap, then the result.
    std::vector<std::u16string> reportLines() const;

private:
    friend JoinResult joinStatements(std::vector<JoinSource> sources);
    struct RowRef {
        std::uint32_t source;
        std::uint32_t row;
    };
    std::vector<JoinSource> m_sources;
    std::vector<RowRef> m_rows;
};

// Joins the statements in `sources`: same account only, duplicates dropped, rows ordered by
// transaction ID, gaps in the balance and in the covered days reported.
JoinResult joinStatements(std::vector<JoinSource> sources);

// Writes a joined statement in the bank's layout (before encoding in code page 932), in
// pieces that end at line ends: the loader reads it back into the same tables.
void writeJoinedStatement(const JoinResult& result,
                          const std::function<void(std::u16string_view)>& sink);

// A name for the joined file: "ゆうちょ明細_20240101-20241231.csv".
std::u16string joinedFileName(const JoinResult& result);

// "yyyy/mm/dd" of a yyyymmdd day.
std::u16string dayText(int day);

} // namespace statement
