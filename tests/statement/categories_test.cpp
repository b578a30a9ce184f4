/*
 * Tests reading a category rules file, picking the 費目 for a statement row, writing rules back as
 * text, and building month tables from a detail Table. parseCategoryRules returns a RulesParse
 * holding either rules or an error with its line and message. A CategoryMatcher built from those
 * rules gives the index of the first matching rule. The month tests fill a Table with seven-cell
 * rows and pass a GroupText callback that maps a row id to its group name; BuildCategoryMonths,
 * checkCategoryMonth and monthlyGroupPayments group rows through that callback.
 */
#include "statement/breakdown.h"
#include "statement/categories.h"
#include "statement/table.h"

#include <gtest/gtest.h>

namespace {

using namespace statement;

// The 費目 the rules give a row, or 未分類.
std::u16string categoryOf(const RulesParse& parsed, const RuleSubject& row) {
    // The matcher is rebuilt on each call. A negative index means no rule matched and maps to
    // Uncategorized, which the cases expect to be 未分類.
    const CategoryMatcher matcher(parsed.rules);
    const int i = matcher.match(row);
    return i < 0 ? std::u16string(Uncategorized) : parsed.rules.rules[std::size_t(i)].category;
}

// A test name from a case's own name.
template <typename Info> std::string caseName(const Info& info) {
    // gtest accepts only letters, digits and underscores in parameter names, so "word in detail2"
    // becomes "word_in_detail2". The cast avoids passing a negative char to isalnum, which is
    // undefined.
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// In every case the 詳細１ text comes first in row and the 詳細２ text second. Of the two flags, the
// first marks a receipt and the second a payment: 受入 matches only {true, false}.
struct MatchCase {
    const char* name;
    std::u16string_view file;
    RuleSubject row;
    std::u16string_view expected;
};

class RuleMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(RuleMatch, GivesTheFirstMatchingRulesCategory) {
    const MatchCase& c = GetParam();
    const RulesParse parsed = parseCategoryRules(c.file);
    // ASSERT stops the case so that matching never runs on a file that failed to parse.
    ASSERT_FALSE(parsed.error) << std::string(c.name);
    EXPECT_EQ(categoryOf(parsed, c.row), c.expected);
}

constexpr std::u16string_view Utilities = u"費目,語句\r\n光熱費,東京電力\r\n";

// 「まる」 matches 「マル」, so folding also joins hiragana with katakana. The hyphen in ｸﾞﾛ-ﾊﾞﾙ matches
// the long vowel in グローバル, and ﾘﾖｳｷﾝ matches リョウキン because small kana fold to full size. In the
// no-spanning case, joining カード and カード would give カードカード, which contains ドカー; the rule still
// fails because each text is searched on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleMatch,
    testing::Values(
        MatchCase{"word in detail2",
                  Utilities,
                  {u"自払", u"トウキヨウデンリヨク 東京電力", false, true},
                  u"光熱費"},
        MatchCase{"no rule matches", Utilities, {u"自払", u"ＮＨＫ", false, true}, u"未分類"},
        // Every word must occur, in any order.
        MatchCase{"all words",
                  u"費目,語句\n食費,スーパー　まる\n",
                  {u"カード", u"マルスーパー", false, true},
                  u"食費"},
        MatchCase{"one word missing",
                  u"費目,語句\n食費,スーパー まる やま\n",
                  {u"カード", u"マルスーパー", false, true},
                  u"未分類"},
        // Folded as the search folds: width, case, half-width katakana, small kana, long vowel.
        MatchCase{"half-width kana and long vowel",
                  u"費目,語句\n通信費,グローバル\n",
                  {u"", u"ｸﾞﾛ-ﾊﾞﾙﾂｳｼﾝ", false, true},
                  u"通信費"},
        MatchCase{
            "width and case", u"費目,語句\n現金,atm\n", {u"ＡＴＭ", u"", false, true}, u"現金"},
        MatchCase{"small kana",
                  u"費目,語句\n手数料,リョウキン\n",
                  {u"ﾘﾖｳｷﾝ", u"", false, true},
                  u"手数料"},
        // 項目 limits where the words are looked for.
        MatchCase{"field detail1 only",
                  u"費目,語句,項目\n振替,振替,詳細１\n",
                  {u"カード", u"振替先", false, true},
                  u"未分類"},
        MatchCase{"field detail2",
                  u"費目,語句,項目\n振替,振替,詳細２\n",
                  {u"カード", u"振替先", false, true},
                  u"振替"},
        MatchCase{"field half-width digit",
                  u"費目,語句,項目\n振替,振替,詳細2\n",
                  {u"", u"振替", false, true},
                  u"振替"},
        // Both texts are searched, but a word never spans the two.
        MatchCase{"both texts, no spanning",
                  u"費目,語句\nX,ドカー\n",
                  {u"カード", u"カード", false, true},
                  u"未分類"},
        // 入出金 limits the side; 受入/払出 mean the same.
        MatchCase{"side receipts",
                  u"費目,語句,入出金\n給与,カブシキ,入金\n",
                  {u"振込", u"カブシキガイシヤ", false, true},
                  u"未分類"},
        MatchCase{"side receipts synonym",
                  u"費目,語句,入出金\n給与,カブシキ,受入\n",
                  {u"振込", u"カブシキガイシヤ", true, false},
                  u"給与"},
        MatchCase{"side payments synonym",
                  u"費目,語句,入出金\n支払,カブシキ,払出\n",
                  {u"振込", u"カブシキガイシヤ", false, true},
                  u"支払"},
        // The first matching rule wins, whatever comes after it.
        MatchCase{"first rule wins",
                  u"費目,語句\n電気,電力\n光熱費,東京\n",
                  {u"", u"東京電力", false, true},
                  u"電気"},
        MatchCase{"later rule when first fails",
                  u"費目,語句\n電気,ガス\n光熱費,東京\n",
                  {u"", u"東京電力", false, true},
                  u"光熱費"},
        // Columns in any order, unknown ones ignored; comments and empty lines skipped.
        MatchCase{"column order and unknown columns",
                  u"メモ,語句,勘定科目,費目\r\nなんでも,ＮＨＫ,通信費,受信料\r\n",
                  {u"", u"ＮＨＫ", false, true},
                  u"受信料"},
        MatchCase{"comments and empty lines",
                  u"# 自分用のルール\n\n費目,語句\n,\n#食費,スーパー\n家賃,ヤチン\n\n",
                  {u"", u"スーパー", false, true},
                  u"未分類"},
        MatchCase{"quoted cells",
                  u"費目,語句\n\"家賃,管理費\",\"ヤチン\"\n",
                  {u"", u"ﾔﾁﾝ", false, true},
                  u"家賃,管理費"}),
    caseName<testing::TestParamInfo<MatchCase>>);

// line is the 1-based line of the file where the fault lies; comment lines, blank lines and line
// breaks inside quotes all count.
struct ErrorCase {
    const char* name;
    std::u16string_view file;
    std::size_t line;
    std::u16string_view message;
};

class RuleError : public testing::TestWithParam<ErrorCase> {};

TEST_P(RuleError, NamesTheLineAndTheFault) {
    const ErrorCase& c = GetParam();
    const RulesParse parsed = parseCategoryRules(c.file);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, c.line);
    EXPECT_EQ(parsed.error->message, c.message);
    // Any error discards the whole file, even rules that parsed before the faulty line.
    EXPECT_TRUE(parsed.rules.empty()) << "a broken file gives no rules at all";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleError,
    testing::Values(
        ErrorCase{"no category column", u"語句,項目\nデンキ,\n", 1, u"「費目」の列がありません"},
        ErrorCase{"no words column", u"# comment\n費目,勘定科目\n光熱費,水道光熱費\n", 2,
                  u"「語句」の列がありません"},
        ErrorCase{"column twice", u"費目,語句,費目\n", 1, u"「費目」の列が二つあります"},
        ErrorCase{"empty category", u"費目,語句\n食費,スーパー\n\n ,デンキ\n", 4,
                  u"費目がありません"},
        ErrorCase{"empty words", u"費目,語句\n食費,　 \n", 2, u"語句がありません"},
        ErrorCase{"unknown field", u"費目,語句,項目\n食費,スーパー,詳細３\n", 2,
                  u"項目が「詳細３」です（詳細１・詳細２か空欄）"},
        ErrorCase{"unknown side", u"費目,語句,入出金\r\n食費,スーパー,両替\r\n", 2,
                  u"入出金が「両替」です（入金・出金か空欄）"},
        // A quoted line break counts as a line of the file.
        ErrorCase{"line after a quoted break", u"費目,語句\n\"食\n費\",スーパー\n家賃,\n", 4,
                  u"語句がありません"}),
    caseName<testing::TestParamInfo<ErrorCase>>);

TEST(CategoryRules, DescribesAnErrorWithItsLine) {
    // A line of 0 means no line is known, so only the message is returned; otherwise it is
    // prefixed as "N行目: ".
    EXPECT_EQ(describeRulesError({3, u"費目がありません"}), u"3行目: 費目がありません");
    EXPECT_EQ(describeRulesError({0, u"読めません"}), u"読めません");
}

TEST(CategoryRules, AnEmptyFileHasNoRulesAndNoError) {
    // An empty file, a lone line break, a comment only, or a header only (below) all give no rules
    // and no error.
    for (std::u16string_view file : {u"", u"\r\n", u"# nothing yet\n"}) {
        const RulesParse parsed = parseCategoryRules(file);
        EXPECT_FALSE(parsed.error);
        EXPECT_TRUE(parsed.rules.empty());
    }
    const RulesParse headerOnly = parseCategoryRules(u"費目,語句\r\n");
    EXPECT_FALSE(headerOnly.error);
    EXPECT_TRUE(headerOnly.rules.empty());
}

// What the program writes reads back as the same rules, the kept columns included, and a
// value that looks like a comment or holds a comma survives.
TEST(CategoryRules, WrittenTextReadsBackTheSame) {
    // The input puts an unknown メモ column first, pads スーパー with spaces, uses the synonym 払出 and
    // leaves 項目 empty.
    const RulesParse parsed = parseCategoryRules(u"メモ,費目,語句,入出金,項目,勘定科目\n"
                                                 u"月払い,光熱費,東京電力,出金,詳細２,水道光熱費\n"
                                                 u",\"#1,食費\", スーパー ,払出,,\n");
    ASSERT_FALSE(parsed.error);
    const std::u16string text = categoryRulesText(parsed.rules);
    // The written text puts the known columns in a fixed order, then the kept extra columns, with
    // CRLF endings. Values are trimmed and 払出 is written as 出金. The value #1,食費 is quoted, so on
    // reading it back it is neither split at the comma nor taken for a comment.
    EXPECT_EQ(text, u"費目,語句,項目,入出金,勘定科目,メモ\r\n"
                    u"光熱費,東京電力,詳細２,出金,水道光熱費,月払い\r\n"
                    u"\"#1,食費\",スーパー,,出金,,\r\n");
    const RulesParse again = parseCategoryRules(text);
    ASSERT_FALSE(again.error);
    ASSERT_EQ(again.rules.rules.size(), 2u);
    EXPECT_EQ(again.rules.rules[1].category, u"#1,食費");
    // The first row's columns arrive under their own names even though they were written in a
    // different order.
    EXPECT_EQ(again.rules.rules[0].field, RuleField::Detail2);
    EXPECT_EQ(again.rules.rules[0].side, RuleSide::Payments);
    EXPECT_EQ(again.rules.rules[0].account, u"水道光熱費");
    EXPECT_EQ(again.rules.extraColumns, std::vector<std::u16string>{u"メモ"});
    EXPECT_EQ(again.rules.rules[0].extra, std::vector<std::u16string>{u"月払い"});
}

} // namespace

namespace {

// A year by month and 費目, from a detail table whose 費目 come from its 詳細２.
TEST(CategoryMonths, SumsEachMonthAndAveragesOverTheYearsMonths) {
    // Cells are the date, a number, the receipt amount, the payment amount, two texts with 詳細２ at
    // index 5, and the balance. Balances move with the amounts: 8,500 + 200,000 = 208,500.
    Table detail(RecordFieldCount);
    const std::u16string_view rows[][7] = {
        {u"2023/12/30(土)", u"202312300000001", u"", u"999", u"カード", u"食費", u"1,000"},
        {u"2024/01/05(金)", u"202401050000001", u"", u"1,000", u"カード", u"食費", u"9,000"},
        {u"2024/01/20(土)", u"202401200000001", u"", u"500", u"カード", u"食費", u"8,500"},
        {u"2024/03/01(金)", u"202403010000001", u"200,000", u"", u"給与", u"給与", u"208,500"},
        {u"2024/03/10(日)", u"202403100000001", u"", u"3,000", u"料金", u"光熱費", u"205,500"},
    };
    for (const auto& cells : rows)
        detail.appendRow(std::span<const std::u16string_view>(cells, 7));
    // Finds the row by its id and returns its 詳細２ text as the group.
    const GroupText groupOf = [&](std::uint32_t id) {
        std::size_t r = 0;
        while (detail.rowId(r) != id)
            ++r;
        return rows[r][5];
    };
    // Here yearsOf lists the distinct years of the rows in ascending order.
    EXPECT_EQ(yearsOf(detail), (std::vector<int>{2023, 2024}));

    Table table;
    std::vector<std::u16string> keys;
    BuildCategoryMonths(detail, groupOf, 2024, table, &keys);
    ASSERT_EQ(table.rowCount(), 3u);
    // Each row is the name, twelve month cells, the total and the average. The months after March,
    // the statement's last month in 2024, are empty rather than 0.
    auto row = [&](std::size_t r) {
        std::vector<std::u16string> cells;
        for (std::size_t c = 0; c < table.cellCount(); ++c)
            cells.push_back(table.cell(r, c).str());
        return cells;
    };
    using Cells = std::vector<std::u16string>;
    // January to March: the months the statement reaches in 2024.
    EXPECT_EQ(row(0),
              (Cells{u"光熱費", u"0", u"0", u"3,000", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"3,000", u"1,000"}));
    // The December 2023 amount of 999 is left out of 2024. January gives 1,000 + 500 = 1,500, and
    // the average is 1,500 / 3 months reached = 500.
    EXPECT_EQ(row(1),
              (Cells{u"食費", u"1,500", u"0", u"0", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"1,500", u"500"}));
    // A receipt group is named with （受入） in the table but appears plainly in keys. Its average,
    // 200,000 / 3 = 66,666.67, is written rounded as 66,667.
    EXPECT_EQ(row(2), (Cells{u"給与（受入）", u"0", u"0", u"200,000", u"", u"", u"", u"", u"", u"", u"", u"", u"",
                             u"200,000", u"66,667"}));
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"光熱費", u"食費", u"給与"}));
    // Caption 0 heads the name column, so caption 1 is January.
    EXPECT_EQ(categoryMonthCaptions()[1], u"1月");

    // A cell's rows: 食費 in January 2024 only, not December 2023's.
    EXPECT_EQ(checkCategoryMonth(detail, groupOf, keys[1], 2024, 1), std::optional<std::size_t>(1));
    std::vector<bool> ticked;
    for (std::size_t r = 0; r < detail.rowCount(); ++r)
        ticked.push_back(detail.checked(r));
    EXPECT_EQ(ticked, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(checkCategoryMonth(detail, groupOf, keys[1], 2024, 2), std::nullopt);
}

} // namespace

namespace {

// Each month's payments by 費目: the largest groups by name, the rest summed as その他, a
// month without payments of a group 0, groups that only received left out.
TEST(CategoryMonths, StacksEachMonthsPaymentsByTheLargestGroups) {
    Table detail(RecordFieldCount);
    std::vector<std::u16string> groupTexts;
    // Only the date and the amount columns vary; each row's group is held apart, in append order,
    // for groupOf.
    auto add = [&](std::u16string_view date, std::u16string_view in, std::u16string_view out,
                   std::u16string group) {
        const std::u16string_view cells[7] = {date, u"1", in, out, u"", u"", u"0"};
        detail.appendRow(std::span<const std::u16string_view>(cells, 7));
        groupTexts.push_back(std::move(group));
    };
    add(u"2024/02/01(木)", u"", u"5,000", u"食費");
    add(u"2024/01/05(金)", u"", u"1,000", u"食費");
    add(u"2024/01/06(土)", u"", u"3,000", u"家賃");
    add(u"2024/02/07(水)", u"", u"400", u"本");
    add(u"2024/03/08(金)", u"", u"300", u"服");
    add(u"2024/03/09(土)", u"300,000", u"", u"給与");
    // Group texts are compared as written, so this half-width spelling does not join 食費.
    add(u"2024/03/10(日)", u"", u"2,000", u"ｼｮｸﾋ"); // its own spelling, its own group
    // Indexing groupTexts by id relies on row ids following append order from 0.
    const GroupText groupOf = [&](std::uint32_t id) { return std::u16string_view(groupTexts[id]); };

    // Payment totals: 食費 6,000, 家賃 3,000, ｼｮｸﾋ 2,000, 本 400 and 服 300. With room for two groups,
    // the rest go to その他: 400 in February and 300 + 2,000 = 2,300 in March. 給与 only received, so
    // it is left out.
    const MonthlyGroupPayments two = monthlyGroupPayments(detail, groupOf, 2);
    EXPECT_EQ(two.months, (std::vector<int>{202401, 202402, 202403}));
    EXPECT_EQ(two.names, (std::vector<std::u16string>{u"食費", u"家賃", u"その他"}));
    using Amounts = std::vector<std::int64_t>;
    ASSERT_EQ(two.amounts.size(), 3u);
    // amounts is indexed by group, then by month. The months come out ascending even though
    // February's row was added first.
    EXPECT_EQ(two.amounts[0], (Amounts{1000, 5000, 0}));
    EXPECT_EQ(two.amounts[1], (Amounts{3000, 0, 0}));
    EXPECT_EQ(two.amounts[2], (Amounts{0, 400, 2300}));

    // Room for every group: no その他.
    const MonthlyGroupPayments all = monthlyGroupPayments(detail, groupOf, 7);
    // Names follow their totals from largest to smallest, and 7 is more than the 5 paying groups.
    EXPECT_EQ(all.names, (std::vector<std::u16string>{u"食費", u"家賃", u"ｼｮｸﾋ", u"本", u"服"}));

    // A table with no rows gives no months; the group limit is left to its default here.
    EXPECT_TRUE(monthlyGroupPayments(Table(RecordFieldCount), groupOf).months.empty());
}

} // namespace

