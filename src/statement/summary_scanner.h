// The monthly summary of a statement read straight from its bytes, for callers that need
// neither the detail texts nor the decoded captions.
#pragma once

#include "statement/loader.h"
#include "statement/summary.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace statement {

// Reads a statement in a double-byte code page, fed in pieces of bytes of any size, into a
// MonthlySummaryBuilder. The result is the one the StatementParser gives for the decoded text
// with a consumer that adds every record to the builder: the same header, captions, failure
// and line numbers, the same summary.
//
// A record line made of plain ASCII where the summary reads it (date, ID, amounts, balance) is
// read from its bytes, by the loader's own record rules (readRecordFields); any other line is
// decoded and read by the StatementParser. The bytes path earns its place: on a generated
// statement of 100,000 rows the summary takes about 60% of the time of one full pass of the
// parser over the decoded text (hoshizora-cli summary 32 ms against totals 54 ms, best of
// five); at 100 rows both are the program's start (8-9 ms). The code
// page must keep ASCII bytes as they are, and a lead byte followed by any byte but NUL must
// decode to one character outside ASCII.
class SummaryScanner {
public:
    // Appends the text of `bytes` to `out`; `bytes` is always whole characters.
    using Decode = std::function<void(std::string_view bytes, std::u16string& out)>;

    SummaryScanner(const std::array<bool, 256>& leadBytes, Decode decode,
                   MonthlySummaryBuilder& summary);

    void feed(std::string_view bytes);
    // True once a line has failed; further bytes are ignored.
    bool failed() const { return m_parser.failed(); }
    LoadResult finish();

private:
    void takeLine(std::string_view line);
    void readSlowly(std::string_view line, bool lineEnds);
    bool readRecord(std::string_view line);

    // Per byte: Plain, Lead, LineEnd, Comma or Quote.
    std::array<unsigned char, 256> m_class;
    Decode m_decode;
    MonthlySummaryBuilder& m_summary;
    StatementParser m_parser;
    std::string m_partial;       // bytes of a line that began in an earlier piece
    bool m_pendingLead = false;  // m_partial ends in a lead byte whose trail is still to come
    bool m_afterCr = false;      // the last piece ended in CR: a leading LF belongs to it
    std::u16string m_text;
};

} // namespace statement
