/*
 * Reads a bank statement export into a LoadResult from text fed in pieces of any size.
 * StatementParser::feed cuts the pieces into lines, rejoining a line or a CR LF pair split between
 * pieces, and endLine collapses blanks before takeLine counts the line. The first lines are held
 * until the record header position; readHeaderBlock then reads the key：value header. Each later
 * line becomes the record header captions or one row handed to the consumer or stored in the
 * detail table. The first failure is kept and stops the reading, and finish is called once after
 * the last piece.
 */
#include "statement/loader.h"

#include "statement/locale_ja.h"
#include "statement/record_rules.h"
#include "statement/text.h"

#include <algorithm>
#include <cstdint>

namespace statement {

namespace {

constexpr char16_t FullWidthColon = u'：';
constexpr std::u16string_view WholePeriod = u"全期間";
constexpr std::u16string_view NoDateRangeLine = u"日付指定：-";
constexpr std::size_t DateRangeLineIndex = 5;
constexpr std::size_t RecordCountLineIndex = 6;

// An empty text passes; isDateAndId rules it out by its length checks.
bool allDigits(std::u16string_view text) {
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Whether two fields read as a transaction's date and ID: an 8-digit date and a 15-digit ID
// that begins with it.
bool isDateAndId(std::u16string_view dateField, std::u16string_view idField) {
    const std::u16string_view date = trim(dateField);
    const std::u16string_view id = trim(idField);
    // For example date 20240105 and ID 202401050000123 pass the text checks, then 2024, 1 and 5
    // must form a real day.
    if (date.size() != 8 || id.size() != 15 || !allDigits(id) || id.substr(0, 8) != date)
        return false;
    const auto year = parseInt32(date.substr(0, 4));
    const auto month = parseInt32(date.substr(4, 2));
    const auto day = parseInt32(date.substr(6, 2));
    return year && month && day && isValidDate(*year, *month, *day);
}

} // namespace

// Blank text is no failure and gives an empty string; otherwise the commas are dropped and a value
// outside the 32-bit range gives nothing, so " 1,234 " is formatted from 1234.
std::optional<std::u16string> FormatMoneyStr(std::u16string_view text) {
    const std::u16string_view trimmed = trim(text);
    if (trimmed.empty())
        return std::u16string();
    const auto value = integerWithoutCommas(trimmed);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return formatNumber(*value);
}

// Any text that does not parse counts as 0. A narrow cell's ASCII units are widened into a 32-unit
// stack buffer; a longer one goes through str().
std::int64_t MoneyStrToInt(CellText text) {
    if (!text.narrow())
        return integerWithoutCommas(trim(text.wideText())).value_or(0);
    // Amounts are short: widened on the stack.
    char16_t buffer[32];
    if (text.size() <= std::size(buffer)) {
        std::copy(text.asciiText().begin(), text.asciiText().end(), buffer);
        return integerWithoutCommas(trim(std::u16string_view(buffer, text.size()))).value_or(0);
    }
    return integerWithoutCommas(trim(text.str())).value_or(0);
}

// Each space or ideographic space becomes one half-width space and a blank straight after it is
// dropped: two blanks give one, three give two.
void normalizeLine(std::u16string_view line, std::u16string& out) {
    out.clear();
    out.reserve(line.size());
    auto isSpace = [](char16_t c) { return c == u' ' || c == u'\u3000'; };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (isSpace(line[i])) {
            out.push_back(u' ');
            if (i + 1 < line.size() && isSpace(line[i + 1]))
                ++i;
        } else {
            out.push_back(line[i]);
        }
    }
}

StatementParser::StatementParser(std::size_t expectedUnits, RowConsumer consumer,
                                 RowConsumer observer)
    : m_expectedUnits(expectedUnits), m_consumer(std::move(consumer)),
      m_observer(std::move(observer)) {}

void StatementParser::feed(std::u16string_view text) {
    std::size_t i = 0;
    // A CR that ended the last piece pairs with a LF that opens this one, so a CR LF split between
    // pieces ends one line, not two.
    if (m_afterCr && !text.empty()) {
        if (text[0] == u'\n')
            ++i;
        m_afterCr = false;
    }
    while (i < text.size() && !failed()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // The check counts the held part and this piece's part before anything is appended, so an
        // overlong line is never buffered whole.
        if (lineTooLong(m_line.size() + (end - i)))
            return;
        // No line end in this piece: the tail waits in m_line for the next piece or for finish.
        if (end == text.size()) {
            m_line.append(text.substr(i));
            break;
        }
        // A line that lies whole in this piece is read where it stands.
        if (m_line.empty()) {
            endLine(text.substr(i, end - i));
        } else {
            m_line.append(text.substr(i, end - i));
            endLine(m_line);
            m_line.clear();
        }
        const bool cr = text[end] == u'\r';
        i = end + 1;
        if (cr) {
            if (i == text.size())
                m_afterCr = true;
            else if (text[i] == u'\n')
                ++i;
        }
    }
}

bool StatementParser::lineTooLong(std::size_t length) {
    // Lines before RecordHeaderIndex are held to HeaderLineLimit, the rest to RecordLineLimit.
    const bool header = m_fileLine < std::size_t(RecordHeaderIndex);
    if (length <= (header ? HeaderLineLimit : RecordLineLimit))
        return false;
    const std::size_t fileLine = m_fileLine;
    m_line = std::u16string();
    if (header) {
        fail(FailureKind::HeaderBlock, u"ヘッダー行が長すぎます", fileLine);
        return true;
    }
    // The header block is read as usual, so that the header table shows it.
    if (!m_headerDone)
        readHeaderBlock();
    fail(FailureKind::LineTooLong, u"レコード行が長すぎます", fileLine);
    return true;
}

void StatementParser::endLine(std::u16string_view line) {
    // Most record lines hold no blank at all and need no normalising copy.
    bool blank = false;
    for (const char16_t c : line)
        if (c == u' ' || c == u'\u3000') {
            blank = true;
            break;
        }
    if (!blank)
        return takeLine(line);
    normalizeLine(line, m_normalized);
    takeLine(m_normalized);
}

void StatementParser::takeLine(std::u16string_view line) {
    // The line number advances even after a failure, so it keeps counting the file's lines.
    const std::size_t fileLine = m_fileLine++;
    if (failed())
        return;
    if (m_headerDone) {
        readRecord(line, fileLine);
        return;
    }
    m_headLines.emplace_back(std::u16string(line), static_cast<std::ptrdiff_t>(fileLine));
    // Head lines wait with their file line numbers until RecordHeaderIndex + 1 are held, then the
    // header block and those lines are read together.
    if (m_headLines.size() == std::size_t(RecordHeaderIndex) + 1)
        readHeaderBlock();
}

void StatementParser::fail(FailureKind kind, std::u16string reason, std::size_t fileLine) {
    // Only the first failure is kept, and the rows read so far are dropped so that a failed load
    // carries no part of the table.
    if (failed())
        return;
    m_result.failure = LoadFailure{kind, std::move(reason), fileLine};
    m_result.detail.clearRows();
}

void StatementParser::readHeaderBlock() {
    m_headerDone = true;
    auto& lines = m_headLines;
    auto headerFailure = [&](std::size_t index, const char16_t* what) {
        m_result.headerCaptions.clear();
        m_result.headerCells.clear();
        // A missing line is reported as the line after the last one of the file.
        const std::size_t line = index < lines.size() && lines[index].second >= 0
                                     ? std::size_t(lines[index].second)
                                     : m_fileLine;
        fail(FailureKind::HeaderBlock, what, line);
    };
    m_result.headerCells.assign(1, std::u16string());
    for (std::size_t i = 1; i <= std::size_t(HeaderLineCount); ++i) {
        if (i >= lines.size())
            return headerFailure(i, u"ヘッダー部の行数が足りません");
        std::u16string text;
        for (char16_t c : lines[i].first)
            if (c != u' ')
                text.push_back(c);
        const std::size_t n = splitFieldViews(text, FullWidthColon, m_fields, m_scratch);
        if (n < 2)
            return headerFailure(i, u"ヘッダー行に「：」がありません");
        const std::u16string key(trim(m_fields[0]));
        const std::u16string value(trim(m_fields[1]));
        if (i == 1) {
            const auto parts = splitFields(value, u',');
            if (parts.size() < 3)
                return headerFailure(i, u"ヘッダー行の現在高が読めません");
            m_result.headerCells[0] = parts[1] + parts[2];
            continue;
        }
        m_result.headerCaptions.push_back(key);
        m_result.headerCells.push_back(value);
        if (i == RecordCountLineIndex)
            m_result.recordCount = readRecordCount(value);
        // The inserted line has file line -1, which headerFailure reports as m_fileLine, and it
        // pushes each later head line one place down, so the records loop below starts one file
        // line earlier.
        if (value == WholePeriod) {
            if (DateRangeLineIndex > lines.size())
                return headerFailure(i, u"ヘッダー部の行数が足りません");
            lines.insert(lines.begin() + DateRangeLineIndex,
                         {std::u16string(NoDateRangeLine), std::ptrdiff_t(-1)});
        }
    }
    // With a consumer the rows are not stored, so nothing is reserved; otherwise a hint of
    // 3,000,000 units, if within ExpectedUnitsLimit, asks for 100,016 and 4,500,000.
    if (m_expectedUnits > 0 && !m_consumer) {
        // The hint comes from the file's size, which says little about its content (a sparse
        // file of any size costs nothing on disk).
        const std::size_t units = std::min(m_expectedUnits, ExpectedUnitsLimit);
        m_result.detail.reserveRows(units / 30 + 16, units * 3 / 2);
    }
    // The held lines from RecordHeaderIndex on are the record header and the first records, read
    // in order until a failure.
    auto held = std::move(lines);
    lines.clear();
    for (std::size_t i = RecordHeaderIndex; i < held.size() && !failed(); ++i)
        readRecord(held[i].first, std::size_t(held[i].second));
}

void StatementParser::readRecordHeader(std::u16string_view line, std::size_t fileLine) {
    m_recordHeaderDone = true;
    const std::size_t n = splitFieldViews(line, u',', m_fields, m_scratch);
    // Without its record header line the file's first transaction would become the captions
    // and be lost from the statement.
    if (n >= 2 && isDateAndId(m_fields[0], m_fields[1]))
        return fail(FailureKind::RecordAsHeader, u"レコード見出し行の位置に取引行があります",
                    fileLine);
    // Captions are kept up to RecordFieldCount even when too few fields then fail the line.
    for (std::size_t j = 0; j < n && j < std::size_t(RecordFieldCount); ++j)
        m_result.detailCaptions.emplace_back(trim(m_fields[j]));
    if (n < std::size_t(RecordFieldCount))
        fail(FailureKind::RecordHeader, u"レコード見出し行の項目数が足りません", fileLine);
}

void StatementParser::readRecord(std::u16string_view line, std::size_t fileLine) {
    if (!m_recordHeaderDone)
        return readRecordHeader(line, fileLine);

    // Trailing commas are dropped, so a,b,c,,, counts three fields; exactly RecordFieldCount must
    // remain.
    while (!line.empty() && line.back() == u',')
        line.remove_suffix(1);
    if (splitFieldViews(line, u',', m_fields, m_scratch) != std::size_t(RecordFieldCount))
        return fail(FailureKind::FieldCount, u"01.レコード部の項目数が違います", fileLine);

    RecordValues values;
    if (const auto fault = readRecordFields(m_fields.data(), values))
        return failRecord(*fault, values, fileLine);

    // The cells are laid out in m_rowText and appended as one row.
    m_rowText.clear();
    // Each cell runs from the previous cell's end to its own, so the appends must follow the
    // cells' index order under cellOf; an absent amount leaves its cell empty.
    std::size_t ends[RecordFieldCount];
    auto endCell = [&](DetailColumn column) { ends[cellOf(column)] = m_rowText.size(); };
    auto appendAmount = [&](const std::optional<std::int64_t>& amount) {
        if (amount)
            appendNumber(m_rowText, *amount);
    };
    appendDateText(m_rowText, values.year, values.month, values.day);
    endCell(DetailColumn::Date);
    m_rowText.append(trim(m_fields[cellOf(DetailColumn::Id)]));
    endCell(DetailColumn::Id);
    appendAmount(values.received);
    endCell(DetailColumn::Received);
    appendAmount(values.paid);
    endCell(DetailColumn::Paid);
    m_rowText.append(trim(m_fields[cellOf(DetailColumn::Detail1)]));
    endCell(DetailColumn::Detail1);
    m_rowText.append(trim(m_fields[cellOf(DetailColumn::Detail2)]));
    endCell(DetailColumn::Detail2);
    appendNumber(m_rowText, values.balance);
    endCell(DetailColumn::Balance);

    // The views point into m_rowText, which the next record clears, so a consumer or observer must
    // copy what it keeps.
    std::u16string_view cells[RecordFieldCount];
    std::size_t start = 0;
    for (int c = 0; c < RecordFieldCount; ++c) {
        cells[c] = std::u16string_view(m_rowText).substr(start, ends[c] - start);
        start = ends[c];
    }
    // Every row read counts, whether it is stored or handed on.
    ++m_result.records;
    // With a consumer the row is neither stored nor shown to the observer.
    if (m_consumer) {
        m_consumer(cells);
        return;
    }
    m_result.detail.appendRow(cells);
    if (m_observer)
        m_observer(cells);
}

void StatementParser::failRecord(const RecordFault& fault, const RecordValues& values,
                                 std::size_t fileLine) {
    // Any field other than Received or Paid is named as the balance.
    auto amountName = [&]() -> std::u16string {
        switch (fault.field) {
        case DetailColumn::Received:
            return u"受入金額";
        case DetailColumn::Paid:
            return u"払出金額";
        default:
            return u"残高";
        }
    };
    std::u16string reason;
    // The 103 message carries the row's date and the 102 message the ID as read; a kind with no
    // case here fails with an empty reason.
    switch (fault.kind) {
    case FailureKind::DateLength:
        reason = u"03.レコード行の取引日桁数が違います";
        break;
    case FailureKind::DateNotNumber:
        reason = u"レコード行の取引日が数値ではありません";
        break;
    case FailureKind::DateInvalid:
        reason = u"02.レコード行の取引日付が違います";
        break;
    case FailureKind::IdLength:
        reason = u"103.レコード行の取引通番桁数が違います";
        appendDateText(reason, values.year, values.month, values.day);
        break;
    case FailureKind::IdFormat:
        reason = u"102.レコード行の取引通番形式が違います" +
                 std::u16string(trim(m_fields[cellOf(DetailColumn::Id)]));
        break;
    case FailureKind::AmountTooLarge:
        reason = u"レコード行の" + amountName() + u"が大きすぎます";
        break;
    case FailureKind::AmountNotNumber:
    case FailureKind::BalanceNotNumber:
        reason = u"レコード行の" + amountName() + u"が数値ではありません";
        break;
    case FailureKind::AmountsEmpty:
        reason = u"104.レコード行が出金額・入金額とも空白です";
        break;
    case FailureKind::BalanceEmpty:
        reason = u"レコード行の残高が有りません";
        break;
    default:
        break;
    }
    fail(fault.kind, std::move(reason), fileLine);
}

LoadResult StatementParser::finish() {
    if (!m_line.empty())
        endLine(m_line);
    // A file too short to reach the record header still has its header block read, which then
    // reports the missing lines.
    if (!failed() && !m_headerDone)
        readHeaderBlock();
    // The missing record header is reported at the line after the last.
    if (!failed() && !m_recordHeaderDone)
        fail(FailureKind::RecordHeader, u"レコード見出し行がありません", m_fileLine);
    return std::move(m_result);
}

std::u16string encodingNote(std::string_view head, bool whole) {
    std::u16string_view encoding;
    // A byte order mark or UTF-8 beyond ASCII names UTF-8, a UTF-16 mark names UTF-16; any other
    // head gives an empty note.
    if (head.starts_with("\xEF\xBB\xBF") || isUtf8BeyondAscii(head, whole))
        encoding = u"UTF-8";
    else if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        encoding = u"UTF-16";
    else
        return {};
    return u"文字コードがShift_JIS（銀行からダウンロードしたまま）ではありません。" +
           std::u16string(encoding) + u" で保存し直されたファイルのようです";
}

std::optional<std::uint64_t> readRecordCount(std::u16string_view value) {
    value = trim(value);
    // Half- and full-width digits count and commas of either width are skipped, so １，２３４件 gives
    // 1234; any other character, no digit at all or more than twelve digits gives nothing.
    if (value.ends_with(u'件'))
        value = trim(value.substr(0, value.size() - 1));
    std::uint64_t count = 0;
    std::size_t digits = 0;
    for (const char16_t c : value) {
        unsigned digit = 10;
        if (c >= u'0' && c <= u'9')
            digit = unsigned(c - u'0');
        else if (c >= u'０' && c <= u'９')
            digit = unsigned(c - u'０');
        else if (c == u',' || c == u'，')
            continue;
        // Twelve digits are more records than any file holds.
        if (digit == 10 || ++digits > 12)
            return std::nullopt;
        count = count * 10 + digit;
    }
    if (digits == 0)
        return std::nullopt;
    return count;
}

std::u16string cutShortText(std::size_t records, std::uint64_t count) {
    return u"明細が " + formatNumber(std::int64_t(records)) + u" 件しかありません（明細件数は " +
           formatNumber(std::int64_t(count)) + u" 件）。ダウンロードが途中で切れたかもしれません。";
}

std::u16string incompleteWarning(const LoadResult& load) {
    if (!load.incomplete())
        return {};
    return cutShortText(load.records, *load.recordCount) + u"もう一度ダウンロードしてください。";
}

std::u16string describeFailure(const LoadFailure& failure) {
    return toDecimal(std::int64_t(failure.line) + 1) + u"行目: " + failure.reason;
}

LoadResult loadStatement(std::u16string_view text) {
    // The whole text goes in as one piece, with its size as the reserve hint and no consumer, so
    // the rows land in the detail table.
    StatementParser parser(text.size());
    parser.feed(text);
    return parser.finish();
}

} // namespace statement
