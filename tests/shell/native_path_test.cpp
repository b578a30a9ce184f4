/*
 * These tests check how a path is held as raw bytes and shown as UTF-16 text. Valid UTF-8 decodes
 * normally. Each byte that is not part of valid UTF-8 becomes a lone surrogate, which turns back
 * into the same byte and is shown as U+FFFD. Splitting, joining and extension checks work on the
 * bytes, so a byte that may look like '\' or '.' inside a non-UTF-8 name does not cut it.
 */
#include "shell/native_path.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using shell::NativePath;

// One parameter row holds the name bytes, the text expected from them and the text expected for
// display.
struct NameCase {
    const char* name;
    std::string bytes;
    std::u16string text;  // the program's text of the bytes
    std::u16string shown; // as messages show it
};

// Makes gtest print only the case name instead of the raw bytes of a failing parameter.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class NativePathNames : public testing::TestWithParam<NameCase> {};

TEST_P(NativePathNames, BytesBecomeTextAndComeBackTheSame) {
    const NameCase& c = GetParam();
    const NativePath path(c.bytes);
    EXPECT_EQ(path.text(), c.text);
    EXPECT_EQ(NativePath::fromText(c.text), path);
    EXPECT_EQ(path.display(), c.shown);
    EXPECT_EQ(path.filesystem().native(), c.bytes);
    EXPECT_EQ(NativePath::fromFilesystem(path.filesystem()), path);
}

// Judging from the rows, each invalid byte b becomes U+DC00 + b; for example, byte 0x96 becomes
// U+DC96, and each such byte is displayed as U+FFFD. The real bytes of U+FFFD decode to U+FFFD and
// come back unchanged. The generator turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Shell, NativePathNames,
    testing::Values(
        NameCase{"Ascii", "/tmp/a b'\"c.csv", u"/tmp/a b'\"c.csv", u"/tmp/a b'\"c.csv"},
        NameCase{"Utf8", "/tmp/\xE6\x98\x8E\xE7\xB4\xB0\xF0\x9F\x98\x80.csv", u"/tmp/明細😀.csv",
                 u"/tmp/明細😀.csv"},
        NameCase{"CodePage932", "/tmp/\x96\xBE\x8D\xD7.csv", u"/tmp/\xDC96\xDCBE\xDC8D\xDCD7.csv",
                 u"/tmp/\uFFFD\uFFFD\uFFFD\uFFFD.csv"},
        NameCase{"CutSequence", "a\xE6\x98", u"a\xDCE6\xDC98", u"a\uFFFD\uFFFD"},
        NameCase{"Overlong", "\xC0\xAF", u"\xDCC0\xDCAF", u"\uFFFD\uFFFD"},
        NameCase{"EncodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", u"\uFFFD\uFFFD\uFFFD"},
        NameCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80",
                 u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        NameCase{"ReplacementCharacterItself", "\xEF\xBF\xBD", u"\uFFFD", u"\uFFFD"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// round % 12 gives byte strings of length 0 to 11, and the fixed seed makes every run test the
// same 20000 strings.
TEST(NativePathText, AnyBytesComeBackTheSame) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(std::size_t(round % 12), '\0');
        for (char& b : bytes)
            b = static_cast<char>(byte(random));
        ASSERT_EQ(NativePath::fromText(NativePath(bytes).text()).native(), bytes);
    }
}

// The high surrogate U+D800 and U+DC10 both fall outside the byte-escape pattern. Instead of
// becoming bytes, each is written as the three UTF-8 bytes of U+FFFD.
TEST(NativePathText, ALoneSurrogateThatStandsForNoByteIsWrittenAsAReplacement) {
    EXPECT_EQ(NativePath::fromText(u"a\xD800" u"b\xDC10").native(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// The pieces work on the bytes, so a name in code page 932 (whose second bytes may be the
// ASCII of "\" or ".") splits where the system splits it.
TEST(NativePathPieces, SplitAndJoinOnTheSystemsSeparator) {
    // A repeated separator is dropped from the folder ("/tmp/x//" gives "/tmp/x"). A trailing
    // separator leaves an empty file name, the root stays "/", and a bare name has an empty
    // folder.
    struct Case {
        std::string path, fileName, folder;
    } cases[] = {
        {"/tmp/a.csv", "a.csv", "/tmp"},
        {"/a.csv", "a.csv", "/"},
        {"a.csv", "a.csv", ""},
        {"/tmp/x//\x95\x5C.csv", "\x95\x5C.csv", "/tmp/x"},
        {"/tmp/dir/", "", "/tmp/dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const NativePath path(c.path);
        EXPECT_EQ(path.fileName().native(), c.fileName);
        EXPECT_EQ(path.folder().native(), c.folder);
    }
    // Joining adds a separator only when the left side lacks one, UTF-16 text is joined as UTF-8
    // bytes, and an empty left side gives the name alone.
    EXPECT_EQ((NativePath("/tmp") / NativePath("\x96\xBE.csv")).native(), "/tmp/\x96\xBE.csv");
    EXPECT_EQ((NativePath("/tmp/") / u"明細.csv").native(), "/tmp/\xE6\x98\x8E\xE7\xB4\xB0.csv");
    EXPECT_EQ((NativePath() / u"a.csv").native(), "a.csv");
}

// Only the file name's last extension counts; a dot in a folder name does not. withExtension
// replaces that last extension, or appends one when there is none. hasCsvExtension ignores case
// and also holds for the name ".csv" itself, but not for ".csvx" or ".csv.txt".
TEST(NativePathPieces, ExtensionsAreThoseOfTheFileName) {
    struct Case {
        std::string path, withIco;
        bool csv;
    } cases[] = {
        {"/tmp/tmpAb12.tmp", "/tmp/tmpAb12.ico", false},
        {"/tmp/a.b/page", "/tmp/a.b/page.ico", false},
        {"/tmp/\x96\xBE\x8D\xD7.CSV", "/tmp/\x96\xBE\x8D\xD7.ico", true},
        {"/tmp/x.csv/\x96\xBE", "/tmp/x.csv/\x96\xBE.ico", false},
        {"/tmp/\xFF.csv", "/tmp/\xFF.ico", true},
        {"/home/u/A.CSV", "/home/u/A.ico", true},
        {"/home/u/a.Csv", "/home/u/a.ico", true},
        {"a.csv", "a.ico", true},
        {"/home/u/data.csv.txt", "/home/u/data.csv.ico", false},
        {"/home/u/a.csvx", "/home/u/a.ico", false},
        {"/home/u/a.", "/home/u/a.ico", false},
        {"/home/u/.csv", "/home/u/.ico", true},
        {"/home/u/", "/home/u/.ico", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NativePath(c.path).withExtension(u".ico").native(), c.withIco);
        EXPECT_EQ(NativePath(c.path).hasCsvExtension(), c.csv);
    }
}

} // namespace
