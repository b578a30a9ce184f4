// Joining several statements of one account into one history: the bank only lets a customer
// download about two months at a time, so a year arrives as a folder of overlapping files.
#pragma once

#include "statement/loader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace statement {

// The records of one input as the join keeps them: a numeric ID as a number (its date cell
// follows from it), the other cells' texts in one buffer. A display table holds more than the
// join needs, and a million-row join holds two or three of these.
class JoinRows {
public:
    // Takes the loader's seven cells of a record (as its row consumer receives them).
    void add(std::span<const std::u16string_view> cells);
    // Makes room for the records of a file of `bytes` bytes.
    void reserveFor(std::size_t bytes);
    void clear();
    std::size_t size() const { return m_rows.size(); }
    // Whether every ID is fifteen digits: then id() orders the rows as their ID texts do.
    bool numericIds() const { return m_numericIds; }
    // The ID as a number, when numericIds().
    std::uint64_t id(std::size_t row) const { return m_rows[row].id; }
    // yyyymmdd of the row's ID (its first eight characters, as the loader checked).
    int day(std::size_t row) const;

    // Room for the texts of a numeric ID and its date, which are not stored as text.
    using Scratch = std::array<char16_t, 32>;
    // The text of a cell (caption first, as in the detail table).
    std::u16string_view cell(std::size_t row, std::size_t column, Scratch& scratch) const;
    // A row's cells after the date caption at once (out[0] is left empty), as a record line
    // holds them.
    void recordCells(std::size_t row, std::span<std::u16string_view, RecordFieldCount> out,
                     Scratch& scratch) const;
    // Whether two rows tell the same transaction: equal amounts, details and balance (the
    // caller compares their days; the ID is not part of it).
    bool sameContent(std::size_t row, const JoinRows& other, std::size_t otherRow) const;

    // Keeps the file's own bytes, so that each record can be written back as the bank wrote it:
    // the records are the file's last lines. `leadBytes`, when given, marks the bytes that begin
    // a two-byte character, whose second byte is never a line break. False when the file has
    // fewer lines than records.
    bool keepLines(std::string bytes, const std::array<bool, 256>* leadBytes);
    // The bytes of a row's line without its line break; empty unless keepLines succeeded.
    std::string_view line(std::size_t row) const;

private:
    static constexpr std::uint64_t TextId = UINT64_MAX; // the ID is stored as text
    static constexpr std::uint32_t NoDate = UINT32_MAX;
    struct Row {
        std::uint64_t id;
        std::uint32_t text;    // where cells 1 to 6 start in m_text (cell 1 only for TextId)
        std::uint32_t date;    // index into m_dateStarts; NoDate for a numeric ID
        std::uint16_t length[RecordFieldCount - 1]; // of cells 1 to 6
        std::uint32_t lineStart;  // of its line in m_bytes
        std::uint32_t lineLength;
    };
    std::u16string_view date(const Row& row, Scratch& scratch) const;

    using Text = std::u16string;
    std::vector<Row> m_rows;
    Text m_text;
    // The date texts of rows with other IDs, each once in a row of equal dates, and their starts.
    Text m_dateText;
    std::vector<std::uint32_t> m_dateStarts;
    bool m_numericIds = true;
    std::string m_bytes; // the file as read, when kept
};

// A row of a join: which input, which of its rows.
struct JoinRowRef {
    std::uint32_t source;
    std::uint32_t row;
};

// One file given to the join: its name for the report and what reading it gave.
struct JoinSource {
    std::u16string name;
    bool readOk = true;
    std::u16string readError; // why the file could not be read
    LoadResult load;          // header, captions and any failure; the records are in `rows`
    JoinRows rows;
};

// Appends the text of a piece of a file's bytes; `last` for the file's last piece (a piece may
// end inside a character).
using JoinDecoder = std::function<void(std::string_view piece, bool last, std::u16string& out)>;
// One input of a join from a file's bytes, which are kept for writing. `leadBytes`: as for
// JoinRows::keepLines.
JoinSource readJoinSourceBytes(std::u16string name, std::string bytes, const JoinDecoder& decode,
                               const std::array<bool, 256>* leadBytes);

// Runs of rows of one day in a statement whose rows are in the order of its chain (days
// ascending): each day's rows in that order. A download made during a day holds the beginning
// of the day's rows that a later download of the day holds.
struct DayRun {
    int day = 0; // yyyymmdd
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<DayRun> dayRuns(std::size_t rowCount, const std::function<int(std::size_t)>& dayOf);

enum class JoinStatus {
    Joined,
    NothingToJoin,  // no input could be loaded
    ForeignAccount, // an input belongs to another account
    Conflict,       // two inputs tell one day's transactions differently
    BrokenChain,    // the balance breaks inside days an input covers
};

// Days from one to another, both included (yyyymmdd).
using DayPeriod = std::pair<int, int>;

struct JoinInputReport {
    std::u16string name;
    bool used = false;
    std::u16string failure;   // why the input was left out
    int firstDay = 0;         // yyyymmdd of the span it covers; 0 when it has none
    int lastDay = 0;
    // The periods it covers, ascending: one for a download, more for a joined statement with
    // gaps. A day that ends one of them may hold only the beginning of that day's rows.
    std::vector<DayPeriod> periods;
    std::size_t rows = 0;     // its records
    std::size_t newRows = 0;  // records no earlier input had
    // Fewer records than its 明細件数 (`statedRows`): a download cut short, taken as the
    // beginning of its last row's day and covering no further.
    bool cutShort = false;
    std::uint64_t statedRows = 0;

    bool covers(int day) const;
    // Whether the input may tell only the beginning of `day`: it ends one of its periods or
    // lies after them all.
    bool openOn(int day) const;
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
    std::size_t duplicates = 0;      // rows that more than one input holds, counted once each extra
    int firstDay = 0;                // the span covered, yyyymmdd
    int lastDay = 0;
    // What the joined statement covers, as its header's date range names it: the span less the
    // days no input covers, and ended after the last row before each gap in the balance.
    std::vector<DayPeriod> periods;

    // The joined statement as the loader reads it back.
    std::vector<std::u16string> headerCaptions;
    std::vector<std::u16string> headerCells;
    std::vector<std::u16string> detailCaptions;

    bool joined() const { return status == JoinStatus::Joined; }
    // Whether an input could not be used (unreadable, not a statement).
    bool inputLeftOut() const;
    // Whether an input was a download cut short (fewer records than its 明細件数).
    bool inputCutShort() const;
    std::size_t rowCount() const { return m_rows.size(); }
    // A cell of joined row `row` (caption first, as in the detail table).
    std::u16string cell(std::size_t row, std::size_t column) const;
    // The same without a copy: the text lasts while the result and `scratch` do.
    std::u16string_view cell(std::size_t row, std::size_t column, JoinRows::Scratch& scratch) const;
    // The bytes of a joined row's line as its input holds them, and the ID it is written
    // with (its own, or the day's rows numbered in order where its own would not ascend).
    std::string_view line(std::size_t row) const { return m_sources[m_rows[row].source].rows.line(m_rows[row].row); }
    bool renumbered(std::size_t row) const { return !m_sequence.empty() && m_sequence[row] != 0; }
    // The joined rows as a detail table.
    Table detailTable() const;
    // The report, one line per item: each input, each gap, then the result.
    std::vector<std::u16string> reportLines() const;

private:
    friend JoinResult joinStatements(std::vector<JoinSource> sources);
    std::vector<JoinSource> m_sources;
    std::vector<JoinRowRef> m_rows;
    // Per row, its number within its day when renumbered, else 0; empty when none is.
    std::vector<std::uint32_t> m_sequence;
};

// Joins the statements in `sources` of one account day by day: inputs that cover a day must
// tell the same rows for it (or one the beginning of the other's); each day takes the fullest.
// Rows are in the order of the balance chain; gaps in it and in the covered days are reported.
JoinResult joinStatements(std::vector<JoinSource> sources);

// Writes a joined statement in the bank's layout, in pieces that end at line ends: the header
// block made anew and given to `encode`, each record line as its input's bytes (its ID field
// replaced where renumbered). The loader reads it back into the same tables.
void writeJoinedStatement(const JoinResult& result, const std::function<std::string(std::u16string_view)>& encode,
                          const std::function<void(std::string_view)>& sink);

// A name for the joined file: "ゆうちょ明細_20240101-20241231.csv".
std::u16string joinedFileName(const JoinResult& result);

// "yyyy/mm/dd" of a yyyymmdd day.
std::u16string dayText(int day);

// A date range as the header's 日付指定 line writes it, "2024年01月01日～2024年03月29日", periods
// joined by "、"; and the periods such a text names (empty when it does not read as dates).
std::u16string periodsText(std::span<const DayPeriod> periods);
std::vector<DayPeriod> readPeriods(std::u16string_view text);

} // namespace statement
