#include "statement/loader.h"

#include "statement/locale_ja.h"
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

// The text read as a signed integer once every comma is removed. Leading zeros may make a
// number longer than any fixed buffer, so long texts are copied.
std::optional<std::int64_t> parseWithoutCommas(std::u16string_view text) {
    char16_t buffer[32];
    if (text.size() <= std::size(buffer)) {
        std::size_t n = 0;
        for (char16_t c : text)
            if (c != u',')
                buffer[n++] = c;
        return parseInteger(std::u16string_view(buffer, n));
    }
    std::u16string stripped;
    for (char16_t c : text)
        if (c != u',')
            stripped.push_back(c);
    return parseInteger(stripped);
}

// Appends the "#,0" form of an amount field; false when it is not a 32-bit integer.
bool appendMoney(std::u16string& out, std::u16string_view text) {
    const std::u16string_view trimmed = trim(text);
    if (trimmed.empty())
        return true;
    const auto value = parseWithoutCommas(trimmed);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return false;
    appendNumber(out, *value);
    return true;
}

// Whether a money field that does not read as a 32-bit amount is a whole number all the same,
// only beyond the range: too large, not "not a number".
bool beyondAmountRange(std::u16string_view field) {
    std::u16string_view text = trim(field);
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+'))
        text.remove_prefix(1);
    bool digits = false;
    for (const char16_t c : text) {
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9')
            return false;
        digits = true;
    }
    return digits;
}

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
    if (date.size() != 8 || id.size() != 15 || !allDigits(id) || id.substr(0, 8) != date)
        return false;
    const auto year = parseInt32(date.substr(0, 4));
    const auto month = parseInt32(date.substr(4, 2));
    const auto day = parseInt32(date.substr(6, 2));
    return year && month && day && isValidDate(*year, *month, *day);
}

} // namespace

std::optional<std::u16string> FormatMoneyStr(std::u16string_view text) {
    std::u16string out;
    if (!appendMoney(out, text))
        return std::nullopt;
    return out;
}

std::int64_t MoneyStrToInt(CellText text) {
    if (!text.narrow())
        return parseWithoutCommas(trim(text.wideText())).value_or(0);
    // Amounts are short: widened on the stack.
    char16_t buffer[32];
    if (text.size() <= std::size(buffer)) {
        std::copy(text.asciiText().begin(), text.asciiText().end(), buffer);
        return parseWithoutCommas(trim(std::u16string_view(buffer, text.size()))).value_or(0);
    }
    return parseWithoutCommas(trim(text.str())).value_or(0);
}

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
    if (m_afterCr && !text.empty()) {
        if (text[0] == u'\n')
            ++i;
        m_afterCr = false;
    }
    while (i < text.size() && !failed()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (lineTooLong(m_line.size() + (end - i)))
            return;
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
    const std::size_t fileLine = m_fileLine++;
    if (failed())
        return;
    if (m_headerDone) {
        readRecord(line, fileLine);
        return;
    }
    m_headLines.emplace_back(std::u16string(line), static_cast<std::ptrdiff_t>(fileLine));
    if (m_headLines.size() == std::size_t(RecordHeaderIndex) + 1)
        readHeaderBlock();
}

void StatementParser::fail(FailureKind kind, std::u16string reason, std::size_t fileLine) {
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
        if (value == WholePeriod) {
            if (DateRangeLineIndex > lines.size())
                return headerFailure(i, u"ヘッダー部の行数が足りません");
            lines.insert(lines.begin() + DateRangeLineIndex,
                         {std::u16string(NoDateRangeLine), std::ptrdiff_t(-1)});
        }
    }
    if (m_expectedUnits > 0 && !m_consumer) {
        // The hint comes from the file's size, which says little about its content (a sparse
        // file of any size costs nothing on disk).
        const std::size_t units = std::min(m_expectedUnits, ExpectedUnitsLimit);
        m_result.detail.reserveRows(units / 30 + 16, units * 3 / 2);
    }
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
    for (std::size_t j = 0; j < n && j < std::size_t(RecordFieldCount); ++j)
        m_result.detailCaptions.emplace_back(trim(m_fields[j]));
    if (n < std::size_t(RecordFieldCount))
        fail(FailureKind::RecordHeader, u"レコード見出し行の項目数が足りません", fileLine);
}

void StatementParser::readRecord(std::u16string_view line, std::size_t fileLine) {
    if (!m_recordHeaderDone)
        return readRecordHeader(line, fileLine);

    while (!line.empty() && line.back() == u',')
        line.remove_suffix(1);
    if (splitFieldViews(line, u',', m_fields, m_scratch) != std::size_t(RecordFieldCount))
        return fail(FailureKind::FieldCount, u"01.レコード部の項目数が違います", fileLine);

    const std::u16string_view date = trim(m_fields[0]);
    if (date.size() != 8)
        return fail(FailureKind::DateLength, u"03.レコード行の取引日桁数が違います", fileLine);
    const auto year = parseInt32(date.substr(0, 4));
    const auto month = parseInt32(date.substr(4, 2));
    const auto day = parseInt32(date.substr(6, 2));
    if (!year || !month || !day)
        return fail(FailureKind::DateNotNumber, u"レコード行の取引日が数値ではありません",
                    fileLine);
    if (!isValidDate(*year, *month, *day))
        return fail(FailureKind::DateInvalid, u"02.レコード行の取引日付が違います", fileLine);

    // The cells are laid out in m_rowText and appended as one row.
    m_rowText.clear();
    std::size_t ends[RecordFieldCount];
    appendDateText(m_rowText, *year, *month, *day);
    ends[0] = m_rowText.size();

    const std::u16string_view id = trim(m_fields[1]);
    if (id.size() != 15)
        return fail(FailureKind::IdLength,
                    u"103.レコード行の取引通番桁数が違います" + m_rowText, fileLine);
    if (id.substr(0, 8) != date)
        return fail(FailureKind::IdFormat,
                    u"102.レコード行の取引通番形式が違います" + std::u16string(id), fileLine);
    m_rowText.append(id);
    ends[1] = m_rowText.size();

    auto failAmount = [&](std::u16string_view field, FailureKind notNumber,
                          std::u16string_view what) {
        if (beyondAmountRange(field))
            return fail(FailureKind::AmountTooLarge,
                        u"レコード行の" + std::u16string(what) + u"が大きすぎます", fileLine);
        fail(notNumber, u"レコード行の" + std::u16string(what) + u"が数値ではありません", fileLine);
    };
    if (!appendMoney(m_rowText, m_fields[2]))
        return failAmount(m_fields[2], FailureKind::AmountNotNumber, u"受入金額");
    ends[2] = m_rowText.size();
    if (!appendMoney(m_rowText, m_fields[3]))
        return failAmount(m_fields[3], FailureKind::AmountNotNumber, u"払出金額");
    ends[3] = m_rowText.size();
    if (ends[2] == ends[1] && ends[3] == ends[2])
        return fail(FailureKind::AmountsEmpty, u"104.レコード行が出金額・入金額とも空白です",
                    fileLine);
    m_rowText.append(trim(m_fields[4]));
    ends[4] = m_rowText.size();
    m_rowText.append(trim(m_fields[5]));
    ends[5] = m_rowText.size();

    if (!appendMoney(m_rowText, m_fields[6]))
        return failAmount(m_fields[6], FailureKind::BalanceNotNumber, u"残高");
    if (m_rowText.size() == ends[5])
        return fail(FailureKind::BalanceEmpty, u"レコード行の残高が有りません", fileLine);
    ends[6] = m_rowText.size();

    std::u16string_view cells[RecordFieldCount];
    std::size_t start = 0;
    for (int c = 0; c < RecordFieldCount; ++c) {
        cells[c] = std::u16string_view(m_rowText).substr(start, ends[c] - start);
        start = ends[c];
    }
    ++m_result.records;
    if (m_consumer) {
        m_consumer(cells);
        return;
    }
    m_result.detail.appendRow(cells);
    if (m_observer)
        m_observer(cells);
}

LoadResult StatementParser::finish() {
    if (!m_line.empty())
        endLine(m_line);
    if (!failed() && !m_headerDone)
        readHeaderBlock();
    if (!failed() && !m_recordHeaderDone)
        fail(FailureKind::RecordHeader, u"レコード見出し行がありません", m_fileLine);
    return std::move(m_result);
}

std::u16string encodingNote(std::string_view head, bool whole) {
    std::u16string_view encoding;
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
    StatementParser parser(text.size());
    parser.feed(text);
    return parser.finish();
}

} // namespace statement
