// Bytes as a statement file: the loader, the monthly summary, the totals and every sort state.
// A whole read and a read in pieces (bytes decoded in pieces, text fed in pieces, records to a
// consumer) must agree.
#include "fuzz_check.h"

#include "shell/codec.h"
#include "shell/statement_file.h"
#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "statement/summary_scanner.h"
#include "statement/totals.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using statement::LoadResult;
using statement::Table;

void checkSameRows(const Table& a, const Table& b) {
    FUZZ_CHECK(a.rowCount() == b.rowCount());
    FUZZ_CHECK(a.cellCount() == b.cellCount());
    for (std::size_t r = 0; r < a.rowCount(); ++r)
        for (std::size_t c = 0; c < a.cellCount(); ++c)
            FUZZ_CHECK(a.cell(r, c) == b.cell(r, c));
}

void checkSame(const LoadResult& a, const LoadResult& b, bool rows = true) {
    FUZZ_CHECK(a.ok() == b.ok());
    if (!a.ok()) {
        FUZZ_CHECK(a.failure->kind == b.failure->kind);
        FUZZ_CHECK(a.failure->line == b.failure->line);
        FUZZ_CHECK(a.failure->reason == b.failure->reason);
    }
    FUZZ_CHECK(a.headerCaptions == b.headerCaptions);
    FUZZ_CHECK(a.headerCells == b.headerCells);
    FUZZ_CHECK(a.detailCaptions == b.detailCaptions);
    if (rows)
        checkSameRows(a.detail, b.detail);
}

// Piece sizes taken from the input itself, so that the fuzzer steers the cuts too.
std::size_t pieceSize(std::string_view bytes, std::size_t at) {
    return bytes.empty() ? 1 : std::size_t(static_cast<unsigned char>(bytes[at % bytes.size()]) % 17) + 1;
}

LoadResult readInPieces(std::string_view bytes, std::vector<std::vector<std::u16string>>* consumed) {
    statement::StatementParser::RowConsumer consumer;
    if (consumed)
        consumer = [consumed](std::span<const std::u16string_view> cells) {
            consumed->emplace_back(cells.begin(), cells.end());
        };
    statement::StatementParser parser(bytes.size(), consumer);
    shell::AnsiDecoder decoder;
    std::u16string text;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(pieceSize(bytes, at), bytes.size() - at);
        text.clear();
        decoder.decode(bytes.substr(at, n), at + n == bytes.size(), text);
        // The decoded piece is fed in two parts as well.
        const std::size_t half = text.size() / 2;
        parser.feed(std::u16string_view(text).substr(0, half));
        parser.feed(std::u16string_view(text).substr(half));
        at += n;
    } while (at < bytes.size());
    return parser.finish();
}

// The summary read from the bytes in pieces: the whole load's result, and its summary table.
void scanSummary(std::string_view bytes, const LoadResult& whole, Table& monthly) {
    statement::MonthlySummaryBuilder builder;
    shell::AnsiSummaryScanner scanner(builder);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(pieceSize(bytes, at + 1), bytes.size() - at);
        scanner.feed(bytes.substr(at, n));
        at += n;
    }
    // No detail rows: they went to the summary.
    checkSame(scanner.finish(), whole, false);
    builder.finish(monthly);
}

void checkSorted(Table table, bool detail) {
    const int columns = int(table.cellCount());
    for (int state = -columns; state <= columns; ++state) {
        if (detail)
            statement::sortDetailTable(table, state);
        else
            statement::sortMonthlyTable(table, state);
        for (std::size_t r = 1; r < table.rowCount(); ++r) {
            const int order = detail ? statement::ListView1Compare(table, r - 1, r, state)
                                     : statement::ListView2Compare(table, r - 1, r, state);
            FUZZ_CHECK(order <= 0);
        }
        std::vector<bool> seen(table.rowCount());
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            FUZZ_CHECK(table.rowId(r) < seen.size() && !seen[table.rowId(r)]);
            seen[table.rowId(r)] = true;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadResult whole = statement::loadStatement(shell::decodeAnsi(bytes));
    checkSame(whole, readInPieces(bytes, nullptr));

    std::vector<std::vector<std::u16string>> consumed;
    const LoadResult streamed = readInPieces(bytes, &consumed);
    FUZZ_CHECK(streamed.ok() == whole.ok());
    FUZZ_CHECK(streamed.detail.rowCount() == 0);
    if (!whole.ok()) {
        FUZZ_CHECK(whole.detail.rowCount() == 0);
        Table scannedMonthly(statement::MonthlyColumnCount);
        scanSummary(bytes, whole, scannedMonthly);
        return 0;
    }
    FUZZ_CHECK(consumed.size() == whole.detail.rowCount());
    for (std::size_t r = 0; r < consumed.size(); ++r)
        for (std::size_t c = 0; c < consumed[r].size(); ++c)
            FUZZ_CHECK(consumed[r][c] == whole.detail.cell(r, c));

    // The summary built from the table and the one built row by row agree, and so does the
    // one read from the bytes.
    Table monthly(statement::MonthlyColumnCount);
    statement::BuildMonthlySummary(whole.detail, monthly);
    Table scannedMonthly(statement::MonthlyColumnCount);
    scanSummary(bytes, whole, scannedMonthly);
    checkSameRows(monthly, scannedMonthly);
    statement::MonthlySummaryBuilder builder;
    for (const auto& cells : consumed)
        builder.add(cells[0], cells[2], cells[3], cells[6]);
    Table built(statement::MonthlyColumnCount);
    builder.finish(built);
    checkSameRows(monthly, built);
    FUZZ_CHECK(monthly.rowCount() == 0 || monthly.rowCount() >= 3);

    // Every row ticked: the totals count every side that has an amount.
    whole.detail.setAllChecked(true);
    const statement::CheckedTotals all = statement::computeCheckedTotals(whole.detail);
    statement::CheckedTotals expected;
    for (const auto& cells : consumed)
        statement::addToTotals(expected, cells[2], cells[3]);
    FUZZ_CHECK(all == expected);
    FUZZ_CHECK(all.inCount + all.outCount >= std::int64_t(consumed.size()));

    checkSorted(std::move(whole.detail), true);
    checkSorted(std::move(monthly), false);
    return 0;
}
