// Exports for bookkeeping programs: an accounting CSV that column-mapping importers take as it
// is, an OFX bank statement, and journal entries for 弥生会計 and HomeBank. Each carries every
// transaction in the chain's order; the OFX gives each one a lasting identity, so that an
// importer skips what it has already seen.
#pragma once

#include "statement/categories.h"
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
    Ofx,      // OFX 1.0.2 (SGML headers), UTF-8
    Yayoi,    // 弥生インポート形式: 25 fields a line, no caption line, CR LF
    HomeBank, // HomeBank's CSV: date;payment;number;payee;memo;amount;category;tags
};

// What the user's rules say of a transaction: its 費目 (empty: 未分類) and the 勘定科目 its
// other side books to (empty: UnsettledAccount).
struct Booking {
    std::u16string category;
    std::u16string account;
};
// The booking of a row, given its seven detail cells.
using BookingOf = std::function<Booking(std::span<const std::u16string_view> cells)>;

// What the user's 費目 rules say of each row: the rule's 費目 and 勘定科目, both empty for a
// row no rule claims. `rules` must outlive the function.
BookingOf bookingOf(const Categorizer& rules);

inline constexpr std::u16string_view UnsettledAccount = u"未確定勘定";
inline constexpr std::u16string_view DefaultBankAccount = u"普通預金";

// What the journal forms need beyond the rows.
struct JournalOptions {
    std::u16string bankAccount{DefaultBankAccount}; // the statement's own side of each entry
    BookingOf booking; // none: every row unsettled, no 費目; given: the accounting CSV's 費目 too
};

// The header row's facts the exports need: 現在高 and its time, and the account.
struct BookHeader {
    std::u16string account;      // as the bank writes it: "10180-12345671"
    std::int64_t balance = 0;    // 現在高
    bool hasBalance = false;
    // 出力日時 as "yyyymmddhhmmss" (Japan time); empty when the header has none that reads.
    std::u16string outputTime;
    // The day ("yyyymmdd") of the last row exported: the OFX's time when 出力日時 does not read.
    std::u16string lastDay;
    // A statement cut short (fewer rows than its 明細件数) reaches no further than its last
    // row: the ledger balance is that row's, as of its day, not 現在高. writeBook finds the row
    // itself; a caller that streams the rows gives it through reachLastRow.
    bool cutShort = false;
    std::int64_t lastRowBalance = 0;
    std::u16string lastRowDay; // "yyyymmdd"; empty while no row is known
};

// Notes the chain's last row (its date and balance cells) for the closing of a statement cut short.
void reachLastRow(BookHeader& header, std::u16string_view dateCell,
                  std::u16string_view balanceCell);

// Reads the facts from a loaded header: its captions (the keys of header lines 2 to 6) and its
// cells (現在高, then one value per caption).
BookHeader bookHeaderOf(std::span<const std::u16string> captions,
                        std::span<const std::u16string> cells);

// 出力日時 as "yyyymmddhhmmss": Western ("2025年04月01日 10時17分", "2025/04/01 10:17") or in
// the Japanese era ("令和 6 年 05 月 01 日 13 時 45 分", 元年 for the first year), spaces or none.
// Empty when it does not read as a time that was.
std::u16string outputTimeOf(std::u16string_view text);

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
    BookWriter(BookFormat format, TextEncode encode, ByteSink sink, JournalOptions journal = {});
    ~BookWriter() { flush(); }
    BookWriter(const BookWriter&) = delete;
    BookWriter& operator=(const BookWriter&) = delete;

    // The next row of the chain, its seven detail cells; a row left out of the export (a filter
    // hides it) still passes, with `included` false, so that the identities stay the same.
    void add(std::span<const std::u16string_view> cells, bool included = true);
    // Hands over what is still held.
    void flush();
    // Files of at most `rows` rows: before the first row of each part after the first, what is
    // held is handed over and `nextPart` is called.
    void splitEvery(std::size_t rows, std::function<void()> nextPart);
    // Rows written so far, and the days ("yyyymmdd") of the first and the last of them.
    std::size_t rowCount() const { return m_rows; }
    const std::u16string& firstDay() const { return m_firstDay; }
    const std::u16string& lastDay() const { return m_lastDay; }

private:
    void accountingRow(std::span<const std::u16string_view> cells);
    void ofxRow(std::span<const std::u16string_view> cells, std::u16string_view id);

    BookFormat m_format;
    TextEncode m_encode;
    ByteSink m_sink;
    JournalOptions m_journal;
    std::size_t m_partRows = 0;
    std::function<void()> m_nextPart;
    TransactionIds m_ids;
    std::u16string m_text; // the CSV's, before it is encoded
    std::string m_bytes;   // the OFX's: a buffer, of which m_used bytes are written
    std::size_t m_used = 0;
    std::u16string m_firstDay;
    std::u16string m_lastDay;
    std::u16string m_summary; // the OFX's MEMO, made row by row
    std::size_t m_rows = 0;
};

// The text before the rows: the CSV's header row, or the OFX headers, the signon (at `now`),
// the account and the period (`firstDay`, "yyyymmdd" or empty, to the header's output time);
// nothing for 弥生, whose form has no caption line.
// `categories`: the user's 費目 rules are in force (JournalOptions::booking), and the accounting
// CSV gains a last column 費目.
std::u16string bookOpening(BookFormat format, const BookHeader& header, const UtcTime& now,
                           std::u16string_view firstDay, bool categories = false);
// The text after the rows: for the OFX, the ledger balance (現在高 at the output time).
std::u16string bookClosing(BookFormat format, const BookHeader& header, const UtcTime& now);

// A whole export of a detail table, its rows in the chain's order (as read, whatever the
// table's sort). `included`, by row identity, tells the rows to export; empty: all of them.
// Returns the number of rows written.
// The opening and the closing pass through `encode` too: give it UTF-8 for the OFX.
std::size_t writeBook(const Table& detail, const std::vector<bool>& included, BookFormat format,
                      const BookHeader& header, const UtcTime& now, const TextEncode& encode,
                      const ByteSink& sink, const JournalOptions& journal = {});

// The name proposed for an export of `statementName` (a file name with or without ".csv"):
// "<name>_freee.csv", "<name>.ofx", "<name>_yayoi.txt" or "<name>_homebank.csv".
std::u16string bookFileName(std::u16string_view statementName, BookFormat format);

} // namespace statement
