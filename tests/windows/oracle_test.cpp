// The stand-ins that Linux uses for Windows services, checked against the services themselves:
// the half-width table against LCMapStringEx(LCMAP_HALFWIDTH) over the whole Basic Multilingual
// Plane, and the linguistic ordering of table texts against CompareStringW in the user locale.
// (MultiByteToWideChar(932) against the recording the Linux decoder is tested with runs in
// shell_tests, whose decoder on Windows is that call.)
#include "shell/statement_file.h"
#include "shell/zen_to_han.h"
#include "statement/sorting.h"
#include "statement/summary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace shell {
std::u16string ZenToHanByTable(std::u16string_view text);
}

namespace {

std::string hex(std::u16string_view text) {
    std::string out;
    char unit[8];
    for (const char16_t c : text) {
        std::snprintf(unit, sizeof unit, "%s%04X", out.empty() ? "" : " ", unsigned(c));
        out += unit;
    }
    return out;
}

std::string utf8(std::u16string_view text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text.data()),
                                      int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text.data()), int(text.size()),
                        out.data(), n, nullptr, nullptr);
    return out;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

// Each character between two brackets, so that the trimming both apply never hides a mapping.
// Surrogate halves have no mapping of their own and are left out.
TEST(HalfWidthOracle, TheTableMapsEveryBmpCharacterAsLCMapStringExDoes) {
    int compared = 0, differences = 0;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::u16string text{u'[', char16_t(c), u']'};
        const std::u16string system = shell::ZenToHan(text);
        const std::u16string table = shell::ZenToHanByTable(text);
        ++compared;
        if (system != table && ++differences <= 20)
            ADD_FAILURE() << "U+" << hex(std::u16string(1, char16_t(c))) << ": LCMapStringEx gives "
                          << hex(system) << ", the table " << hex(table);
    }
    EXPECT_EQ(compared, 0xFFFF - 0x800);
    EXPECT_EQ(differences, 0);
}

TEST(HalfWidthOracle, VoicedKanaSplitIntoBaseAndMark) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"ガ", u"ｶﾞ"},
        {u"パ", u"ﾊﾟ"},
        {u"ヴ", u"ｳﾞ"},
        {u"ＡＢＣ１２３", u"ABC123"},
        {u"\u3000カード\u3000", u"ｶｰﾄﾞ"},
        {u"漢字ひらがな", u"漢字ひらがな"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(shell::ZenToHan(c.in)), hex(c.out)) << utf8(c.in);
        EXPECT_EQ(hex(shell::ZenToHanByTable(c.in)), hex(c.out)) << utf8(c.in);
    }
}

namespace {

// The texts that the tables compare linguistically, for the sample statement and the print-view
// fixture: the dates of the detail table and the months, total and average captions of the
// monthly table. (Other columns sort by number or code unit.)
std::vector<std::u16string> tableTexts() {
    std::set<std::u16string> texts;
    for (const char* file :
         {HOSHIZORA_SAMPLES "/sample.csv", HOSHIZORA_TEST_DATA "/printview/statement.csv"}) {
        const std::string name(file);
        const shell::StatementOutcome loaded = shell::openStatement(
            shell::NativePath::fromText(std::u16string(name.begin(), name.end())));
        EXPECT_TRUE(loaded.ok()) << file;
        const statement::Table& detail = loaded.load.detail;
        statement::Table monthly;
        statement::BuildMonthlySummary(detail, monthly);
        for (std::size_t r = 0; r < detail.rowCount(); ++r)
            texts.emplace(detail.caption(r).str());
        for (std::size_t r = 0; r < monthly.rowCount(); ++r)
            texts.emplace(monthly.caption(r).str());
    }
    return {texts.begin(), texts.end()};
}

} // namespace

TEST(OrderingOracle, TableTextsOrderAsCompareStringWOrdersThem) {
    const std::vector<std::u16string> texts = tableTexts();
    ASSERT_GT(texts.size(), 30u);
    int differences = 0;
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            const int system =
                CompareStringW(LOCALE_USER_DEFAULT, 0, reinterpret_cast<LPCWSTR>(a.data()),
                               int(a.size()), reinterpret_cast<LPCWSTR>(b.data()), int(b.size()));
            ASSERT_NE(system, 0) << "CompareStringW failed";
            const int ours = sign(statement::localeCompare(a, b));
            if (sign(system - CSTR_EQUAL) != ours && ++differences <= 20)
                ADD_FAILURE() << "'" << utf8(a) << "' against '" << utf8(b) << "': CompareStringW "
                              << sign(system - CSTR_EQUAL) << ", ours " << ours;
        }
    }
    EXPECT_EQ(differences, 0);
}
