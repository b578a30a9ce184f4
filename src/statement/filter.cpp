#include "statement/filter.h"

#include "statement/loader.h"
#include "statement/text.h"

#include <algorithm>
#include <array>

namespace statement {

namespace {

void appendSearchText(std::u16string& out, std::u16string_view cell);

// Half-width katakana U+FF61 to U+FF9F in their full-width forms.
constexpr std::array<char16_t, 63> HalfWidthKana = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};

bool isVoicedMark(char16_t c) { return c == u'\uFF9E' || c == u'゛' || c == u'\u3099'; }
bool isSemiVoicedMark(char16_t c) { return c == u'\uFF9F' || c == u'゜' || c == u'\u309A'; }

// カ to ト and ハ to ホ take the voiced mark as the next code; ハ to ホ the semi-voiced as the one after.
bool takesVoicedMark(char16_t c) {
    return (c >= u'カ' && c <= u'ト' && c != u'ッ' && ((c <= u'チ') == (c % 2 == 1))) ||
           (c >= u'ハ' && c <= u'ホ' && (c - u'ハ') % 3 == 0);
}

char16_t largeKana(char16_t c) {
    switch (c) {
    case u'ァ': case u'ィ': case u'ゥ': case u'ェ': case u'ォ': case u'ッ': case u'ャ': case u'ュ':
    case u'ョ': case u'ヮ':
        return char16_t(c + 1);
    case u'ヵ':
        return u'カ';
    case u'ヶ':
        return u'ケ';
    default:
        return c;
    }
}

char16_t foldOne(char16_t c) {
    if (c >= u'\uFF01' && c <= u'\uFF5E')
        c = char16_t(c - 0xFEE0);
    else if (c >= u'\uFF61' && c <= u'\uFF9F')
        c = HalfWidthKana[c - 0xFF61];
    else if (c >= u'ぁ' && c <= u'ゖ')
        c = char16_t(c + 0x60);
    else if (c == u'\u3000')
        c = u' ';
    if (c >= u'A' && c <= u'Z')
        c = char16_t(c + 32);
    return largeKana(c);
}

int dayOfDateText(std::u16string_view date) {
    int day = 0, digits = 0;
    for (char16_t c : date) {
        if (c >= u'0' && c <= u'9') {
            day = day * 10 + (c - u'0');
            if (++digits == 8)
                break;
        }
    }
    return digits == 8 ? day : 0;
}

// The searched text of a cell: folded, without spaces, so that 料金 finds the bank's 料　金
// and ヤマダ タロウ finds ﾔﾏﾀﾞﾀﾛｳ.
void appendSearchText(std::u16string& out, std::u16string_view cell) {
    const std::size_t from = out.size();
    appendFolded(out, cell);
    out.erase(std::remove(out.begin() + std::ptrdiff_t(from), out.end(), u' '), out.end());
}

} // namespace

void appendFolded(std::u16string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t raw = text[i];
        char16_t c = raw >= u'\uFF61' && raw <= u'\uFF9F' ? HalfWidthKana[raw - 0xFF61]
                     : raw >= u'ぁ' && raw <= u'ゖ'       ? char16_t(raw + 0x60)
                                                          : raw;
        // Join a following voiced or semi-voiced mark before small kana are made large.
        if (i + 1 < text.size() && c >= u'ァ' && c <= u'ヶ') {
            const char16_t next = text[i + 1];
            if (isVoicedMark(next) && takesVoicedMark(c)) {
                out.push_back(char16_t(c + 1));
                ++i;
                continue;
            }
            if (isVoicedMark(next) && c == u'ウ') {
                out.push_back(u'ヴ');
                ++i;
                continue;
            }
            if (isSemiVoicedMark(next) && c >= u'ハ' && c <= u'ホ' && (c - u'ハ') % 3 == 0) {
                out.push_back(char16_t(c + 2));
                ++i;
                continue;
            }
        }
        out.push_back(foldOne(c));
    }
}

std::u16string foldForSearch(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendFolded(out, text);
    return out;
}

bool RowFilter::empty() const {
    return trim(text).empty() && fromDay == 0 && toDay == 0 && !minAmount && !maxAmount &&
           side == MoneySide::Both;
}

FilterIndex::FilterIndex(const Table& detail) {
    const std::size_t rows = detail.rowCount();
    m_offsets.assign(rows + 1, 0);
    // Indexed by row identity: identities are 0..rows-1 in some order.
    std::vector<std::uint32_t> positionOf(rows);
    for (std::size_t r = 0; r < rows; ++r)
        positionOf[detail.rowId(r)] = std::uint32_t(r);
    std::u16string scratch;
    for (std::uint32_t id = 0; id < rows; ++id) {
        const std::size_t r = positionOf[id];
        appendSearchText(m_text, detail.subItem(r, 3).view(scratch));
        m_text.push_back(u'\n');
        appendSearchText(m_text, detail.subItem(r, 4).view(scratch));
        m_text.push_back(u'\n');
        appendSearchText(m_text, detail.subItem(r, 0).view(scratch));
        m_offsets[id + 1] = std::uint32_t(m_text.size());
    }
}

RowMatcher::RowMatcher(const RowFilter& filter) : m_filter(filter) {
    const std::u16string folded = foldForSearch(filter.text);
    std::size_t i = 0;
    while (i < folded.size()) {
        const std::size_t end = std::min(folded.find(u' ', i), folded.size());
        if (end > i)
            m_words.emplace_back(folded.substr(i, end - i));
        i = end + 1;
    }
}

bool RowMatcher::matchesValues(std::u16string_view date, std::u16string_view in,
                               std::u16string_view out) const {
    const bool hasIn = !in.empty(), hasOut = !out.empty();
    if ((m_filter.side == MoneySide::Receipts && !hasIn) || (m_filter.side == MoneySide::Payments && !hasOut))
        return false;
    if (m_filter.fromDay || m_filter.toDay) {
        const int day = dayOfDateText(date);
        if ((m_filter.fromDay && day < m_filter.fromDay) || (m_filter.toDay && day > m_filter.toDay))
            return false;
    }
    if (m_filter.minAmount || m_filter.maxAmount) {
        // The amount of the side asked for, or whichever the row has.
        const bool useIn = m_filter.side == MoneySide::Receipts || (m_filter.side == MoneySide::Both && hasIn);
        const std::int64_t amount = MoneyStrToInt(useIn ? in : out);
        if ((m_filter.minAmount && amount < *m_filter.minAmount) ||
            (m_filter.maxAmount && amount > *m_filter.maxAmount))
            return false;
    }
    return true;
}

bool RowMatcher::matchesText(std::u16string_view folded) const {
    return std::all_of(m_words.begin(), m_words.end(),
                       [&](const std::u16string& w) { return folded.find(w) != folded.npos; });
}

bool RowMatcher::matches(std::span<const std::u16string_view> cells) const {
    if (!matchesValues(cells[0], cells[2], cells[3]))
        return false;
    if (m_words.empty())
        return true;
    m_scratch.clear();
    appendSearchText(m_scratch, cells[4]);
    m_scratch.push_back(u'\n');
    appendSearchText(m_scratch, cells[5]);
    m_scratch.push_back(u'\n');
    appendSearchText(m_scratch, cells[1]);
    return matchesText(m_scratch);
}

bool RowMatcher::matches(const Table& detail, std::size_t row, const FilterIndex* index) const {
    std::u16string date, in, out;
    if (!matchesValues(detail.caption(row).view(date), detail.subItem(row, 1).view(in),
                       detail.subItem(row, 2).view(out)))
        return false;
    if (m_words.empty())
        return true;
    if (index && index->covers(detail))
        return matchesText(index->text(detail.rowId(row)));
    RowTexts texts;
    return matches(texts.read(detail, row));
}

std::vector<std::uint32_t> matchingRows(const Table& detail, const RowFilter& filter,
                                        const FilterIndex* index) {
    const RowMatcher matcher(filter);
    std::vector<std::uint32_t> rows;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        if (matcher.matches(detail, r, index))
            rows.push_back(std::uint32_t(r));
    return rows;
}

std::optional<int> parseDay(std::u16string_view text) {
    const std::u16string folded = foldForSearch(trim(text));
    int parts[3] = {0, 0, 0};
    int count = 0, digits = 0;
    for (char16_t c : folded) {
        if (c >= u'0' && c <= u'9') {
            if (digits == 0 && count == 3)
                return std::nullopt;
            if (digits == 0)
                ++count;
            parts[count - 1] = parts[count - 1] * 10 + (c - u'0');
            if (++digits > 8)
                return std::nullopt;
        } else if (c == u'/' || c == u'-' || c == u'.' || c == u'年' || c == u'月' || c == u'日') {
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 1 && parts[0] >= 10000101) // yyyymmdd in one run
        return isValidDate(parts[0] / 10000, parts[0] / 100 % 100, parts[0] % 100) ? std::optional(parts[0])
                                                                                     : std::nullopt;
    if (count != 3 || !isValidDate(parts[0], parts[1], parts[2]))
        return std::nullopt;
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

} // namespace statement
