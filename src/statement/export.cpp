/*
 * Turns rows of UTF-16 cells into UTF-8 TSV or CSV text and passes it to a sink in pieces.
 * TableWriter keeps one byte buffer: cell puts a separator before every cell but a line's first,
 * endLine ends the line and flushes once FlushSize bytes have gathered, and the destructor flushes
 * the rest. writeTable writes the captions and then each row through one writer.
 */
#include "statement/export.h"

#include "statement/export_text.h"
#include "statement/text.h"

#include <algorithm>
#include <vector>

namespace statement {

namespace {

// Lines are flushed once 64 KiB have gathered; the buffer starts at twice that, so most lines fit
// without growing.
constexpr std::size_t FlushSize = std::size_t(1) << 16;

} // namespace

TableWriter::TableWriter(TableFormat format, std::function<void(std::string_view)> sink,
                         bool opening)
    : m_format(format), m_sink(std::move(sink)), m_buffer(FlushSize * 2, '\0') {
    // The byte-order mark goes at the buffer's start, before any cell, and only for CSV.
    if (opening && m_format == TableFormat::Csv) {
        constexpr std::string_view Bom = "\xEF\xBB\xBF";
        m_buffer.replace(0, Bom.size(), Bom);
        m_used = Bom.size();
    }
}

char* TableWriter::room(std::size_t bytes) {
    if (m_used + bytes > m_buffer.size()) {
        flush();
        // After a flush m_used is 0, so the buffer grows only when one piece is larger than the
        // whole buffer.
        if (bytes > m_buffer.size())
            m_buffer.resize(bytes);
    }
    return m_buffer.data() + m_used;
}

void TableWriter::cell(std::u16string_view text) {
    if (!m_lineStart) {
        *room(1) = m_format == TableFormat::Csv ? ',' : '\t';
        ++m_used;
    }
    m_lineStart = false;
    // A TAB or line break inside a cell would break the line structure of TSV; CSV quotes it.
    const bool quoted = m_format == TableFormat::Csv &&
                        text.find_first_of(u",\"\r\n") != std::u16string_view::npos;
    // A spreadsheet opening the CSV reads the cell as text, never as a formula to run.
    const bool guarded = m_format == TableFormat::Csv && looksLikeFormula(text);
    if (!quoted) {
        // A UTF-16 unit takes at most three UTF-8 bytes, and a surrogate pair four for its two
        // units, so three per unit plus one for the guard always suffices.
        char* start = room(text.size() * 3 + 1);
        char* o = start;
        if (guarded)
            *o++ = char(FormulaGuard);
        m_used += std::size_t(writeUtf8(o, text, m_format == TableFormat::Tsv) - start);
        return;
    }
    // The guard goes inside the opening quote, and every quote in the text is doubled.
    std::string quotedText = guarded ? std::string("\"") + char(FormulaGuard) : std::string("\"");
    for (const char c : toUtf8(text)) {
        if (c == '"')
            quotedText.push_back('"');
        quotedText.push_back(c);
    }
    quotedText.push_back('"');
    std::copy(quotedText.begin(), quotedText.end(), room(quotedText.size()));
    m_used += quotedText.size();
}

void TableWriter::endLine() {
    const std::string_view end = m_format == TableFormat::Csv ? "\r\n" : "\n";
    std::copy(end.begin(), end.end(), room(end.size()));
    m_used += end.size();
    m_lineStart = true;
    if (m_used >= FlushSize)
        flush();
}

void TableWriter::line(std::span<const std::u16string_view> cells) {
    for (const std::u16string_view text : cells)
        cell(text);
    endLine();
}

void TableWriter::line(std::span<const std::u16string> cells) {
    for (const std::u16string& text : cells)
        cell(text);
    endLine();
}

void TableWriter::flush() {
    if (m_used > 0)
        m_sink(std::string_view(m_buffer.data(), m_used));
    m_used = 0;
}

void writeTable(const Table& table, std::span<const std::u16string> captions, TableFormat format,
                const std::function<void(std::string_view)>& sink) {
    TableWriter writer(format, sink);
    writer.line(captions);
    RowTexts texts;
    for (std::size_t r = 0; r < table.rowCount(); ++r)
        writer.line(texts.read(table, r));
}

} // namespace statement
