// Writing a table as text for scripts and spreadsheets.
#pragma once

#include "statement/table.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace statement {

enum class TableFormat {
    Tsv, // UTF-8, cells separated by TAB, lines ended by LF
    Csv, // UTF-8 with byte-order mark, RFC 4180 quoting, lines ended by CR LF; a text cell a
         // spreadsheet would run as a formula begins with FormulaGuard
};

// Writes lines of cells in the format, in pieces of some tens of KiB to the sink.
class TableWriter {
public:
    // `opening`: the byte-order mark of the format, if it has one, comes first.
    TableWriter(TableFormat format, std::function<void(std::string_view)> sink, bool opening = true);
    ~TableWriter() { flush(); }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void line(std::span<const std::u16string_view> cells);
    void line(std::span<const std::u16string> cells);
    void flush();

private:
    void cell(std::u16string_view text);
    void endLine();
    // Room for `bytes` more bytes after m_used.
    char* room(std::size_t bytes);

    TableFormat m_format;
    std::function<void(std::string_view)> m_sink;
    std::string m_buffer; // m_used bytes written, the rest room to write in
    std::size_t m_used = 0;
    bool m_lineStart = true;
};

// Writes the captions line, then one line per row (caption, then sub-items), in pieces.
void writeTable(const Table& table, std::span<const std::u16string> captions, TableFormat format,
                const std::function<void(std::string_view)>& sink);

} // namespace statement
