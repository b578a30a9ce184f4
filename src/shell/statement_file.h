// Reading a statement file from disk through the loader.
#pragma once

#include "shell/codec.h"
#include "shell/file_reader.h"
#include "shell/native_path.h"
#include "statement/loader.h"
#include "statement/summary.h"
#include "statement/summary_scanner.h"

#include <cstdint>
#include <string>

namespace shell {

// The largest statement read. A year of a busy account is a few megabytes; the limit leaves
// room for joined books of many years, and a file beyond it is no export of the bank.
inline constexpr std::uintmax_t MaxStatementFileSize = std::uintmax_t(4) << 30;

struct StatementLimits {
    std::uintmax_t maxBytes = MaxStatementFileSize;
};

// What became of opening a statement: the load, or why there is none, in the words the
// program shows for it.
struct StatementOutcome {
    enum class Kind {
        Opened,      // read; `load` says whether the bank's layout held
        NotCsv,      // the name does not end in ".csv": nothing was read
        Unreadable,  // missing, a folder, a pipe, no permission, an error while reading
        TooLarge,    // beyond StatementLimits::maxBytes
        OutOfMemory, // memory ran out while it was read
    };
    Kind kind = Kind::Opened;
    std::u16string readError;    // why it could not be read (not Opened, not NotCsv)
    std::u16string encodingNote; // for a layout failure: the file is in another encoding
    statement::LoadResult load;

    static StatementOutcome notCsv();
    static StatementOutcome notRead(const FileRead& read);
    static StatementOutcome outOfMemory();

    // Read and in the bank's layout.
    bool ok() const { return kind == Kind::Opened && load.ok(); }
    // Read, but not in the bank's layout (see load.failure).
    bool notLayout() const { return kind == Kind::Opened && !load.ok(); }
    // In the layout, with fewer records than its 明細件数.
    bool cutShort() const { return ok() && load.incomplete(); }

    // The first line of the message (statement/failure_text.h): NotCsvText, UnreadableText or
    // NotLayoutText; empty when ok().
    std::u16string headline() const;
    // Why, on a line of its own: the read error, or for a layout failure where and why
    // ("N行目: reason") after the encoding note when there is one. Empty for NotCsv and ok().
    std::u16string reason() const;
    // The message as the window and the command line show it: the headline, `name` and,
    // unless the layout failed, the reason (the window gives a layout failure's reason as the
    // box's details). The join's report gives the headline and reason on one line
    // (statement/failure_text.h).
    std::u16string message(std::u16string_view name) const;
    // The warning for a statement cut short (empty unless cutShort()).
    std::u16string warning() const;
};

// Opens the statement at `path` and reads it in the ANSI code page, piece by piece, so that
// the decoded text never has to be held at once. With a consumer, the records go to it
// instead of the detail table. Without a consumer, `summary` (if given) receives every record
// as it goes into the table.
StatementOutcome openStatement(const NativePath& path, const StatementLimits& limits = {},
                               statement::StatementParser::RowConsumer consumer = {},
                               statement::MonthlySummaryBuilder* summary = nullptr);

// Reads the file for its monthly summary only, into `summary`: the same result as
// openStatement with a consumer that adds every record to it, without the detail texts.
StatementOutcome openStatementSummary(const NativePath& path,
                                      statement::MonthlySummaryBuilder& summary,
                                      const StatementLimits& limits = {});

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

} // namespace shell
