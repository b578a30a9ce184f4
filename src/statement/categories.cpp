/*
 * Reads and writes the CSV file of 費目 rules and matches detail rows against them. RecordReader
 * splits the text into records; parseCategoryRules maps the header's names to the known columns
 * and turns each later record into a CategoryRule through ruleFromTexts. categoryRulesText writes
 * rules back in a form the reader parses into the same values. CategoryMatcher compiles each
 * rule's words once and returns the index of the first rule a row satisfies, caching answers by
 * the row's raw texts, and Categorizer builds that row subject from the cells and maps the index
 * to a category.
 */
#include "statement/categories.h"

#include "statement/columns.h"
#include "statement/filter.h"
#include "statement/text.h"

#include <algorithm>
#include <array>

namespace statement {

namespace {

// One record of the file: its cells, the line it starts on, and whether its raw text begins
// with "#" (a comment; a quoted "#…" is a value).
struct Record {
    std::vector<std::u16string> cells;
    std::size_t line = 0;
    bool comment = false;
};

// Reads CSV records one at a time: quotes as RFC 4180 has them (a quoted cell may hold commas,
// doubled quotes and line breaks); CR LF, CR and LF end a record.
class RecordReader {
public:
    explicit RecordReader(std::u16string_view text) : m_text(text) {}

    // Returns false only when the text is used up, so a text that ends in a line break yields no
    // trailing empty record.
    bool next(Record& record) {
        if (m_at >= m_text.size())
            return false;
        record.cells.clear();
        record.line = m_line;
        std::size_t first = m_at;
        while (first < m_text.size() && (m_text[first] == u' ' || m_text[first] == u'\u3000'))
            ++first;
        // Comment detection looks at the raw text after leading ASCII and ideographic spaces, so a
        // record whose first cell opens with a quote is never a comment.
        record.comment = first < m_text.size() && m_text[first] == u'#';
        std::u16string cell;
        bool quoted = false;
        while (m_at < m_text.size()) {
            const char16_t c = m_text[m_at++];
            if (quoted) {
                if (c == u'"') {
                    // Inside quotes, a doubled quote is one literal quote and a single quote ends
                    // quoting. Characters after it still join the same cell, so "ab"cd reads as
                    // abcd.
                    if (m_at < m_text.size() && m_text[m_at] == u'"') {
                        cell.push_back(u'"');
                        ++m_at;
                    } else {
                        quoted = false;
                    }
                } else {
                    // A line break inside quotes stays in the cell but still advances the line
                    // count, counting CR LF once, so later errors name the right line.
                    if (c == u'\n' ||
                        (c == u'\r' && !(m_at < m_text.size() && m_text[m_at] == u'\n')))
                        ++m_line;
                    cell.push_back(c);
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                record.cells.push_back(std::move(cell));
                cell.clear();
            } else if (c == u'\r' || c == u'\n') {
                // CR LF is consumed as one break.
                if (c == u'\r' && m_at < m_text.size() && m_text[m_at] == u'\n')
                    ++m_at;
                ++m_line;
                break;
            } else {
                cell.push_back(c);
            }
        }
        // The last cell is always pushed, so every record has at least one cell and a blank line
        // reads as one empty cell. An unclosed quote runs to the end of the text.
        record.cells.push_back(std::move(cell));
        return true;
    }

private:
    std::u16string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_line = 1;
};

// Strips spaces, ideographic spaces, tabs, CR and LF from both ends; blanks inside the text stay.
std::u16string trimmed(std::u16string_view text) {
    std::size_t begin = 0, end = text.size();
    auto blank = [](char16_t c) {
        return c == u' ' || c == u'\u3000' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

// A record whose cells all trim to nothing, such as a blank line or ",,", is skipped like a
// comment.
bool allEmpty(const std::vector<std::u16string>& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::u16string& c) { return trimmed(c).empty(); });
}

// The text is compared after foldForSearch, so any form it folds to 詳細1 or 詳細2 is accepted. Empty
// or 両方 means both fields.
std::optional<RuleField> fieldOf(std::u16string_view text) {
    const std::u16string folded = foldForSearch(text);
    if (folded.empty() || folded == u"両方")
        return RuleField::Both;
    if (folded == u"詳細1")
        return RuleField::Detail1;
    if (folded == u"詳細2")
        return RuleField::Detail2;
    return std::nullopt;
}

// Unlike the field, the side is compared as given: empty or 両方 means both, 入金 or 受入 means
// receipts, and 出金 or 払出 means payments.
std::optional<RuleSide> sideOf(std::u16string_view text) {
    if (text.empty() || text == u"両方")
        return RuleSide::Both;
    if (text == u"入金" || text == u"受入")
        return RuleSide::Receipts;
    if (text == u"出金" || text == u"払出")
        return RuleSide::Payments;
    return std::nullopt;
}

std::u16string quoted(std::u16string_view text) {
    return u"「" + std::u16string(text) + u"」";
}

// Quotes a cell that holds a comma, quote or line break, or has a space or ideographic space at
// either end. A line's first cell is also quoted when it starts with #, so the reader does not
// take the record for a comment; quotes inside are doubled.
void appendCsvCell(std::u16string& out, std::u16string_view cell, bool firstOfLine) {
    const bool needsQuotes =
        cell.find_first_of(u",\"\r\n") != std::u16string_view::npos ||
        (!cell.empty() && (cell.front() == u' ' || cell.back() == u' ' ||
                           cell.front() == u'\u3000' || cell.back() == u'\u3000')) ||
        (firstOfLine && !cell.empty() && cell.front() == u'#');
    if (!needsQuotes) {
        out.append(cell);
        return;
    }
    out.push_back(u'"');
    for (char16_t c : cell) {
        if (c == u'"')
            out.push_back(u'"');
        out.push_back(c);
    }
    out.push_back(u'"');
}

} // namespace

std::u16string describeRulesError(const RulesError& error) {
    if (error.line == 0)
        return error.message;
    return toDecimal(std::int64_t(error.line)) + u"行目: " + error.message;
}

std::vector<std::u16string> ruleWords(std::u16string_view words) {
    // A rule's words have no limit: the file is the user's own, read once.
    return foldedWords(words);
}

// Both becomes an empty cell, which fieldOf reads back as Both, so a written file reads back the
// same.
std::u16string_view ruleFieldText(RuleField field) {
    switch (field) {
    case RuleField::Detail1:
        return u"詳細１";
    case RuleField::Detail2:
        return u"詳細２";
    default:
        return u"";
    }
}

// As with the field, Both is written empty, and sideOf reads empty as Both.
std::u16string_view ruleSideText(RuleSide side) {
    switch (side) {
    case RuleSide::Receipts:
        return u"入金";
    case RuleSide::Payments:
        return u"出金";
    default:
        return u"";
    }
}

// Fills rule step by step and returns the first fault as a message, or nothing when the rule is
// complete. On a fault, rule keeps the fields set before the failing check. A category and at
// least one word are required; field and side may be blank.
std::optional<std::u16string> ruleFromTexts(std::u16string_view category, std::u16string_view words,
                                            std::u16string_view field, std::u16string_view side,
                                            std::u16string_view account, CategoryRule& rule) {
    rule.category = trimmed(category);
    rule.words = trimmed(words);
    rule.account = trimmed(account);
    if (rule.category.empty())
        return u"費目がありません";
    if (ruleWords(rule.words).empty())
        return u"語句がありません";
    const std::u16string fieldText = trimmed(field);
    const auto parsedField = fieldOf(fieldText);
    if (!parsedField)
        return u"項目が" + quoted(fieldText) + u"です（詳細１・詳細２か空欄）";
    rule.field = *parsedField;
    const std::u16string sideText = trimmed(side);
    const auto parsedSide = sideOf(sideText);
    if (!parsedSide)
        return u"入出金が" + quoted(sideText) + u"です（入金・出金か空欄）";
    rule.side = *parsedSide;
    return std::nullopt;
}

// fail clears the rules gathered so far, records the line and message, and returns the result, so
// one bad record rejects the whole file.
RulesParse parseCategoryRules(std::u16string_view text) {
    RulesParse result;
    auto fail = [&](std::size_t line, std::u16string message) {
        result.rules = {};
        result.error = RulesError{line, std::move(message)};
        return result;
    };
    RecordReader reader(text);
    Record record;
    // Where each known column stands (-1: absent), and which columns are kept as they are.
    constexpr std::array<std::u16string_view, 5> Known = {
        RuleCategoryColumn, RuleWordsColumn, RuleFieldColumn, RuleSideColumn, RuleAccountColumn};
    std::array<int, 5> at;
    at.fill(-1);
    std::vector<std::size_t> extraAt;
    bool headerRead = false;
    while (reader.next(record)) {
        if (record.comment || allEmpty(record.cells))
            continue;
        // The first record that is neither a comment nor blank is the header; every later one is a
        // rule.
        if (!headerRead) {
            headerRead = true;
            for (std::size_t c = 0; c < record.cells.size(); ++c) {
                const std::u16string name = trimmed(record.cells[c]);
                const auto known = std::find(Known.begin(), Known.end(), name);
                // Unknown header names become extra columns, remembered by position, and
                // categoryRulesText writes them back.
                if (known == Known.end()) {
                    extraAt.push_back(c);
                    result.rules.extraColumns.push_back(name);
                    continue;
                }
                int& place = at[std::size_t(known - Known.begin())];
                // A known name may appear only once; a second occurrence fails on the header's
                // line.
                if (place >= 0)
                    return fail(record.line, quoted(name) + u"の列が二つあります");
                place = int(c);
            }
            // Only the first two known columns, category and words, are required. A missing field,
            // side or account column reads as blank.
            for (std::size_t k = 0; k < 2; ++k)
                if (at[k] < 0)
                    return fail(record.line, quoted(Known[k]) + u"の列がありません");
            continue;
        }
        // A column absent from the header, or a row shorter than the header, gives an empty cell;
        // cells beyond the header's known columns are not read.
        auto cell = [&](std::size_t k) {
            return at[k] >= 0 && std::size_t(at[k]) < record.cells.size()
                       ? trimmed(record.cells[std::size_t(at[k])])
                       : std::u16string();
        };
        CategoryRule rule;
        if (auto fault = ruleFromTexts(cell(0), cell(1), cell(2), cell(3), cell(4), rule))
            return fail(record.line, std::move(*fault));
        // Extra cells are kept untrimmed, and empty when the row is short, so rule.extra has one
        // entry per extra column.
        for (std::size_t c : extraAt)
            rule.extra.push_back(c < record.cells.size() ? record.cells[c] : std::u16string());
        result.rules.rules.push_back(std::move(rule));
    }
    // A text with no header record returns no rules and never calls fail.
    return result;
}

std::u16string categoryRulesText(const CategoryRules& rules) {
    std::u16string out;
    const std::array<std::u16string_view, 5> known = {
        RuleCategoryColumn, RuleWordsColumn, RuleFieldColumn, RuleSideColumn, RuleAccountColumn};
    // The known columns always head the file, written as they are in a fixed order whatever order
    // they were read in, followed by the extra columns. Lines end in CR LF.
    for (std::size_t k = 0; k < known.size(); ++k) {
        if (k > 0)
            out.push_back(u',');
        out.append(known[k]);
    }
    for (const std::u16string& extra : rules.extraColumns) {
        out.push_back(u',');
        appendCsvCell(out, extra, false);
    }
    out += u"\r\n";
    for (const CategoryRule& rule : rules.rules) {
        // The category is each line's first cell, so a leading # in it is quoted.
        appendCsvCell(out, rule.category, true);
        for (std::u16string_view cell :
             {std::u16string_view(rule.words), ruleFieldText(rule.field), ruleSideText(rule.side),
              std::u16string_view(rule.account)}) {
            out.push_back(u',');
            appendCsvCell(out, cell, false);
        }
        for (std::size_t e = 0; e < rules.extraColumns.size(); ++e) {
            out.push_back(u',');
            // A rule with fewer extra values than extra columns is padded with empty cells, so
            // every line has the header's width.
            appendCsvCell(out, e < rule.extra.size() ? std::u16string_view(rule.extra[e]) : u"",
                          false);
        }
        out += u"\r\n";
    }
    return out;
}

// Collects the distinct non-empty accounts of rules whose category folds to foldedCategory, in
// rule order, joined by ・. Accounts are compared as written, not folded.
std::u16string categoryAccounts(const CategoryRules& rules, std::u16string_view foldedCategory) {
    std::vector<std::u16string_view> seen;
    std::u16string out, folded;
    for (const CategoryRule& rule : rules.rules) {
        folded.clear();
        appendSearchText(folded, rule.category);
        if (folded != foldedCategory || rule.account.empty() ||
            std::find(seen.begin(), seen.end(), rule.account) != seen.end())
            continue;
        if (!seen.empty())
            out += u"・";
        out.append(rule.account);
        seen.push_back(rule.account);
    }
    return out;
}

// The compiled rules keep the rules' order, so match returns an index into rules.rules.
CategoryMatcher::CategoryMatcher(const CategoryRules& rules) {
    m_rules.reserve(rules.rules.size());
    for (const CategoryRule& rule : rules.rules)
        m_rules.push_back({ruleWords(rule.words), rule.field, rule.side});
}

// Folds both detail texts into reused buffers; m_both joins them with a line break for rules that
// search both fields.
void CategoryMatcher::fold(const RuleSubject& subject) const {
    m_one.clear();
    appendSearchText(m_one, subject.detail1);
    m_two.clear();
    appendSearchText(m_two, subject.detail2);
    m_both.assign(m_one);
    m_both.push_back(u'\n');
    m_both.append(m_two);
}

// A Receipts rule needs a non-empty received cell and a Payments rule a non-empty paid one. After
// that, each word must occur somewhere in the chosen text, in any order.
bool CategoryMatcher::test(const Compiled& rule, const RuleSubject& subject) const {
    if ((rule.side == RuleSide::Receipts && !subject.received) ||
        (rule.side == RuleSide::Payments && !subject.paid))
        return false;
    const std::u16string& text = rule.field == RuleField::Detail1   ? m_one
                                 : rule.field == RuleField::Detail2 ? m_two
                                                                    : m_both;
    for (const std::u16string& word : rule.words)
        if (text.find(word) == std::u16string::npos)
            return false;
    return true;
}

// The first rule that passes wins, so earlier rules take priority; -1 means none passed.
int CategoryMatcher::match(const RuleSubject& subject) const {
    if (m_rules.empty())
        return -1;
    constexpr std::size_t SeenLimit = 1 << 16;
    m_key.assign(subject.detail1);
    m_key.push_back(u'\n');
    m_key.append(subject.detail2);
    // The cache key is the raw texts plus a digit for the sides: received adds 1 and paid adds 2,
    // so a row with both gets "3".
    m_key.push_back(char16_t(u'0' + (subject.received ? 1 : 0) + (subject.paid ? 2 : 0)));
    if (const auto it = m_seen.find(m_key); it != m_seen.end())
        return it->second;
    fold(subject);
    int found = -1;
    for (std::size_t i = 0; i < m_rules.size() && found < 0; ++i)
        if (test(m_rules[i], subject))
            found = int(i);
    // At 65,536 entries the whole cache is dropped rather than trimmed, and then the new answer is
    // stored.
    if (m_seen.size() >= SeenLimit)
        m_seen.clear();
    m_seen.emplace(m_key, found);
    return found;
}

// Tests one rule directly, bypassing the cache; an index past the last rule gives false.
bool CategoryMatcher::matches(std::size_t index, const RuleSubject& subject) const {
    if (index >= m_rules.size())
        return false;
    fold(subject);
    return test(m_rules[index], subject);
}

// A side counts as present when its cell is non-empty.
int Categorizer::ruleOf(std::span<const std::u16string_view> cells) const {
    return m_matcher.match({cellIn(cells, DetailColumn::Detail1),
                            cellIn(cells, DetailColumn::Detail2),
                            !cellIn(cells, DetailColumn::Received).empty(),
                            !cellIn(cells, DetailColumn::Paid).empty()});
}

std::u16string_view Categorizer::categoryOf(std::span<const std::u16string_view> cells) const {
    // The index is taken into m_rules.rules, so it relies on the matcher having been built from
    // those same rules. No match gives Uncategorized.
    const int rule = ruleOf(cells);
    return rule < 0 ? Uncategorized
                    : std::u16string_view(m_rules.rules[std::size_t(rule)].category);
}

} // namespace statement
