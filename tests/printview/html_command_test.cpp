// hoshizora-cli html: the same pages as the reviewed copies, apart from the lines that name
// the clock, the machine, the user and the icon.
#include "page_fixture.h"

#include "cli/cli.h"
#include "printview/page_writer.h"
#include "shell/codec.h"
#include "shell/files.h"
#include "shell/system_info.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using statement::fromUtf8;
using statement::toUtf8;

// Zero-based lines of the page that depend on when and where it is made.
constexpr std::size_t GeneratedLine = 2, IconLine = 9, ComputerLine = 24, UserLine = 25,
                      MadeLine = 26;

// Each test gets its own folder under the temporary directory, named from the random seed and the
// test name, so that tests never share files.
class HtmlCommandTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() /
            ("hoshizora-html-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same seed and name. These calls throw on
        // failure, which fails the test.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    struct Result {
        int code;
        std::string out, err;
    };
    // Runs the command in-process with its arguments converted to UTF-16, capturing both streams.
    // Judging the exit code is left to the caller.
    Result run(std::vector<std::string> args) {
        std::vector<std::u16string> wide;
        for (const auto& a : args)
            wide.push_back(fromUtf8(a));
        std::ostringstream out, err;
        const int code = cli::run(wide, out, err);
        return {code, out.str(), err.str()};
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    // A statement file in the ANSI code page, as the bank writes it.
    std::string writeStatement(const std::string& name, const std::string& utf8) {
        // Binary mode keeps the CR LF line ends exactly as written.
        std::ofstream(path(name), std::ios::binary) << shell::encodeAnsi(fromUtf8(utf8));
        return path(name);
    }

    fs::path m_dir;
};

// Compares the two pages line by line, skipping the five varying lines, then checks each of those
// against its own form. A difference in line count stops the check before any line is indexed.
void expectSamePageBesideIdentity(const std::string& page, const std::string& golden,
                                  const std::string& iconPath) {
    const auto actual = pagefixture::splitLines(page);
    const auto expected = pagefixture::splitLines(golden);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (i == GeneratedLine || i == IconLine || i == ComputerLine || i == UserLine ||
            i == MadeLine)
            continue;
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
    // The generated line must name the running executable's file name, HTML-escaped, followed by
    // V1.7.
    const std::string exe =
        toUtf8(printview::escapeHtml(shell::executablePath().fileName().display()));
    EXPECT_TRUE(std::regex_match(
        actual[GeneratedLine],
        std::regex("Generated \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d By (.*) V1\\.7")))
        << actual[GeneratedLine];
    // Checks everything from " By " on exactly, which the regex's (.*) leaves open.
    EXPECT_EQ(actual[GeneratedLine].substr(actual[GeneratedLine].find(" By ")),
              " By " + exe + " V1.7");
    // Output to a file links page.ico beside it. Standard output passes an empty path, so its href
    // is empty.
    EXPECT_EQ(actual[IconLine], "<link rel=\"icon\" type=\"image/vnd.microsoft.icon\" href=\"" +
                                    toUtf8(printview::escapeHtml(fromUtf8(iconPath))) + "\">");
    EXPECT_EQ(actual[ComputerLine],
              "コンピュータ名：" + toUtf8(printview::escapeHtml(shell::computerName())) + "<br>");
    EXPECT_EQ(actual[UserLine],
              "ユーザ名：" + toUtf8(printview::escapeHtml(shell::userName())) + "<br>");
    // The weekday must be one of the seven kanji, in parentheses.
    EXPECT_TRUE(std::regex_match(
        actual[MadeLine],
        std::regex(
            "作表日時：\\d{4}/\\d\\d/\\d\\d\\((日|月|火|水|木|金|土)\\) \\d\\d:\\d\\d:\\d\\d<br>")))
        << actual[MadeLine];
}

struct PageCase {
    const char* golden;
    std::vector<std::string> options;
};

TEST_F(HtmlCommandTest, WritesTheWindowsPages) {
    // Each case pairs options with a reviewed page. "--omit 3,1" must give the page made with
    // columns 1 and 3 omitted, so the order of the numbers makes no difference.
    const PageCase cases[] = {
        {"detail", {}},
        {"detail_sorted_ascending", {"--sort", "4"}},
        {"detail_omitted_halfwidth", {"--omit", "3,1", "--halfwidth"}},
        {"detail_no_columns", {"--omit", "1,2,3,4,5,6,7"}},
        {"summary_sorted_descending", {"--summary", "--sort", "-1"}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.golden);
        std::vector<std::string> args{"html", pagefixture::dataPath("statement.csv")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-o", path("page.html")});
        const Result r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        // With -o, nothing is written to standard output.
        EXPECT_EQ(r.out, "");
        expectSamePageBesideIdentity(
            pagefixture::readBytes(path("page.html")),
            pagefixture::readBytes(pagefixture::dataPath(std::string(c.golden) + ".html")),
            path("page.ico"));
    }
}

TEST_F(HtmlCommandTest, WritesToStandardOutputWithoutIcon) {
    const Result r =
        run({"html", pagefixture::dataPath("statement.csv"), "--summary", "--sort", "-1"});
    ASSERT_EQ(r.code, 0) << r.err;
    expectSamePageBesideIdentity(
        r.out, pagefixture::readBytes(pagefixture::dataPath("summary_sorted_descending.html")), "");
}

TEST_F(HtmlCommandTest, WordingChangesTheMoneyCaptions) {
    const Result r = run({"html", pagefixture::dataPath("statement.csv"), "--wording", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    // --wording 2 gives the captions 入金額 and 出金額, in adjacent cells separated by CR LF.
    EXPECT_NE(r.out.find("<td align=\"center\">入金額</td>\r\n<td align=\"center\">出金額</td>"),
              std::string::npos);
}

TEST_F(HtmlCommandTest, ReportsFailures) {
    const std::string good = pagefixture::dataPath("statement.csv");
    const std::string header =
        "入出金明細\r\n現在高：,\"1,000\",円,\r\n出力日時：2026年01月01日\r\n"
        "お客さま口座番号：1\r\n照会対象：全期間\r\n明細件数：1\r\n"
        "取引日,入出金明細ID,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高\r\n";
    const std::string badRecord =
        writeStatement("bad.csv", header + "20260230,202602300000001,1,,a,b,1\r\n");
    const std::string noRecords = writeStatement("empty.csv", header);
    std::ofstream(path("notes.txt")) << "x";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Only the bad record gives exit code 1; every other failure here gives 2. The OmitEmptyPart
    // message ends in ": " because the offending part is empty.
    const Case cases[] = {
        {"NoFile", {"html"}, 2, "ファイルを指定してください"},
        {"UnknownOption", {"html", good, "--landscape"}, 2, "知らないオプションです: --landscape"},
        {"MissingValue", {"html", good, "-o"}, 2, "オプションに値がありません: -o"},
        {"SortOutOfRange", {"html", good, "--sort", "8"}, 2, "--sort は -7 から 7"},
        {"OmitZero", {"html", good, "--omit", "0"}, 2, "--omit の列番号は 1 から 7 です: 0"},
        {"OmitTooLarge", {"html", good, "--omit", "2,8"}, 2, "--omit の列番号は 1 から 7 です: 8"},
        {"OmitEmptyPart", {"html", good, "--omit", "2,,3"}, 2, "--omit の列番号は 1 から 7 です: "},
        {"OmitNothing", {"html", good, "--omit", ""}, 2, "--omit に列番号がありません"},
        {"NotCsv", {"html", path("notes.txt")}, 2, "CSVファイルではありません\nnotes.txt"},
        {"Missing", {"html", path("missing.csv")}, 2, "ファイルを読み込めません"},
        {"BadLayout",
         {"html", badRecord},
         1,
         "CSVファイルの形式・内容が違います\nbad.csv\n8行目: 02."},
        {"NoTransactions",
         {"html", noRecords},
         2,
         "明細がないので印刷用ページを作りません\nempty.csv"},
        {"UnwritableOutput",
         {"html", good, "-o", path("no/such/folder/page.html")},
         2,
         "ページを書き込めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // No failure writes anything to standard output.
        EXPECT_EQ(r.out, "");
    }
    // The failed write must not create the missing folders.
    EXPECT_FALSE(fs::exists(path("no")));
}

} // namespace
