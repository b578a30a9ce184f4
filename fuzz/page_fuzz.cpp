// A loaded statement's print page, with the half-width option, a sort state and left-out
// columns taken from the input: the page's framing must hold whatever the texts are (byte
// order mark, CR LF line ends only, valid UTF-8, the number of lines and cells).
#include "fuzz_check.h"

#include "printview/page_writer.h"
#include "shell/codec.h"
#include "shell/zen_to_han.h"
#include "statement/loader.h"
#include "statement/sorting.h"
#include "statement/summary.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using statement::Alignment;
using statement::Table;

statement::Column column(std::u16string caption, Alignment alignment) {
    return {std::move(caption), 0, alignment, statement::ImageNone, 0};
}

// Accepts ASCII bytes and only shortest-form sequences of two to four bytes up to 0x10FFFF, with
// no surrogates. C0 and C1 are rejected as lead bytes. E0 80 80 decodes to 0 below 0x800 and
// fails, and ED A0 80 decodes to 0xD800 and fails.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n;
        char32_t c;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3, c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4, c = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is invalid.
        if (i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

std::size_t count(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    // The search resumes one past each match, so overlapping matches are counted too.
    for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first three bytes are the options, and the rest is the statement.
    if (size < 3)
        return 0;
    const std::uint8_t flags = data[0];
    // Read as signed, the sort byte can give negative, descending sort states.
    const int sortByte = static_cast<std::int8_t>(data[1]);
    const std::uint8_t omit = data[2];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);

    statement::LoadResult load = statement::loadStatement(shell::decodeAnsi(bytes));
    // Only statements whose header and whole load succeeded are paged.
    if (load.headerFailed() || !load.ok())
        return 0;

    Table header(statement::HeaderLineCount);
    header.columns().push_back(column(u"現在高", Alignment::Left));
    for (const auto& caption : load.headerCaptions)
        header.columns().push_back(column(caption, Alignment::Center));
    std::vector<std::u16string_view> cells(load.headerCells.begin(), load.headerCells.end());
    header.appendRow(cells);

    Table detail = std::move(load.detail);
    // Bit 2 of the flags centres the fifth and sixth columns.
    const Alignment alignments[] = {Alignment::Left,  Alignment::Left,  Alignment::Right,
                                    Alignment::Right, (flags & 2) ? Alignment::Center : Alignment::Left,
                                    (flags & 2) ? Alignment::Center : Alignment::Left,
                                    Alignment::Right};
    for (std::size_t k = 0; k < statement::RecordFieldCount; ++k)
        detail.columns().push_back(
            column(k < load.detailCaptions.size() ? load.detailCaptions[k] : u"", alignments[k]));

    const int columns = statement::RecordFieldCount;
    // The C++ remainder keeps the sign, so the state falls within -columns to columns. For
    // example, -9 % 8 gives -1.
    const int sort = sortByte % (columns + 1);
    Table chosen;
    // Bit 4 of the flags prints the monthly summary built from the detail, with its first column
    // left-aligned and the rest right-aligned.
    if (flags & 4) {
        Table monthly(statement::MonthlyColumnCount);
        for (const auto& caption : statement::monthlyCaptions())
            monthly.columns().push_back(
                column(caption, monthly.columns().empty() ? Alignment::Left : Alignment::Right));
        statement::BuildMonthlySummary(detail, monthly);
        statement::sortMonthlyTable(monthly, sort);
        chosen = std::move(monthly);
    } else {
        statement::sortDetailTable(detail, sort);
        chosen = std::move(detail);
    }
    statement::setSortMarkers(chosen, sort);
    std::size_t printed = 0;
    // The omit byte hides column k when bit k is set, by giving it a print tag of -1. Columns from
    // index 8 on are always printed.
    for (std::size_t k = 0; k < chosen.columns().size(); ++k) {
        if (omit & (1u << k))
            chosen.columns()[k].printTag = -1;
        else
            ++printed;
    }

    printview::PageOptions options;
    options.halfWidth = flags & 1;
    options.zenToHan = shell::ZenToHan;
    // The name carries characters that are special in HTML.
    options.statementFileName = u"<x&y>.csv";
    const std::string page = printview::pageBytes(header, chosen, options);

    FUZZ_CHECK(page.substr(0, 3) == "\xEF\xBB\xBF");
    // Besides ending in CR LF, the page must be longer than its three-byte mark.
    FUZZ_CHECK(page.size() >= 5 && page.substr(page.size() - 2) == "\r\n");
    FUZZ_CHECK(validUtf8(page));
    const std::size_t lines = count(page, "\r\n");
    // Each CR and each LF must belong to a CR LF pair.
    FUZZ_CHECK(count(page, "\r") == lines && count(page, "\n") == lines);
    const std::size_t h = header.columns().size();
    const std::size_t rows = chosen.rowCount();
    // The line count is fixed apart from terms for the header columns, the printed columns and the
    // rows, so hidden columns must drop out of every row.
    FUZZ_CHECK(lines == 63 + 2 * h + printed + rows * (printed + 2));
    // Each header column gives two cells, and each printed column gives one caption cell and one
    // cell per row.
    FUZZ_CHECK(count(page, "<td ") == 2 * h + printed * (rows + 1));
    // There is one row tag per table row, plus three more.
    FUZZ_CHECK(count(page, "<tr>") == 2 + 1 + rows);
    return 0;
}
