// ZenToHan: the same tests hold for the Windows call and for the table that stands in for it.
#include "shell/codec.h"
#include "shell/zen_to_han.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using shell::ZenToHan;

std::string hex(std::u16string_view text) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    for (char16_t c : text)
        out << "U+" << int(c) << ' ';
    return out.str();
}

// The conversion of one character, with guards around it so that trimming cannot hide a
// result that is, or begins or ends with, a blank.
std::u16string mapOne(char16_t c) {
    const std::u16string result = ZenToHan(u"|" + std::u16string(1, c) + u"|");
    if (result.size() < 2 || result.front() != u'|' || result.back() != u'|')
        return u"(guards lost)";
    return result.substr(1, result.size() - 2);
}

struct ConversionCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class ZenToHanTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ZenToHanTest, Converts) {
    const ConversionCase& c = GetParam();
    const std::u16string result = ZenToHan(c.input);
    EXPECT_EQ(result, c.expected) << "got " << hex(result) << " expected " << hex(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ZenToHanTest,
    testing::Values(
        // The examples of the half-width option.
        ConversionCase{"LettersAndDigits", u"ＡＢＣ１２３", u"ABC123"},
        ConversionCase{"KatakanaWithVoicedMark", u"カード", u"ｶｰﾄﾞ"},
        ConversionCase{"TrimmedIdeographicSpaces", u"\u3000ｘ\u3000", u"x"},
        ConversionCase{"DetailText", u"ＡＢＣ\u3000カード", u"ABC ｶｰﾄﾞ"},
        ConversionCase{"Empty", u"", u""},
        // Voiced and semi-voiced syllables split into the base and the mark.
        ConversionCase{"Voiced", u"ガギグゲゴダヂヅデドバビブベボ",
                       u"ｶﾞｷﾞｸﾞｹﾞｺﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
        ConversionCase{"SemiVoiced", u"パピプペポ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        ConversionCase{"Vu", u"ヴ", u"ｳﾞ"}, ConversionCase{"VaAndVo", u"ヷヺ", u"ﾜﾞｦﾞ"},
        // Bases without a half-width form stay full-width; only the mark splits off.
        ConversionCase{"ViAndVe", u"ヸヹ", u"ヰﾞヱﾞ"},
        ConversionCase{"VoicedIterationMark", u"ヾ", u"ヽﾞ"},
        ConversionCase{"NoHalfWidthForm", u"ヮヰヱヵヶヽ", u"ヮヰヱヵヶヽ"},
        ConversionCase{"SmallKana", u"ァィゥェォッャュョ", u"ｧｨｩｪｫｯｬｭｮ"},
        ConversionCase{"KanaPunctuation", u"「ア、イ。」・ー", u"｢ｱ､ｲ｡｣･ｰ"},
        ConversionCase{"SpacingMarks", u"゛゜", u"ﾞﾟ"},
        ConversionCase{"CombiningMarks", u"ハ\u3099ハ\u309A", u"ﾊﾞﾊﾟ"},
        // Where Windows departs from the Unicode data.
        ConversionCase{"Quotes", u"‘a’“b”", u"'a'\"b\""},
        ConversionCase{"FullWidthQuotes", u"＇＂", u"'\""},
        ConversionCase{"ReverseSolidusStays", u"Ａ＼Ｂ", u"A＼B"},
        ConversionCase{"YenSign", u"￥１００", u"¥100"},
        ConversionCase{"WaveDashStaysTildeConverts", u"〜～", u"〜~"},
        ConversionCase{"Symbols", u"￠￡￢￣￤￥￦", u"¢£¬¯¦¥₩"},
        ConversionCase{"Signs", u"！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［］＾＿｀｛｜｝",
                       u"!#$%&()*+,-./:;<=>?@[]^_`{|}"},
        ConversionCase{"HangulLetters", u"ㄱㅎㅏㅣ\u3164", u"ﾡﾾￂￜﾠ"},
        // What stays.
        ConversionCase{"HiraganaAndKanji", u"がぱゝゞ振替入金", u"がぱゝゞ振替入金"},
        ConversionCase{"AlreadyHalfWidth", u"ｶﾞｰﾄﾞ ABC 123", u"ｶﾞｰﾄﾞ ABC 123"},
        ConversionCase{"Supplementary", u"\U0001F600\U00020B9F", u"\U0001F600\U00020B9F"},
        // The result rules of the Windows call: up to the first NUL, then trimmed.
        ConversionCase{"StopsAtNul", std::u16string(u"ＡＢ\0ＣＤ", 5), u"AB"},
        ConversionCase{"LeadingNul", std::u16string(u"\0Ａ", 2), u""},
        ConversionCase{"TrimsControlsAndBlanks", u"\t Ａ\u3000Ｂ \r\n", u"A B"},
        ConversionCase{"OnlyBlanks", u"\u3000\u3000 ", u""}),
    [](const testing::TestParamInfo<ConversionCase>& info) {
        return std::string(info.param.name);
    });

// Every valid double-byte code of code page 932, decoded as the loader decodes statements.
std::vector<char16_t> cp932DoubleByteRepertoire() {
    std::vector<char16_t> chars;
    auto leads = [](int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!leads(lead))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string bytes{char(lead), char(trail)};
            const std::u16string text = shell::decodeAnsi(bytes);
            // Invalid codes decode to the default character, which is also 0x8145 itself.
            if (text.size() == 1 && (text[0] != u'\u30FB' || (lead == 0x81 && trail == 0x45)))
                chars.push_back(text[0]);
        }
    }
    return chars;
}

bool isHalfWidthForm(char16_t c) {
    return (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

bool isNarrowSymbol(char16_t c) {
    static const std::set<char16_t> symbols{0x00A2, 0x00A3, 0x00A5, 0x00A6, 0x00AC, 0x00AF, 0x20A9};
    return symbols.count(c) != 0;
}

// The kinds of result the conversion may give for one character.
bool isAllowedResult(char16_t c, std::u16string_view r) {
    if (r.size() == 1)
        return r[0] == c || (r[0] >= 0x20 && r[0] <= 0x7E) || isHalfWidthForm(r[0]) ||
               isNarrowSymbol(r[0]);
    if (r.size() == 2) {
        const bool mark = r[1] == 0xFF9E || r[1] == 0xFF9F;
        const bool base = (r[0] >= 0xFF66 && r[0] <= 0xFF9D) || r[0] == 0x30F0 || r[0] == 0x30F1 ||
                          r[0] == 0x30FD;
        return mark && base;
    }
    return false;
}

TEST(ZenToHanRepertoire, Cp932CharactersGiveOnlyExpectedKinds) {
    const auto chars = cp932DoubleByteRepertoire();
    ASSERT_GT(chars.size(), 7000u);
    std::size_t changed = 0;
    for (char16_t c : chars) {
        const std::u16string r = mapOne(c);
        EXPECT_TRUE(isAllowedResult(c, r)) << hex(std::u16string(1, c)) << "-> " << hex(r);
        changed += r != std::u16string(1, c);
        // Kanji, hiragana, Greek, Cyrillic and the private use area stay.
        const bool stays = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
                           (c >= 0x3041 && c <= 0x309A) || (c >= 0x0391 && c <= 0x0451) ||
                           (c >= 0xE000 && c <= 0xF8FF);
        if (stays) {
            EXPECT_EQ(r, std::u16string(1, c)) << hex(std::u16string(1, c));
        }
    }
    // Latin letters, digits, signs, katakana and a few symbols: a few hundred.
    EXPECT_GT(changed, 200u);
}

TEST(ZenToHanRepertoire, FullWidthAsciiBecomesAsciiExceptReverseSolidus) {
    const auto chars = cp932DoubleByteRepertoire();
    std::set<char16_t> seen;
    for (char16_t c : chars) {
        if (c < 0xFF01 || c > 0xFF5E)
            continue;
        seen.insert(c);
        const std::u16string expected(1, c == 0xFF3C ? c : char16_t(c - 0xFEE0));
        EXPECT_EQ(mapOne(c), expected) << hex(std::u16string(1, c));
    }
    // Code page 932 holds all 94 of them (＂ and ＇ among the IBM extensions).
    EXPECT_EQ(seen.size(), 94u);
}

TEST(ZenToHanRepertoire, FullWidthKatakanaLeaveTheKatakanaBlock) {
    const std::set<char16_t> without{0x30EE, 0x30F0, 0x30F1, 0x30F5, 0x30F6}; // ヮヰヱヵヶ
    for (char16_t c : cp932DoubleByteRepertoire()) {
        if (c < 0x30A1 || c > 0x30F6)
            continue;
        const std::u16string r = mapOne(c);
        if (without.count(c)) {
            EXPECT_EQ(r, std::u16string(1, c)) << hex(std::u16string(1, c));
        } else {
            EXPECT_TRUE(r[0] >= 0xFF61 && r[0] <= 0xFF9F) << hex(std::u16string(1, c)) << hex(r);
        }
    }
}

// Outside the few blocks that hold full-width forms and their partners nothing changes.
TEST(ZenToHanPlane, CharactersOutsideWidthBlocksStay) {
    auto inWidthBlocks = [](char16_t c) {
        return (c >= 0x2018 && c <= 0x201D) || (c >= 0x2190 && c <= 0x2193) || c == 0x2502 ||
               c == 0x25A0 || c == 0x25CB || (c >= 0x3000 && c <= 0x30FF) ||
               (c >= 0x3131 && c <= 0x3164) || (c >= 0xFF01 && c <= 0xFFEE);
    };
    for (char32_t c = 0x21; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const auto unit = char16_t(c);
        const std::u16string r = mapOne(unit);
        if (!inWidthBlocks(unit)) {
            ASSERT_EQ(r, std::u16string(1, unit)) << hex(std::u16string(1, unit));
        } else {
            ASSERT_TRUE(isAllowedResult(unit, r) || (unit >= 0xFF5F && unit <= 0xFF60))
                << hex(std::u16string(1, unit)) << "-> " << hex(r);
        }
    }
}

} // namespace
