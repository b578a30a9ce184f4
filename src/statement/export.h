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
    Csv, // UTF-8 with byte-order mark, RFC 4180 quoting, lines ended by CR LF
};

// Writes the captions line, then one line per row (caption, then sub-items), in pieces.
void writeTable(const Table& table, std::span<const std::u16string> captions, TableFormat format,
                const std::function<void(std::string_view)>& sink);

} // namespace statement
