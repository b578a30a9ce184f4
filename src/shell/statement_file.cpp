/*
 * Reads a statement file from disk in pieces and turns the result into the outcome and the texts
 * the program shows. Both entry points build a reader and pass it to readStatement. readStatement
 * checks the extension, streams the file through start, feed and finish, and stops once the reader
 * fails. It maps read errors and running out of memory to the outcome's kind. TextReader decodes
 * each piece for the full parser; SummaryReader hands raw bytes to the summary scanner.
 */
#include "shell/statement_file.h"

#include "shell/codec.h"
#include "shell/file_reader.h"
#include "statement/columns.h"
#include "statement/failure_text.h"
#include "statement/summary_scanner.h"
#include "statement/text.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

namespace shell {

namespace {

// Reads the file in pieces into `reader` (start(size), feed(bytes, last), failed(), finish())
// while it has not failed.
template <typename Reader>
StatementOutcome readStatement(const NativePath& path, const StatementLimits& limits,
                               Reader& reader) {
    StatementOutcome outcome;
    // Decided by the name alone, before the file is opened.
    if (!path.hasCsvExtension())
        return StatementOutcome::notCsv();
    try {
        const FileRead read = readFileInPieces(
            path, limits.maxBytes,
            [&](std::uintmax_t size) {
                // A size beyond SIZE_MAX is clamped rather than cut down by the cast.
                reader.start(static_cast<std::size_t>(std::min<std::uintmax_t>(size, SIZE_MAX)));
            },
            [&](std::string_view piece, bool last) {
                reader.feed(piece, last);
                // Returning false ends the reading as soon as the reader has failed.
                return !reader.failed();
            });
        if (!read.ok())
            return StatementOutcome::notRead(read);
        outcome.load = reader.finish();
    } catch (const std::bad_alloc&) {
        // Whatever was built is gone with the stack; the file counts as one that cannot be read.
        return StatementOutcome::outOfMemory();
    }
    // Only a layout failure costs a second read, of the file's head, for the encoding note.
    if (!outcome.load.ok())
        outcome.encodingNote = encodingNoteOfFile(path);
    return outcome;
}

// The whole load: decoded text through the parser.
class TextReader {
public:
    TextReader(statement::StatementParser::RowConsumer consumer,
               statement::MonthlySummaryBuilder* summary)
        : m_consumer(std::move(consumer)) {
        // Without a summary the observer stays empty and goes to the parser as such.
        if (summary)
            m_observer = [summary](std::span<const std::u16string_view> cells) {
                using statement::DetailColumn;
                summary->add(cellIn(cells, DetailColumn::Date), cellIn(cells, DetailColumn::Received),
                             cellIn(cells, DetailColumn::Paid), cellIn(cells, DetailColumn::Balance));
            };
    }
    void start(std::size_t size) {
        // The consumer and the observer are moved into the parser here, so start must come once,
        // before failed, feed or finish, which dereference m_parser.
        m_parser.emplace(size, std::move(m_consumer), std::move(m_observer));
    }
    bool failed() const { return m_parser->failed(); }
    void feed(std::string_view bytes, bool last) {
        // Cleared for each piece so that the parser gets only this piece's text while the buffer's
        // room is reused.
        m_text.clear();
        m_decoder.decode(bytes, last, m_text);
        m_parser->feed(m_text);
    }
    statement::LoadResult finish() { return m_parser->finish(); }

private:
    statement::StatementParser::RowConsumer m_consumer, m_observer;
    std::optional<statement::StatementParser> m_parser;
    AnsiDecoder m_decoder;
    std::u16string m_text;
};

// The summary only: bytes through the summary scanner.
class SummaryReader {
public:
    explicit SummaryReader(statement::MonthlySummaryBuilder& summary) : m_scanner(summary) {}
    void start(std::size_t) {}
    bool failed() const { return m_scanner.failed(); }
    void feed(std::string_view bytes, bool) { m_scanner.feed(bytes); }
    statement::LoadResult finish() { return m_scanner.finish(); }

private:
    AnsiSummaryScanner m_scanner;
};

} // namespace

// The decoder runs with last set because the scanner hands it whole lines. The lambda uses
// m_decoder, which is declared before m_scanner and so is built before the scanner can call it.
AnsiSummaryScanner::AnsiSummaryScanner(statement::MonthlySummaryBuilder& summary)
    : m_scanner(
          ansiLeadBytes(),
          [this](std::string_view bytes, std::u16string& out) {
              m_decoder.decode(bytes, true, out);
          },
          summary) {}

StatementOutcome openStatement(const NativePath& path, const StatementLimits& limits,
                               statement::StatementParser::RowConsumer consumer,
                               statement::MonthlySummaryBuilder* summary) {
    TextReader reader(std::move(consumer), summary);
    return readStatement(path, limits, reader);
}

StatementOutcome openStatementSummary(const NativePath& path,
                                      statement::MonthlySummaryBuilder& summary,
                                      const StatementLimits& limits) {
    SummaryReader reader(summary);
    return readStatement(path, limits, reader);
}

StatementOutcome StatementOutcome::notCsv() {
    StatementOutcome outcome;
    outcome.kind = Kind::NotCsv;
    return outcome;
}

StatementOutcome StatementOutcome::notRead(const FileRead& read) {
    StatementOutcome outcome;
    // Every read failure other than too large counts as unreadable.
    outcome.kind = read.kind == FileRead::Kind::TooLarge ? Kind::TooLarge : Kind::Unreadable;
    outcome.readError = read.reason;
    return outcome;
}

StatementOutcome StatementOutcome::outOfMemory() {
    StatementOutcome outcome;
    outcome.kind = Kind::OutOfMemory;
    outcome.readError = OutOfMemoryText;
    return outcome;
}

// For example, an Opened outcome whose load failed gives NotLayoutText, and each unreadable kind
// falls through to UnreadableText.
std::u16string StatementOutcome::headline() const {
    switch (kind) {
    case Kind::Opened:
        return ok() ? std::u16string() : statement::NotLayoutText;
    case Kind::NotCsv:
        return statement::NotCsvText;
    case Kind::Unreadable:
    case Kind::TooLarge:
    case Kind::OutOfMemory:
        break;
    }
    return statement::UnreadableText;
}

std::u16string StatementOutcome::reason() const {
    // The encoding note, when there is one, comes on its own line before the failure's line and
    // reason.
    if (notLayout())
        return (encodingNote.empty() ? std::u16string() : encodingNote + u'\n') +
               statement::describeFailure(*load.failure);
    return kind == Kind::NotCsv ? std::u16string() : readError;
}

std::u16string StatementOutcome::message(std::u16string_view name) const {
    if (ok())
        return {};
    std::u16string text = headline() + u'\n' + std::u16string(name);
    // A NotCsv message is the headline and the name alone; a layout failure's reason is left to
    // the window's details.
    if (kind != Kind::NotCsv && !notLayout())
        text += u'\n' + reason();
    return text;
}

std::u16string StatementOutcome::warning() const {
    return ok() ? statement::incompleteWarning(load) : std::u16string();
}

std::u16string encodingNoteOfFile(const NativePath& path) {
    constexpr std::size_t HeadSize = 64 * 1024;
    const std::string head = readFileHead(path, HeadSize);
    // The second argument is true when fewer than 64 KiB were read, that is when the head is the
    // whole file.
    return statement::encodingNote(head, head.size() < HeadSize);
}

} // namespace shell
