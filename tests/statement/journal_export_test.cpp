// Journal entries for 弥生会計 and HomeBank: each transaction one line of the program's form,
// the statement's account on one side and the booked 勘定科目 on the other.
#include "statement_fixture.h"

#include "statement/book_export.h"
#include "statement/journal_export.h"
#include "statement/loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using fixture::u16;
using fixture::u8;

namespace {

// One statement record, the Booking the booking callback returns for it, and the single data line
// each format must produce; the first Booking text lands in the HomeBank category column, the
// second is the 勘定科目.
struct JournalCase {
    const char* name;
    std::string record;         // as the bank writes it
    statement::Booking booking; // what the rules say of it
    std::string yayoi;          // its line of 弥生インポート形式, before CR LF
    std::string homeBank;       // its line of HomeBank's CSV, before CR LF
};

// Lets gtest name each parameter by its case name instead of dumping the whole struct.
void PrintTo(const JournalCase& c, std::ostream* os) {
    *os << c.name;
}

class JournalRows : public testing::TestWithParam<JournalCase> {};

// Repeats text n times; n of zero or less gives an empty string.
std::string times(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// The lines of one export of the case's statement, in UTF-8.
std::vector<std::string> exportLines(const JournalCase& c, statement::BookFormat format,
                                     const statement::JournalOptions& journal) {
    // The fixture wraps the single record in a complete statement, so only the record's row
    // reaches the writer.
    const statement::LoadResult load =
        statement::loadStatement(u16(fixture::statementText({c.record})));
    EXPECT_TRUE(load.ok());
    const statement::BookHeader header =
        statement::bookHeaderOf(load.headerCaptions, load.headerCells);
    std::string text;
    std::string encoded;
    // The encoder returns a view into the shared string encoded, which its next call overwrites,
    // so the writer has to use each piece before asking for another.
    statement::writeBook(
        load.detail, {}, format, header, {},
        [&](std::u16string_view piece) -> std::string_view {
            return encoded = statement::toUtf8(piece);
        },
        [&](std::string_view bytes) { text += bytes; }, journal);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CR LF only; text after the last CR LF is left unconsumed, which the next check
    // catches.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // start reaches the end only when the text is empty or its last line ends in CR LF.
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

// The same booking feeds both formats: BookFormat::Yayoi writes no heading, so its output is the
// one data line, while BookFormat::HomeBank writes its semicolon heading first.
TEST_P(JournalRows, YayoiAndHomeBank) {
    const JournalCase& c = GetParam();
    statement::JournalOptions journal;
    journal.booking = [&](std::span<const std::u16string_view> cells) {
        // The rules receive the record's seven loaded cells.
        EXPECT_EQ(cells.size(), 7u);
        return c.booking;
    };
    EXPECT_EQ(exportLines(c, statement::BookFormat::Yayoi, journal),
              std::vector<std::string>{c.yayoi});
    EXPECT_EQ(exportLines(c, statement::BookFormat::HomeBank, journal),
              (std::vector<std::string>{"date;payment;number;payee;memo;amount;category;tags",
                                        c.homeBank}));
}

// Traced from the first case: a 1,500 payment booked 消耗品費 debits 消耗品費 and credits 普通預金, with 摘要
// "ﾃﾞﾝｷﾔ カード" (詳細２ then 詳細１); HomeBank puts 詳細２ as payee, "詳細１ 詳細２" as memo and -1500. A receipt
// with no booking, or blank booking texts, uses 未確定勘定 and an empty category. Quotes are doubled in
// Yayoi but become ＂ in HomeBank, a leading = gains an apostrophe, and the 勘定科目 keeps its first
// twelve characters.
INSTANTIATE_TEST_SUITE_P(
    Export, JournalRows,
    testing::Values(
        JournalCase{
            "payment booked by a rule",
            "20240415,202404150000002,,\"1,500\",カード,ﾃﾞﾝｷﾔ,1283067",
            {u"日用品", u"消耗品費"},
            "2000,,,2024/04/15,消耗品費,,,,1500,,普通預金,,,,1500,,ﾃﾞﾝｷﾔ カード,,,0,,,0,0,no",
            "2024-04-15;0;;ﾃﾞﾝｷﾔ;カード ﾃﾞﾝｷﾔ;-1500;日用品;"},
        JournalCase{"receipt without a rule",
                    "20240401,202404010000001,\"50,000\",,振込,カ）ミナモリ,\"1,284,567\"",
                    {},
                    "2000,,,2024/04/01,普通預金,,,,50000,,未確定勘定,,,,50000,,カ）ミナモリ "
                    "振込,,,0,,,0,0,no",
                    "2024-04-01;0;;カ）ミナモリ;振込 カ）ミナモリ;50000;;"},
        JournalCase{"without 詳細２, the kind alone",
                    "20240402,202404020000003,,300,ＡＴＭ,,1000",
                    {u"", u"  "},
                    "2000,,,2024/04/02,未確定勘定,,,,300,,普通預金,,,,300,,ＡＴＭ,,,0,,,0,0,no",
                    "2024-04-02;0;;ＡＴＭ;ＡＴＭ;-300;;"},
        JournalCase{"separators and quotes in the texts",
                    "20240403,202404030000004,,300,\"振込,手数料\",\"A;\"\"B\"\"\",1000",
                    {u"手数料;銀行", u"支払手数料"},
                    "2000,,,2024/04/03,支払手数料,,,,300,,普通預金,,,,300,,\"A;\"\"B\"\" "
                    "振込,手数料\",,,0,,,0,0,no",
                    "2024-04-03;0;;\"A;＂B＂\";\"振込,手数料 A;＂B＂\";-300;\"手数料;銀行\";"},
        JournalCase{"a formula made text",
                    "20240404,202404040000005,100,,=1+1,,1100",
                    {u"=cmd", u""},
                    "2000,,,2024/04/04,普通預金,,,,100,,未確定勘定,,,,100,,'=1+1,,,0,,,0,0,no",
                    "2024-04-04;0;;'=1+1;'=1+1;100;'=cmd;"},
        // 64 half-width places end between ｸ and its sound mark: both go.
        JournalCase{"摘要 and 勘定科目 cut to 弥生's lengths",
                    "20240405,202404050000006,,\"12,000\",振込,ﾐﾅﾓﾘ" + times("ｱ", 59) + "ｸﾞﾁ,1000",
                    {u"", u"とても長い名前の勘定科目ですよね"},
                    "2000,,,2024/04/05,とても長い名前の勘定科目,,,,12000,,普通預金,,,,12000,,ﾐﾅﾓﾘ" +
                        times("ｱ", 59) + ",,,0,,,0,0,no",
                    "2024-04-05;0;;ﾐﾅﾓﾘ" + times("ｱ", 59) + "ｸﾞﾁ;振込 ﾐﾅﾓﾘ" + times("ｱ", 59) +
                        "ｸﾞﾁ;-12000;;"}));

// BookWriter driven row by row: bankAccount takes the place of 普通預金, rows passed with false are
// left out, and splitEvery starts a new output part after each two written rows.
TEST(JournalExport, TheBankAccountIsTheUsersAndFilesSplitByRows) {
    std::vector<std::string> records;
    // Each record is a 100 payment; the balance falls by 100 each day from 10000.
    int balance = 10000;
    for (int day = 1; day <= 5; ++day) {
        balance -= 100;
        records.push_back(fixture::record("2024040" + std::to_string(day),
                                          "000000" + std::to_string(day), "", "100", "カード", "",
                                          std::to_string(balance)));
    }
    const statement::LoadResult load =
        statement::loadStatement(u16(fixture::statementText(records)));
    ASSERT_TRUE(load.ok());
    statement::JournalOptions journal;
    journal.bankAccount = u"ゆうちょ銀行";
    // Starts with one part; the split callback opens the next, and the write callback always
    // appends to the last.
    std::vector<std::string> parts(1);
    std::string encoded;
    statement::BookWriter writer(
        statement::BookFormat::Yayoi,
        [&](std::u16string_view piece) -> std::string_view {
            return encoded = statement::toUtf8(piece);
        },
        [&](std::string_view bytes) { parts.back() += bytes; }, journal);
    // Four written rows end in exactly two parts, so the callback runs only once, not after the
    // final pair.
    writer.splitEvery(2, [&] { parts.emplace_back(); });
    // One RowTexts is reused to read every row.
    statement::RowTexts texts;
    for (std::size_t r = 0; r < load.detail.rowCount(); ++r)
        writer.add(texts.read(load.detail, r), r != 1); // the second row is filtered out
    // flush comes before the checks so that every written line is in parts.
    writer.flush();
    ASSERT_EQ(parts.size(), 2u) << "four rows written, two a file";
    // rowCount counts written rows only (five loaded, one skipped), and lastDay is the date of the
    // last one.
    EXPECT_EQ(writer.rowCount(), 4u);
    EXPECT_EQ(writer.lastDay(), u"20240405");
    for (const std::string& part : parts) {
        EXPECT_EQ(std::count(part.begin(), part.end(), '\n'), 2) << part;
        // No booking callback is set, so each payment debits 未確定勘定 and credits the configured bank
        // account.
        EXPECT_NE(part.find(",未確定勘定,,,,100,,ゆうちょ銀行,"), std::string::npos) << part;
    }
    // Row 1 (04/02) is skipped, so the parts hold 04/01 and 04/03, then 04/04 and 04/05.
    EXPECT_TRUE(parts[0].starts_with("2000,,,2024/04/01,")) << parts[0];
    EXPECT_TRUE(parts[1].starts_with("2000,,,2024/04/04,")) << parts[1];
}

} // namespace
