#include "statement/export.h"

#include "statement/text.h"

#include <vector>

namespace statement {

namespace {

constexpr std::size_t FlushSize = std::size_t(1) << 16;

} // namespace

TableWriter::TableWriter(TableFormat format, std::function<void(std::string_view)> sink,
                         bool opening)
    : m_format(format), m_sink(std::move(sink)) {
    m_buffer.reserve(FlushSize + 1024);
    if (opening && m_format == TableFormat::Csv)
        m_buffer = "\xEF\xBB\xBF";
}

void TableWriter::cell(std::u16string_view text) {
    if (!m_lineStart)
        m_buffer.push_back(m_format == TableFormat::Csv ? ',' : '\t');
    m_lineStart = false;
    const std::size_t start = m_buffer.size();
    if (m_format == TableFormat::Tsv) {
        appendUtf8(m_buffer, text);
        // A TAB or line break inside a cell would break the line structure.
        for (std::size_t i = start; i < m_buffer.size(); ++i)
            if (m_buffer[i] == '\t' || m_buffer[i] == '\n' || m_buffer[i] == '\r')
                m_buffer[i] = ' ';
        return;
    }
    if (text.find_first_of(u",\"\r\n") == std::u16string_view::npos) {
        appendUtf8(m_buffer, text);
        return;
    }
    m_buffer.push_back('"');
    for (const char c : toUtf8(text)) {
        if (c == '"')
            m_buffer.push_back('"');
        m_buffer.push_back(c);
    }
    m_buffer.push_back('"');
}

void TableWriter::endLine() {
    m_buffer += m_format == TableFormat::Csv ? "\r\n" : "\n";
    m_lineStart = true;
    if (m_buffer.size() >= FlushSize)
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
    if (!m_buffer.empty())
        m_sink(m_buffer);
    m_buffer.clear();
}

void writeTable(const Table& table, std::span<const std::u16string> captions, TableFormat format,
                const std::function<void(std::string_view)>& sink) {
    TableWriter writer(format, sink);
    writer.line(captions);
    std::vector<std::u16string_view> cells(table.cellCount());
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = table.cell(r, c);
        writer.line(cells);
    }
}

} // namespace statement
