// Reading a statement file from disk through the loader.
#pragma once

#include "shell/codec.h"
#include "shell/native_path.h"
#include "statement/loader.h"
#include "statement/summary.h"
#include "statement/summary_scanner.h"

#include <cstdint>
#include <string>

namespace shell {

// The reason given for a file whose reading ran out of memory.
inline constexpr char16_t OutOfMemoryText[] = u"メモリが足りません";
// The largest file that readAnsiTextFile reads whole.
inline constexpr std::uintmax_t MaxTextFileSize = std::uintmax_t(256) << 20;

struct StatementFile {
    bool readOk = false;
    std::u16string readError; // why the file could not be read (system's wording)
    statement::LoadResult load;
};

// Reads the whole file in the ANSI code page and parses it, piece by piece, so that the
// decoded text never has to be held at once. With a consumer, the records go to it instead of
// the detail table.
// Without a consumer, `summary` (if given) receives every record as it goes into the table.
StatementFile loadStatementFile(const NativePath& path,
                                statement::StatementParser::RowConsumer consumer = {},
                                statement::MonthlySummaryBuilder* summary = nullptr);

// Reads the file for its monthly summary only, into `summary`: the same result as
// loadStatementFile with a consumer that adds every record to it, without the detail texts.
StatementFile loadStatementSummary(const NativePath& path,
                                   statement::MonthlySummaryBuilder& summary);

// The monthly summary from a statement's bytes in the ANSI code page, fed in pieces of any size:
// the summary scanner with the system's decoder for the lines it hands to the parser.
class AnsiSummaryScanner {
public:
    explicit AnsiSummaryScanner(statement::MonthlySummaryBuilder& summary);
    AnsiSummaryScanner(const AnsiSummaryScanner&) = delete;
    AnsiSummaryScanner& operator=(const AnsiSummaryScanner&) = delete;

    bool failed() const { return m_scanner.failed(); }
    void feed(std::string_view bytes) { m_scanner.feed(bytes); }
    statement::LoadResult finish() { return m_scanner.finish(); }

private:
    AnsiDecoder m_decoder;
    statement::SummaryScanner m_scanner;
};

// The line that says a file is not in the bank's encoding but was saved again as UTF-8 or
// UTF-16 (statement::encodingNote of its first bytes); empty when it does not show that.
std::u16string encodingNoteOfFile(const NativePath& path);

// Reads a whole text file in the ANSI code page, as the statement loader decodes it. False,
// with `error` saying why, when the file cannot be read or is larger than MaxTextFileSize.
bool readAnsiTextFile(const NativePath& path, std::u16string& text, std::u16string& error);

// Reads a whole file's bytes; false, with `error` saying why, when the file cannot be read or
// is larger than MaxTextFileSize.
bool readFileBytes(const NativePath& path, std::string& bytes, std::u16string& error);

} // namespace shell
