#include "statement/book_export.h"

#include "statement/calendar.h"
#include "statement/columns.h"
#include "statement/export_text.h"
#include "statement/journal_export.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <algorithm>
#include <cstring>

namespace statement {

namespace {

constexpr std::size_t FlushUnits = std::size_t(1) << 15;

// OFX 1.0.2 allows NAME 32 characters and MEMO 255; libofx keeps NAME in 96 bytes and MEMO in
// 390, cutting longer texts wherever the byte count ends.
constexpr std::size_t OfxNameCharacters = 32;
constexpr std::size_t OfxNameBytes = 96;
constexpr std::size_t OfxMemoCharacters = 255;
constexpr std::size_t OfxMemoBytes = 390;

using enum DetailColumn;

// "yyyymmdd" of a date text "yyyy/mm/dd(aaa)".
void appendDay(std::u16string& out, std::u16string_view date) {
    if (date.size() >= 10) {
        const char16_t day[8] = {date[0], date[1], date[2], date[3], date[5], date[6], date[8], date[9]};
        out.append(day, 8);
        return;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (i < date.size())
            out += date[i];
}

// An amount cell as plain digits: trimmed, without separators (empty stays empty).
void appendPlainAmount(std::u16string& out, std::u16string_view amount) {
    for (const char16_t c : trim(amount))
        if (c != u',')
            out += c;
}

// FNV-1a, 64 bits, over the UTF-8 form of UTF-16 text given a unit at a time: no string is
// built for it. A surrogate pair is two units; a lone surrogate counts as U+FFFD.
class Utf8Fnv1a {
public:
    void unit(char16_t u) {
        if (m_high) {
            const char16_t high = m_high;
            m_high = 0;
            if (u >= 0xDC00 && u <= 0xDFFF) {
                codePoint(0x10000 + ((char32_t(high) - 0xD800) << 10) + (u - 0xDC00));
                return;
            }
            codePoint(0xFFFD);
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            m_high = u;
        else
            codePoint(u >= 0xDC00 && u <= 0xDFFF ? 0xFFFD : u);
    }
    // Ends a field: a pair never spans two.
    void separator() {
        endField();
        byte(0x1F);
    }
    std::uint64_t value() {
        endField();
        return m_hash;
    }

private:
    void endField() {
        if (m_high) {
            m_high = 0;
            codePoint(0xFFFD);
        }
    }
    void byte(std::uint8_t b) {
        m_hash ^= b;
        m_hash *= 0x100000001b3ull;
    }
    void codePoint(char32_t c) {
        char bytes[4];
        const char* end = writeUtf8(bytes, c);
        for (const char* b = bytes; b != end; ++b)
            byte(std::uint8_t(*b));
    }

    std::uint64_t m_hash = 0xcbf29ce484222325ull;
    char16_t m_high = 0;
};

// Hashes a text with every run of spaces (ideographic or not) as one space, none at the ends.
void hashSettled(Utf8Fnv1a& hash, std::u16string_view text) {
    bool space = false;
    bool any = false;
    for (const char16_t c : text) {
        if (c <= u' ' || c == u'\u3000') {
            space = any;
            continue;
        }
        if (space)
            hash.unit(u' ');
        hash.unit(c);
        space = false;
        any = true;
    }
}

void appendHex(std::u16string& out, std::uint64_t value) {
    for (int shift = 60; shift >= 0; shift -= 4)
        out += u"0123456789abcdef"[(value >> shift) & 0xF];
}

void appendUnsigned(std::u16string& out, std::uint64_t value) {
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        out += digits[--n];
}

// A header amount such as "465,913円": its integer value.
std::optional<std::int64_t> headerAmount(std::u16string_view text) {
    std::u16string plain;
    for (const char16_t c : trim(text))
        if (c != u',' && c != u'円')
            plain += c;
    return parseInteger(trim(plain));
}

std::u16string ofxUtc(const UtcTime& t) {
    std::u16string text;
    appendUnsigned(text, std::uint64_t(std::max(t.year, 0)));
    for (const int v : {t.month, t.day, t.hour, t.minute, t.second}) {
        text += char16_t(u'0' + v / 10 % 10);
        text += char16_t(u'0' + v % 10);
    }
    return text + u"[0:GMT]";
}

// The bank's times are Japan time, whatever zone the reader is in.
constexpr std::u16string_view JapanZone = u"[+9:JST]";

// The statement's time: its output time, else the day of its last row (a date that was), else
// the export's own time (a statement without rows).
std::u16string ofxAsOf(const BookHeader& header, const UtcTime& now) {
    if (!header.outputTime.empty())
        return header.outputTime + std::u16string(JapanZone);
    return header.lastDay.empty() ? ofxUtc(now) : header.lastDay;
}

// Reads an era year or a Western one, then 年 (or a "/" or "-" between the numbers).
struct Era {
    std::u16string_view name;
    int yearZero; // the Western year before its first year
    int first;    // its first and last days, yyyymmdd
    int last;
};
constexpr Era Eras[] = {
    {u"令和", 2018, 20190501, 99991231},
    {u"平成", 1988, 19890108, 20190430},
    {u"昭和", 1925, 19261225, 19890107},
};

} // namespace

std::u16string outputTimeOf(std::u16string_view text) {
    // Spaces go (the loader has taken the header's away already), full-width digits count.
    std::u16string t;
    for (char16_t c : text) {
        if (c <= u' ' || c == u'\u3000')
            continue;
        if (c >= u'０' && c <= u'９')
            c = char16_t(u'0' + (c - u'０'));
        t += c;
    }
    std::size_t i = 0;
    // A number of one to `most` digits.
    auto number = [&](std::size_t most) -> int {
        int value = 0;
        std::size_t digits = 0;
        while (i < t.size() && digits < most && t[i] >= u'0' && t[i] <= u'9') {
            value = value * 10 + (t[i++] - u'0');
            ++digits;
        }
        return digits == 0 ? -1 : value;
    };
    auto after = [&](std::u16string_view marks) {
        if (i < t.size() && marks.find(t[i]) != std::u16string_view::npos) {
            ++i;
            return true;
        }
        return false;
    };
    const Era* era = nullptr;
    for (const Era& e : Eras)
        if (std::u16string_view(t).starts_with(e.name))
            era = &e;
    int year = -1;
    if (era) {
        i = era->name.size();
        if (i < t.size() && t[i] == u'元') {
            ++i;
            year = 1;
        } else {
            year = number(2);
        }
        if (year < 1)
            return {};
        year += era->yearZero;
    } else {
        const std::size_t from = i;
        year = number(4);
        if (i - from != 4)
            return {};
    }
    if (!after(u"年/-"))
        return {};
    const int month = number(2);
    if (!after(u"月/-"))
        return {};
    const int day = number(2);
    after(u"日");
    const int hour = number(2);
    if (!after(u"時:"))
        return {};
    const int minute = number(2);
    int second = 0;
    if (after(u":") || (after(u"分") && i < t.size() && t[i] >= u'0' && t[i] <= u'9'))
        second = number(2);
    if (month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
        !isValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return {};
    const int date = year * 10000 + month * 100 + day;
    if (era && (date < era->first || date > era->last))
        return {};
    std::u16string time;
    appendUnsigned(time, std::uint64_t(year));
    for (const int v : {month, day, hour, minute, second}) {
        time += char16_t(u'0' + v / 10);
        time += char16_t(u'0' + v % 10);
    }
    return time;
}

BookHeader bookHeaderOf(std::span<const std::u16string> captions,
                        std::span<const std::u16string> cells) {
    BookHeader header;
    if (!cells.empty()) {
        if (const auto balance = headerAmount(cells[0])) {
            header.balance = *balance;
            header.hasBalance = true;
        }
    }
    for (std::size_t i = 0; i < captions.size() && i + 1 < cells.size(); ++i) {
        const std::u16string_view caption = trim(captions[i]);
        if (caption == u"お客さま口座番号")
            header.account = trim(cells[i + 1]);
        else if (caption == u"出力日時")
            header.outputTime = outputTimeOf(cells[i + 1]);
    }
    return header;
}

void reachLastRow(BookHeader& header, std::u16string_view dateCell,
                  std::u16string_view balanceCell) {
    header.lastRowDay.clear();
    appendDay(header.lastRowDay, dateCell);
    header.lastRowBalance = MoneyStrToInt(balanceCell);
}

std::u16string_view TransactionIds::next(std::span<const std::u16string_view> cells) {
    m_id.clear();
    appendDay(m_id, cellIn(cells, Date));
    const std::size_t dayLength = m_id.size();
    Utf8Fnv1a hash;
    int day = 0;
    for (std::size_t i = 0; i < dayLength; ++i) {
        hash.unit(m_id[i]);
        day = day * 10 + (m_id[i] - u'0') % 10;
    }
    for (const DetailColumn c : {Received, Paid, Detail1, Detail2, Balance}) {
        hash.separator();
        if (c == Detail1 || c == Detail2) {
            hashSettled(hash, cellIn(cells, c));
        } else {
            for (const char16_t u : trim(cellIn(cells, c)))
                if (u != u',')
                    hash.unit(u);
        }
    }
    const std::uint64_t value = hash.value();
    const std::uint32_t rows = count(day, value);

    m_id += u'-';
    appendHex(m_id, value);
    m_id += u'-';
    appendUnsigned(m_id, rows);
    return m_id;
}

std::uint32_t TransactionIds::count(int day, std::uint64_t hash) {
    // Counted by the hash, which covers the day: two rows never share an identity, even in
    // the unlikely case of two contents with one hash.
    if (m_outOfOrder)
        return ++m_all[hash];
    if (day != m_day) {
        if (day < m_day) {
            m_outOfOrder = true;
            for (const auto& [h, n] : m_earlierDays)
                m_all[h] += n;
            for (const auto& [h, n] : m_today)
                m_all[h] += n;
            m_earlierDays = {};
            m_today = {};
            m_todayIndex = {};
            return ++m_all[hash];
        }
        m_earlierDays.insert(m_earlierDays.end(), m_today.begin(), m_today.end());
        m_today.clear();
        if (!m_todayIndex.empty())
            m_todayIndex = {};
        m_day = day;
    }
    // A day has a few rows: looked through; a day of many, looked up.
    constexpr std::size_t FewRows = 16;
    if (m_today.size() < FewRows) {
        for (auto& [h, n] : m_today)
            if (h == hash)
                return ++n;
        m_today.emplace_back(hash, 1);
        return 1;
    }
    if (m_todayIndex.empty())
        for (std::size_t i = 0; i < m_today.size(); ++i)
            m_todayIndex.emplace(m_today[i].first, std::uint32_t(i));
    const auto [at, added] = m_todayIndex.try_emplace(hash, std::uint32_t(m_today.size()));
    if (added) {
        m_today.emplace_back(hash, 1);
        return 1;
    }
    return ++m_today[at->second].second;
}

BookWriter::BookWriter(BookFormat format, TextEncode encode, ByteSink sink, JournalOptions journal)
    : m_format(format), m_encode(std::move(encode)), m_sink(std::move(sink)),
      m_journal(std::move(journal)) {
    if (m_format == BookFormat::Ofx)
        m_bytes.resize(FlushUnits * 2);
    else
        m_text.reserve(FlushUnits + 1024);
}

void BookWriter::add(std::span<const std::u16string_view> cells, bool included) {
    // Identities belong to the whole chain: every row counts, exported or not.
    const std::u16string_view id =
        m_format == BookFormat::Ofx ? m_ids.next(cells) : std::u16string_view();
    if (!included)
        return;
    if (m_rows == 0)
        appendDay(m_firstDay, cellIn(cells, Date));
    else if (m_partRows > 0 && m_rows % m_partRows == 0 && m_nextPart) {
        flush();
        m_nextPart();
    }
    m_lastDay.clear();
    appendDay(m_lastDay, cellIn(cells, Date));
    ++m_rows;
    switch (m_format) {
    case BookFormat::Ofx:
        ofxRow(cells, id);
        break;
    case BookFormat::Accounting:
        accountingRow(cells);
        break;
    case BookFormat::Yayoi:
    case BookFormat::HomeBank: {
        const Booking booking = m_journal.booking ? m_journal.booking(cells) : Booking{};
        if (m_format == BookFormat::Yayoi)
            appendYayoiRow(m_text, cells, booking, m_journal.bankAccount);
        else
            appendHomeBankRow(m_text, cells, booking);
        break;
    }
    }
    if (m_text.size() >= FlushUnits)
        flush();
}

void BookWriter::splitEvery(std::size_t rows, std::function<void()> nextPart) {
    m_partRows = rows;
    m_nextPart = std::move(nextPart);
}

void BookWriter::flush() {
    if (!m_text.empty())
        m_sink(m_encode(m_text));
    if (m_used > 0)
        m_sink(std::string_view(m_bytes.data(), m_used));
    m_text.clear();
    m_used = 0;
}

void BookWriter::accountingRow(std::span<const std::u16string_view> cells) {
    m_text.append(cellIn(cells, Date).substr(0, 10));
    for (const DetailColumn c : {Received, Paid, Balance}) {
        m_text += u',';
        appendPlainAmount(m_text, cellIn(cells, c));
    }
    const std::u16string_view detail1 = trim(cellIn(cells, Detail1));
    const std::u16string_view detail2 = trim(cellIn(cells, Detail2));
    m_text += u',';
    m_summary.clear();
    appendSummary(m_summary, detail1, detail2);
    appendCsvField(m_text, m_summary);
    for (const std::u16string_view text : {detail1, detail2, trim(cellIn(cells, Id))}) {
        m_text += u',';
        appendCsvField(m_text, text);
    }
    if (m_journal.booking) {
        const Booking booking = m_journal.booking(cells);
        m_text += u',';
        appendCsvField(m_text, booking.category.empty() ? std::u16string(Uncategorized) : booking.category);
    }
    m_text += u"\r\n";
}

namespace {

char* put(char* o, std::string_view text) {
    std::memcpy(o, text.data(), text.size());
    return o + text.size();
}

// An OFX element's text, at most five bytes a unit: markup characters escaped, and an element's
// text ends at its line, so breaks and tabs become spaces.
char* putOfxText(char* o, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c >= 0x80) {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] >= 0x80)
                ++end;
            o = writeUtf8(o, text.substr(i, end - i));
            i = end;
            continue;
        }
        switch (c) {
        case u'&': o = put(o, "&amp;"); break;
        case u'<': o = put(o, "&lt;"); break;
        case u'>': o = put(o, "&gt;"); break;
        case u'\r':
        case u'\n':
        case u'\t': *o++ = ' '; break;
        default: *o++ = char(c);
        }
        ++i;
    }
    return o;
}

} // namespace

void BookWriter::ofxRow(std::span<const std::u16string_view> cells, std::u16string_view id) {
    const std::int64_t in = MoneyStrToInt(cellIn(cells, Received));
    const std::int64_t out = MoneyStrToInt(cellIn(cells, Paid));
    const bool credit = !trim(cellIn(cells, Received)).empty() && in - out >= 0;
    // NAME, which importers learn from, is the counterparty; MEMO the whole 摘要. Both are cut
    // to the lengths OFX allows (and libofx keeps) between characters.
    const std::u16string_view name =
        cutText(counterpartyOf(cellIn(cells, Detail1), cellIn(cells, Detail2)), OfxNameCharacters,
                OfxNameBytes, ByteMeasure::Utf8);
    m_summary.clear();
    appendSummary(m_summary, cellIn(cells, Detail1), cellIn(cells, Detail2));
    const std::u16string_view memo =
        cutText(m_summary, OfxMemoCharacters, OfxMemoBytes, ByteMeasure::Utf8);

    // The row goes straight into the buffer, which is made to have room for the longest it
    // could be: the markup and the amount, and at most five bytes a unit of text.
    const std::size_t longest = 160 + 3 * id.size() + 5 * (name.size() + memo.size());
    if (m_used + longest > m_bytes.size()) {
        flush();
        if (longest > m_bytes.size())
            m_bytes.resize(longest);
    }
    char* o = m_bytes.data() + m_used;
    o = put(o, credit ? "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>" : "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>");
    // The day alone: readers place it within that day in any time zone (with a time and a
    // zone, a reader west of Japan would show the day before). An identity begins with it.
    o = writeUtf8(o, id.substr(0, id.find(u'-')));
    o = put(o, "<TRNAMT>");
    char digits[21];
    char* const end = digits + sizeof digits;
    char* p = end;
    std::uint64_t rest = in - out < 0 ? std::uint64_t(out - in) : std::uint64_t(in - out);
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (in - out < 0)
        *--p = '-';
    o = put(o, std::string_view(p, std::size_t(end - p)));
    o = put(o, "<FITID>");
    o = writeUtf8(o, id);
    if (!name.empty()) {
        o = put(o, "<NAME>");
        o = putOfxText(o, name);
    }
    if (!memo.empty()) {
        o = put(o, "<MEMO>");
        o = putOfxText(o, memo);
    }
    o = put(o, "</STMTTRN>\r\n");
    m_used = std::size_t(o - m_bytes.data());
}

BookingOf bookingOf(const Categorizer& rules) {
    return [&rules](std::span<const std::u16string_view> cells) {
        const int index = rules.ruleOf(cells);
        if (index < 0)
            return Booking{};
        const CategoryRule& rule = rules.rules().rules[std::size_t(index)];
        return Booking{rule.category, rule.account};
    };
}

std::u16string bookOpening(BookFormat format, const BookHeader& header, const UtcTime& now,
                           std::u16string_view firstDay, bool categories) {
    if (format == BookFormat::Accounting)
        return categories ? u"日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID,費目\r\n"
                          : u"日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID\r\n";
    if (format == BookFormat::HomeBank)
        return u"date;payment;number;payee;memo;amount;category;tags\r\n";
    if (format == BookFormat::Yayoi)
        return {};
    const std::u16string end = ofxAsOf(header, now);
    const std::u16string start = firstDay.empty() ? end : std::u16string(firstDay);
    std::u16string text =
        u"OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:UTF-8\r\n"
        u"CHARSET:NONE\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
        u"<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>";
    text += ofxUtc(now);
    text += u"<LANGUAGE>JPN</SONRS></SIGNONMSGSRSV1>\r\n"
            u"<BANKMSGSRSV1><STMTTRNRS><TRNUID>0<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
            u"<STMTRS><CURDEF>JPY<BANKACCTFROM><BANKID>9900<ACCTID>";
    // The account number is digits and a hyphen; nothing in it needs escaping, but a header
    // that held markup must not break the file.
    for (const char16_t c : header.account)
        if (c != u'<' && c != u'>' && c != u'&' && c > u' ')
            text += c;
    text += u"<ACCTTYPE>SAVINGS</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>";
    text += start;
    text += u"<DTEND>";
    text += end;
    text += u"\r\n";
    return text;
}

std::u16string bookClosing(BookFormat format, const BookHeader& header, const UtcTime& now) {
    if (format != BookFormat::Ofx)
        return {};
    // A statement without a row has nothing to reach: it keeps 現在高.
    const bool reached = header.cutShort && !header.lastRowDay.empty();
    std::u16string text = u"</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>";
    text += toDecimal(reached ? header.lastRowBalance : header.balance);
    text += u"<DTASOF>";
    text += reached ? header.lastRowDay : ofxAsOf(header, now);
    text += u"</LEDGERBAL>\r\n</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";
    return text;
}

std::size_t writeBook(const Table& detail, const std::vector<bool>& included, BookFormat format,
                      const BookHeader& header, const UtcTime& now, const TextEncode& encode,
                      const ByteSink& sink, const JournalOptions& journal) {
    // The chain's order is the order the rows were read in: a row's identity.
    std::vector<std::uint32_t> positionOf(detail.rowCount());
    for (std::size_t p = 0; p < detail.rowCount(); ++p)
        positionOf[detail.rowId(p)] = std::uint32_t(p);
    auto exported = [&](std::size_t id) { return included.empty() || (id < included.size() && included[id]); };

    std::u16string firstDay;
    for (std::size_t id = 0; id < positionOf.size(); ++id) {
        if (exported(id)) {
            appendDay(firstDay, detail.cell(positionOf[id], cellOf(Date)).str());
            break;
        }
    }
    BookHeader withLastDay = header;
    withLastDay.lastDay.clear();
    for (std::size_t id = positionOf.size(); id-- > 0;) {
        if (exported(id)) {
            appendDay(withLastDay.lastDay, detail.cell(positionOf[id], cellOf(Date)).str());
            break;
        }
    }
    sink(encode(bookOpening(format, withLastDay, now, firstDay, bool(journal.booking))));
    BookWriter writer(format, encode, sink, journal);
    RowTexts texts;
    for (std::size_t id = 0; id < positionOf.size(); ++id)
        writer.add(texts.read(detail, positionOf[id]), exported(id));
    writer.flush();
    BookHeader closing = withLastDay;
    if (header.cutShort && !positionOf.empty())
        reachLastRow(closing, detail.cell(positionOf.back(), cellOf(Date)).str(),
                     detail.cell(positionOf.back(), cellOf(Balance)).str());
    sink(encode(bookClosing(format, closing, now)));
    return writer.rowCount();
}

std::u16string bookFileName(std::u16string_view statementName, BookFormat format) {
    std::u16string name(statementName);
    if (lowerExtensionOf(name) == u".csv")
        name.resize(name.size() - 4);
    switch (format) {
    case BookFormat::Ofx:
        return name + u".ofx";
    case BookFormat::Yayoi:
        return name + u"_yayoi.txt";
    case BookFormat::HomeBank:
        return name + u"_homebank.csv";
    case BookFormat::Accounting:
        break;
    }
    return name + u"_freee.csv";
}

} // namespace statement
