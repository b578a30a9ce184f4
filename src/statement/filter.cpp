/*
 * Folds text so that different spellings match, and finds the detail rows a filter keeps. Folding
 * brings full-width ASCII, half-width kana, hiragana, small kana and capitals to one form and
 * joins sound marks into their kana; filter words and each row's 詳細１, 詳細２ and id are folded alike.
 * FilterIndex folds every row once, keeps its money values and remembers which rows hold recent
 * words. RowMatcher tests a filter's values and words against that index or against a row's own
 * cells, building the same folded text either way.
 */
#include "statement/filter.h"

#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Set on targets with SSE2, where findWord scans eight places at a time before its plain loop.
#define HOSHIZORA_FIND_SSE2 1
#endif

namespace statement {

namespace {

// Half-width katakana U+FF61 to U+FF9F in their full-width forms.
constexpr std::array<char16_t, 63> HalfWidthKana = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};

// Starts at ｦ, so half-width punctuation does not count when a hyphen between kana is read as a
// long-vowel mark.
bool isHalfWidthKana(char16_t c) { return c >= u'\uFF66' && c <= u'\uFF9F'; }

bool isVoicedMark(char16_t c) { return c == u'\uFF9E' || c == u'゛' || c == u'\u3099'; }
bool isSemiVoicedMark(char16_t c) { return c == u'\uFF9F' || c == u'゜' || c == u'\u309A'; }

// カ to ト and ハ to ホ take the voiced mark as the next code; ハ to ホ the semi-voiced as the one after.
bool takesVoicedMark(char16_t c) {
    // From カ to チ the kana that take a mark have odd codes, after ッ even ones: カ U+30AB gives ガ
    // U+30AC, ツ U+30C4 gives ヅ U+30C5. From ハ to ホ every third code is a base.
    return (c >= u'カ' && c <= u'ト' && c != u'ッ' && ((c <= u'チ') == (c % 2 == 1))) ||
           (c >= u'ハ' && c <= u'ホ' && (c - u'ハ') % 3 == 0);
}

// Most small kana lie one code below their large form, as ァ U+30A1 below ア U+30A2; ヵ and ヶ lie
// apart.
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

// Full-width ASCII moves down to U+0021 to U+007E, half-width kana take the table's form, hiragana
// the katakana 0x60 above, the ideographic space becomes a plain space; then capitals go to lower
// case and small kana large, so ｱ, ア, あ and ぁ all give ア.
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

// The first eight digits of a date text as one number, so a yyyy/mm/dd text gives yyyymmdd; 0 when
// it has fewer than eight.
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

using Cells = std::array<std::u16string_view, RecordFieldCount>;

// A detail row's cells as UTF-16, the ones the table lacks empty; valid while `texts` is not
// read again.
Cells rowCells(const Table& detail, std::size_t row, RowTexts& texts) {
    Cells cells;
    const std::span<const std::u16string_view> read = texts.read(detail, row);
    std::copy_n(read.begin(), std::min(cells.size(), read.size()), cells.begin());
    return cells;
}

// The folded form of `text` written at `out`, which has room for text.size() units (folding
// never lengthens a text); spaces are left out when `dropSpaces`. Returns the end.
char16_t* foldInto(char16_t* out, std::u16string_view text, bool dropSpaces) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t raw = text[i];
        // A hyphen between two half-width kana, as in ﾃﾞ-ﾀ, is read as ー.
        if (raw == u'-' && i > 0 && i + 1 < text.size() && isHalfWidthKana(text[i - 1]) &&
            isHalfWidthKana(text[i + 1])) {
            *out++ = u'ー';
            continue;
        }
        // Kana are brought to full-width katakana before the mark check, so the join below sees
        // one form whatever the source.
        char16_t c = raw >= u'\uFF61' && raw <= u'\uFF9F' ? HalfWidthKana[raw - 0xFF61]
                     : raw >= u'ぁ' && raw <= u'ゖ'       ? char16_t(raw + 0x60)
                                                          : raw;
        // Join a following voiced or semi-voiced mark before small kana are made large.
        if (i + 1 < text.size() && c >= u'ァ' && c <= u'ヶ') {
            // The mark is read raw from the next unit; a join turns two units into one, which is
            // why folding never lengthens a text.
            const char16_t next = text[i + 1];
            if (isVoicedMark(next) && takesVoicedMark(c)) {
                *out++ = char16_t(c + 1);
                ++i;
                continue;
            }
            if (isVoicedMark(next) && c == u'ウ') {
                *out++ = u'ヴ';
                ++i;
                continue;
            }
            if (isSemiVoicedMark(next) && c >= u'ハ' && c <= u'ホ' && (c - u'ハ') % 3 == 0) {
                *out++ = char16_t(c + 2);
                ++i;
                continue;
            }
        }
        c = foldOne(c);
        // Spaces, ideographic ones included, are dropped only when asked; foldForSearch keeps them
        // so that words can be split at them.
        if (c != u' ' || !dropSpaces)
            *out++ = c;
    }
    return out;
}

void appendFoldedText(std::u16string& out, std::u16string_view text, bool dropSpaces) {
    // Sized to the source's length, folded in place, then cut to the end foldInto returns; this
    // relies on folding never lengthening.
    const std::size_t from = out.size();
    out.resize(from + text.size());
    out.resize(std::size_t(foldInto(out.data() + from, text, dropSpaces) - out.data()));
}

constexpr std::size_t NotFound = std::u16string_view::npos;

// The first place at or after `from` where `word` (not empty) occurs in `text`.
std::size_t findWord(std::u16string_view text, std::u16string_view word, std::size_t from) {
    // The word's first and last units are read, so it must not be empty; a `from` past the last
    // start finds nothing.
    const std::size_t length = word.size();
    if (text.size() < length)
        return NotFound;
    const std::size_t lastStart = text.size() - length;
    const char16_t* const data = text.data();
    std::size_t i = from;
#if HOSHIZORA_FIND_SSE2
    // Eight places at a time; only where the word's first and last units both stand is the
    // rest compared.
    const __m128i first = _mm_set1_epi16(short(word.front()));
    const __m128i last = _mm_set1_epi16(short(word.back()));
    // While i + 8 <= lastStart + 1, the last unit loaded at i + length - 1 is at most text.size()
    // - 1; the plain loop below finishes from where this stops.
    for (; i + 8 <= lastStart + 1; i += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + length - 1));
        auto mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        // The byte mask gives two bits per 16-bit unit, so place k sets bits 2k and 2k+1; halving
        // the lowest set bit's index gives k, and both bits are cleared to move on.
        while (mask != 0) {
            // Two bits per unit.
            const std::size_t at = i + std::size_t(std::countr_zero(mask)) / 2;
            // For words of one or two units, the first and last units already cover the whole
            // word.
            if (length <= 2 ||
                std::char_traits<char16_t>::compare(data + at + 1, word.data() + 1, length - 2) == 0)
                return at;
            mask &= mask - 1;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (data[i] == word.front() && std::u16string_view(data + i, length) == word)
            return i;
    return NotFound;
}

// Row sets are bit vectors by row identity: bit id % 64 of element id / 64.
void setBit(std::vector<std::uint64_t>& bits, std::uint32_t id) {
    bits[id / 64] |= std::uint64_t(1) << (id % 64);
}

bool hasBit(const std::vector<std::uint64_t>& bits, std::uint32_t id) {
    return (bits[id / 64] >> (id % 64)) & 1;
}

// Remembered words of one index: enough for a word typed and corrected a letter at a time.
constexpr std::size_t RememberedWords = 8;

} // namespace

void appendFolded(std::u16string& out, std::u16string_view text) {
    appendFoldedText(out, text, false);
}

void appendSearchText(std::u16string& out, std::u16string_view cell) {
    appendFoldedText(out, cell, true);
}

// Runs of spaces give no empty words.
std::vector<std::u16string> foldedWords(std::u16string_view text) {
    std::vector<std::u16string> words;
    const std::u16string folded = foldForSearch(text);
    std::size_t i = 0;
    while (i < folded.size()) {
        const std::size_t end = std::min(folded.find(u' ', i), folded.size());
        if (end > i)
            words.emplace_back(folded.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

SearchWords searchWords(std::u16string_view text) {
    SearchWords result;
    for (std::u16string& word : foldedWords(text)) {
        // Words beyond SearchWordLimit are counted, not kept; each kept word is cut to
        // SearchWordLengthLimit units, `shortened` set when any was longer.
        if (result.words.size() == SearchWordLimit) {
            ++result.ignoredWords;
            continue;
        }
        result.shortened = result.shortened || word.size() > SearchWordLengthLimit;
        word.resize(std::min(word.size(), SearchWordLengthLimit));
        result.words.push_back(std::move(word));
    }
    return result;
}

// An optional trailing 円, a leading digit, then digits and commas anywhere: 1,200円 gives 1200,
// while 12a or ,12 give none.
std::optional<std::int64_t> amountOfWord(std::u16string_view folded) {
    if (!folded.empty() && folded.back() == u'円')
        folded.remove_suffix(1);
    if (folded.empty() || folded.front() < u'0' || folded.front() > u'9')
        return std::nullopt;
    std::int64_t value = 0;
    int digits = 0;
    for (char16_t c : folded) {
        if (c >= u'0' && c <= u'9') {
            // Beyond any amount a statement holds, and far from overflowing.
            if (++digits > 15)
                return std::nullopt;
            value = value * 10 + (c - u'0');
        } else if (c != u',') {
            return std::nullopt;
        }
    }
    return value;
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

// The flags record whether the received and paid cells are non-empty; matchesValues, hasAmount and
// totalsOf test them rather than the amounts.
RowValues rowValues(std::u16string_view date, std::u16string_view in, std::u16string_view out) {
    return {MoneyStrToInt(in), MoneyStrToInt(out), dayOfDateText(date), !in.empty(), !out.empty()};
}

// Two passes: the first keeps each row's values and sums the room its text needs, the second folds
// all texts into that one buffer. Rows are stored by identity; each row's text is 詳細１, LF, 詳細２,
// LF, id, spaces dropped, with nothing between one row and the next.
FilterIndex::FilterIndex(const Table& detail) {
    const std::size_t rows = detail.rowCount();
    m_offsets.assign(rows + 1, 0);
    m_values.resize(rows);
    // Indexed by row identity: identities are 0..rows-1 in some order.
    std::vector<std::uint32_t> positionOf(rows);
    // positionOf inverts rowId, which needs the identities to be a permutation of 0 to rows - 1.
    for (std::size_t r = 0; r < rows; ++r)
        positionOf[detail.rowId(r)] = std::uint32_t(r);
    // The values, and room for the texts at once: folding never lengthens them.
    RowTexts texts;
    std::size_t room = 0;
    for (std::uint32_t id = 0; id < rows; ++id) {
        const Cells cells = rowCells(detail, positionOf[id], texts);
        m_values[id] =
            rowValues(cellIn(cells, DetailColumn::Date), cellIn(cells, DetailColumn::Received),
                      cellIn(cells, DetailColumn::Paid));
        // The 2 is the two line breaks; since folding never lengthens, this is an upper bound, and
        // the buffer is cut afterwards.
        room += cellIn(cells, DetailColumn::Detail1).size() +
                cellIn(cells, DetailColumn::Detail2).size() +
                cellIn(cells, DetailColumn::Id).size() + 2;
    }
    m_text.resize(room);
    char16_t* const begin = m_text.data();
    char16_t* end = begin;
    for (std::uint32_t id = 0; id < rows; ++id) {
        const Cells cells = rowCells(detail, positionOf[id], texts);
        end = foldInto(end, cellIn(cells, DetailColumn::Detail1), true);
        *end++ = u'\n';
        end = foldInto(end, cellIn(cells, DetailColumn::Detail2), true);
        *end++ = u'\n';
        end = foldInto(end, cellIn(cells, DetailColumn::Id), true);
        m_offsets[id + 1] = std::uint32_t(end - begin);
    }
    m_text.resize(std::size_t(end - begin));
}

// Any row holding `word` holds every part of it, so when a remembered word lies inside `word`,
// only its rows are searched, the one with fewest rows chosen: typing ガス after ガ searches just the
// rows of ガ. The reference returned lasts only until the next call.
const std::vector<std::uint64_t>& FilterIndex::rowsWith(const std::u16string& word) const {
    ++m_uses;
    // The narrowest remembered word inside this one holds every row this one can be in.
    std::size_t base = m_found.size();
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        Found& found = m_found[i];
        if (found.word == word) {
            found.lastUse = m_uses;
            return found.rows;
        }
        if (word.find(found.word) != word.npos && (base == m_found.size() || found.count < m_found[base].count))
            base = i;
    }
    std::size_t slot = m_found.size();
    if (m_found.size() < RememberedWords) {
        m_found.emplace_back();
    } else {
        // The least recently used, but not the one searched within.
        for (std::size_t i = 0; i < m_found.size(); ++i)
            if (i != base && (slot == m_found.size() || m_found[i].lastUse < m_found[slot].lastUse))
                slot = i;
    }
    Found& into = m_found[slot];
    into.word = word;
    into.lastUse = m_uses;
    into.rows.assign((rowCount() + 63) / 64, 0);
    into.count = 0;
    // With nothing contained, base is the old size: after emplace_back it equals slot, and when
    // full it lies past the end, so searchAll runs either way.
    if (base < m_found.size() && base != slot)
        searchWithin(word, m_found[base], into);
    else
        searchAll(word, into);
    return into.rows;
}

void FilterIndex::searchAll(const std::u16string& word, Found& into) const {
    if (word.empty()) {
        for (std::uint32_t id = 0; id < rowCount(); ++id)
            setBit(into.rows, id);
        into.count = rowCount();
        return;
    }
    // Once over the whole text; a place that runs on into the next row is no match.
    const std::u16string_view all(m_text.data(), m_text.size());
    std::uint32_t id = 0;
    std::size_t from = 0, at = 0;
    // Matches come in increasing order, so id only moves forward. After a hit the rest of the row
    // is skipped, its bit already set; after a match crossing into the next row the search resumes
    // one place on, since a real match may start inside it.
    while ((at = findWord(all, word, from)) != NotFound) {
        while (m_offsets[id + 1] <= at)
            ++id;
        const std::size_t end = m_offsets[id + 1];
        if (at + word.size() <= end) {
            setBit(into.rows, id);
            ++into.count;
            from = end;
        } else {
            from = at + 1;
        }
    }
}

// Tries only the rows set in `within`, each against its own text, so nothing can cross rows here;
// an empty word keeps them all.
void FilterIndex::searchWithin(const std::u16string& word, const Found& within, Found& into) const {
    for (std::size_t w = 0; w < within.rows.size(); ++w) {
        for (std::uint64_t bits = within.rows[w]; bits != 0; bits &= bits - 1) {
            const auto id = std::uint32_t(w * 64 + std::size_t(std::countr_zero(bits)));
            if (word.empty() || findWord(text(id), word, 0) != NotFound) {
                setBit(into.rows, id);
                ++into.count;
            }
        }
    }
}

RowMatcher::RowMatcher(const RowFilter& filter)
    : m_filter(filter),
      m_valueConditions(filter.fromDay || filter.toDay || filter.minAmount || filter.maxAmount ||
                        filter.side != MoneySide::Both) {
    // m_amounts runs alongside m_words: the amount each word could also stand for, or none.
    m_words = searchWords(filter.text).words;
    for (const std::u16string& word : m_words)
        m_amounts.push_back(amountOfWord(word));
}

// Every condition set must hold; 0 days mean unset and day bounds are inclusive, so a row whose
// date gave day 0 fails any fromDay.
bool RowMatcher::matchesValues(const RowValues& values) const {
    if ((m_filter.side == MoneySide::Receipts && !values.hasIn) ||
        (m_filter.side == MoneySide::Payments && !values.hasOut))
        return false;
    if ((m_filter.fromDay && values.day < m_filter.fromDay) ||
        (m_filter.toDay && values.day > m_filter.toDay))
        return false;
    if (m_filter.minAmount || m_filter.maxAmount) {
        // The amount of the side asked for, or whichever the row has.
        const bool useIn =
            m_filter.side == MoneySide::Receipts || (m_filter.side == MoneySide::Both && values.hasIn);
        // With both sides allowed, a row with money received is judged by it, else by money paid:
        // a row that only pays 500 fails a minimum of 1000.
        const std::int64_t amount = useIn ? values.in : values.out;
        if ((m_filter.minAmount && amount < *m_filter.minAmount) ||
            (m_filter.maxAmount && amount > *m_filter.maxAmount))
            return false;
    }
    return true;
}

namespace {

bool hasAmount(const RowValues& values, std::int64_t amount) {
    return (values.hasIn && values.in == amount) || (values.hasOut && values.out == amount);
}

} // namespace

// Each word must occur in the folded text or name an amount equal to the row's received or paid
// money: ガス 1200 keeps a row holding ガス whose paid amount is 1200.
bool RowMatcher::matchesWords(std::u16string_view folded, const RowValues& values) const {
    for (std::size_t i = 0; i < m_words.size(); ++i)
        if (folded.find(m_words[i]) == folded.npos && !(m_amounts[i] && hasAmount(values, *m_amounts[i])))
            return false;
    return true;
}

bool RowMatcher::matches(std::span<const std::u16string_view> cells) const {
    const RowValues values =
        rowValues(cellIn(cells, DetailColumn::Date), cellIn(cells, DetailColumn::Received),
                  cellIn(cells, DetailColumn::Paid));
    if (m_valueConditions && !matchesValues(values))
        return false;
    if (m_words.empty())
        return true;
    // The same layout the index holds, line breaks and dropped spaces alike.
    m_scratch.clear();
    appendSearchText(m_scratch, cellIn(cells, DetailColumn::Detail1));
    m_scratch.push_back(u'\n');
    appendSearchText(m_scratch, cellIn(cells, DetailColumn::Detail2));
    m_scratch.push_back(u'\n');
    appendSearchText(m_scratch, cellIn(cells, DetailColumn::Id));
    return matchesWords(m_scratch, values);
}

bool RowMatcher::matches(const Table& detail, std::size_t row, const FilterIndex* index) const {
    if (!index || !index->covers(detail)) {
        RowTexts texts;
        return matches(rowCells(detail, row, texts));
    }
    const std::uint32_t id = detail.rowId(row);
    return (!m_valueConditions || matchesValues(index->values(id))) &&
           (m_words.empty() || matchesWords(index->text(id), index->values(id)));
}

// Each word's rows come from the index, widened by the rows whose amount it names, and are
// intersected word by word; rows are then walked in table order, so the result holds positions,
// not identities.
std::vector<std::uint32_t> RowMatcher::matchingRows(const Table& detail, const FilterIndex& index) const {
    // The rows that hold every word, by identity.
    std::vector<std::uint64_t> text, word;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        // Copied, since amount bits are added to it and a later rowsWith may overwrite or move the
        // remembered set.
        word = index.rowsWith(m_words[i]);
        // A word of digits also finds the rows with that amount.
        if (m_amounts[i])
            for (std::uint32_t id = 0; id < index.rowCount(); ++id)
                if (hasAmount(index.values(id), *m_amounts[i]))
                    setBit(word, id);
        if (i == 0)
            text = std::move(word);
        else
            for (std::size_t w = 0; w < text.size(); ++w)
                text[w] &= word[w];
    }
    std::vector<std::uint32_t> rows;
    for (std::size_t r = 0; r < detail.rowCount(); ++r) {
        const std::uint32_t id = detail.rowId(r);
        if ((m_words.empty() || hasBit(text, id)) &&
            (!m_valueConditions || matchesValues(index.values(id))))
            rows.push_back(std::uint32_t(r));
    }
    return rows;
}

std::vector<std::uint32_t> matchingRows(const Table& detail, const RowFilter& filter,
                                        const FilterIndex* index) {
    const RowMatcher matcher(filter);
    // The index is used only when it covers this table; otherwise each row is matched from its own
    // cells.
    if (index && index->covers(detail))
        return matcher.matchingRows(detail, *index);
    std::vector<std::uint32_t> rows;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        if (matcher.matches(detail, r))
            rows.push_back(std::uint32_t(r));
    return rows;
}

// Counts and sums money received and paid over the given table positions from the index's values;
// a row with both counts on both sides.
CheckedTotals totalsOf(const Table& detail, std::span<const std::uint32_t> positions,
                       const FilterIndex& index) {
    CheckedTotals totals;
    for (const std::uint32_t position : positions) {
        const RowValues& values = index.values(detail.rowId(position));
        if (values.hasIn) {
            ++totals.inCount;
            totals.inSum += values.in;
        }
        if (values.hasOut) {
            ++totals.outCount;
            totals.outSum += values.out;
        }
    }
    return totals;
}

// Reads a day the user typed: folding makes full-width digits ASCII, then up to three digit runs
// separated by /, -, ., 年, 月 or 日 are taken; any other character, a fourth run or a run of more
// than eight digits gives none.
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
    // A single run is read as yyyymmdd only from 10000101 up; a smaller one fails the test below.
    if (count == 1 && parts[0] >= 10000101) // yyyymmdd in one run
        return isValidDate(parts[0] / 10000, parts[0] / 100 % 100, parts[0] % 100) ? std::optional(parts[0])
                                                                                     : std::nullopt;
    if (count != 3 || !isValidDate(parts[0], parts[1], parts[2]))
        return std::nullopt;
    // y*10000 + m*100 + d, the form dayOfDateText gives, so days compare as plain numbers: month
    // 3, day 5 end in 0305.
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

} // namespace statement
