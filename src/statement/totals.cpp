/*
 * Sums the received and paid amounts of the ticked detail rows, counting a side only where its
 * cell is not empty, and builds the caption line from those totals.
 */
#include "statement/totals.h"

#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/text.h"

namespace statement {

void addToTotals(CheckedTotals& t, CellText in, CellText out) {
    if (!in.empty()) {
        ++t.inCount;
        t.inSum += MoneyStrToInt(in);
    }
    if (!out.empty()) {
        ++t.outCount;
        t.outSum += MoneyStrToInt(out);
    }
}

CheckedTotals computeCheckedTotals(const Table& detail) {
    CheckedTotals t;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        if (detail.checked(r))
            addToTotals(t, detail.cell(r, cellOf(DetailColumn::Received)),
                        detail.cell(r, cellOf(DetailColumn::Paid)));
    return t;
}

std::u16string totalsLine(const CheckedTotals& t, const CaptionWords& words) {
    std::u16string line;
    auto side = [&](const std::u16string& word, std::int64_t count, std::int64_t sum) {
        line += word;
        line += u"計 (";
        appendNumber(line, count);
        line += u") ";
        appendNumber(line, sum);
    };
    side(words.in, t.inCount, t.inSum);
    // U+3000, the ideographic space, separates the two sides; each side reads word, 計, the count
    // in parentheses, then the grouped sum.
    line += u'\u3000';
    side(words.out, t.outCount, t.outSum);
    return line;
}

} // namespace statement
