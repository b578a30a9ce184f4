#include "statement/export.h"

#include "statement/text.h"

namespace statement {

namespace {

class LineWriter {
public:
    LineWriter(TableFormat format, const std::function<void(std::string_view)>& sink)
        : m_format(format), m_sink(sink) {
        if (m_format == TableFormat::Csv)
            m_buffer = "\xEF\xBB\xBF";
    }
    ~LineWriter() { flush(); }

    void cell(std::u16string_view text) {
        if (!m_lineStart)
            m_buffer.push_back(m_format == TableFormat::Csv ? ',' : '\t');
        m_lineStart = false;
        const std::string utf8 = toUtf8(text);
        if (m_format == TableFormat::Csv) {
            if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
                m_buffer += utf8;
            } else {
                m_buffer.push_back('"');
                for (char c : utf8) {
                    if (c == '"')
                        m_buffer.push_back('"');
                    m_buffer.push_back(c);
                }
                m_buffer.push_back('"');
            }
        } else {
            // A TAB or line break inside a cell would break the line structure.
            for (char c : utf8)
                m_buffer.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
        }
    }
    void endLine() {
        m_buffer += m_format == TableFormat::Csv ? "\r\n" : "\n";
        m_lineStart = true;
        if (m_buffer.size() >= 1 << 16)
            flush();
    }
    void flush() {
        if (!m_buffer.empty())
            m_sink(m_buffer);
        m_buffer.clear();
    }

private:
    TableFormat m_format;
    const std::function<void(std::string_view)>& m_sink;
    std::string m_buffer;
    bool m_lineStart = true;
};

} // namespace

void writeTable(const Table& table, std::span<const std::u16string> captions, TableFormat format,
                const std::function<void(std::string_view)>& sink) {
    LineWriter writer(format, sink);
    for (const auto& caption : captions)
        writer.cell(caption);
    writer.endLine();
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        for (std::size_t c = 0; c < table.cellCount(); ++c)
            writer.cell(table.cell(r, c));
        writer.endLine();
    }
}

} // namespace statement
