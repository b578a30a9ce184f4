/*
 * Checks settings::IniFile, which keeps sections and keys in the order first given, writes them
 * out through toText with CR LF and an empty line after each section, and reads text back through
 * parse. Lookups ignore case, ASCII and full-width letters alike, and a name met again joins the
 * entry first given. readInteger and readBool fall back to the given default when a key is missing
 * or its value is not a whole 32-bit number. The IniEncoding tests cover byte-order-mark detection
 * and Unicode round trips.
 */
#include "settings/ini_file.h"
#include "statement/text.h"

#include <gtest/gtest.h>

using settings::IniFile;

TEST(IniFile, WritesSectionsAndKeysInOrderWithCrLfAndAnEmptyLineAfterEachSection) {
    IniFile ini;
    ini.writeString(u"PROGRAM", u"Name", u"hoshizora");
    ini.writeInteger(u"POSITION", u"Left", -8);
    ini.writeBool(u"OPTION", u"Caption1", true);
    ini.writeBool(u"OPTION", u"ZenToHan1", false);
    ini.writeString(u"PROGRAM", u"Version", u"V1.7"); // appended to its own section
    EXPECT_EQ(ini.toText(), u"[PROGRAM]\r\nName=hoshizora\r\nVersion=V1.7\r\n\r\n"
                            u"[POSITION]\r\nLeft=-8\r\n\r\n"
                            u"[OPTION]\r\nCaption1=1\r\nZenToHan1=0\r\n\r\n");
}

TEST(IniFile, RewritingAKeyKeepsItsPlace) {
    IniFile ini;
    ini.writeString(u"S", u"a", u"1");
    ini.writeString(u"S", u"b", u"2");
    // "s" and "A" match "S" and "a", so the value is replaced where it stands and the first
    // spelling is kept.
    ini.writeString(u"s", u"A", u"3");
    EXPECT_EQ(ini.toText(), u"[S]\r\na=3\r\nb=2\r\n\r\n");
}

TEST(IniFile, ReadsNamesWithoutRegardToCase) {
    // The second section uses bare LF, which parse accepts as well.
    const IniFile ini = IniFile::parse(u"[option]\r\ncaption1=0\r\n[LISTVIEW0]\nWIDTH3=120\n");
    EXPECT_FALSE(ini.readBool(u"OPTION", u"Caption1", true));
    EXPECT_EQ(ini.readInteger(u"ListView0", u"Width3", 5), 120);
}

TEST(IniFile, ParseSkipsCommentsBlankLinesAndKeysBeforeTheFirstSection) {
    // A key before any section is dropped, ";" lines and blank lines are skipped, spaces around
    // key and value are trimmed, and "flag" without '=' reads as an empty value.
    const IniFile ini =
        IniFile::parse(u"orphan=1\r\n; a note\r\n\r\n[A]\r\n  key = value with spaces \r\nflag\r\n");
    EXPECT_FALSE(ini.value(u"", u"orphan"));
    EXPECT_EQ(ini.readString(u"A", u"key", u"x"), u"value with spaces");
    EXPECT_EQ(ini.readString(u"A", u"flag", u"x"), u"");
    EXPECT_EQ(ini.sectionNames(), std::vector<std::u16string>{u"A"});
}

TEST(IniFile, IntegersAndBooleansFallBackToTheDefault) {
    struct Case {
        const char16_t* stored; // nullptr: key missing
        int fallback;
        int expected;
    };
    // 0xFFFFFFFF fits in 32 bits and reads as -1, while 0x1FFFFFFFF and 2147483648 do not fit and
    // give the default; "0x" without digits and "12abc" also fall back.
    const Case cases[] = {
        {nullptr, 7, 7},   {u"42", 7, 42},     {u"-3", 7, -3},       {u"0x50", 7, 80},
        {u"0X1f", 7, 31},  {u"0x", 7, 7},      {u"12abc", 7, 7},     {u"", 7, 7},
        {u"0xFFFFFFFF", 7, -1}, {u"0x1FFFFFFFF", 7, 7}, {u"2147483648", 7, 7},
        {u"-2147483648", 7, -2147483647 - 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        IniFile ini;
        // A nullptr leaves the key unwritten, so only the fallback can come back.
        if (c.stored)
            ini.writeString(u"S", u"K", c.stored);
        EXPECT_EQ(ini.readInteger(u"S", u"K", c.fallback), c.expected);
    }
}

TEST(IniFile, AnyNonZeroIntegerIsTrue) {
    // readBool reads the value as an integer, so -5 is true as well as 1.
    const IniFile ini = IniFile::parse(u"[O]\r\na=0\r\nb=1\r\nc=-5\r\nd=yes\r\n");
    EXPECT_FALSE(ini.readBool(u"O", u"a", true));
    EXPECT_TRUE(ini.readBool(u"O", u"b", false));
    EXPECT_TRUE(ini.readBool(u"O", u"c", false));
    EXPECT_TRUE(ini.readBool(u"O", u"d", true)); // not a number: the default
    EXPECT_FALSE(ini.readBool(u"O", u"d", false));
    EXPECT_TRUE(ini.readBool(u"O", u"missing", true));
}

TEST(IniFile, ClearDiscardsEverySection) {
    IniFile ini = IniFile::parse(u"[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    ini.clear();
    ini.writeString(u"PROGRAM", u"Name", u"n");
    EXPECT_EQ(ini.toText(), u"[PROGRAM]\r\nName=n\r\n\r\n");
}

TEST(IniFile, ParsingWrittenTextGivesTheSameDocument) {
    IniFile ini;
    // The value holds '=' and spaces; reading it back whole shows that only the first '=' on a
    // line divides key from value.
    ini.writeString(u"OPTION", u"LastOpenFileName", u"/home/user/口座 明細=2024.csv");
    ini.writeInteger(u"LISTVIEW1", u"Width0", 143);
    const IniFile again = IniFile::parse(ini.toText());
    EXPECT_EQ(again.toText(), ini.toText());
    EXPECT_EQ(again.readString(u"OPTION", u"LastOpenFileName", u""),
              u"/home/user/口座 明細=2024.csv");
}

TEST(IniEncoding, DetectedFromTheByteOrderMark) {
    // Starting at 99 shows that detectEncoding writes the mark's length, including 0 when there is
    // no mark.
    std::size_t bom = 99;
    EXPECT_EQ(settings::detectEncoding("\xEF\xBB\xBF[A]", &bom), settings::IniEncoding::Utf8);
    EXPECT_EQ(bom, 3u);
    EXPECT_EQ(settings::detectEncoding("\xFF\xFE[\0", &bom), settings::IniEncoding::Utf16LE);
    EXPECT_EQ(bom, 2u);
    EXPECT_EQ(settings::detectEncoding("\xFE\xFF\0[", &bom), settings::IniEncoding::Utf16BE);
    EXPECT_EQ(settings::detectEncoding("[A]", &bom), settings::IniEncoding::Ansi);
    EXPECT_EQ(bom, 0u);
}

TEST(IniEncoding, UnicodeEncodingsRoundTrip) {
    // 𠮷 lies outside the Basic Multilingual Plane, so the UTF-16 text holds a surrogate pair that
    // each encoding must carry through.
    const std::u16string text = u"[OPTION]\r\nLastOpenFileName=C:\\明細\\𠮷.csv\r\n\r\n";
    for (auto e : {settings::IniEncoding::Utf8, settings::IniEncoding::Utf16LE,
                   settings::IniEncoding::Utf16BE}) {
        const std::string bytes = settings::encodeUnicode(text, e);
        std::size_t bom = 0;
        ASSERT_EQ(settings::detectEncoding(bytes, &bom), e);
        // The mark's bytes are cut off before decoding, using the count detectEncoding reported.
        EXPECT_EQ(settings::decodeUnicode(std::string_view(bytes).substr(bom), e), text);
    }
}

TEST(IniFile, AValueWithALineBreakIsWrittenEmptySoItCannotAddKeysOrSections) {
    // The values break lines with CR LF, bare LF, bare CR, or nothing but LF; written unchanged,
    // they would start new sections or keys.
    for (const char16_t* value : {u"/tmp/a\r\n[OPTION]\r\nSaveStatus=0\r\n.csv",
                                  u"/tmp/a\n[LISTVIEW1]\nWidth0=1.csv", u"/tmp/a\r.csv",
                                  u"\n"}) {
        IniFile ini;
        ini.writeString(u"OPTION", u"LastOpenFileName", value);
        ini.writeBool(u"OPTION", u"SaveStatus", true);
        const IniFile again = IniFile::parse(ini.toText());
        EXPECT_EQ(again.sectionNames(), std::vector<std::u16string>{u"OPTION"});
        EXPECT_EQ(again.value(u"OPTION", u"LastOpenFileName"), std::u16string());
        EXPECT_TRUE(again.readBool(u"OPTION", u"SaveStatus", false));
        // The broken value is written empty, and SaveStatus, written after it, stays intact.
        EXPECT_EQ(again.toText(), u"[OPTION]\r\nLastOpenFileName=\r\nSaveStatus=1\r\n\r\n");
    }
}

TEST(IniFile, ANameGivenAgainInAnyCaseMeetsTheFirstOne) {
    // Keys and sections found by an index: the same name in another case (ASCII or full-width
    // letters) is the same entry, in the place and spelling it was first given.
    const IniFile ini =
        IniFile::parse(u"[Option]\r\nKey=1\r\nOther=2\r\n[LISTVIEW0]\r\nＷidth0=5\r\n"
                       u"[OPTION]\r\nkey=3\r\nNew=4\r\n[listview0]\r\nｗIDTH0=6\r\n");
    // The later [OPTION] and [listview0] join the sections first given; key=3 replaces Key=1 in
    // place under the spelling Key, and New is appended.
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::u16string>{u"Option", u"LISTVIEW0"}));
    EXPECT_EQ(ini.readInteger(u"option", u"KEY", 0), 3);
    EXPECT_EQ(ini.readInteger(u"ListView0", u"ｗidth0", 0), 6);
    EXPECT_EQ(ini.toText(),
              u"[Option]\r\nKey=3\r\nOther=2\r\nNew=4\r\n\r\n[LISTVIEW0]\r\nＷidth0=6\r\n\r\n");
    // Names that only look alike stay apart.
    const IniFile apart = IniFile::parse(u"[A]\r\nkey=1\r\nkey2=2\r\nke=3\r\n[A ]\r\n[AA]\r\n");
    EXPECT_EQ(apart.readInteger(u"A", u"key", 0), 1);
    EXPECT_EQ(apart.readInteger(u"A", u"key2", 0), 2);
    EXPECT_EQ(apart.readInteger(u"A", u"ke", 0), 3);
    EXPECT_EQ(apart.sectionNames(), (std::vector<std::u16string>{u"A", u"AA"})); // "[A ]" is A
}

TEST(IniFile, ManyKeysAndSectionsAreEachKept) {
    // A file filled by hand or by accident: every key found again, each once, in order.
    std::u16string text;
    for (int s = 0; s < 50; ++s) {
        text += u"[S" + statement::toDecimal(s) + u"]\r\n";
        for (int k = 0; k < 400; ++k)
            text += u"k" + statement::toDecimal(k) + u'=' + statement::toDecimal(s * 1000 + k) +
                    u"\r\n";
    }
    // 50 sections of 400 keys give 20000 entries holding s × 1000 + k, so S49/k399 holds 49399,
    // and the trailing [s7] K399=-1 overrides the key written earlier.
    text += u"[s7]\r\nK399=-1\r\n";
    const IniFile ini = IniFile::parse(text);
    EXPECT_EQ(ini.sectionNames().size(), 50u);
    EXPECT_EQ(ini.readInteger(u"S0", u"k0", 9), 0);
    EXPECT_EQ(ini.readInteger(u"S49", u"k399", 9), 49399);
    EXPECT_EQ(ini.readInteger(u"S7", u"k399", 9), -1);
    // k400 was never written, so the default 9 comes back.
    EXPECT_EQ(ini.readInteger(u"S7", u"k400", 9), 9);
    EXPECT_EQ(IniFile::parse(ini.toText()).toText(), ini.toText());
}
