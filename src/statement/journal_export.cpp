#include "statement/journal_export.h"

#include "statement/columns.h"
#include "statement/export_text.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <algorithm>

namespace statement {

namespace {

using enum DetailColumn;

// The date text "yyyy/mm/dd(aaa)" as "yyyy<sep>mm<sep>dd".
void appendDate(std::u16string& out, std::u16string_view date, char16_t separator) {
    date = date.substr(0, 10);
    for (const char16_t c : date)
        out += c == u'/' ? separator : c;
}

// Received less paid: what the transaction brought into the account.
std::int64_t netAmount(std::span<const std::u16string_view> cells) {
    return MoneyStrToInt(cellIn(cells, Received)) - MoneyStrToInt(cellIn(cells, Paid));
}

// A text cut to `bytes` half-width places, room left for the guard it may need.
void appendCutField(std::u16string& out, std::u16string_view text, std::size_t bytes) {
    const std::size_t room = looksLikeFormula(text) ? bytes - 1 : bytes;
    appendCsvField(out, cutText(text, std::u16string_view::npos, room, ByteMeasure::ShiftJis));
}

// A HomeBank field: HomeBank's reader takes a quoted field to its next quote, doubled or not,
// so a quote in the text is written full-width (＂) rather than doubled.
void appendHomeBankField(std::u16string& out, std::u16string_view text) {
    if (text.find(u'"') == std::u16string_view::npos) {
        appendCsvField(out, text, u';');
        return;
    }
    std::u16string plain(text);
    std::replace(plain.begin(), plain.end(), u'"', u'＂');
    appendCsvField(out, plain, u';');
}

} // namespace

void appendCsvField(std::u16string& out, std::u16string_view text, char16_t separator) {
    const bool guarded = looksLikeFormula(text);
    bool quoted = false;
    for (const char16_t c : text)
        quoted = quoted || c == separator || c == u'"' || c == u'\r' || c == u'\n';
    if (quoted)
        out += u'"';
    if (guarded)
        out += FormulaGuard;
    for (const char16_t c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    if (quoted)
        out += u'"';
}

void appendYayoiRow(std::u16string& out, std::span<const std::u16string_view> cells,
                    const Booking& booking, std::u16string_view bankAccount) {
    const std::int64_t net = netAmount(cells);
    const std::u16string_view account =
        trim(booking.account).empty() ? UnsettledAccount : trim(booking.account);
    // A receipt debits the bank account; a payment credits it.
    const std::u16string_view debit = net >= 0 ? bankAccount : account;
    const std::u16string_view credit = net >= 0 ? account : bankAccount;
    const std::u16string amount = toDecimal(net < 0 ? -net : net);

    // 1 識別フラグ (one-line entry), 2 伝票No., 3 決算, 4 取引日付
    out += u"2000,,,";
    appendDate(out, cellIn(cells, Date), u'/');
    // 5 借方勘定科目, 6 補助科目, 7 部門, 8 税区分, 9 金額, 10 税金額
    out += u',';
    appendCutField(out, debit, YayoiAccountBytes);
    out += u",,,,";
    out += amount;
    out += u",,";
    // 11 貸方勘定科目, 12 補助科目, 13 部門, 14 税区分, 15 金額, 16 税金額
    appendCutField(out, credit, YayoiAccountBytes);
    out += u",,,,";
    out += amount;
    out += u",,";
    // 17 摘要: the counterparty first, then the kind of transaction.
    const std::u16string_view detail1 = trim(cellIn(cells, Detail1));
    const std::u16string_view detail2 = trim(cellIn(cells, Detail2));
    std::u16string summary;
    appendSummary(summary, detail2, detail1);
    appendCutField(out, summary, YayoiSummaryBytes);
    // 18 番号, 19 期日, 20 タイプ (仕訳データ), 21 生成元, 22 仕訳メモ, 23 付箋1, 24 付箋2, 25 調整
    out += u",,,0,,,0,0,no\r\n";
}

void appendHomeBankRow(std::u16string& out, std::span<const std::u16string_view> cells,
                       const Booking& booking) {
    // date; payment (0: none); number
    appendDate(out, cellIn(cells, Date), u'-');
    out += u";0;;";
    appendHomeBankField(out, counterpartyOf(cellIn(cells, Detail1), cellIn(cells, Detail2)));
    out += u';';
    std::u16string memo;
    appendSummary(memo, cellIn(cells, Detail1), cellIn(cells, Detail2));
    appendHomeBankField(out, memo);
    out += u';';
    out += toDecimal(netAmount(cells));
    out += u';';
    appendHomeBankField(out, trim(booking.category));
    // tags: none
    out += u";\r\n";
}

} // namespace statement
