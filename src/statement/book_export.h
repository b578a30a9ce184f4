// Exports for bookkeeping programs: an accounting CSV that column-mapping importers take as it
// is, and an OFX bank statement. Both carry every transaction in the chain's order; the OFX
// gives each one a lasting identity, so that an importer skips what it has already seen.
#pragma once

#include "statement/table.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace statement {

enum class BookFormat {
    Accounting, // 日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID; RFC 4180, CR LF
    Ofx,        // OFX 1.0.2 (SGML headers), UTF-8
};

// The header row's facts the exports need: 現在高 and its time, and the account.
struct BookHeader {
    std::u16string account;      // as the bank writes it: "10180-12345671"
    std::int64_t balance = 0;    // 現在高
    bool hasBalance = false;
    // 出力日時 as "yyyymmddhhmmss" (Japan time); empty when the header has none that reads.
    std::u16string outputTime;
    // A statement cut short (fewer rows than its 明細件数) reaches no further than its last
    // row: the ledger balance is that row's, as of its day, not 現在高. writeBook finds the row
    // itself; a caller that streams the rows gives it through reachLastRow.
    bool cutShort = false;
    std::int64_t lastBalance = 0;
    std::u16string lastDay; // "yyyymmdd"; empty while no row is known
};

// Notes the chain's last row (its date and balance cells) for the closing of a statement cut short.
void reachLastRow(BookHeader& header, std::u16string_view dateCell,
                  std::u16string_view balanceCell);

// Reads the facts from a loaded header: its captions (the keys of header lines 2 to 6) and its
// cells (現在高, then one value per caption).
BookHeader bookHeaderOf(std::span<const std::u16string> captions,
                        std::span<const std::u16string> cells);

// The lasting identity of each transaction of a chain: "yyyymmdd-hhhhhhhhhhhhhhhh-n", the day,
// 64 bits of FNV-1a over the day and the content (received, paid, 詳細１, 詳細２, balance) in
// hexadecimal, and the count of rows of that day with the same day and content so far (from 1).
// The bank's 入出金明細ID takes no part: it may be renumbered between downloads. The content is
// read with spaces settled (every run of spaces, ideographic or not, as one space; none at the
// ends) and amounts without separators, so that a statement read again, joined or downloaded
// once more gives each transaction the same identity.
class TransactionIds {
public:
    // The identity of the next row of the chain (the seven detail cells); valid until the next
    // call. Every row of the chain must pass, also those that are not exported.
    std::u16string_view next(std::span<const std::u16string_view> cells);

private:
    // Rows so far with the content hash `hash` (which covers the day), this one included.
    std::uint32_t count(int day, std::uint64_t hash);

    // A chain in date order needs the counts of its current day only; the days before are
    // kept in a list, and only a chain that goes back to an earlier day needs them all at hand.
    int m_day = -1;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_today; // hash -> rows so far
    std::unordered_map<std::uint64_t, std::uint32_t> m_todayIndex; // into m_today, for a full day
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_earlierDays;
    std::unordered_map<std::uint64_t, std::uint32_t> m_all; // every day's, once out of order
    bool m_outOfOrder = false;
    std::u16string m_id;
};

// The export's own time for the OFX signon, in UTC.
struct UtcTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Turns the accounting CSV's text into the bytes of its encoding (the caller's choice); the
// view is valid until the next call. The OFX is UTF-8, as its header says, and is written so.
using TextEncode = std::function<std::string_view(std::u16string_view)>;
using ByteSink = std::function<void(std::string_view)>;

// Writes the rows of one export in the chain's order, as bytes in pieces to `sink`. What goes
// before and after them comes from bookOpening and bookClosing, which need the header and the
// first exported day: a caller that streams a file whose header it only learns at the end
// keeps the rows aside and puts the three together then.
class BookWriter {
public:
    BookWriter(BookFormat format, TextEncode encode, ByteSink sink);
    ~BookWriter() { flush(); }
    BookWriter(const BookWriter&) = delete;
    BookWriter& operator=(const BookWriter&) = delete;

    // The next row of the chain, its seven detail cells; a row left out of the export (a filter
    // hides it) still passes, with `included` false, so that the identities stay the same.
    void add(std::span<const std::u16string_view> cells, bool included = true);
    // Hands over what is still held.
    void flush();
    // Rows written so far, and the day ("yyyymmdd") of the first of them.
    std::size_t rowCount() const { return m_rows; }
    const std::u16string& firstDay() const { return m_firstDay; }

private:
    void accountingRow(std::span<const std::u16string_view> cells);
    void ofxRow(std::span<const std::u16string_view> cells, std::u16string_view id);
    void csvField(std::u16string_view text);

    BookFormat m_format;
    TextEncode m_encode;
    ByteSink m_sink;
    TransactionIds m_ids;
    std::u16string m_text; // the CSV's, before it is encoded
    std::string m_bytes;   // the OFX's: a buffer, of which m_used bytes are written
    std::size_t m_used = 0;
    std::u16string m_firstDay;
    std::size_t m_rows = 0;
};

// The text before the rows: the CSV's header row, or the OFX headers, the signon (at `now`),
// the account and the period (`firstDay`, "yyyymmdd" or empty, to the header's output time).
std::u16string bookOpening(BookFormat format, const BookHeader& header, const UtcTime& now,
                           std::u16string_view firstDay);
// The text after the rows: for the OFX, the ledger balance (現在高 at the output time).
std::u16string bookClosing(BookFormat format, const BookHeader& header, const UtcTime& now);

// A whole export of a detail table, its rows in the chain's order (as read, whatever the
// table's sort). `included`, by row identity, tells the rows to export; empty: all of them.
// Returns the number of rows written.
// The opening and the closing pass through `encode` too: give it UTF-8 for the OFX.
std::size_t writeBook(const Table& detail, const std::vector<bool>& included, BookFormat format,
                      const BookHeader& header, const UtcTime& now, const TextEncode& encode,
                      const ByteSink& sink);

// The name proposed for an export of `statementName` (a file name with or without ".csv"):
// "<name>_freee.csv" or "<name>.ofx".
std::u16string bookFileName(std::u16string_view statementName, BookFormat format);

} // namespace statement
