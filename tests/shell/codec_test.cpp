/*
 * Checks the code page 932 conversions in shell. decodeAnsi is tested against a table of byte
 * cases with their expected UTF-16 text. AnsiDecoder is run on the same table with the bytes split
 * at every position, and again fed one byte at a time. encodeAnsi is tested for round trips, for
 * which code it picks when a character has two, and for '?' in place of what the code page lacks.
 * Each DecodeCase runs through both parameterised tests, so a case added to the table is checked
 * both whole and in pieces.
 */
#include "statement_fixture.h"

#include "shell/codec.h"

#include <gtest/gtest.h>

#include <string>

using fixture::u8;

namespace {

// One decoding example: a name for gtest, the input bytes, and the UTF-16 text they must give.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// gtest uses this overload to print a parameter, so failure messages show the case name instead of
// the raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp932Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932Decode, DecodesAsWindowsDoes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(shell::decodeAnsi(c.bytes), c.text);
}

TEST_P(Cp932Decode, SameTextWhenBytesArriveInTwoOrManyPieces) {
    const DecodeCase& c = GetParam();
    // cut runs from 0 to the size inclusive, so an empty first piece and an empty last piece are
    // both tried. For "Kanji" (6 bytes) that is 7 splits, and three of them (at 1, 3 and 5) fall
    // inside a two-byte pair.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        shell::AnsiDecoder decoder;
        // out already holds text, so the check also shows that decode appends to the buffer
        // instead of replacing it.
        std::u16string out = u"前";
        // The first call is not final, so a lead byte ending this piece must wait for the next
        // call. "LeadByteAtTheEnd" cut at 2 relies on that.
        decoder.decode(std::string_view(c.bytes).substr(0, cut), false, out);
        decoder.decode(std::string_view(c.bytes).substr(cut), true, out);
        EXPECT_EQ(out, u"前" + c.text);
    }
    // Feeding one byte per call makes every lead byte wait across a call boundary.
    shell::AnsiDecoder decoder;
    std::u16string out;
    for (char byte : c.bytes)
        decoder.decode(std::string_view(&byte, 1), false, out);
    // The empty final call is what must flush a lead byte left at the end, as in "a\x82".
    decoder.decode({}, true, out);
    EXPECT_EQ(out, c.text) << "one byte at a time";
}

// Test names come from each case's name field, so a failure names the case, such as Kanji.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp932Decode,
    testing::Values(
        DecodeCase{"Empty", "", u""}, DecodeCase{"Ascii", "20240401,ABC\r\n", u"20240401,ABC\r\n"},
        DecodeCase{"BackslashAndTilde", "\x5C\x7E", u"\\~"}, // not yen sign and overline
        DecodeCase{"Kanji", "\x8E\xE6\x88\xF8\x93\xFA", u"取引日"},
        DecodeCase{"Hiragana", "\x82\xE4\x82\xA4\x82\xBF\x82\xE5", u"ゆうちょ"},
        DecodeCase{"FullWidthColonAndSpace", "\x81\x46\x81\x40", u"：\u3000"},
        DecodeCase{"HalfWidthKatakana", "\xB1\xDD\xA6\xDF", u"ｱﾝｦﾟ"},
        DecodeCase{"WindowsPunctuation", "\x81\x5F\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA",
                   u"\uFF3C\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2"},
        DecodeCase{"NecRow13", "\x87\x40\x87\x54\x87\x80\x87\x90", u"\u2460\u2160\u301D\u2252"},
        DecodeCase{"NecSelectedIbmRows", "\xED\x40\xEE\xF9", u"\u7E8A\uFFE2"},
        DecodeCase{"IbmRow", "\xFA\x40\xFA\x55", u"\u2170\uFFE4"},
        DecodeCase{"UserDefinedArea", "\xF0\x40", u"\uE000"},
        DecodeCase{"SingleBytesWindowsMaps", "\x80\xA0\xFD\xFE\xFF",
                   u"\x80\uF8F0\uF8F1\uF8F2\uF8F3"},
        DecodeCase{"LeadByteAtTheEnd", "a\x82", u"a\u30FB"},
        // Like Windows, a lead byte takes whatever byte follows as its trail, a line break
        // included; only NUL stands on its own.
        DecodeCase{"LeadByteBeforeLineFeed", "\x82\n\x82\xA0", u"\u30FB\u3042"},
        DecodeCase{"LeadByteBeforeCrLf", "x\x88\r\ny", u"x\u30FB\ny"},
        DecodeCase{"LeadByteBeforeSpace", "\x81\x20\x41", u"\u30FBA"},
        DecodeCase{"LeadByteBeforeDel", "\x81\x7F", u"\u30FB"},
        DecodeCase{"LeadByteBeforeByteAboveTrailRange", "\x81\xFD!", u"\u30FB!"},
        DecodeCase{"LeadByteBeforeNul", std::string("\x82\0a", 3), std::u16string(u"\u30FB\0a", 3)},
        DecodeCase{"UnassignedPair", "\x85\x40z", u"\u30FBz"},
        DecodeCase{"UnassignedPairThenKanji", "\xEB\x40\x8E\xE6", u"\u30FB取"},
        DecodeCase{"LeadByteAsTrailByte", "\x82\x82\xA0", u"\uFF42\uF8F0"}, // 0x82 0x82 is a pair
        DecodeCase{"AfterInvalidDecodingGoesOn", "\x85\x40\x82\xA0\xFF\x31",
                   u"\u30FB\u3042\uF8F3\x31"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Cp932Encode, RoundTripsTheCodePageAndMarksWhatItLacks) {
    const std::u16string text = u"ゆうちょ銀行　入出金明細：①Ⅰｱ\\~ABC,\"1,234\"";
    const std::string bytes = shell::encodeAnsi(text);
    EXPECT_EQ(bytes.substr(0, 2), "\x82\xE4");
    EXPECT_EQ(shell::decodeAnsi(bytes), text);

    // Characters with two codes take the one Windows writes.
    EXPECT_EQ(shell::encodeAnsi(u"≒Ⅰⅰ￢∵纊"), "\x81\xE0\x87\x54\xFA\x40\x81\xCA\x81\xE6\xFA\x5C");

    // Characters outside code page 932: one "?" per UTF-16 unit.
    EXPECT_EQ(shell::encodeAnsi(u"a\u20ACb"), "a?b");
    // A character outside the BMP is two UTF-16 units, so it gives two question marks.
    EXPECT_EQ(shell::encodeAnsi(u"a\U0001F600b"), "a??b");
    // A lone surrogate is a single unit and gives a single mark.
    EXPECT_EQ(shell::encodeAnsi(u"x\xD800"), "x?");
    EXPECT_EQ(shell::encodeAnsi(u""), "");
}

TEST(Cp932Encode, SingleBytesOutsideShiftJisComeBackAsTheSameBytes) {
    // Windows decodes these bytes to characters of their own; writing those characters must
    // give the bytes back, or a settings value holding them would change at every save.
    const std::string bytes = "a\x80\xA0\xFD\xFE\xFF\x82\xA0\x80";
    // The trailing 0x80 after a pair checks that the single bytes keep their meaning after
    // two-byte characters too.
    const std::u16string text = shell::decodeAnsi(bytes);
    EXPECT_EQ(text, u"a\u0080\uF8F0\uF8F1\uF8F2\uF8F3\u3042\u0080");
    EXPECT_EQ(shell::encodeAnsi(text), bytes);
}

} // namespace
