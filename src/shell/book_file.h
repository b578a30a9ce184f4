// Writing an export for bookkeeping programs to a file.
#pragma once

#include "shell/files.h"
#include "shell/native_path.h"
#include "shell/text_encoder.h"
#include "statement/book_export.h"

#include <string>
#include <vector>

namespace shell {

// The time now, in UTC.
statement::UtcTime utcNow();

// The byte-order mark an export in `encoding` begins with: UTF-8 CSV files carry one, so that
// spreadsheet and accounting programs take them for UTF-8; the OFX header names its encoding.
std::string_view bookByteOrderMark(statement::BookFormat format, TextEncoding encoding);

// Writes the export of `detail` (the rows `included` by identity, all when empty) to `path`
// atomically: a failure leaves whatever was there. Never over `input`, the statement the rows
// came from. False with `error` (a line for the user) when it cannot be written.
bool writeBookFile(const NativePath& path, const NativePath& input, const statement::Table& detail,
                   const std::vector<bool>& included, statement::BookFormat format,
                   TextEncoding encoding, const statement::BookHeader& header, std::size_t& rows,
                   std::u16string& error, const statement::JournalOptions& journal = {});

} // namespace shell
