// The texts of shortcuts: desktop entry values and Exec lines, Windows parameter splitting, and
// the local path inside a Windows shell link file.
#include "statement_fixture.h"

#include "shell/codec.h"
#include "shell/desktop_entry.h"
#include "shell/shell_link_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// ---- Exec lines ----------------------------------------------------------------------------

struct ExecCase {
    const char* name;
    std::string argument;
    // The expected quoted form.
    std::string quoted; // as it stands in the Exec value before the value escaping
};

class ExecQuoting : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecQuoting, QuotesAsTheDesktopEntryRulesSayAndReadsBack) {
    const ExecCase& c = GetParam();
    const std::string quoted = shell::quoteExecArgument(c.argument);
    EXPECT_EQ(quoted, c.quoted);
    // Written into a file and read back, the line gives the argument again.
    const std::string line = shell::escapeDesktopValue("prog " + quoted + " %f");
    const auto args = shell::splitExecLine(shell::unescapeDesktopValue(line));
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, (std::vector<std::string>{"prog", c.argument, "%f"}));
}

// Blanks, $, backslash, double quotes and backquotes bring double quotes, with backslash escapes
// for the last four. % is doubled, inside quotes too. ; & and | are only quoted, Japanese text
// needs neither, and an empty argument becomes a pair of quotes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExecQuoting,
    testing::Values(ExecCase{"Plain", "/usr/bin/hoshizora", "/usr/bin/hoshizora"},
                    ExecCase{"Blank", "/opt/My Apps/hoshizora", "\"/opt/My Apps/hoshizora\""},
                    ExecCase{"Percent", "/opt/100%/h", "/opt/100%%/h"},
                    ExecCase{"PercentInQuotes", "/a b/50%", "\"/a b/50%%\""},
                    ExecCase{"Dollar", "/x/$HOME", "\"/x/\\$HOME\""},
                    ExecCase{"Backslash", "/x/a\\b", "\"/x/a\\\\b\""},
                    ExecCase{"DoubleQuote", "/x/\"q\"", "\"/x/\\\"q\\\"\""},
                    ExecCase{"Backquote", "/x/`id`", "\"/x/\\`id\\`\""},
                    ExecCase{"ShellCharacters", "/x/a;b&c|d", "\"/x/a;b&c|d\""},
                    ExecCase{"Japanese", "/home/利用者/ミナモリ", "/home/利用者/ミナモリ"},
                    ExecCase{"Empty", "", "\"\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopValue, EscapesLineBreaksTabsBackslashesAndALeadingBlank) {
    // A leading blank becomes backslash-s, and backslash, line feed, tab and carriage return each
    // become a backslash pair. The second line reads the result back.
    EXPECT_EQ(shell::escapeDesktopValue(" a\\b\nc\td\r"), "\\sa\\\\b\\nc\\td\\r");
    EXPECT_EQ(shell::unescapeDesktopValue("\\sa\\\\b\\nc\\td\\r"), " a\\b\nc\td\r");
}

TEST(ExecLine, BrokenQuotingReadsAsNothing) {
    // An unclosed quote gives no argument list at all, not a partial one.
    EXPECT_FALSE(shell::splitExecLine("prog \"/unterminated").has_value());
}

TEST(DesktopEntry, ReadsTheKeysOfItsOwnGroupOnly) {
    // Keys in the [Other] group before the entry's group and in the later [Desktop Action x] group
    // are ignored. CRLF and LF line ends are mixed, and the blanks around '=' in the Type line are
    // dropped.
    const auto keys = shell::readDesktopEntry("# comment\r\n[Other]\nType=Link\n"
                                              "[Desktop Entry]\r\nType = Application\r\n"
                                              "Exec=prog \"/a\\\\\\\\b\"\r\n"
                                              "[Desktop Action x]\nExec=other\n");
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->type, "Application");
    // One level of value escaping is removed: the four backslashes in the file come back as two,
    // which Exec quoting then reads as one.
    EXPECT_EQ(keys->exec, "prog \"/a\\\\b\"");
    // Keys with no group header at all give no result.
    EXPECT_FALSE(shell::readDesktopEntry("Type=Link\nURL=file:///x\n").has_value());
}

struct UrlCase {
    const char* name;
    std::string url;
    // nullopt when the address gives no local path.
    std::optional<std::string> path;
};

class FileUrls : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrls, GiveTheLocalPath) {
    EXPECT_EQ(shell::localPathOfFileUrl(GetParam().url), GetParam().path);
}

// Only file addresses with an empty host or localhost give a path, and the scheme matches in
// either case. Percent escapes decode to raw UTF-8 bytes, a malformed escape stays as written, and
// an escaped NUL rejects the whole address.
INSTANTIATE_TEST_SUITE_P(Addresses, FileUrls,
                         testing::Values(UrlCase{"Plain", "file:///home/u/a.csv", "/home/u/a.csv"},
                                         UrlCase{"Localhost", "file://localhost/a.csv", "/a.csv"},
                                         UrlCase{"UpperScheme", "FILE:///a.csv", "/a.csv"},
                                         UrlCase{"Escapes", "file:///a%20b/%E6%98%8E%E7%B4%B0.csv",
                                                 "/a b/\xE6\x98\x8E\xE7\xB4\xB0.csv"},
                                         UrlCase{"BadEscapeStays", "file:///a%zz", "/a%zz"},
                                         UrlCase{"OtherHost", "file://server/a.csv", std::nullopt},
                                         UrlCase{"Web", "https://example.com/a.csv", std::nullopt},
                                         UrlCase{"EncodedNul", "file:///a%00b", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Windows parameter splitting -------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::u16string parameters;
    std::vector<std::u16string> args;
};

class WindowsSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(WindowsSplitting, SplitsAsCommandLineToArgvW) {
    EXPECT_EQ(shell::splitWindowsArguments(GetParam().parameters), GetParam().args);
}

// Blanks and tabs separate arguments, and a doubled quote inside quotes gives one quote.
// Backslashes matter only before a quote: there two give one backslash and the quote still closes.
// The /select, prefix has no blank before its quoted path, so both form one argument.
INSTANTIATE_TEST_SUITE_P(
    Parameters, WindowsSplitting,
    testing::Values(
        SplitCase{"Empty", u"", {}}, SplitCase{"Blanks", u"  a\tb  ", {u"a", u"b"}},
        SplitCase{"Quoted", u"\"C:\\Program Files\\x.exe\" y", {u"C:\\Program Files\\x.exe", u"y"}},
        SplitCase{"DoubledQuoteInside", u"\"a \"\"b\"\"\"", {u"a \"b\""}},
        SplitCase{"EscapedQuote", u"a\\\"b", {u"a\"b"}},
        SplitCase{"BackslashesBeforeQuote", u"\"a\\\\\" b", {u"a\\", u"b"}},
        SplitCase{"BackslashesElsewhere", u"a\\\\b\\", {u"a\\\\b\\"}},
        SplitCase{"Select",
                  u"/select,\"/tmp/a b/ミナモリ.desktop\"",
                  {u"/select,/tmp/a b/ミナモリ.desktop"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Windows shell link files ----------------------------------------------------------------

void putLE(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    // Writes value as width little-endian bytes at offset at, first growing the string with zero
    // bytes when it is too short.
    if (bytes.size() < at + std::size_t(width))
        bytes.resize(at + std::size_t(width), '\0');
    for (int i = 0; i < width; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// Each UTF-16 unit becomes two little-endian bytes, then a two-byte zero terminator follows.
std::string utf16le(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out + std::string(2, '\0');
}

// A shell link as Windows writes one: header, an item list, and a LinkInfo block with the
// local base path in ANSI and (when `unicode`) in UTF-16 too.
std::string shellLinkBytes(std::u16string_view base, std::u16string_view suffix, bool unicode) {
    std::string bytes(0x4C, '\0');
    // The fixed header is 0x4C bytes and begins with its own size.
    putLE(bytes, 0, 0x4C, 4);
    const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    // The 16 bytes after the size are the class identifier; the damage test changes the first of
    // them.
    for (int i = 0; i < 16; ++i)
        bytes[4 + std::size_t(i)] = char(clsid[i]);
    putLE(bytes, 0x14, 0x1 | 0x2, 4); // HasLinkTargetIDList | HasLinkInfo
    static const char itemList[] =
        "\x14\x00\x1F\x50\xE0\x4F\xD0\x20\xEA\x3A\x69\x10\xA2\xD8\x08\x00"
        "\x2B\x30\x30\x9D\x00\x00"; // "My Computer" and the end mark
    const std::string idList(itemList, sizeof itemList - 1);
    // The two-byte list size puts the 22-byte list at 0x4E, so the LinkInfo block starts at 0x4C +
    // 2 + 22, the offset the damage test patches.
    putLE(bytes, 0x4C, std::uint32_t(idList.size()), 2);
    bytes += idList;

    // The larger LinkInfo header has room for the two Unicode offsets written at 28 and 32.
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    std::string info(headerSize, '\0');
    const std::string volume = std::string("\x11\0\0\0\x03\0\0\0\x78\x56\x34\x12\x10\0\0\0C\0", 18);
    // The volume block is copied as it stands; only its place, right after the header, is
    // recorded.
    const std::uint32_t volumeAt = headerSize;
    info += volume;
    const std::uint32_t baseAt = std::uint32_t(info.size());
    // Base and suffix are code page 932 bytes, each ending in NUL; a character the code page lacks
    // becomes '?' here.
    info += shell::encodeAnsi(base) + '\0';
    const std::uint32_t suffixAt = std::uint32_t(info.size());
    info += shell::encodeAnsi(suffix) + '\0';
    std::uint32_t baseUnicodeAt = 0, suffixUnicodeAt = 0;
    if (unicode) {
        baseUnicodeAt = std::uint32_t(info.size());
        info += utf16le(base);
        suffixUnicodeAt = std::uint32_t(info.size());
        info += utf16le(suffix);
    }
    // Sizes and offsets are filled in last, once every part is appended, because the block size
    // and each string's offset from the block start are only known then.
    putLE(info, 0, std::uint32_t(info.size()), 4);
    putLE(info, 4, headerSize, 4);
    putLE(info, 8, 0x1, 4); // VolumeIDAndLocalBasePath
    putLE(info, 12, volumeAt, 4);
    putLE(info, 16, baseAt, 4);
    putLE(info, 20, 0, 4);
    putLE(info, 24, suffixAt, 4);
    if (unicode) {
        putLE(info, 28, baseUnicodeAt, 4);
        putLE(info, 32, suffixUnicodeAt, 4);
    }
    bytes += info;
    // The damage test's cutting loop stops five bytes short of the whole, so every piece it tries
    // also loses the last LinkInfo byte.
    bytes += std::string(4, '\0'); // no string data, no extra data
    return bytes;
}

TEST(ShellLinkFile, GivesTheLocalPathInAnsiAndInUnicode) {
    // With only the ANSI strings, base and suffix are joined into one path.
    EXPECT_EQ(shell::shellLinkLocalPath(shellLinkBytes(u"C:\\明細\\", u"a.csv", false)),
              u"C:\\明細\\a.csv");
    // The Unicode form carries what the code page cannot.
    EXPECT_EQ(shell::shellLinkLocalPath(shellLinkBytes(u"C:\\Дані\\b.csv", u"", true)),
              u"C:\\Дані\\b.csv");
}

TEST(ShellLinkFile, ReadsALinkTheShellWrote) {
    // Written by the shell-link object under Wine (scripts/windows/shell_check.cpp), in the
    // Japanese code page.
    std::ifstream in(HOSHIZORA_TEST_DATA "/shortcuts/wine-statement.lnk", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(shell::shellLinkLocalPath(bytes), u"C:\\users\\root\\Temp\\明細 2024.csv");
}

TEST(ShellLinkFile, DamagedOrForeignBytesGiveNothing) {
    const std::string good = shellLinkBytes(u"C:\\data\\statement.csv", u"", true);
    // Every shorter piece is cut inside the LinkInfo block or before it.
    for (std::size_t n = 0; n + 4 < good.size(); ++n)
        EXPECT_FALSE(shell::shellLinkLocalPath(good.substr(0, n)).has_value()) << n;

    std::string wrongClass = good;
    // Changing a single byte of the class identifier is enough to reject the bytes.
    wrongClass[4] = 0x02;
    EXPECT_FALSE(shell::shellLinkLocalPath(wrongClass).has_value());

    std::string hugeInfo = good;
    // The block size claims far more bytes than the file holds, so the block must be rejected, not
    // read.
    putLE(hugeInfo, 0x4C + 2 + 22, 0xFFFFFFF0u, 4); // LinkInfoSize past the end
    EXPECT_FALSE(shell::shellLinkLocalPath(hugeInfo).has_value());

    std::string hugeOffsets = good;
    const std::size_t info = 0x4C + 2 + 22;
    // Both string offsets point outside the block, so neither the Unicode nor the ANSI path can be
    // used.
    putLE(hugeOffsets, info + 28, 0xFFFFFFFFu, 4); // Unicode base path far outside the block
    putLE(hugeOffsets, info + 16, 0x7FFFFFFFu, 4); // and the ANSI one too
    EXPECT_FALSE(shell::shellLinkLocalPath(hugeOffsets).has_value());

    std::string noInfo = good;
    // Only the item-list flag remains, so there is no LinkInfo block to take a path from.
    putLE(noInfo, 0x14, 0x1, 4);
    EXPECT_FALSE(shell::shellLinkLocalPath(noInfo).has_value());
    // CSV text is shorter than the fixed header and does not start with its size.
    EXPECT_FALSE(shell::shellLinkLocalPath("日付,入出金明細ID\r\n").has_value());
}

} // namespace
