// 費目: the user's own words for where money goes. A rules file names, for each 費目, the words
// a transaction's text must hold; the first rule in file order that matches a row gives its 費目,
// and a row no rule matches is 未分類.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace statement {

inline constexpr std::u16string_view Uncategorized = u"未分類";

// The columns a rules file's first line may name, in the order the program writes them.
inline constexpr std::u16string_view RuleCategoryColumn = u"費目";
inline constexpr std::u16string_view RuleWordsColumn = u"語句";
inline constexpr std::u16string_view RuleFieldColumn = u"項目";
inline constexpr std::u16string_view RuleSideColumn = u"入出金";
inline constexpr std::u16string_view RuleAccountColumn = u"勘定科目";

enum class RuleField { Both, Detail1, Detail2 };
enum class RuleSide { Both, Receipts, Payments };

struct CategoryRule {
    std::u16string category; // 費目
    std::u16string words;    // 語句 as the user wrote it: words separated by spaces
    RuleField field = RuleField::Both;
    RuleSide side = RuleSide::Both;
    std::u16string account; // 勘定科目; may be empty
    // The values of the file's other columns, by the file's column order among them, kept so
    // that a file the program writes back loses nothing.
    std::vector<std::u16string> extra;
};

struct CategoryRules {
    std::vector<CategoryRule> rules;
    std::vector<std::u16string> extraColumns; // captions of the columns the program does not use

    bool empty() const { return rules.empty(); }
};

struct RulesError {
    std::size_t line = 0; // 1-based line of the file; 0 for the file as a whole
    std::u16string message;
};

// "N行目: message", or the message alone for the file as a whole.
std::u16string describeRulesError(const RulesError& error);

struct RulesParse {
    CategoryRules rules;
    std::optional<RulesError> error; // rules is empty when set
};

// Reads a rules file's decoded text (CSV with quotes as RFC 4180 has them; any line break).
// The first line that is neither empty nor a comment names the columns; empty lines and lines
// whose first cell begins with "#" are skipped.
RulesParse parseCategoryRules(std::u16string_view text);

// A rule from the texts of its cells, trimmed, as a file's line gives them; the fault's
// wording when they make none.
std::optional<std::u16string> ruleFromTexts(std::u16string_view category, std::u16string_view words,
                                            std::u16string_view field, std::u16string_view side,
                                            std::u16string_view account, CategoryRule& rule);

// The text of a rules file as the program writes it: the known columns, then the kept ones,
// CR LF after every line. (The byte-order mark is the file writer's.)
std::u16string categoryRulesText(const CategoryRules& rules);

// The words of a 語句, folded as the search folds and without spaces; empty ones dropped.
std::vector<std::u16string> ruleWords(std::u16string_view words);

// "詳細１"/"詳細２"/"" and "入金"/"出金"/"" as the program writes them.
std::u16string_view ruleFieldText(RuleField field);
std::u16string_view ruleSideText(RuleSide side);

// The 勘定科目 of the rules of one 費目, `foldedCategory` folded as the breakdown folds its
// groups; several different ones joined by "・", in rule order.
std::u16string categoryAccounts(const CategoryRules& rules, std::u16string_view foldedCategory);

// What a rule looks at in a transaction.
struct RuleSubject {
    std::u16string_view detail1;
    std::u16string_view detail2;
    bool received = false; // the row has money received
    bool paid = false;     // the row has money paid
};

// Finds the first matching rule of a set. Folding a row's texts is the costly part, so it is
// done once per row, whatever the number of rules.
class CategoryMatcher {
public:
    CategoryMatcher() = default;
    explicit CategoryMatcher(const CategoryRules& rules);

    // The index of the first rule that matches, or -1.
    int match(const RuleSubject& subject) const;
    // Whether rule `index` matches.
    bool matches(std::size_t index, const RuleSubject& subject) const;
    std::size_t ruleCount() const { return m_rules.size(); }

private:
    struct Compiled {
        std::vector<std::u16string> words;
        RuleField field;
        RuleSide side;
    };
    void fold(const RuleSubject& subject) const;
    bool test(const Compiled& rule, const RuleSubject& subject) const;

    std::vector<Compiled> m_rules;
    // The folded texts of the row being matched: 詳細１, 詳細２, and both joined by a line break
    // (which no word holds, so that a word never spans the two).
    mutable std::u16string m_one, m_two, m_both;
    // A statement repeats its texts (the same shop, the same card, month after month): the
    // answer for texts and sides met before, so that a row is folded and tried against every
    // rule only once per kind. Measured on a generated 100,000-row statement with 50 rules:
    // the rules' share of `detail` fell from about 0.5x to well under 0.25x. Cleared when it
    // grows large, so that memory stays bounded whatever the file holds.
    mutable std::unordered_map<std::u16string, int> m_seen;
    mutable std::u16string m_key;
};

// A set of rules ready to give each detail row its 費目.
class Categorizer {
public:
    Categorizer() = default;
    explicit Categorizer(CategoryRules rules) : m_rules(std::move(rules)), m_matcher(m_rules) {}
    Categorizer(const Categorizer& other) : Categorizer(other.m_rules) {}
    Categorizer& operator=(const Categorizer& other) {
        m_rules = other.m_rules;
        m_matcher = CategoryMatcher(m_rules);
        return *this;
    }

    // Rules are in force: there is at least one.
    bool active() const { return !m_rules.empty(); }
    const CategoryRules& rules() const { return m_rules; }

    // The rule a detail row (its seven cells) falls under, or -1.
    int ruleOf(std::span<const std::u16string_view> cells) const;
    // Its 費目, 未分類 when no rule claims it.
    std::u16string_view categoryOf(std::span<const std::u16string_view> cells) const;

private:
    CategoryRules m_rules;
    CategoryMatcher m_matcher;
};

} // namespace statement
