// Texts written for other programs: the formula guard, the cuts between characters, the
// counterparty and 摘要 of a transaction.
#include "statement_fixture.h"

#include "statement/export_text.h"
#include "statement/journal_export.h"

#include <gtest/gtest.h>

#include <string>

using fixture::u8;

namespace {

using statement::ByteMeasure;

// A leading =, +, -, @, TAB or CR marks a formula, unless a sign is followed by a plain number
// with optional comma groups and a decimal part ("-1,234", "+5", "-12.5"). "-1." and "-1,234円" are
// not plain numbers, so they are flagged. A leading space, the full-width ＝, or a sign later in
// the text is not flagged, and the empty text is not.
TEST(FormulaGuard, TextsASpreadsheetWouldRunAndNumbersItWouldNot) {
    const struct {
        std::u16string_view text;
        bool formula;
    } cases[] = {
        {u"=1+1", true},       {u"=HYPERLINK(\"http://x\")", true},
        {u"+81-3-1234", true}, {u"-x", true},
        {u"-", true},          {u"+", true},
        {u"@SUM(A1)", true},   {u"\tx", true},
        {u"\rx", true},        {u"-1,234", false},
        {u"+5", false},        {u"-12.5", false},
        {u"-1.", true},        {u"-1,234円", true},
        {u"", false},          {u"振込 =1+1", false},
        {u" =1", false},       {u"＝1+1", false}, // a full-width sign: no spreadsheet runs it
        {u"1=1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement::looksLikeFormula(c.text), c.formula) << u8(c.text);
}

// The guard comes first, then quoting decides on the guarded text. "=A1;B1" is quoted only when
// ';' is the separator. "-1,234" stays bare with ';' because its comma no longer needs quoting.
TEST(FormulaGuard, CsvFieldsGuardedThenQuoted) {
    const struct {
        std::u16string_view text;
        char16_t separator;
        std::u16string_view field;
    } cases[] = {
        {u"=1+1", u',', u"'=1+1"},
        {u"=A1,B1", u',', u"\"'=A1,B1\""},
        {u"=A1;B1", u';', u"\"'=A1;B1\""},
        {u"=A1;B1", u',', u"'=A1;B1"},
        {u"say \"hi\"", u',', u"\"say \"\"hi\"\"\""},
        {u"-1,234", u';', u"-1,234"},
        {u"ミナモリ", u',', u"ミナモリ"},
    };
    for (const auto& c : cases) {
        std::u16string out;
        statement::appendCsvField(out, c.text, c.separator);
        EXPECT_EQ(out, c.field) << u8(c.text);
    }
}

// Concatenates unit times times, so repeated(u"ア", 100) gives 100 units.
std::u16string repeated(std::u16string_view unit, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// cutText keeps the longest start within both limits, cutting only between characters. Pairs: each
// 𠮷 is two units and four bytes, so 96 bytes hold 24 of them, which is 48 units. Over: 31 あ take
// 93 bytes and the pair would make 97, so the cut is at 31 units. Mixed: 29 あ plus one pair make
// 30 characters in 31 units. Marks: 31 ｱ take 93 bytes, and ﾃﾞ would add 6, so both go. Lone
// surrogates count as three bytes each, so 6 bytes hold two.
TEST(CutText, BetweenCharactersWithinCharactersAndBytes) {
    const std::u16string hundred = repeated(u"ア", 100);
    const std::u16string pairs = repeated(u"\U00020BB7", 40); // 𠮷: a surrogate pair, four bytes
    const std::u16string over = repeated(u"あ", 31) + u"\U00020BB7"; // 93 bytes, then four
    const std::u16string mixed = repeated(u"あ", 29) + u"\U00020BB7\U00020BB7";
    const std::u16string marks = repeated(u"ｱ", 31) + u"ﾃﾞﾝｷ";
    const struct {
        const char* name;
        std::u16string_view text;
        std::size_t characters;
        std::size_t bytes;
        ByteMeasure measure;
        std::u16string_view cut;
    } cases[] = {
        {"100 characters to 32", hundred, 32, 96, ByteMeasure::Utf8,
         std::u16string_view(hundred).substr(0, 32)},
        {"short stays whole", u"カ）ミナモリ", 32, 96, ByteMeasure::Utf8, u"カ）ミナモリ"},
        {"pairs: 96 bytes hold 24", pairs, 32, 96, ByteMeasure::Utf8,
         std::u16string_view(pairs).substr(0, 48)},
        {"a pair that would pass 96 bytes goes whole", over, 32, 96, ByteMeasure::Utf8,
         std::u16string_view(over).substr(0, 31)},
        {"a pair at the character limit goes whole", mixed, 30, 200, ByteMeasure::Utf8,
         std::u16string_view(mixed).substr(0, 31)},
        {"a sound mark stays with its kana", marks, 32, 96, ByteMeasure::Utf8,
         std::u16string_view(marks).substr(0, 31)},
        {"a lone surrogate counts as U+FFFD", u"\xD800\xD800\xD800", 32, 6, ByteMeasure::Utf8,
         u"\xD800\xD800"},
        {"Shift-JIS: full width two bytes", u"普通預金普通預金普通預金普通預金", 100, 24,
         ByteMeasure::ShiftJis, u"普通預金普通預金普通預金"},
        {"Shift-JIS: half-width kana one byte", u"ﾐﾅﾓﾘABCあい", 100, 10, ByteMeasure::ShiftJis,
         u"ﾐﾅﾓﾘABCあ"},
        {"Shift-JIS: a character never halved", u"ABCあ", 100, 4, ByteMeasure::ShiftJis, u"ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement::cutText(c.text, c.characters, c.bytes, c.measure), c.cut) << c.name;
}

// counterpartyOf trims its second text and falls back to the trimmed first when the second is
// blank. appendSummary joins the trimmed kind and the counterparty with one space, or adds the
// counterparty alone when the kind is empty.
TEST(TransactionTexts, CounterpartyAndSummary) {
    EXPECT_EQ(statement::counterpartyOf(u"振込", u" カ）ミナモリ "), u"カ）ミナモリ");
    EXPECT_EQ(statement::counterpartyOf(u" カード ", u" "), u"カード");
    std::u16string summary;
    statement::appendSummary(summary, u" 振込 ", u"カ）ミナモリ");
    EXPECT_EQ(summary, u"振込 カ）ミナモリ");
    summary.clear();
    statement::appendSummary(summary, u"", u"カ）ミナモリ");
    EXPECT_EQ(summary, u"カ）ミナモリ");
}

} // namespace
