// Reading a passbook statement: the bank's layout checks and the header and detail tables.
#pragma once

#include "statement/calendar.h"

#include "statement/table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

struct RecordFault;
struct RecordValues;

enum class FailureKind {
    HeaderBlock,      // a header line without "：", a short balance value, too few lines
    RecordHeader,     // no record header line, or fewer than seven fields in it
    RecordAsHeader,   // a transaction where the record header line belongs
    FieldCount,       // 01
    DateLength,       // 03
    DateNotNumber,
    DateInvalid,      // 02
    IdLength,         // 103
    IdFormat,         // 102
    AmountNotNumber,
    AmountTooLarge,   // a whole number beyond the signed 32-bit range (an amount, the balance)
    AmountsEmpty,     // 104
    BalanceNotNumber,
    BalanceEmpty,
    LineTooLong,      // a line after the header block longer than RecordLineLimit
};

// The longest lines the loader reads, in UTF-16 units (one per byte of the file at most): a
// line of the header block (lines 0 to 6; longer fails as HeaderBlock) and any later line.
// The bank's header lines are a few hundred units and its record lines far below the limit;
// a longer line is rejected as soon as it passes the limit, so memory stays bounded whatever
// the file holds.
inline constexpr std::size_t HeaderLineLimit = 4096;
inline constexpr std::size_t RecordLineLimit = 65536;
// The size hint is trusted up to this many units; beyond it the tables grow as they fill.
inline constexpr std::size_t ExpectedUnitsLimit = std::size_t(1) << 27;

struct LoadFailure {
    FailureKind kind;
    std::u16string reason; // the check's reason text
    std::size_t line = 0;  // zero-based line of the file
};

// "N行目: reason", N counted from 1: where and why a file failed, for the user to pass on.
std::u16string describeFailure(const LoadFailure& failure);

// When a file's first bytes show that it is not in the bank's encoding (Shift_JIS) but was
// saved again in another (a UTF-8 or UTF-16 byte-order mark, or valid UTF-8 that holds more
// than ASCII), the line that says so, for the details of a failed load; otherwise empty.
// `whole`: `head` is the whole file, so a sequence cut at its end is no UTF-8.
std::u16string encodingNote(std::string_view head, bool whole);

struct LoadResult {
    // Header block: the captions of header columns 1 to 5 (the keys of lines 2 to 6) and the
    // one row's cells (balance, then the five values). Empty when the header block failed.
    std::vector<std::u16string> headerCaptions;
    std::vector<std::u16string> headerCells;
    // Captions of the record header line, as far as it was read (at most seven).
    std::vector<std::u16string> detailCaptions;
    // One row per record line, in file order; no rows after a failure.
    Table detail{RecordFieldCount};
    std::optional<LoadFailure> failure;
    // 明細件数 as a number, when its value reads as one (see readRecordCount).
    std::optional<std::uint64_t> recordCount;
    // Records read, also those handed to a consumer instead of the table.
    std::size_t records = 0;

    bool ok() const { return !failure.has_value(); }
    bool headerFailed() const { return failure && failure->kind == FailureKind::HeaderBlock; }
    // Fewer records than the header counts: the download was most likely cut short. More
    // records than it counts lose nothing and are taken as they are.
    bool incomplete() const { return ok() && recordCount && records < *recordCount; }
};

// The value of the 明細件数 line as the count it states: digits (half- or full-width), with
// thousands separators and the unit "件" allowed ("80", "1,234件"). nullopt for anything else,
// which leaves the count unchecked.
std::optional<std::uint64_t> readRecordCount(std::u16string_view value);

// What a statement with fewer records than its 明細件数 tells the user: how many of how many,
// and that the download may have been cut short ("明細が 41 件しかありません（明細件数は 80
// 件）。ダウンロードが途中で切れたかもしれません。").
std::u16string cutShortText(std::size_t records, std::uint64_t count);
// The same with what to do about it, for the window and the command line; empty when `load`
// is not incomplete.
std::u16string incompleteWarning(const LoadResult& load);

// "#,0" for an amount field: trimmed; empty stays empty; otherwise commas removed and read as a
// signed 32-bit integer. nullopt when it does not read as one.
std::optional<std::u16string> FormatMoneyStr(std::u16string_view text);

// The value of an amount cell: trimmed, commas removed, read as a signed integer; 0 when it
// does not read as one (empty, "-", letters, out of range).
std::int64_t MoneyStrToInt(CellText text);


// The month key of a date text: its first seven characters ("yyyy/mm").
inline CellText monthKey(CellText dateText) { return dateText.substr(0, 7); }

// Folds an ideographic space into a space and halves every run of spaces (one left-to-right
// pass over pairs), as the loader does to the whole text before reading it.
void normalizeLine(std::u16string_view line, std::u16string& out);

// Parses a statement as it arrives, in pieces of decoded text of any size: line breaks (CR LF,
// CR, LF) may fall between pieces. Reading stops at the first failing line.
class StatementParser {
public:
    // Receives each accepted record's seven cells instead of the detail table, for callers
    // that need only a pass over the rows (the cells live until the next record).
    using RowConsumer = std::function<void(std::span<const std::u16string_view> cells)>;

    // `expectedUnits`: a hint of the text's length, to size the tables once. Without a
    // consumer, `observer` (if any) sees each record's cells as they go into the table.
    explicit StatementParser(std::size_t expectedUnits = 0, RowConsumer consumer = {},
                             RowConsumer observer = {});

    void feed(std::u16string_view text);
    // True once a line has failed; further text is ignored.
    bool failed() const { return m_result.failure.has_value(); }
    // True once the header block and the record header line are read and nothing has failed:
    // every further line is a record line.
    bool readingRecords() const { return m_recordHeaderDone && !failed(); }
    // Counts a record line that the caller has read and accepted itself; only while
    // readingRecords() and no line is in progress.
    void skipRecordLine() {
        ++m_fileLine;
        ++m_result.records;
    }
    LoadResult finish();

private:
    void endLine(std::u16string_view line);
    // Fails the load when the line being read, `length` units so far, passes its limit.
    bool lineTooLong(std::size_t length);
    void takeLine(std::u16string_view line);
    void readHeaderBlock();
    void readRecordHeader(std::u16string_view line, std::size_t fileLine);
    void readRecord(std::u16string_view line, std::size_t fileLine);
    void fail(FailureKind kind, std::u16string reason, std::size_t fileLine);
    void failRecord(const RecordFault& fault, const RecordValues& values, std::size_t fileLine);

    LoadResult m_result;
    std::size_t m_expectedUnits;
    RowConsumer m_consumer;
    RowConsumer m_observer;
    std::u16string m_line;       // the line being assembled
    bool m_afterCr = false;      // the last piece ended in CR: a leading LF belongs to it
    std::size_t m_fileLine = 0;  // zero-based number of the next line of the file
    bool m_headerDone = false;
    bool m_recordHeaderDone = false;
    // Lines held until the header block is read: text and file line (-1 for an inserted line).
    std::vector<std::pair<std::u16string, std::ptrdiff_t>> m_headLines;
    std::u16string m_normalized;
    std::vector<std::u16string_view> m_fields;
    std::u16string m_scratch;
    std::u16string m_rowText;
};

// Reads a whole decoded statement.
LoadResult loadStatement(std::u16string_view text);

} // namespace statement
