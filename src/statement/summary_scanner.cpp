#include "statement/summary_scanner.h"

#include "statement/columns.h"

#include "statement/record_rules.h"

#include <optional>

namespace statement {

namespace {

// Beyond this many bytes a line holds more than RecordLineLimit characters whatever they are,
// so the parser rejects it as soon as it sees them.
constexpr std::size_t SurelyTooLong = 2 * RecordLineLimit + 2;

enum ByteClass : unsigned char { Plain, Lead, LineEnd, Comma, Quote };

struct Range {
    std::size_t begin, end;
};

// Whether a field holds only printable ASCII without blanks: then its bytes are its decoded
// text, which the loader neither trims nor folds.
bool plainField(std::string_view field) {
    for (const char c : field)
        if (c <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

} // namespace

SummaryScanner::SummaryScanner(const std::array<bool, 256>& leadBytes, Decode decode,
                               MonthlySummaryBuilder& summary)
    : m_class(), m_decode(std::move(decode)), m_summary(summary),
      m_parser(0, [this](std::span<const std::u16string_view> cells) {
          m_summary.add(cellIn(cells, DetailColumn::Date), cellIn(cells, DetailColumn::Received),
                        cellIn(cells, DetailColumn::Paid), cellIn(cells, DetailColumn::Balance));
      }) {
    for (std::size_t b = 0; b < 256; ++b)
        m_class[b] = leadBytes[b] ? Lead : Plain;
    m_class['\r'] = m_class['\n'] = LineEnd;
    m_class[','] = Comma;
    m_class['"'] = Quote;
}

void SummaryScanner::feed(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    if (n > 0 && m_afterCr) {
        if (b[0] == '\n')
            ++i;
        m_afterCr = false;
    }
    while (i < n && !failed()) {
        std::size_t j = i;
        // A trail byte left from the last piece pairs with its lead unless it is NUL.
        if (m_pendingLead) {
            m_pendingLead = false;
            if (b[j] != 0)
                ++j;
        }
        bool pending = false;
        while (j < n) {
            const unsigned char c = m_class[b[j]];
            if (c == LineEnd)
                break;
            if (c != Lead) {
                ++j;
            } else if (j + 1 == n) {
                pending = true;
                ++j;
            } else {
                j += b[j + 1] != 0 ? 2 : 1;
            }
        }
        if (j == n) {
            m_partial.append(bytes.substr(i));
            m_pendingLead = pending;
            if (m_partial.size() > SurelyTooLong) {
                readSlowly(m_partial, false);
                m_partial.clear();
            }
            return;
        }
        if (m_partial.empty()) {
            takeLine(bytes.substr(i, j - i));
        } else {
            m_partial.append(bytes.substr(i, j - i));
            takeLine(m_partial);
            m_partial.clear();
        }
        i = j + 1;
        if (b[j] == '\r') {
            if (i == n)
                m_afterCr = true;
            else if (b[i] == '\n')
                ++i;
        }
    }
}

LoadResult SummaryScanner::finish() {
    // A last line without a line break, and a lead byte that ends the file, go to the parser.
    if (!m_partial.empty() && !failed())
        readSlowly(m_partial, false);
    m_partial.clear();
    return m_parser.finish();
}

void SummaryScanner::takeLine(std::string_view line) {
    if (m_parser.readingRecords() && readRecord(line))
        m_parser.skipRecordLine();
    else
        readSlowly(line, true);
}

void SummaryScanner::readSlowly(std::string_view line, bool lineEnds) {
    m_text.clear();
    m_decode(line, m_text);
    if (lineEnds)
        m_text.push_back(u'\n');
    m_parser.feed(m_text);
}

// Reads a record line whose summary fields are plain: true when the parser would accept it
// too, with the row added to the summary; false, with nothing done, for the parser to read it.
bool SummaryScanner::readRecord(std::string_view line) {
    const auto* b = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    if (n == 0 || n > RecordLineLimit)
        return false;
    // Fields as the parser splits them, with the end of the last character that is not a
    // comma: the commas after it are removed before the parser splits.
    Range fields[16];
    std::size_t count = 0;
    std::size_t lastNonComma = 0;
    std::size_t p = 0;
    auto next = [&](std::size_t at) {
        return m_class[b[at]] == Lead && at + 1 < n && b[at + 1] != 0 ? at + 2 : at + 1;
    };
    while (p < n) {
        if (count == std::size(fields))
            return false;
        if (b[p] == '"') {
            const std::size_t start = ++p;
            while (p < n && b[p] != '"')
                p = next(p);
            // An unclosed quote, a doubled one, or text after the closing quote.
            if (p >= n || (p + 1 < n && b[p + 1] != ','))
                return false;
            fields[count++] = {start, p};
            lastNonComma = ++p;
        } else {
            const std::size_t start = p;
            while (p < n && b[p] != ',')
                p = next(p);
            fields[count++] = {start, p};
            if (p > start)
                lastNonComma = p;
        }
        if (p < n) {
            ++p; // the comma
            if (p == n) {
                if (count == std::size(fields))
                    return false;
                fields[count++] = {n, n};
            }
        }
    }
    // The line without its trailing commas splits into the same fields less one per comma.
    const std::size_t trailing = n - lastNonComma;
    if (lastNonComma == 0 || count - trailing != std::size_t(RecordFieldCount))
        return false;

    std::string_view cells[RecordFieldCount];
    for (std::size_t k = 0; k < std::size(cells); ++k)
        cells[k] = line.substr(fields[k].begin, fields[k].end - fields[k].begin);
    // A byte beyond ASCII or a blank inside the date or an amount breaks the rules on bytes and
    // on text alike; inside the ID it could pass on bytes (a double-byte character, two blanks
    // the loader folds into one) and not on text, so the ID must be plain.
    if (!plainField(cellIn(cells, DetailColumn::Id)))
        return false;
    // A line that breaks a rule goes to the parser, which gives the failure its wording.
    RecordValues values;
    if (readRecordFields(cells, values))
        return false;
    m_summary.add(values.year, values.month, values.received, values.paid, values.balance);
    return true;
}

} // namespace statement
