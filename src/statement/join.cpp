/*
 * Joins several downloaded statements of one account into one statement. Each file is parsed into
 * a JoinRows store that packs a row's cells into shared text and keeps the row's original line
 * bytes; readJoinSourceBytes builds one JoinSource per file. joinStatements then runs the steps in
 * order: order the inputs, check they share an account, rank them newest first, merge them day by
 * day, check that balances chain, find days no file covers, and build the header.
 * writeJoinedStatement writes a rebuilt header followed by the rows' original lines, rewriting
 * only renumbered IDs, and reportLines describes each input and the outcome.
 */
#include "statement/join.h"
#include "statement/failure_text.h"

#include "statement/columns.h"
#include "statement/join_steps.h"

#include "statement/text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>

namespace statement {

namespace {

// Cell positions of the detail columns, so each cell is addressed the same way wherever a row is
// read.
constexpr std::size_t DateCell = cellOf(DetailColumn::Date);
constexpr std::size_t IdCell = cellOf(DetailColumn::Id);
constexpr std::size_t InCell = cellOf(DetailColumn::Received);
constexpr std::size_t OutCell = cellOf(DetailColumn::Paid);
constexpr std::size_t BalanceCell = cellOf(DetailColumn::Balance);

// Header cells: balance, output time, account, inquiry, date range, row count.
constexpr std::size_t OutputTimeCell = 1;
constexpr std::size_t AccountCell = 2;
constexpr std::size_t InquiryCell = 3;
constexpr std::size_t DateRangeCell = 4;
constexpr std::size_t CountCell = 5;

// Values of the inquiry cell. periodsOf ignores the date range under WholePeriod, and makeHeader
// writes ChosenPeriod whenever the join has periods to name.
constexpr std::u16string_view WholePeriod = u"全期間";
constexpr std::u16string_view ChosenPeriod = u"期間指定";

// yyyymmdd of an ID (its first eight characters are the date, as the loader checked).
int idDay(std::u16string_view id) {
    // A non-digit counts as 0, so an ID starting "20240305" gives 20240305; an ID shorter than
    // eight characters gives a smaller number.
    int day = 0;
    for (char16_t c : id.substr(0, 8))
        day = day * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
    return day;
}

// The value of an amount cell as MoneyStrToInt reads it, quickly for the loader's "#,0" form.
std::int64_t amountOf(std::u16string_view cell) {
    if (cell.empty())
        return 0;
    std::int64_t value = 0;
    // i is 1 after a leading minus, so the digit loop starts past the sign.
    std::size_t i = cell[0] == u'-';
    // A lone "-" goes to MoneyStrToInt, and so does a cell over 18 characters; at most 18 digits
    // keep value * 10 within int64.
    if (i == cell.size() || cell.size() > 18)
        return MoneyStrToInt(cell);
    for (; i < cell.size(); ++i) {
        // The unsigned subtraction wraps for characters below '0', so one comparison rejects both
        // sides. Example: "-1,234" skips the comma and yields 1234, then -1234; any other
        // character, such as 円, hands the whole cell to MoneyStrToInt.
        const unsigned digit = unsigned(cell[i]) - u'0';
        if (digit <= 9)
            value = value * 10 + std::int64_t(digit);
        else if (cell[i] != u',')
            return MoneyStrToInt(cell);
    }
    return cell[0] == u'-' ? -value : value;
}

// The runs of digits in a text, e.g. the six numbers of "2024年04月01日～2024年05月31日".
std::vector<int> digitRuns(std::u16string_view text) {
    std::vector<int> runs;
    bool inRun = false;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            if (!inRun)
                runs.push_back(0);
            inRun = true;
            // Each run is capped at 100000000, so an over-long digit string cannot overflow int.
            runs.back() = std::min(runs.back() * 10 + (c - u'0'), 100000000);
        } else {
            inRun = false;
        }
    }
    return runs;
}

// The days a statement covers: its date range (a joined statement's may name several
// periods), or, for the whole period (or a range that does not read as dates), its own first
// to last row. A download cut short covers no more than up to its last row's day.
std::vector<DayPeriod> periodsOf(const JoinSource& source) {
    const auto& cells = source.load.headerCells;
    std::vector<DayPeriod> periods;
    // The stated range is read only when the header holds it and the inquiry is not the whole
    // period. A range that does not read as dates gives no periods, which leaves the row span
    // below to stand in.
    if (cells.size() > DateRangeCell && cells[InquiryCell] != WholePeriod)
        periods = readPeriods(cells[DateRangeCell]);
    int first = 0, last = 0;
    for (std::size_t r = 0; r < source.rows.size(); ++r) {
        const int day = source.rows.day(r);
        if (first == 0 || day < first)
            first = day;
        last = std::max(last, day);
    }
    // A download cut short drops the periods that start after its last row's day and ends the
    // latest remaining one on that day. Example: periods 20240101–20240331 and 20240401–20240630
    // with a last row on 20240415 become 20240101–20240331 and 20240401–20240415. With no rows,
    // last is 0 and every period is dropped.
    if (source.load.incomplete()) {
        std::erase_if(periods, [last](const DayPeriod& p) { return p.first > last; });
        if (!periods.empty())
            periods.back().second = std::min(periods.back().second, last);
    }
    // When no stated period survives, the rows' own first-to-last span is used; with no rows the
    // result stays empty.
    if (periods.empty() && first != 0)
        periods.push_back({first, last});
    return periods;
}

// The output time as one comparable number string ("2024年06月01日10時00分" -> "202406011000").
std::u16string outputTimeKey(const LoadResult& load) {
    // Only digits are kept. newestFirst compares the key's length before its text, so a longer key
    // ranks as newer.
    std::u16string key;
    if (load.headerCells.size() > OutputTimeCell)
        for (char16_t c : load.headerCells[OutputTimeCell])
            if (c >= u'0' && c <= u'9')
                key.push_back(c);
    return key;
}

// Called only for inputs left out. An input read without error was left out because its load
// failed, so load.failure is read only then.
std::u16string failureText(const JoinSource& source) {
    return source.readOk ? notLayoutOnOneLine(*source.load.failure)
                         : unreadableOnOneLine(source.readError);
}

std::u16string yen(std::int64_t amount) {
    return formatNumber(amount) + u"円";
}

std::u16string signedYen(std::int64_t amount) {
    // Zero and negative amounts get no added plus sign.
    return (amount > 0 ? u"+" : u"") + yen(amount);
}

// Periods in one of the day forms ("2024/01/01～2024/03/29、2024/05/01～2024/06/28").
std::u16string periodsIn(std::span<const DayPeriod> periods,
                         void (*appendDay)(std::u16string&, int)) {
    // Periods are separated by 、 and each period's ends by ～, with days in whatever form appendDay
    // writes.
    std::u16string text;
    for (const auto& [from, to] : periods) {
        if (!text.empty())
            text += u'、';
        appendDay(text, from);
        text += u'～';
        appendDay(text, to);
    }
    return text;
}

// A field as the loader reads it back: the loader halves runs of spaces, so each space is
// written twice; a field with a comma, or starting with a quote, is quoted. Writes at `out`,
// which has room for twice the text and two quotes; returns the end.
char16_t* writeField(char16_t* out, std::u16string_view text) {
    // The three characters that need care all come before the digits.
    static_assert(u' ' < u',' && u'"' < u',');
    // Copies the leading run that needs no care. The test c <= ',' comes first, so most characters
    // skip the three equality checks.
    std::size_t plain = 0;
    for (; plain < text.size(); ++plain) {
        const char16_t c = text[plain];
        if (c <= u',' && (c == u',' || c == u' ' || c == u'"'))
            break;
        out[plain] = c;
    }
    // Fast path: with no space, comma or quote, the text is written unchanged.
    if (plain == text.size())
        return out + plain;
    // There is no comma before `plain`, so searching from there finds any comma in the field. Only
    // a comma or a leading quote makes the field quoted.
    const bool quoted = text.find(u',', plain) != text.npos || text.front() == u'"';
    if (quoted)
        *out++ = u'"';
    // Rewrites from the first character, because an opening quote shifts everything by one. Every
    // space is doubled, and quotes are doubled only inside a quoted field. Example: a b,c is
    // written as "a  b,c" with its quotes.
    for (char16_t c : text) {
        if (c <= u'"' && (c == u' ' || (c == u'"' && quoted)))
            *out++ = c;
        *out++ = c;
    }
    if (quoted)
        *out++ = u'"';
    return out;
}

void appendField(std::u16string& out, std::u16string_view text) {
    const std::size_t start = out.size();
    // Grows to the worst case (every character doubled plus two quotes), then shrinks to the end
    // that writeField returns.
    out.resize(start + text.size() * 2 + 2);
    out.resize(std::size_t(writeField(out.data() + start, text) - out.data()));
}

// The balance cell ("1,234,567円") back into the balance line's parts: amount and unit.
std::pair<std::u16string_view, std::u16string_view> balanceParts(std::u16string_view cell) {
    // The amount is the leading run of '-', ',' and digits, and the rest is the unit: "1,234,567円"
    // gives "1,234,567" and "円".
    std::size_t n = 0;
    while (n < cell.size() && (cell[n] == u'-' || cell[n] == u',' || (cell[n] >= u'0' && cell[n] <= u'9')))
        ++n;
    return {cell.substr(0, n), cell.substr(n)};
}

} // namespace

std::u16string dayText(int day) {
    std::u16string text;
    appendSlashDay(text, day);
    return text;
}

std::u16string periodsText(std::span<const DayPeriod> periods) {
    return periodsIn(periods, &appendKanjiDay);
}

std::vector<DayPeriod> readPeriods(std::u16string_view text) {
    const std::vector<int> n = digitRuns(text);
    std::vector<DayPeriod> periods;
    // A period needs six numbers (year, month and day at each end). Any other count, an invalid
    // date or a reversed period discards the whole text, leaving no periods.
    if (n.empty() || n.size() % 6 != 0)
        return {};
    for (std::size_t i = 0; i < n.size(); i += 6) {
        if (!isValidDate(n[i], n[i + 1], n[i + 2]) || !isValidDate(n[i + 3], n[i + 4], n[i + 5]))
            return {};
        // yyyymmdd, so days compare as plain integers.
        const int from = n[i] * 10000 + n[i + 1] * 100 + n[i + 2];
        const int to = n[i + 3] * 10000 + n[i + 4] * 100 + n[i + 5];
        if (from > to)
            return {};
        periods.push_back({from, to});
    }
    // Sorted so that the first period is the earliest and the last the latest, as orderInputs and
    // periodsOf read them.
    std::sort(periods.begin(), periods.end());
    return periods;
}

bool JoinInputReport::covers(int day) const {
    return std::any_of(periods.begin(), periods.end(),
                       [day](const DayPeriod& p) { return p.first <= day && day <= p.second; });
}

bool JoinInputReport::openOn(int day) const {
    // A download is open on a day it may not have finished: any day from its last day on, or a day
    // that ends one of its periods. tellsBeginning accepts a shorter account of a day only there.
    return day >= lastDay || std::any_of(periods.begin(), periods.end(),
                                         [day](const DayPeriod& p) { return p.second == day; });
}

void JoinRows::add(std::span<const std::u16string_view> cells) {
    // The loader's line limit keeps every cell within the 16-bit lengths.
    static_assert(RecordLineLimit <= std::size_t(UINT16_MAX) + RecordFieldCount - 1);
    Row row{};
    const std::u16string_view id = cells[IdCell];
    // A 15-character all-digit ID is kept as a number and not stored as text. Example:
    // 202403050000001 is stored as that number, and its day is the ID divided by 10^7, which is
    // 20240305.
    row.id = id.size() == 15 ? 0 : TextId;
    for (std::size_t i = 0; i < id.size() && row.id != TextId; ++i)
        row.id = id[i] >= u'0' && id[i] <= u'9' ? row.id * 10 + (id[i] - u'0') : TextId;
    // Stays true only while every row added so far has a numeric ID.
    m_numericIds = m_numericIds && row.id != TextId;
    // Offsets are stored in 32 bits; refusing once fewer than a line's worth of units remain keeps
    // every later offset representable.
    if (m_text.size() > UINT32_MAX - std::size_t(RecordLineLimit) ||
        m_dateText.size() > UINT32_MAX - std::size_t(RecordLineLimit))
        throw std::bad_alloc();
    // The loader writes a record's date cell from the date field, which a numeric ID begins with.
    row.date = NoDate;
    // Only text-ID rows store their date text, and consecutive rows with an equal date share one
    // stored copy. Numeric-ID rows rebuild the date from the ID when it is read.
    if (row.id == TextId) {
        const std::size_t last = m_dateStarts.empty() ? 0 : m_dateStarts.back();
        if (m_dateStarts.empty() ||
            std::u16string_view(m_dateText).substr(last) != cells[DateCell]) {
            m_dateStarts.push_back(std::uint32_t(m_dateText.size()));
            m_dateText.append(cells[DateCell]);
        }
        row.date = std::uint32_t(m_dateStarts.size() - 1);
    }
    row.text = std::uint32_t(m_text.size());
    // Cells from the ID onward are appended back to back, the ID skipped when numeric. Its length
    // then stays 0, so offset sums in cell() remain correct.
    for (std::size_t c = IdCell; c < std::size_t(RecordFieldCount); ++c) {
        if (c == IdCell && row.id != TextId)
            continue;
        if (cells[c].size() > UINT16_MAX)
            throw std::length_error("a record cell longer than a record line");
        m_text.append(cells[c]);
        row.length[c - 1] = std::uint16_t(cells[c].size());
    }
    m_rows.push_back(row);
}

void JoinRows::reserveFor(std::size_t bytes) {
    // The loader's own bound on what a file's size promises; beyond it the store grows as it fills.
    bytes = std::min(bytes, ExpectedUnitsLimit);
    // A record line is some fifty bytes, at least thirty; its cells but the date and a numeric
    // ID are some sixty per cent of it.
    m_rows.reserve(bytes / 30 + 16);
    m_text.reserve(bytes * 2 / 3 + 16);
}

std::u16string_view JoinRows::date(const Row& row, Scratch& scratch) const {
    // Written from scratch position 16, so the ID text that cell() writes at 0–14 of the same
    // scratch is not overwritten.
    if (row.date == NoDate) {
        const int day = int(row.id / 10'000'000);
        std::u16string text;
        appendDateText(text, day / 10000, day / 100 % 100, day % 100);
        const std::size_t n = std::min(text.size(), scratch.size() - 16);
        std::copy_n(text.begin(), n, scratch.begin() + 16);
        return {scratch.data() + 16, n};
    }
    const std::size_t start = m_dateStarts[row.date];
    // A stored date runs to the next date's start, or to the end of m_dateText for the last one.
    const std::size_t end = row.date + 1 < m_dateStarts.size() ? m_dateStarts[row.date + 1] : m_dateText.size();
    return {m_dateText.data() + start, end - start};
}

void JoinRows::clear() {
    *this = JoinRows();
}

int JoinRows::day(std::size_t row) const {
    // The first eight of a numeric ID's fifteen digits are its day, hence the division by 10^7.
    if (m_rows[row].id != TextId)
        return int(m_rows[row].id / 10'000'000);
    Scratch scratch;
    return idDay(cell(row, IdCell, scratch));
}

void JoinRows::recordCells(std::size_t row, std::span<std::u16string_view, RecordFieldCount> out,
                           Scratch& scratch) const {
    const Row& r = m_rows[row];
    // The date cell is left empty; a caller that needs it reads cell 0.
    out[DateCell] = {};
    out[IdCell] = cell(row, IdCell, scratch);
    std::size_t start = r.text + (r.id == TextId ? r.length[0] : 0);
    for (std::size_t c = IdCell + 1; c < std::size_t(RecordFieldCount); ++c) {
        out[c] = {m_text.data() + start, r.length[c - 1]};
        start += r.length[c - 1];
    }
}

std::u16string_view JoinRows::cell(std::size_t row, std::size_t column, Scratch& scratch) const {
    const Row& r = m_rows[row];
    if (column == 0)
        return date(r, scratch);
    // Rebuilds the 15 digits with leading zeros: the low eight from the remainder by 10^8 into
    // positions 7–14, the high seven into 0–6. Example: 202403050000001 splits into 2024030 and
    // 50000001.
    if (column == IdCell && r.id != TextId) {
        // Two halves of at most eight digits, each worked in 32 bits.
        std::uint32_t parts[2] = {std::uint32_t(r.id / 100'000'000), std::uint32_t(r.id % 100'000'000)};
        for (std::size_t i = 15; i-- > 7; parts[1] /= 10)
            scratch[i] = char16_t(u'0' + parts[1] % 10);
        for (std::size_t i = 7; i-- > 0; parts[0] /= 10)
            scratch[i] = char16_t(u'0' + parts[0] % 10);
        return {scratch.data(), 15};
    }
    // A cell's offset is the sum of the lengths of the cells stored before it.
    std::size_t start = r.text;
    for (std::size_t c = 1; c < column; ++c)
        start += r.length[c - 1];
    return {m_text.data() + start, r.length[column - 1]};
}

bool JoinRows::sameContent(std::size_t row, const JoinRows& other, std::size_t otherRow) const {
    const Row& a = m_rows[row];
    const Row& b = other.m_rows[otherRow];
    // Cells 2 to 6 follow one another in the text, after the ID when that is stored as text.
    std::size_t length = 0;
    // Compares received, paid, both details and the balance; the date and ID are left out.
    // Differing lengths end the check early, before any text is compared.
    for (std::size_t c = IdCell + 1; c < std::size_t(RecordFieldCount); ++c) {
        if (a.length[c - 1] != b.length[c - 1])
            return false;
        length += a.length[c - 1];
    }
    const std::size_t startA = a.text + (a.id == TextId ? a.length[0] : 0);
    const std::size_t startB = b.text + (b.id == TextId ? b.length[0] : 0);
    return std::u16string_view(m_text).substr(startA, length) ==
           std::u16string_view(other.m_text).substr(startB, length);
}

bool JoinRows::keepLines(std::string bytes, const std::array<bool, 256>* leadBytes) {
    // Line positions are kept in 32 bits, so larger contents are refused.
    if (bytes.size() > UINT32_MAX)
        return false;
    // The records are the file's last lines; a break at the very end adds no line.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines; // start and end of each
    lines.reserve(m_rows.size() + 16);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        // A byte marked in leadBytes takes the next byte with it, unless that byte is past the end
        // or NUL, so the second byte of a two-byte character is never read as a break.
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            i += leadBytes && (*leadBytes)[std::uint8_t(bytes[i])] && i + 1 < bytes.size() && bytes[i + 1] ? 2 : 1;
        i = std::min(i, bytes.size());
        lines.push_back({std::uint32_t(start), std::uint32_t(i)});
        if (i < bytes.size())
            i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
    }
    if (lines.size() < m_rows.size())
        return false;
    const std::size_t first = lines.size() - m_rows.size();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].lineStart = lines[first + r].first;
        m_rows[r].lineLength = lines[first + r].second - lines[first + r].first;
    }
    m_bytes = std::move(bytes);
    return true;
}

std::string_view JoinRows::line(std::size_t row) const {
    return std::string_view(m_bytes).substr(m_rows[row].lineStart, m_rows[row].lineLength);
}

std::vector<DayRun> dayRuns(std::size_t rowCount, const std::function<int(std::size_t)>& dayOf) {
    std::vector<DayRun> runs;
    for (std::size_t r = 0; r < rowCount; ++r) {
        // Only neighbouring rows of an equal day form one run: days 1, 1, 2, 1 give three runs.
        const int day = dayOf(r);
        if (runs.empty() || runs.back().day != day)
            runs.push_back({day, r, r});
        runs.back().end = r + 1;
    }
    return runs;
}

namespace {

// Parses a statement given by `feed` (which hands the parser its text) into a join's input and
// keeps its bytes.
JoinSource readJoinSource(std::u16string name, std::size_t expectedUnits, std::string& bytes,
                          const std::array<bool, 256>* leadBytes,
                          const std::function<void(StatementParser&)>& feed) {
    JoinSource source;
    source.name = std::move(name);
    try {
        // Failing to reserve is not fatal; the store then grows as it fills.
        source.rows.reserveFor(expectedUnits);
    } catch (const std::bad_alloc&) {
        source.rows.clear(); // the store grows as it fills instead
    }
    StatementParser parser(expectedUnits, [&rows = source.rows](std::span<const std::u16string_view> cells) {
        rows.add(cells);
    });
    feed(parser);
    source.load = parser.finish();
    // Line positions are taken only after a good load, and only then are the bytes moved into the
    // store.
    if (source.load.ok() && !source.rows.keepLines(std::move(bytes), leadBytes)) {
        source.readOk = false;
        source.readError = u"行の区切りを読めません";
    }
    // A failed input keeps no rows, so it holds no memory through the join.
    if (!source.readOk || !source.load.ok())
        source.rows.clear();
    return source;
}

} // namespace

JoinSource readJoinSourceBytes(std::u16string name, std::string bytes, const JoinDecoder& decode,
                               const std::array<bool, 256>* leadBytes) {
    const std::string_view all = bytes;
    return readJoinSource(std::move(name), bytes.size(), bytes, leadBytes, [&](StatementParser& parser) {
        // Decoded in pieces: the file's text is never held whole beside its bytes.
        constexpr std::size_t PieceSize = std::size_t(1) << 20;
        std::u16string text;
        // The at == 0 condition gives an empty file exactly one decode call, marked as the last
        // piece, and the break ends the loop after it. The second argument tells the decoder
        // whether the piece is the final one.
        for (std::size_t at = 0; at < all.size() || at == 0; at += PieceSize) {
            text.clear();
            decode(all.substr(at, PieceSize), at + PieceSize >= all.size(), text);
            parser.feed(text);
            if (all.empty())
                break;
        }
    });
}

std::u16string_view JoinResult::cell(std::size_t row, std::size_t column, JoinRows::Scratch& scratch) const {
    const JoinRowRef ref = m_rows[row];
    const std::u16string_view text = m_sources[ref.source].rows.cell(ref.row, column, scratch);
    // Only the ID of a renumbered row differs from its input's cell.
    if (column != IdCell || !renumbered(row))
        return text;
    // The date, then the row's number within its day in seven digits.
    std::copy_n(text.begin(), 8, scratch.begin() + 16);
    // The sequence number fills positions 8–14 with leading zeros. Example: sequence 3 on day
    // 20240305 gives 202403050000003.
    std::uint32_t n = m_sequence[row];
    for (std::size_t i = 15; i-- > 8; n /= 10)
        scratch[16 + i] = char16_t(u'0' + n % 10);
    return {scratch.data() + 16, 15};
}

std::u16string JoinResult::cell(std::size_t row, std::size_t column) const {
    JoinRows::Scratch scratch;
    return std::u16string(cell(row, column, scratch));
}

Table JoinResult::detailTable() const {
    Table table(RecordFieldCount);
    // One scratch per column, because every view in `cells` must stay valid until appendRow copies
    // the row.
    std::array<JoinRows::Scratch, RecordFieldCount> scratch;
    std::array<std::u16string_view, RecordFieldCount> cells;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = cell(r, c, scratch[c]);
        table.appendRow(cells);
    }
    return table;
}

namespace join_steps {

std::size_t orderInputs(std::vector<JoinSource>& sources, std::vector<JoinInputReport>& reports) {
    struct Order {
        std::size_t index;
        bool used;
        std::vector<DayPeriod> periods;
    };
    std::vector<Order> order;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // An input is used only when it was both read and loaded.
        const bool used = sources[i].readOk && sources[i].load.ok();
        order.push_back({i, used, used ? periodsOf(sources[i]) : std::vector<DayPeriod>()});
    }
    // Used inputs come first, then ascending by their period lists; the stable sort keeps file
    // order on ties. joinStatements relies on the used inputs being the first usedCount of both
    // vectors.
    std::stable_sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
        if (a.used != b.used)
            return a.used;
        return a.periods < b.periods;
    });
    std::vector<JoinSource> sorted;
    std::size_t usedCount = 0;
    for (const Order& o : order) {
        sorted.push_back(std::move(sources[o.index]));
        JoinInputReport report;
        report.name = sorted.back().name;
        report.used = o.used;
        if (o.used) {
            if (!o.periods.empty()) {
                // Periods are sorted, so the first and last give the span; a used input without
                // periods keeps 0 for both.
                report.firstDay = o.periods.front().first;
                report.lastDay = o.periods.back().second;
            }
            report.periods = std::move(o.periods);
            report.rows = sorted.back().rows.size();
            const LoadResult& load = sorted.back().load;
            report.cutShort = load.incomplete();
            // 0 when the file states no record count.
            report.statedRows = load.recordCount.value_or(0);
            ++usedCount;
        } else {
            report.failure = failureText(sorted.back());
        }
        reports.push_back(std::move(report));
    }
    sources = std::move(sorted);
    return usedCount;
}

std::optional<std::u16string> checkAccount(std::span<const JoinSource> inputs) {
    // Every other input must match the first input's account cell exactly.
    const std::u16string& account = inputs[0].load.headerCells[AccountCell];
    for (const JoinSource& input : inputs.subspan(1))
        if (input.load.headerCells[AccountCell] != account)
            return u"口座番号の違う明細はつなげません: " + input.name + u"（" + input.load.headerCells[AccountCell] +
                   u"）は " + inputs[0].name + u"（" + account + u"）と別の口座です";
    return std::nullopt;
}

} // namespace join_steps

namespace {

std::u16string_view cellOf(std::span<const JoinSource> inputs, JoinRowRef ref, std::size_t column,
                           JoinRows::Scratch& scratch) {
    return inputs[ref.source].rows.cell(ref.row, column, scratch);
}

} // namespace

namespace {

// The rows of one input in the order of its chain: its file's order, unless its days do not
// ascend (a file put together by hand), then by day with each day's rows in file order.
std::vector<std::uint32_t> chainOrder(const JoinRows& rows) {
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        order[r] = std::uint32_t(r);
    bool ascending = true;
    // Stops at the first descending pair; a file whose days already ascend keeps its order without
    // sorting.
    for (std::size_t r = 1; r < order.size() && ascending; ++r)
        ascending = rows.day(r - 1) <= rows.day(r);
    if (!ascending)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return rows.day(a) < rows.day(b); });
    return order;
}

// One input's rows of one day: positions [begin, end) of its chain order.
struct Story {
    // An empty story (begin equal to end) stands for an input that covers the day but has no rows
    // on it.
    std::size_t input;
    std::size_t begin;
    std::size_t end;
    std::size_t size() const { return end - begin; }
};

class DayMerger {
public:
    DayMerger(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports,
              std::span<const std::size_t> newest)
        : m_inputs(inputs), m_reports(reports), m_rank(inputs.size()) {
        // Rank 0 is the newest download; takeDay breaks ties by rank.
        for (std::size_t i = 0; i < newest.size(); ++i)
            m_rank[newest[i]] = i;
        for (const JoinSource& input : inputs) {
            m_chains.push_back(chainOrder(input.rows));
            const auto& chain = m_chains.back();
            // Runs are taken over chain positions, so a run's begin and end index into m_chains,
            // not into the input.
            m_runs.push_back(dayRuns(chain.size(), [&](std::size_t i) { return input.rows.day(chain[i]); }));
        }
        m_next.assign(inputs.size(), 0);
    }

    join_steps::MergedRows run() {
        std::size_t total = 0;
        for (const JoinSource& input : m_inputs)
            total += input.rows.size();
        m_merged.rows.reserve(total);
        // Each pass takes the earliest day any input still has rows on. Inputs whose next run
        // falls on that day add it as a story, and inputs that only cover the day add an empty
        // one. Since takeDay picks the story with the most rows and a download with none is not
        // open on the day, such an input conflicts.
        for (int day; (day = nextDay()) != 0;) {
            m_stories.clear();
            for (std::size_t s = 0; s < m_inputs.size(); ++s) {
                if (m_next[s] < m_runs[s].size() && m_runs[s][m_next[s]].day == day) {
                    const DayRun& run = m_runs[s][m_next[s]++];
                    m_stories.push_back({s, run.begin, run.end});
                } else if (m_reports[s].covers(day)) {
                    m_stories.push_back({s, 0, 0}); // covers the day and has no rows on it
                }
            }
            if (!takeDay(day))
                break;
        }
        // A conflict returns no rows, only the message.
        if (m_merged.conflict) {
            join_steps::MergedRows refused;
            refused.conflict = std::move(m_merged.conflict);
            return refused;
        }
        return std::move(m_merged);
    }

private:
    // The next day on which some input has rows; 0 when none is left.
    int nextDay() const {
        int day = 0;
        for (std::size_t s = 0; s < m_inputs.size(); ++s)
            if (m_next[s] < m_runs[s].size() && (day == 0 || m_runs[s][m_next[s]].day < day))
                day = m_runs[s][m_next[s]].day;
        return day;
    }

    // The fullest story of the day, checked against the others and added to the result.
    bool takeDay(int day) {
        // The story with the most rows wins; on equal counts, the newer download wins.
        const Story* fullest = &m_stories.front();
        for (const Story& story : m_stories)
            if (story.size() > fullest->size() ||
                (story.size() == fullest->size() && m_rank[story.input] < m_rank[fullest->input]))
                fullest = &story;
        for (const Story& story : m_stories) {
            if (&story == fullest)
                continue;
            // Every other story must agree with the fullest; its rows are then counted as
            // duplicates, and the first disagreement stops the merge.
            if (!tellsBeginning(story, *fullest, day)) {
                m_merged.conflict = dayToldTwoWays(day, story, *fullest);
                return false;
            }
            m_merged.duplicates += story.size();
        }
        const auto& chain = m_chains[fullest->input];
        const JoinRows& rows = m_inputs[fullest->input].rows;
        const std::size_t first = m_merged.rows.size();
        for (std::size_t i = fullest->begin; i < fullest->end; ++i)
            m_merged.rows.push_back({std::uint32_t(fullest->input), chain[i]});
        // IDs that do not strictly ascend as text, such as repeated ones, make the day's rows
        // renumbered 1..n. Earlier rows are padded with 0, meaning that a row keeps its own ID.
        if (!idsAscend(rows, chain, *fullest)) {
            m_merged.sequence.resize(first, 0);
            for (std::size_t i = 0; i < fullest->size(); ++i)
                m_merged.sequence.push_back(std::uint32_t(i + 1));
        } else if (!m_merged.sequence.empty()) {
            m_merged.sequence.resize(m_merged.rows.size(), 0);
        }
        return true;
    }

    // Whether `story` is `fullest`, or its beginning told by a download that ends on the day.
    bool tellsBeginning(const Story& story, const Story& fullest, int day) const {
        // A shorter story is accepted only from a download open on the day; its rows must then
        // match the fullest's first rows one by one.
        if (story.size() < fullest.size() && !m_reports[story.input].openOn(day))
            return false;
        const JoinRows& a = m_inputs[story.input].rows;
        const JoinRows& b = m_inputs[fullest.input].rows;
        for (std::size_t i = 0; i < story.size(); ++i)
            if (!a.sameContent(m_chains[story.input][story.begin + i], b, m_chains[fullest.input][fullest.begin + i]))
                return false;
        return true;
    }

    // Two scratches, because both IDs are compared together. Fixed-width 15-digit IDs compare as
    // text the same as numbers.
    static bool idsAscend(const JoinRows& rows, std::span<const std::uint32_t> chain, const Story& story) {
        JoinRows::Scratch a, b;
        for (std::size_t i = story.begin + 1; i < story.end; ++i)
            if (!(rows.cell(chain[i - 1], IdCell, a) < rows.cell(chain[i], IdCell, b)))
                return false;
        return true;
    }

    std::u16string dayToldTwoWays(int day, const Story& story, const Story& fullest) const {
        auto told = [&](const Story& s) {
            return m_inputs[s.input].name + u" " + formatNumber(std::int64_t(s.size())) + u"件";
        };
        return dayText(day) + u" の明細が " + m_inputs[story.input].name + u" と " + m_inputs[fullest.input].name +
               u" で違います（" + told(story) + u"、" + told(fullest) + u"）";
    }

    std::span<const JoinSource> m_inputs;
    std::span<const JoinInputReport> m_reports;
    std::vector<std::size_t> m_rank; // 0 for the newest download
    // Per input, its rows in chain order.
    std::vector<std::vector<std::uint32_t>> m_chains;
    std::vector<std::vector<DayRun>> m_runs;
    std::vector<std::size_t> m_next; // per input, its next run
    std::vector<Story> m_stories;
    join_steps::MergedRows m_merged;
};

} // namespace

namespace join_steps {

std::vector<std::size_t> newestFirst(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports) {
    std::vector<std::u16string> times;
    for (const JoinSource& input : inputs)
        times.push_back(outputTimeKey(input.load));
    std::vector<std::size_t> order(inputs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto key = [&](std::size_t i) {
        // Ordered by key length, then key text, then last day, then index, so inputs that tie on
        // everything else still order one way. The descending sort puts the newest first.
        return std::tuple{times[i].size(), std::u16string_view(times[i]), reports[i].lastDay, i};
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
    return order;
}

MergedRows mergeDays(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports,
                     std::span<const std::size_t> newest) {
    return DayMerger(inputs, reports, newest).run();
}

BalanceCheck checkBalances(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports,
                           std::span<const JoinRowRef> rows) {
    BalanceCheck check;
    JoinRows::Scratch scratch;
    auto amount = [&](JoinRowRef ref, std::size_t column) { return amountOf(cellOf(inputs, ref, column, scratch)); };
    auto dayOf = [&](JoinRowRef ref) { return inputs[ref.source].rows.day(ref.row); };
    // Each row's balance must equal the previous row's balance plus its received minus its paid
    // amount. Example: 10,000 then paid 3,000 expects 7,000; a balance of 6,500 records missing =
    // -500.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::int64_t before = amount(rows[r - 1], BalanceCell);
        const std::int64_t after = amount(rows[r], BalanceCell);
        const std::int64_t expected = before + amount(rows[r], InCell) - amount(rows[r], OutCell);
        if (after == expected)
            continue;
        const BalanceGap gap{dayOf(rows[r - 1]), dayOf(rows[r]), before, after, after - expected};
        // A gap inside one stated period of any input means that file claims to hold the missing
        // rows, so the join is refused. A gap between periods is kept as missing rows.
        for (std::size_t s = 0; s < inputs.size(); ++s) {
            const auto& periods = reports[s].periods;
            if (std::any_of(periods.begin(), periods.end(), [&](const DayPeriod& p) {
                    return p.first <= gap.fromDay && gap.toDay <= p.second;
                })) {
                check.fault = dayText(gap.fromDay) + u"（残高 " + yen(before) + u"）と " + dayText(gap.toDay) +
                              u"（残高 " + yen(after) + u"）の間で残高がつながりません（差額 " +
                              signedYen(gap.missing) + u"）。" + inputs[s].name + u" の期間の中です";
                return check;
            }
        }
        check.gaps.push_back(gap);
    }
    return check;
}

Coverage findUncoveredStretches(std::vector<std::pair<int, int>> periods) {
    Coverage coverage;
    // Sorted by start, and lastDay only ever grows, so a period nested in an earlier one opens no
    // gap. Example: 20240101–20240131 then 20240205–20240229 give the gap 20240201–20240204.
    std::sort(periods.begin(), periods.end());
    for (const auto& [from, to] : periods) {
        if (coverage.firstDay == 0) {
            coverage.firstDay = from;
            coverage.lastDay = to;
            continue;
        }
        if (daysBetween(coverage.lastDay, from) > 1)
            coverage.gaps.push_back({addDays(coverage.lastDay, 1), addDays(from, -1)});
        coverage.lastDay = std::max(coverage.lastDay, to);
    }
    return coverage;
}

std::vector<DayPeriod> coveredPeriods(int firstDay, int lastDay,
                                      std::span<const CoverageGap> uncovered,
                                      std::span<const BalanceGap> balanceGaps) {
    std::vector<DayPeriod> periods;
    // firstDay 0 means the join has no days.
    if (firstDay == 0)
        return periods;
    int from = firstDay;
    // The span is cut around each uncovered stretch; the stretches ascend, so the pieces do too.
    for (const CoverageGap& gap : uncovered) {
        periods.push_back({from, addDays(gap.fromDay, -1)});
        from = addDays(gap.toDay, 1);
    }
    periods.push_back({from, lastDay});
    // A balance gap across days then splits the piece holding it after its first day. Example:
    // 20240101–20240331 with a gap from 20240210 to 20240215 becomes 20240101–20240210 and
    // 20240211–20240331.
    for (const BalanceGap& gap : balanceGaps) {
        if (gap.fromDay >= gap.toDay)
            continue; // within one day: no day to cut after
        for (std::size_t i = 0; i < periods.size(); ++i) {
            const auto [first, last] = periods[i];
            if (first <= gap.fromDay && gap.toDay <= last) {
                periods[i].second = gap.fromDay;
                periods.insert(periods.begin() + std::ptrdiff_t(i) + 1,
                               {addDays(gap.fromDay, 1), last});
                break;
            }
        }
    }
    return periods;
}

void makeHeader(const JoinSource& newest, std::span<const DayPeriod> periods, std::size_t rowCount,
                std::u16string_view lastBalance, JoinResult& result) {
    const LoadResult& top = newest.load;
    result.headerCaptions = top.headerCaptions;
    result.detailCaptions = top.detailCaptions;
    result.headerCells = top.headerCells;
    // The newest download's 現在高 may be more than the rows reach (a download cut short, a
    // period that ends before its output time): the header states the last row's.
    if (!lastBalance.empty()) {
        // Keeps the unit written in the newest header's balance cell and puts the last row's
        // amount before it.
        const std::u16string_view unit = balanceParts(result.headerCells[0]).second;
        result.headerCells[0] = std::u16string(lastBalance) + std::u16string(unit);
    }
    if (!periods.empty()) {
        result.headerCells[InquiryCell] = std::u16string(ChosenPeriod);
        // A header line longer than the loader reads would make the statement unreadable: the
        // oldest periods are named as one where there are too many to name (hundreds).
        std::vector<DayPeriod> named(periods.begin(), periods.end());
        std::u16string range = periodsText(named);
        // Merges the two oldest periods into one span until the text fits or a single period is
        // left.
        while (range.size() > HeaderLineLimit / 2 && named.size() > 1) {
            named[1].first = named[0].first;
            named.erase(named.begin());
            range = periodsText(named);
        }
        result.headerCells[DateRangeCell] = range;
    } else {
        result.headerCells[InquiryCell] = std::u16string(WholePeriod);
        // The whole period is written with "-" as its range.
        result.headerCells[DateRangeCell] = u"-";
    }
    // The count keeps the newest file's unit, if it writes one ("80" or "80件").
    const std::u16string& count = top.headerCells[CountCell];
    std::size_t digits = 0;
    // Only the leading digits are replaced: "80件" with 95 rows becomes "95件".
    while (digits < count.size() && count[digits] >= u'0' && count[digits] <= u'9')
        ++digits;
    result.headerCells[CountCell] = toDecimal(std::int64_t(rowCount)) + count.substr(digits);
}

} // namespace join_steps

JoinResult joinStatements(std::vector<JoinSource> sources) {
    JoinResult result;
    // Used inputs are moved to the front, so the first usedCount sources and reports are the ones
    // joined.
    const std::size_t usedCount = join_steps::orderInputs(sources, result.inputs);
    result.m_sources = std::move(sources);
    if (usedCount == 0) {
        result.status = JoinStatus::NothingToJoin;
        result.message = u"つなげる明細がありません";
        return result;
    }
    const std::span<const JoinSource> inputs = std::span<const JoinSource>(result.m_sources).first(usedCount);
    const std::span<const JoinInputReport> reports = std::span<const JoinInputReport>(result.inputs).first(usedCount);
    // refuse moves the result out, so each refusal must return at once.
    auto refuse = [&](JoinStatus status, std::u16string message) {
        result.status = status;
        result.message = std::move(message);
        return std::move(result);
    };
    if (auto refusal = join_steps::checkAccount(inputs))
        return refuse(JoinStatus::ForeignAccount, std::move(*refusal));

    const std::vector<std::size_t> newest = join_steps::newestFirst(inputs, reports);
    join_steps::MergedRows merged = join_steps::mergeDays(inputs, reports, newest);
    if (merged.conflict)
        return refuse(JoinStatus::Conflict, std::move(*merged.conflict));
    result.m_rows = std::move(merged.rows);
    result.m_sequence = std::move(merged.sequence);
    result.duplicates = merged.duplicates;
    // Counts how many of the joined rows each input supplied.
    for (const JoinRowRef ref : result.m_rows)
        ++result.inputs[ref.source].newRows;

    join_steps::BalanceCheck balances = join_steps::checkBalances(inputs, reports, result.m_rows);
    if (balances.fault) {
        // Swapping with an empty vector releases the rows' memory, not just their count.
        decltype(result.m_rows)().swap(result.m_rows);
        return refuse(JoinStatus::BrokenChain, std::move(*balances.fault));
    }
    result.balanceGaps = std::move(balances.gaps);

    std::vector<std::pair<int, int>> periods;
    for (const JoinInputReport& input : reports)
        periods.insert(periods.end(), input.periods.begin(), input.periods.end());
    join_steps::Coverage coverage = join_steps::findUncoveredStretches(std::move(periods));
    result.coverageGaps = std::move(coverage.gaps);
    result.firstDay = coverage.firstDay;
    result.lastDay = coverage.lastDay;
    if (!result.m_rows.empty()) {
        // Rows outside every stated period widen the span.
        const int firstRow = inputs[result.m_rows.front().source].rows.day(result.m_rows.front().row);
        const int lastRow = inputs[result.m_rows.back().source].rows.day(result.m_rows.back().row);
        if (result.firstDay == 0 || firstRow < result.firstDay)
            result.firstDay = firstRow;
        result.lastDay = std::max(result.lastDay, lastRow);
    }

    result.periods = join_steps::coveredPeriods(result.firstDay, result.lastDay,
                                                result.coverageGaps, result.balanceGaps);
    // The last merged row's balance, or empty when there are none, in which case makeHeader keeps
    // the header's.
    const std::u16string lastBalance = result.m_rows.empty()
                                           ? std::u16string()
                                           : result.cell(result.m_rows.size() - 1, BalanceCell);
    join_steps::makeHeader(inputs[newest.front()], result.periods, result.m_rows.size(),
                           lastBalance, result);
    result.status = JoinStatus::Joined;
    return result;
}

bool JoinResult::inputLeftOut() const {
    return std::any_of(inputs.begin(), inputs.end(), [](const JoinInputReport& input) { return !input.used; });
}

bool JoinResult::inputCutShort() const {
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const JoinInputReport& input) { return input.cutShort; });
}

std::vector<std::u16string> JoinResult::reportLines() const {
    std::vector<std::u16string> lines;
    for (const JoinInputReport& input : inputs) {
        // An input left out gets one line stating why.
        if (!input.used) {
            lines.push_back(input.name + u": 除きました — " + input.failure);
            continue;
        }
        std::u16string line = input.name + u": ";
        line += input.periods.empty() ? std::u16string(u"明細なし")
                                      : periodsIn(input.periods, &appendSlashDay);
        line += u"、" + formatNumber(std::int64_t(input.rows)) + u"件（新しい明細 " +
                formatNumber(std::int64_t(input.newRows)) + u"件）";
        lines.push_back(std::move(line));
        if (input.cutShort)
            lines.push_back(input.name + u": " + cutShortText(input.rows, input.statedRows) +
                            (input.lastDay
                                 ? dayText(input.lastDay) + u" までの明細としてつなぎました（この日"
                                                            u"の明細は途中までかもしれません）。"
                                 : std::u16string()) +
                            u"もう一度ダウンロードしたファイルとつなぐと、続きが入ります");
    }
    // A refused join ends with its reason; gaps and the summary are only given for a joined
    // result.
    if (!joined()) {
        lines.push_back(message);
        return lines;
    }
    for (const BalanceGap& gap : balanceGaps)
        lines.push_back(dayText(gap.fromDay) + u"（残高 " + yen(gap.fromBalance) + u"）と " +
                        dayText(gap.toDay) + u"（残高 " + yen(gap.toBalance) +
                        u"）の間に明細の抜けがあります（差額 " + signedYen(gap.missing) + u"）");
    for (const CoverageGap& gap : coverageGaps)
        lines.push_back(dayText(gap.fromDay) + u"～" + dayText(gap.toDay) +
                        u" はどのファイルの期間にも入っていません");
    std::u16string summary = u"つないだ明細: " + formatNumber(std::int64_t(rowCount())) + u"件";
    if (!periods.empty())
        summary += u"、" + periodsIn(periods, &appendSlashDay);
    summary += u"（重複 " + formatNumber(std::int64_t(duplicates)) + u"件）";
    lines.push_back(std::move(summary));
    return lines;
}

namespace {

// Where the field that starts at `from` of a record line ends (at its comma or the line's end),
// by the loader's splitting rule: a quoted field runs to its closing quote. The bytes looked for
// are below any second byte of a two-byte character.
std::size_t fieldEnd(std::string_view line, std::size_t from) {
    std::size_t i = from;
    // A quoted field runs past doubled quotes to its closing quote; an unclosed quote runs to the
    // line's end.
    if (i < line.size() && line[i] == '"') {
        for (++i; i < line.size(); ++i) {
            if (line[i] != '"')
                continue;
            if (i + 1 < line.size() && line[i + 1] == '"')
                ++i;
            else
                break;
        }
    }
    // The min keeps the search start within the line.
    const std::size_t comma = line.find(',', std::min(i, line.size()));
    return comma == line.npos ? line.size() : comma;
}

std::u16string headerBlock(const JoinResult& result) {
    constexpr std::u16string_view Eol = u"\r\n";
    std::u16string out;
    const auto& cells = result.headerCells;
    // The amount is written quoted, since it holds grouping commas, and the unit follows as its
    // own field.
    const auto [amount, unit] = balanceParts(cells.empty() ? std::u16string_view() : std::u16string_view(cells[0]));
    out += u"入出金明細";
    out += Eol;
    out += u"現在高：,\"";
    out += amount;
    out += u"\",";
    out += unit;
    out += u',';
    out += Eol;
    // Caption i pairs with cell i + 1, because cell 0 is the balance written above.
    for (std::size_t i = 0; i < result.headerCaptions.size() && i + 1 < cells.size(); ++i) {
        // The whole period has no date-range line.
        if (i + 1 == DateRangeCell && cells[InquiryCell] == WholePeriod)
            continue;
        out += result.headerCaptions[i];
        out += u'：';
        const std::u16string_view value = cells[i + 1];
        // A value holding the full-width colon, or starting with a quote, is quoted with its
        // quotes doubled.
        if (value.find(u'：') != value.npos || (!value.empty() && value.front() == u'"')) {
            out += u'"';
            for (char16_t c : value) {
                if (c == u'"')
                    out += u'"';
                out += c;
            }
            out += u'"';
        } else {
            out += value;
        }
        out += Eol;
    }
    // Each caption is followed by a comma, including the last.
    for (const std::u16string& caption : result.detailCaptions) {
        appendField(out, caption);
        out += u',';
    }
    out += Eol;
    return out;
}

} // namespace

void writeJoinedStatement(const JoinResult& result, const std::function<std::string(std::u16string_view)>& encode,
                          const std::function<void(std::string_view)>& sink) {
    constexpr std::size_t PieceSize = std::size_t(1) << 16;
    std::string out = encode(headerBlock(result));
    out.reserve(PieceSize + out.size());
    JoinRows::Scratch scratch;
    for (std::size_t r = 0; r < result.rowCount(); ++r) {
        // Rows are written as their original bytes, so each line keeps its download's encoding and
        // spelling.
        const std::string_view line = result.line(r);
        if (result.renumbered(r)) {
            // The ID is the second field: it starts after the first field's comma and ends where
            // fieldEnd finds the next one.
            const std::size_t idStart = std::min(fieldEnd(line, 0) + 1, line.size());
            const std::size_t idEnd = fieldEnd(line, idStart);
            out += line.substr(0, idStart);
            for (char16_t c : result.cell(r, IdCell, scratch))
                out += char(c); // digits
            out += line.substr(idEnd);
        } else {
            out += line;
        }
        out += "\r\n";
        // Output is handed to the sink in pieces of at least 64 KiB, so the whole file is never
        // held at once.
        if (out.size() >= PieceSize) {
            sink(out);
            out.clear();
        }
    }
    if (!out.empty())
        sink(out);
}

std::u16string joinedFileName(const JoinResult& result) {
    // The name carries the joined span as yyyymmdd-yyyymmdd.
    return u"ゆうちょ明細_" + toDecimal(result.firstDay) + u"-" + toDecimal(result.lastDay) + u".csv";
}

} // namespace statement
