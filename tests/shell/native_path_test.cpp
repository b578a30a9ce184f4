#include "shell/native_path.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct PathCase {
    const char* name;
    std::string bytes;
    std::u16string text;  // the program's text of the bytes
    std::u16string shown; // as the window shows it
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class NativePath : public testing::TestWithParam<PathCase> {};

TEST_P(NativePath, BytesBecomeTextAndComeBackTheSame) {
    const PathCase& c = GetParam();
    EXPECT_EQ(shell::pathFromBytes(c.bytes), c.text);
    EXPECT_EQ(shell::nativePathBytes(c.text), c.bytes);
    EXPECT_EQ(shell::displayPath(c.text), c.shown);
    EXPECT_EQ(shell::nativePath(c.text).native(), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, NativePath,
    testing::Values(
        PathCase{"Ascii", "/tmp/a b'\"c.csv", u"/tmp/a b'\"c.csv", u"/tmp/a b'\"c.csv"},
        PathCase{"Utf8", "/tmp/\xE6\x98\x8E\xE7\xB4\xB0\xF0\x9F\x98\x80.csv", u"/tmp/明細😀.csv",
                 u"/tmp/明細😀.csv"},
        PathCase{"CodePage932", "/tmp/\x96\xBE\x8D\xD7.csv", u"/tmp/\xDC96\xDCBE\xDC8D\xDCD7.csv",
                 u"/tmp/\uFFFD\uFFFD\uFFFD\uFFFD.csv"},
        PathCase{"CutSequence", "a\xE6\x98", u"a\xDCE6\xDC98", u"a\uFFFD\uFFFD"},
        PathCase{"Overlong", "\xC0\xAF", u"\xDCC0\xDCAF", u"\uFFFD\uFFFD"},
        PathCase{"EncodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", u"\uFFFD\uFFFD\uFFFD"},
        PathCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80",
                 u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        PathCase{"ReplacementCharacterItself", "\xEF\xBF\xBD", u"\uFFFD", u"\uFFFD"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(NativePathBytes, AnyBytesComeBackTheSame) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(std::size_t(round % 12), '\0');
        for (char& b : bytes)
            b = static_cast<char>(byte(random));
        ASSERT_EQ(shell::nativePathBytes(shell::pathFromBytes(bytes)), bytes);
    }
}

TEST(NativePathBytes, ALoneSurrogateThatStandsForNoByteIsWrittenAsAReplacement) {
    EXPECT_EQ(shell::nativePathBytes(u"a\xD800" u"b\xDC10"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

} // namespace
