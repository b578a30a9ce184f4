/*
 * Runs the command-line program in process through cli::run, with UTF-16 arguments and string
 * streams, and checks the exact output, error text and exit code: 0 on success, 1 for a statement
 * that breaks the layout or a join whose inputs disagree, 2 for usage errors and for files that
 * cannot be read or may not be written, and 3 when the work is done but something was left out or
 * cut short. Each test gets a fresh scratch folder holding a code-page-932 statement of the three
 * fixture records. The derived fixtures add helpers for joining and, off Windows, for file names
 * made of raw bytes.
 */
#include "statement_fixture.h"

#include "../common/scratch.h"

#include "cli/cli.h"
#include "shell/codec.h"
#include "shell/console.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using fixture::u16;
namespace fs = std::filesystem;

namespace {

// What one run left behind: the exit code and everything written to the output and error streams,
// kept as bytes.
struct Result {
    int code;
    std::string out;
    std::string err;
};

class CliTest : public testing::Test {
protected:
    // A scratch folder per test keeps one test's files out of another's sight; m_statement is the
    // UTF-8 path of the three-record statement that most tests read.
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-cli");
        ASSERT_FALSE(m_dir.empty());
        m_statement = write("明細.csv", fixture::statementText(fixture::threeRecords()));
    }
    // The error-code overload keeps a failed removal from throwing inside TearDown and turning
    // into a test failure.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Writes the UTF-8 text as the bank does: code page 932.
    std::string write(const std::string& name, const std::string& text) {
        return writeBytes(name, shell::encodeAnsi(u16(text)));
    }
    // Writes the bytes as they are, making the folders on the way.
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        // The name becomes UTF-16 before it becomes a path, so its Japanese characters are not
        // read in the narrow locale encoding; the path is returned in UTF-8, the form that run()
        // takes.
        const fs::path path = m_dir / fs::path(u16(name));
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return statement::toUtf8(path.u16string());
    }

    static Result run(std::initializer_list<std::string> args) {
        return run(std::vector<std::string>(args));
    }
    // Each UTF-8 argument is turned into UTF-16, the form the program receives. The program's own
    // name is not among the arguments; the command comes first.
    static Result run(const std::vector<std::string>& args) {
        std::vector<std::u16string> u16args;
        for (const auto& a : args)
            u16args.push_back(u16(a));
        std::ostringstream out, err;
        const int code = cli::run(u16args, out, err);
        return {code, out.str(), err.str()};
    }
    // Used only to label a failing case: each argument followed by a space, so {"detail", "a.csv"}
    // gives "detail a.csv ".
    static std::string joined(const std::vector<std::string>& args) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        return line;
    }

    fs::path m_dir;
    std::string m_statement;
};

// Per month: count and sum in, count and sum out, net, and month-end balance; for April, 50,000 in
// less 1,500 out gives 48,500. The average row halves the totals (51,000 / 2 = 25,500, 1,500 / 2 =
// 750, 49,500 / 2 = 24,750) and averages the balances: (1,283,067 + 1,284,067) / 2 = 1,283,567.
// Its out count shows 1 for 1 / 2. The total row has no balance, only "-".
const std::string SummaryRows = "2024/04\t1\t50,000\t1\t1,500\t48,500\t1,283,067\n"
                                "2024/05\t1\t1,000\t0\t0\t1,000\t1,284,067\n"
                                "合計 (2)\t2\t51,000\t1\t1,500\t49,500\t-\n"
                                "平均 (2)\t1\t25,500\t1\t750\t24,750\t1,283,567\n";

// The three records as the detail listing writes them, in file order; expected listings are built
// by joining them in the order a sort should give.
const std::string DetailRows[] = {
    "2024/04/01(月)\t202404010000001\t50,000\t\t振込\tヤマダ タロウ\t1,284,567\n",
    "2024/04/15(月)\t202404150000002\t\t1,500\tカード\tスーパー ミナモ\t1,283,067\n",
    "2024/05/01(水)\t202405010000003\t1,000\t\t利息\t\t1,284,067\n",
};

// Sorting on column 3 (money in) ascending puts the row without an amount first: blank, 1,000,
// 50,000, which is rows 1, 2, 0; -3 gives 0, 2, 1. --wording 2 changes only the captions. --month
// 2023/01 matches no row and gives zero counts rather than a failure.
TEST_F(CliTest, WritesTablesAsTabSeparatedLinesWithCaptionsFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        std::string command;
        std::string out;
    } cases[] = {
        {"header",
         {},
         "header",
         "現在高\t出力日時\tお客さま口座番号\t照会対象\t日付指定\t明細件数\n"
         "1,234,567円\t2024年05月10日12時34分\t10000-12345671\t期間指定\t"
         "2024年04月01日～2024年05月31日\t3件\n"},
        {"detail",
         {},
         "detail",
         "取引日\t入出金明細ID\t受入額\t払出額\t詳細１\t詳細２\t現在（貸付）高\n" + DetailRows[0] +
             DetailRows[1] + DetailRows[2]},
        {"detail wording 2",
         {"--wording", "2"},
         "detail",
         "取引日\t入出金明細ID\t入金額\t出金額\t詳細１\t詳細２\t現在（貸付）高\n" + DetailRows[0] +
             DetailRows[1] + DetailRows[2]},
        {"detail sorted by money in",
         {"--sort", "3"},
         "detail",
         "取引日\t入出金明細ID\t受入額\t払出額\t詳細１\t詳細２\t現在（貸付）高\n" + DetailRows[1] +
             DetailRows[2] + DetailRows[0]},
        {"detail sorted by money in, descending",
         {"--sort", "-3", "--wording", "1"},
         "detail",
         "取引日\t入出金明細ID\t受入額\t払出額\t詳細１\t詳細２\t現在（貸付）高\n" + DetailRows[0] +
             DetailRows[2] + DetailRows[1]},
        {"summary",
         {},
         "summary",
         "年月\t受入件数\t受入金額\t払出件数\t払出金額\t月内収支\t月末残高\n" + SummaryRows},
        {"summary wording 2, sorted by month descending",
         {"--wording", "2", "--sort", "-1"},
         "summary",
         "年月\t入金件数\t入金金額\t出金件数\t出金金額\t月内収支\t月末残高\n"
         "平均 (2)\t1\t25,500\t1\t750\t24,750\t1,283,567\n"
         "合計 (2)\t2\t51,000\t1\t1,500\t49,500\t-\n"
         "2024/05\t1\t1,000\t0\t0\t1,000\t1,284,067\n"
         "2024/04\t1\t50,000\t1\t1,500\t48,500\t1,283,067\n"},
        {"totals of every row", {}, "totals", "受入計 (2) 51,000　払出計 (1) 1,500\n"},
        {"totals of a month", {"--month", "2024/05"}, "totals", "受入計 (1) 1,000　払出計 (0) 0\n"},
        {"totals of no month, wording 2",
         {"--month", "2023/01", "--wording", "2"},
         "totals",
         "入金計 (0) 0　出金計 (0) 0\n"},
    };
    // The command comes first and the statement second, then the case's options; every run must
    // succeed with nothing on the error stream.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> args{u16(c.command), u16(m_statement)};
        for (const auto& e : c.extra)
            args.push_back(u16(e));
        std::ostringstream out, err;
        EXPECT_EQ(cli::run(args, out, err), 0);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), "");
    }
}

// A record whose detail cells hold a comma and quotes. In CSV form a table starts with a BOM, ends
// its lines in CRLF, and wraps in double quotes any cell holding a comma or a quote, doubling the
// quote: say "hi" becomes "say ""hi""". Amounts with thousands separators are quoted for the same
// reason.
TEST_F(CliTest, CsvFormatHasBomCrLfAndQuotesCellsThatNeedIt) {
    const std::string file = write(
        "quote.csv", fixture::statementText(
                         {"20240401,202404010000001,50000,,\"A,B\",\"say \"\"hi\"\"\",1284567"}));
    const Result header = run({"header", file, "--format", "csv"});
    EXPECT_EQ(header.code, 0);
    EXPECT_EQ(header.out,
              "\xEF\xBB\xBF現在高,出力日時,お客さま口座番号,照会対象,日付指定,明細件数\r\n"
              "\"1,234,567円\",2024年05月10日12時34分,10000-12345671,期間指定,"
              "2024年04月01日～2024年05月31日,1件\r\n");

    const Result detail = run({"detail", file, "--format", "csv"});
    EXPECT_EQ(detail.code, 0);
    EXPECT_EQ(
        detail.out,
        "\xEF\xBB\xBF取引日,入出金明細ID,受入額,払出額,詳細１,詳細２,現在（貸付）高\r\n"
        "2024/04/01(月),202404010000001,\"50,000\",,\"A,B\",\"say \"\"hi\"\"\",\"1,284,567\"\r\n");

    // The totals line is not a table: in CSV form it gains CRLF but no BOM and no quoting.
    const Result totals = run({"totals", file, "--format", "csv"});
    EXPECT_EQ(totals.code, 0);
    EXPECT_EQ(totals.out, "受入計 (1) 50,000　払出計 (0) 0\r\n");

    // TSV quotes nothing: the comma and the quotes stay as they are. The caption line is cut off
    // before comparing.
    const Result tsv = run({"detail", file, "--format", "tsv"});
    EXPECT_EQ(tsv.out.substr(tsv.out.find('\n') + 1),
              "2024/04/01(月)\t202404010000001\t50,000\t\tA,B\tsay \"hi\"\t1,284,567\n");
}

// With no records the tables keep their caption line and the totals read zero; none of this is an
// error.
TEST_F(CliTest, EmptyStatementGivesCaptionsOnly) {
    const std::string file = write("empty.csv", fixture::statementText({}));
    const Result detail = run({"detail", file});
    EXPECT_EQ(detail.code, 0);
    EXPECT_EQ(detail.out, "取引日\t入出金明細ID\t受入額\t払出額\t詳細１\t詳細２\t現在（貸付）高\n");
    const Result summary = run({"summary", file});
    EXPECT_EQ(summary.code, 0);
    EXPECT_EQ(summary.out, "年月\t受入件数\t受入金額\t払出件数\t払出金額\t月内収支\t月末残高\n");
    EXPECT_EQ(run({"totals", file}).out, "受入計 (0) 0　払出計 (0) 0\n");
}

// The extension matches whatever its case, so upper-case and mixed-case .csv names are read.
TEST_F(CliTest, ExtensionIsCheckedWithoutCaseAndBeforeReading) {
    const std::string upper = write("UPPER.CSV", fixture::statementText(fixture::threeRecords()));
    EXPECT_EQ(run({"totals", upper}).code, 0);
    const std::string mixed = write("Mixed.Csv", fixture::statementText(fixture::threeRecords()));
    EXPECT_EQ(run({"totals", mixed}).code, 0);

    // These are refused with exit 2 before anything is opened, so the missing file is called not a
    // CSV rather than not found. The message gives only the file's name, not its folder, and the
    // extension comes from the last path part alone, so a dot in a folder's name does not count.
    struct Case {
        const char* name;
        std::string path;
        std::string err;
    } cases[] = {
        {"text file", write("明細.txt", fixture::statementText(fixture::threeRecords())),
         "CSVファイルではありません\n明細.txt\n"},
        {"no extension, missing", (m_dir / "statement").string(),
         "CSVファイルではありません\nstatement\n"},
        {"dot in the folder name", (m_dir / "x.csv" / "statement").string(),
         "CSVファイルではありません\nstatement\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run({"detail", c.path});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliTest, LayoutFailureNamesFileLineAndReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string err;
    } cases[] = {
        {"record",
         fixture::statementText({fixture::threeRecords()[0], "20240230,202402300000001,1,,a,b,9"}),
         "CSVファイルの形式・内容が違います\nbad.csv\n10行目: 02.レコード行の取引日付が違います\n"},
        {"record of a whole-period file",
         fixture::statementText({"20240401,20240401000001,1,,a,b,9"}, fixture::Period::Whole),
         "CSVファイルの形式・内容が違います\nbad.csv\n"
         "8行目: 103.レコード行の取引通番桁数が違います2024/04/01(月)\n"},
    };
    // The detail listing, written as the rows are read, shows none of the rows before the
    // failing line either.
    for (const auto& c : cases) {
        for (const char* command : {"summary", "detail", "totals", "breakdown"}) {
            SCOPED_TRACE(std::string(c.name) + " " + command);
            const Result r = run({command, write("bad.csv", c.text)});
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, c.err);
            EXPECT_EQ(r.out, "");
        }
    }
    // A header block that cannot be read is a layout failure too.
    const Result header = run({"header", write("head.csv", "現在高\r\n")});
    // Only the first two lines are fixed here, so the reason given for the broken header is not
    // pinned down.
    EXPECT_EQ(header.code, 1);
    EXPECT_EQ(header.err.rfind("CSVファイルの形式・内容が違います\nhead.csv\n", 0), 0u)
        << header.err;
    EXPECT_EQ(header.out, "");
}

// Every command that reads a statement words each failure alike, from the one outcome of
// opening it: the same lines on the error stream, the same exit code, nothing written.
TEST_F(CliTest, EachFailureToOpenIsWordedAlikeByEveryCommand) {
    // Five ways a statement can fail to open: it is missing, it is a folder with a .csv name, it
    // has a .txt name, its record has three fields, or it is larger than the limit. Each is tried
    // with every command that reads, export included with the --to it requires.
    const std::string missing = (m_dir / "none.csv").string();
    const std::string folder = (m_dir / "folder.csv").string();
    fs::create_directory(folder);
    const std::string text = write("text.txt", fixture::statementText(fixture::threeRecords()));
    const std::string layout = write("bad.csv", fixture::statementText({"20240401,1,2"}));
    const std::string large = write("large.csv", fixture::statementText({}));
    std::error_code ec;
    fs::resize_file(u16(large), std::uintmax_t(5) << 30, ec); // sparse: beyond the limit of 4 GB
    struct Case {
        const char* name;
        std::string file;
        int code;
        std::string err;
    };
    std::vector<Case> cases = {
        {"missing", missing, 2,
         "ファイルを読み込めません\n" + missing + "\nファイルが見つかりません\n"},
        {"a folder", folder, 2,
         "ファイルを読み込めません\n" + folder + "\nフォルダーは読み込めません\n"},
        {"not a .csv name", text, 2, "CSVファイルではありません\ntext.txt\n"},
        {"not the layout", layout, 1,
         "CSVファイルの形式・内容が違います\nbad.csv\n9行目: 01.レコード部の項目数が違います\n"},
    };
    // Where the file system cannot make the 5 GB file (5 << 30 bytes), only that case is dropped.
    if (!ec)
        cases.push_back({"too large", large, 2,
                         "ファイルを読み込めません\n" + large + "\nファイルが大きすぎます\n"});
    const std::vector<std::vector<std::string>> commands = {
        {"header"},
        {"detail"},
        {"summary"},
        {"totals"},
        {"breakdown"},
        {"html"},
        {"export", "--to", "ofx"},
    };
    for (const Case& c : cases)
        for (const auto& command : commands) {
            // The command's options follow the file, as export needs its --to ofx after the file.
            std::vector<std::string> args = {command[0], c.file};
            args.insert(args.end(), command.begin() + 1, command.end());
            SCOPED_TRACE(std::string(c.name) + ": " + command[0]);
            const Result r = run(args);
            EXPECT_EQ(r.code, c.code);
            EXPECT_EQ(r.err, c.err);
            EXPECT_EQ(r.out, "");
        }
}

// A missing file is exit 2 as well, with no output. Below, every usage error exits 2, writes
// nothing to the output, mentions the usage on the error stream, and creates none of the output
// files it names.
TEST_F(CliTest, MissingFileAndBadUsageExitWithTwo) {
    const std::string missing = (m_dir / "none.csv").string();
    const Result r = run({"detail", missing});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "ファイルを読み込めません\n" + missing + "\nファイルが見つかりません\n");
    EXPECT_EQ(r.out, "");

    const std::string f = m_statement;
    // Of the bad sort values, 4294967299 is 2^32 + 3, which a parser that kept only 32 bits would
    // read as 3; -2147483648 is the smallest 32-bit int, far outside -7 to 7. Also refused:
    // --month with detail, --sort with totals, an encoding the chosen format does not take, the
    // file given after export's options, and --split with OFX, without -o, or at 0 or below.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"detail"},
        {"print", f},
        {"detail", f, "--sort"},
        {"detail", f, "--sort", "8"},
        {"detail", f, "--sort", "-8"},
        {"detail", f, "--sort", "x"},
        {"detail", f, "--sort", "-2147483648"},
        {"detail", f, "--sort", "4294967299"},
        {"summary", f, "--wording", "3"},
        {"summary", f, "--format", "xml"},
        {"detail", f, "--month", "2024/04"},
        {"totals", f, "--sort", "1"},
        {"header", f, "--colour", "red"},
        // A repeated option: which one was meant is unknown, so none is taken.
        {"detail", f, "--sort", "1", "--sort", "2"},
        {"totals", f, "--filter", "a", "--filter", "b"},
        {"html", f, "-o", (m_dir / "x.html").string(), "-o", (m_dir / "y.html").string()},
        {"html", f, "--summary", "--summary"},
        {"join", f, "-o", (m_dir / "x.csv").string(), "-o", (m_dir / "y.csv").string()},
        {"export", f, "--to", "ofx", "-o", (m_dir / "x.csv").string(), "-o",
         (m_dir / "y.csv").string()},
        {"export", f, "--to", "ofx", "--to", "accounting"},
        {"export", f},
        {"export", f, "--to", "qif"},
        {"export", f, "--to", "accounting", "--encoding", "latin1"},
        {"export", f, "--to", "ofx", "--encoding", "cp932"},
        {"export", "--to", "ofx", f},
        {"export", f, "--to", "yayoi", "--encoding", "utf-8"},
        {"export", f, "--to", "homebank", "--encoding", "cp932"},
        {"export", f, "--to", "accounting", "--account", "普通預金"},
        {"export", f, "--to", "yayoi", "--account", " "},
        {"export", f, "--to", "ofx", "--split", "2", "-o", (m_dir / "x.csv").string()},
        {"export", f, "--to", "yayoi", "--split", "0", "-o", (m_dir / "x.csv").string()},
        {"export", f, "--to", "yayoi", "--split", "-5", "-o", (m_dir / "x.csv").string()},
        {"export", f, "--to", "yayoi", "--split", "2"},
    };
    // The label and the UTF-16 arguments are built in one pass.
    for (const auto& args : usages) {
        std::string joined;
        std::vector<std::u16string> u16args;
        for (const auto& a : args) {
            joined += a + " ";
            u16args.push_back(u16(a));
        }
        SCOPED_TRACE(joined);
        std::ostringstream out, err;
        EXPECT_EQ(cli::run(u16args, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("使い方"), std::string::npos) << err.str();
    }
    for (const char* name : {"x.html", "y.html", "x.csv", "y.csv"})
        EXPECT_FALSE(fs::exists(m_dir / name)) << name;
}

// Help works only when it stands alone: the usage goes to the output with exit 0, starts with the
// usage line, and lists --help itself.
TEST_F(CliTest, HelpAskedForIsTheUsageOnTheOutputAndNoError) {
    for (const std::string option : {"--help", "-h"}) {
        const Result r = run({option});
        EXPECT_EQ(r.code, 0) << option;
        EXPECT_EQ(r.out.rfind("使い方: hoshizora-cli", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--help"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    // Among other arguments it is an unknown option, as before.
    EXPECT_EQ(run({"detail", m_statement, "--help"}).code, 2);
}

} // namespace

namespace {

// Builds partial statements to join, and output paths, under the scratch folder.
class CliJoinTest : public CliTest {
protected:
    // A statement of the fixture's account whose rows are the three records from `first` on.
    std::string part(const std::string& name, std::size_t first, std::size_t count,
                     const std::string& account = "10000-12345671") {
        // Keeps records [first, first + count) of the three, so first + count may be at most 3.
        auto records = fixture::threeRecords();
        records =
            std::vector<std::string>(records.begin() + first, records.begin() + first + count);
        // The whole period: each part covers the days of its own rows, as an export does.
        std::string text = fixture::statementText(records, fixture::Period::Whole);
        // The account number in the header is swapped, so that a part can belong to another
        // account, as the refusal test needs.
        const std::string from = "お客さま口座番号：10000-12345671";
        text.replace(text.find(from), from.size(), "お客さま口座番号：" + account);
        return write(name, text);
    }
    // Only a path: nothing is written.
    std::string out(const std::string& name) const {
        return (m_dir / fs::path(u16(name))).string();
    }
};

// a.csv holds records 0 and 1 and b.csv holds records 1 and 2, so the joined book has the three
// records once, with record 1 counted as the single duplicate.
TEST_F(CliJoinTest, JoinsFilesAndFoldersIntoOneStatementTheOtherCommandsRead) {
    fs::create_directory(m_dir / "in");
    part("in/a.csv", 0, 2);
    part("in/b.csv", 1, 2);
    part("in/notes.txt", 0, 1); // not a statement: a folder gives only its .csv files
    const std::string joined = out("joined.csv");
    // The folder is given, not its files.
    const Result r = run({"join", (m_dir / "in").string(), "-o", joined});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "a.csv: 2024/04/01～2024/04/15、2件（新しい明細 1件）\n"
                     "b.csv: 2024/04/15～2024/05/01、2件（新しい明細 2件）\n"
                     "つないだ明細: 3件、2024/04/01～2024/05/01（重複 1件）\n");
    const Result detail = run({"detail", joined});
    EXPECT_EQ(detail.code, 0) << detail.err;
    EXPECT_EQ(detail.out.substr(detail.out.find('\n') + 1),
              DetailRows[0] + DetailRows[1] + DetailRows[2]);
    // The joined book summarises exactly as the original three-record statement does.
    EXPECT_EQ(run({"summary", joined}).out, run({"summary", m_statement}).out);

    // A file that is not a statement is left out: the rest is joined and written, exit 3.
    write("in/broken.csv", "入出金明細\r\n");
    const Result partial = run({"join", (m_dir / "in").string(), "-o", joined});
    EXPECT_EQ(partial.code, 3) << partial.err;
    EXPECT_NE(partial.err.find("broken.csv: 除きました"), std::string::npos) << partial.err;
    EXPECT_EQ(run({"detail", joined}).out, detail.out);
}

// Exit 1 where the statements disagree: another account, or the same day told with different rows.
// Exit 2 for usage: no input, no -o, a missing input, an output that is one of the inputs or not
// .csv, or a .txt input that leaves nothing to join.
TEST_F(CliJoinTest, RefusesWithExitCodes) {
    const std::string a = part("a.csv", 0, 2);
    const std::string other = part("other.csv", 2, 1, "20000-99999991");
    std::string text = fixture::statementText({fixture::threeRecords()[1]}, fixture::Period::Whole);
    // The 2024/04/15 record gets a different shop name, so a.csv and changed.csv tell that day
    // differently.
    text.replace(text.find("スーパー"), std::string("スーパー").size(), "コンビニ");
    const std::string changed = write("changed.csv", text);
    // An existing .txt file, used both as an input to join and as a rejected output name.
    std::ofstream(fs::path(u16(out("j.txt")))) << "x";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string errMention;
    } cases[] = {
        {"another account", {"join", a, other, "-o", out("j.csv")}, 1, "別の口座です"},
        {"a day told two ways",
         {"join", a, changed, "-o", out("j.csv")},
         1,
         "2024/04/15 の明細が a.csv と changed.csv で違います"},
        {"nothing to join",
         {"join", out("j.txt"), "-o", out("j.csv")},
         2,
         "つなげる明細がありません"},
        {"no output", {"join", a}, 2, "-o で指定してください"},
        {"no input",
         {"join", "-o", out("j.csv")},
         2,
         "つなぐファイルかフォルダーを指定してください"},
        {"missing input",
         {"join", out("nowhere.csv"), "-o", out("j.csv")},
         2,
         "ファイルが見つかりません"},
        {"output over an input",
         {"join", a, m_statement, "-o", a},
         2,
         "つなぐ明細のファイルには書き込めません"},
        {"output not csv", {"join", a, "-o", out("j.txt")}, 2, "拡張子は .csv"},
    };
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(fs::path(u16(path)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The bytes of a are taken before the case that names it as the output, and compared once
    // every case has run.
    const std::string before = bytesOf(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> args;
        for (const auto& s : c.args)
            args.push_back(u16(s));
        std::ostringstream o, e;
        EXPECT_EQ(cli::run(args, o, e), c.code) << e.str();
        EXPECT_NE(e.str().find(c.errMention), std::string::npos) << e.str();
    }
    // No case creates j.csv, not even those that fail only after reading their inputs.
    EXPECT_FALSE(fs::exists(out("j.csv")));
    // The input named as the output is left as it was.
    EXPECT_EQ(bytesOf(a), before);
}

} // namespace

namespace {

#ifndef _WIN32
// On Linux a name is bytes: names written by a Japanese Windows system (code page 932) and
// names that are no text at all reach the files exactly, as input and as output.
class CliByteNamesTest : public CliJoinTest {
protected:
    // Runs the program as a shell would start it: the arguments are the bytes typed.
    static Result runBytes(std::vector<std::string> args) {
        // argv[0] is the program's name, as a shell passes it. The words go in as their bytes,
        // unconverted, so commandLineArguments decides how bytes that are not UTF-8 are read.
        std::vector<char*> argv{const_cast<char*>("hoshizora-cli")};
        for (std::string& a : args)
            argv.push_back(a.data());
        std::ostringstream out, err;
        const int code =
            cli::run(shell::commandLineArguments(int(argv.size()), argv.data()), out, err);
        return {code, out.str(), err.str()};
    }
    // Writes the text in code page 932 under a name of raw bytes and returns the path.
    std::string place(const std::string& bytes, const std::string& text) {
        const std::string path = (m_dir / bytes).string();
        std::ofstream(path, std::ios::binary) << shell::encodeAnsi(u16(text));
        return path;
    }
    // Records [first, first + count) over the whole period.
    std::string statementText(std::size_t first, std::size_t count) {
        auto records = fixture::threeRecords();
        // Each covers the days of its own rows, so that overlapping parts join.
        return fixture::statementText(
            std::vector<std::string>(records.begin() + first, records.begin() + first + count),
            fixture::Period::Whole);
    }
};

const std::string Cp932Name = "\x96\xBE\x8D\xD7";   // 明細 in code page 932
const std::string Cp932Folder = "\x93\xFC\x97\xCD"; // 入力
const std::string NoTextName = "\xFF\xFE\x80";

// The expected listing comes from the statement with a UTF-8 name; a code-page-932 name, a name
// that is no text, and a symbolic link to the first must each give the same listing.
TEST_F(CliByteNamesTest, StatementsNamedInAnyBytesAreReadDirectlyAndThroughALink) {
    const std::string cp932 = place(Cp932Name + ".csv", statementText(0, 3));
    const std::string noText = place(NoTextName + ".csv", statementText(0, 3));
    const std::string link = (m_dir / "link.csv").string();
    fs::create_symlink(cp932, link);
    const std::string expected = run({"detail", m_statement}).out;
    ASSERT_EQ(expected.substr(expected.find('\n') + 1),
              DetailRows[0] + DetailRows[1] + DetailRows[2]);
    for (const std::string& path : {cp932, noText, link}) {
        SCOPED_TRACE(path);
        const Result r = runBytes({"detail", path});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, expected);
    }
    // A message shows such a name with replacement characters, never stops on it.
    const Result missing = runBytes({"detail", (m_dir / (NoTextName + "x.csv")).string()});
    // The name's three bytes show as three replacement characters, followed by the rest of the
    // name.
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("\uFFFD\uFFFD\uFFFDx.csv\nファイルが見つかりません"),
              std::string::npos)
        << missing.err;
}

// A folder named in code page 932, holding parts named in two kinds of raw bytes, is joined into a
// file named in code page 932 inside a folder named in raw bytes.
TEST_F(CliByteNamesTest, AFolderOfSuchNamesJoinsIntoAFileOfSuchAName) {
    fs::create_directory(m_dir / Cp932Folder);
    place(Cp932Folder + "/" + Cp932Name + "1.csv", statementText(0, 2));
    place(Cp932Folder + "/" + NoTextName + ".csv", statementText(1, 2));
    fs::create_directory(m_dir / NoTextName);
    const std::string output = (m_dir / NoTextName / (Cp932Name + ".csv")).string();

    const Result r = runBytes({"join", (m_dir / Cp932Folder).string(), "-o", output});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("\uFFFD\uFFFD\uFFFD.csv: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("つないだ明細: 3件"), std::string::npos) << r.err;
    // Exactly that name, and nothing else beside it.
    std::vector<std::string> written;
    // native() keeps the bytes, so the comparison shows whether the name was written exactly.
    for (const auto& entry : fs::directory_iterator(m_dir / NoTextName))
        written.push_back(entry.path().filename().native());
    EXPECT_EQ(written, std::vector<std::string>{Cp932Name + ".csv"});
    const Result detail = runBytes({"detail", output});
    EXPECT_EQ(detail.code, 0) << detail.err;
    EXPECT_EQ(detail.out.substr(detail.out.find('\n') + 1),
              DetailRows[0] + DetailRows[1] + DetailRows[2]);

    // The output named through a link to one of the inputs is refused as that input.
    const std::string input = (m_dir / Cp932Folder / (Cp932Name + "1.csv")).string();
    // The link spells the input another way, and the join must still see that it is the input.
    fs::create_symlink(input, m_dir / "same.csv");
    const Result over = runBytes({"join", input, "-o", (m_dir / "same.csv").string()});
    EXPECT_EQ(over.code, 2);
    EXPECT_NE(over.err.find("つなぐ明細のファイルには書き込めません"), std::string::npos)
        << over.err;
}

// The page must land under the byte name itself and not under a name rebuilt from the text shown
// for it.
TEST_F(CliByteNamesTest, ThePrintPageIsWrittenUnderTheExactName) {
    const std::string input = place(Cp932Name + ".csv", statementText(0, 3));
    const std::string output = (m_dir / (Cp932Name + NoTextName + ".html")).string();
    const Result r = runBytes({"html", input, "-o", output});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(output));
    EXPECT_FALSE(fs::exists(m_dir / "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                    "\xEF\xBF\xBD\xEF\xBF\xBD.html"));
    // Counting .html entries catches a page written under any other spelling.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(m_dir))
        entries += entry.path().extension() == ".html";
    EXPECT_EQ(entries, 1u);
}

// A name of 250 bytes: the largest the file systems take is 255.
TEST_F(CliByteNamesTest, AnOutputNameNearTheLengthLimitIsWritten) {
    const std::string input = place(Cp932Name + ".csv", statementText(0, 3));
    std::string name;
    // Cp932Name is 4 bytes, so the loop stops at 61 copies, 244 bytes, since one more would make
    // 248 > 246; with .csv the name is 248 bytes.
    while (name.size() + Cp932Name.size() <= 246)
        name += Cp932Name;
    name += ".csv";
    ASSERT_LE(name.size(), 250u);
    ASSERT_GE(name.size(), 246u);
    const Result r = runBytes({"join", input, "-o", (m_dir / name).string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(m_dir / name));
}
#endif

} // namespace

namespace {

// Matching ignores the width of katakana and the difference between hiragana and katakana:
// half-width text finds the full-width payee and the card row, and hiragana finds the katakana
// shop. --by 2 groups on the second detail. The share of money out is "-" when the rows kept have
// none. summary takes no --filter, so it exits 2.
TEST_F(CliTest, BreakdownAndFilterUseTheWindowsMatchingRules) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"breakdown", "STATEMENT"},
         "詳細１\t受入件数\t受入金額\t払出件数\t払出金額\t払出割合\n"
         "カード\t0\t0\t1\t1,500\t100.0%\n振込\t1\t50,000\t0\t0\t0.0%\n利息\t1\t1,000\t0\t0\t0.0%\n"
         "合計 (3)\t2\t51,000\t1\t1,500\t100.0%\n"},
        {{"breakdown", "STATEMENT", "--by", "2", "--wording", "2", "--filter", "ﾔﾏﾀﾞ"},
         "詳細２\t入金件数\t入金金額\t出金件数\t出金金額\t出金割合\n"
         "ヤマダ タロウ\t1\t50,000\t0\t0\t-\n合計 (1)\t1\t50,000\t0\t0\t-\n"},
        {{"detail", "STATEMENT", "--filter", "すーぱー"},
         "取引日\t入出金明細ID\t受入額\t払出額\t詳細１\t詳細２\t現在（貸付）高\n" + DetailRows[1]},
        {{"totals", "STATEMENT", "--filter", "ｶｰﾄﾞ"}, "受入計 (0) 0　払出計 (1) 1,500\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> args;
        for (const auto& a : c.args)
            args.push_back(u16(a == "STATEMENT" ? m_statement : a));
        std::ostringstream out, err;
        EXPECT_EQ(cli::run(args, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), c.out);
    }
    const Result bad = run({"summary", m_statement, "--filter", "x"});
    EXPECT_EQ(bad.code, 2);
}

} // namespace

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as empty.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The memo column joins the two details with a space, amounts carry no separators, and the last
// column is the transaction number.
const std::string AccountingRows =
    "日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID\r\n"
    "2024/04/01,50000,,1284567,振込 ヤマダ タロウ,振込,ヤマダ タロウ,202404010000001\r\n"
    "2024/04/15,,1500,1283067,カード スーパー ミナモ,カード,スーパー ミナモ,202404150000002\r\n"
    "2024/05/01,1000,,1284067,利息,利息,,202405010000003\r\n";

// Code page 932 is the default, so the explicit cp932 run must give the same bytes; utf-8 gives
// the same rows after a BOM.
TEST_F(CliTest, ExportWritesTheAccountingCsvInCodePage932OrUtf8AndOfx) {
    const Result cp932 = run({"export", m_statement, "--to", "accounting"});
    EXPECT_EQ(cp932.code, 0) << cp932.err;
    EXPECT_EQ(cp932.out, shell::encodeAnsi(u16(AccountingRows)));
    EXPECT_EQ(run({"export", m_statement, "--to", "accounting", "--encoding", "cp932"}).out,
              cp932.out);

    const Result utf8 = run({"export", m_statement, "--encoding", "utf-8", "--to", "accounting"});
    EXPECT_EQ(utf8.out, "\xEF\xBB\xBF" + AccountingRows);

    const Result filtered = run(
        {"export", m_statement, "--to", "accounting", "--encoding", "utf-8", "--filter", "ｶｰﾄﾞ"});
    // The filter keeps the caption line and only the card row.
    EXPECT_EQ(filtered.out, "\xEF\xBB\xBF" +
                                AccountingRows.substr(0, AccountingRows.find("2024/04/01")) +
                                "2024/04/15,,1500,1283067,カード スーパー ミナモ,カード,スーパー "
                                "ミナモ,202404150000002\r\n");

    const Result ofx = run({"export", m_statement, "--to", "ofx"});
    EXPECT_EQ(ofx.code, 0) << ofx.err;
    EXPECT_TRUE(ofx.out.starts_with("OFXHEADER:100\r\n")) << ofx.out;
    EXPECT_NE(ofx.out.find("<NAME>ヤマダ タロウ<MEMO>振込 ヤマダ タロウ</STMTTRN>"),
              std::string::npos)
        << "UTF-8 texts";
    EXPECT_NE(ofx.out.find("<LEDGERBAL><BALAMT>1234567<DTASOF>20240510123400[+9:JST]"), std::string::npos);

    // To a file: the same bytes, nothing on the standard output.
    const fs::path target = m_dir / fs::path(u"書き出し.ofx");
    const Result toFile =
        run({"export", m_statement, "--to", "ofx", "-o", statement::toUtf8(target.u16string())});
    EXPECT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const std::string written = bytesOf(target);
    // Only the signon's time may differ between the two runs.
    const auto withoutServerTime = [](std::string text) {
        const std::size_t at = text.find("<DTSERVER>");
        return text.erase(at, text.find('<', at + 1) - at);
    };
    EXPECT_EQ(withoutServerTime(written), withoutServerTime(ofx.out));
}

TEST_F(CliTest, ExportWritesJournalsForYayoiInCodePage932AndHomeBankInUtf8) {
    // Money in puts 普通預金 on the debit side against 未確定勘定, money out the other way round; the
    // summary is the second detail, then the first.
    const std::string yayoiRows =
        "2000,,,2024/04/01,普通預金,,,,50000,,未確定勘定,,,,50000,,ヤマダ タロウ "
        "振込,,,0,,,0,0,no\r\n"
        "2000,,,2024/04/15,未確定勘定,,,,1500,,普通預金,,,,1500,,スーパー ミナモ "
        "カード,,,0,,,0,0,no\r\n"
        "2000,,,2024/05/01,普通預金,,,,1000,,未確定勘定,,,,1000,,利息,,,0,,,0,0,no\r\n";
    const Result yayoi = run({"export", m_statement, "--to", "yayoi"});
    EXPECT_EQ(yayoi.code, 0) << yayoi.err;
    EXPECT_EQ(yayoi.out, shell::encodeAnsi(u16(yayoiRows)));
    // --account replaces 普通預金; the filter leaves only the interest row.
    const Result account = run(
        {"export", m_statement, "--to", "yayoi", "--account", "ゆうちょ銀行", "--filter", "利息"});
    EXPECT_EQ(
        account.out,
        shell::encodeAnsi(
            u"2000,,,2024/05/01,ゆうちょ銀行,,,,1000,,未確定勘定,,,,1000,,利息,,,0,,,0,0,no\r\n"));

    const Result homeBank = run({"export", m_statement, "--to", "homebank"});
    EXPECT_EQ(homeBank.code, 0) << homeBank.err;
    // The semicolon-separated form has ISO dates, UTF-8 text without a BOM, and money out as a
    // negative amount.
    EXPECT_EQ(homeBank.out, "date;payment;number;payee;memo;amount;category;tags\r\n"
                            "2024-04-01;0;;ヤマダ タロウ;振込 ヤマダ タロウ;50000;;\r\n"
                            "2024-04-15;0;;スーパー ミナモ;カード スーパー ミナモ;-1500;;\r\n"
                            "2024-05-01;0;;利息;利息;1000;;\r\n");

    // Two rows a file: three rows make two numbered files, each a whole file of the form.
    const fs::path target = m_dir / fs::path(u"仕訳.txt");
    // Three rows at two a file: 仕訳_1.txt gets two rows and 仕訳_2.txt one, the number going before
    // the extension; the name given is not written.
    const Result split = run({"export", m_statement, "--to", "yayoi", "--split", "2", "-o",
                              statement::toUtf8(target.u16string())});
    EXPECT_EQ(split.code, 0) << split.err;
    EXPECT_FALSE(fs::exists(target));
    const std::string first = bytesOf(m_dir / fs::path(u"仕訳_1.txt"));
    const std::string second = bytesOf(m_dir / fs::path(u"仕訳_2.txt"));
    EXPECT_EQ(first + second, yayoi.out);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2);
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1);
    // Rows that fit one file: the file named.
    const Result whole = run({"export", m_statement, "--to", "yayoi", "--split", "3", "-o",
                              statement::toUtf8(target.u16string())});
    EXPECT_EQ(whole.code, 0) << whole.err;
    EXPECT_EQ(bytesOf(target), yayoi.out);
}

TEST_F(CliTest, ExportNeverWritesOverItsInputOrAfterAFailedRead) {
    const std::string before = bytesOf(fs::path(u16(m_statement)));
    // Exit 2 and the statement's bytes unchanged.
    const Result over = run({"export", m_statement, "--to", "accounting", "-o", m_statement});
    EXPECT_EQ(over.code, 2);
    EXPECT_NE(over.err.find("読み込む明細のファイルには書き込めません"), std::string::npos)
        << over.err;
    EXPECT_EQ(bytesOf(fs::path(u16(m_statement))), before);

    const std::string bad =
        write("bad.csv", fixture::statementText({"20240401,202404010000001,x,,振込,,1000"}));
    const fs::path target = m_dir / "out.csv";
    // A failed read is exit 1 and leaves no output file behind.
    const Result layout = run({"export", bad, "--to", "accounting", "-o", target.string()});
    EXPECT_EQ(layout.code, 1);
    EXPECT_NE(layout.err.find("CSVファイルの形式・内容が違います"), std::string::npos)
        << layout.err;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(layout.out, "");
}

// 費目 rules on the command line.
// The fixture's rows: 2024/04/01 振込 ヤマダ タロウ +50,000; 2024/04/15 カード スーパー ミナモ
// -1,500; 2024/05/01 利息 +1,000.
const std::string Rules = "費目,語句,入出金,勘定科目\r\n"
                          "給与,ヤマダ,入金,売上高\r\n"
                          "食費,ｽｰﾊﾟｰ,出金,消耗品費\r\n";

// The category column is added last. With --sort 0 the rows come in file order, 給与, 食費, 未分類; -1
// reverses them. --rules none gives exactly the plain listing.
TEST_F(CliTest, DetailAddsTheCategoryColumnOnlyWhenRulesAreInForce) {
    const std::string rules = writeBytes("rules.csv", "\xEF\xBB\xBF" + Rules);
    for (const char* sort : {"0", "-1"}) {
        const Result r = run({"detail", m_statement, "--rules", rules, "--sort", sort});
        ASSERT_EQ(r.code, 0) << r.err;
        std::istringstream lines(r.out);
        std::string line;
        std::vector<std::string> last;
        // Keeps the last tab-separated cell of each line, the caption's first.
        while (std::getline(lines, line))
            last.push_back(line.substr(line.rfind('\t') + 1));
        const std::vector<std::string> expected =
            std::string(sort) == "0" ? std::vector<std::string>{"費目", "給与", "食費", "未分類"}
                                     : std::vector<std::string>{"費目", "未分類", "食費", "給与"};
        EXPECT_EQ(last, expected) << "sort " << sort;
    }
    const Result none = run({"detail", m_statement, "--rules", "none"});
    const Result plain = run({"detail", m_statement});
    ASSERT_EQ(plain.code, 0);
    EXPECT_EQ(none.out, plain.out) << "without rules the listing is as it always was";
    EXPECT_EQ(plain.out.find("費目"), std::string::npos);
}

TEST_F(CliTest, TheSettingsFoldersFileIsTheDefaultInEitherEncoding) {
#ifdef _WIN32
    GTEST_SKIP() << "the roaming folder is the system's, not one a test may redirect";
#endif
    // The default rules file is looked for under the configuration folder.
    const testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", (m_dir / "config").string());
    const std::string path = "config/Velmora/hoshizora/categories.csv";
    // Once UTF-8 without a BOM, once code page 932: both are read alike.
    for (const std::string& bytes : {Rules, shell::encodeAnsi(u16(Rules))}) {
        writeBytes(path, bytes);
        const Result r = run({"breakdown", m_statement, "--by", "category"});
        ASSERT_EQ(r.code, 0) << r.err;
        // The category breakdown adds the rule's account as its last column; rows that no rule
        // matched go to 未分類 with an empty account.
        EXPECT_EQ(r.out, "費目\t受入件数\t受入金額\t払出件数\t払出金額\t払出割合\t勘定科目\n"
                         "食費\t0\t0\t1\t1,500\t100.0%\t消耗品費\n"
                         "給与\t1\t50,000\t0\t0\t0.0%\t売上高\n"
                         "未分類\t1\t1,000\t0\t0\t0.0%\t\n"
                         "合計 (3)\t2\t51,000\t1\t1,500\t100.0%\t\n");
    }
}

TEST_F(CliTest, BreakdownTakesAMonthOrAYear) {
    const std::string rules = writeBytes("rules.csv", Rules);
    struct Case {
        std::vector<std::string> limit;
        std::string out;
    } cases[] = {
        {{"--month", "2024/05"}, "未分類\t1\t1,000\t0\t0\t-\t\n合計 (1)\t1\t1,000\t0\t0\t-\t\n"},
        {{"--year", "2024"},
         "食費\t0\t0\t1\t1,500\t100.0%\t消耗品費\n給与\t1\t50,000\t0\t0\t0.0%\t売上高\n"
         "未分類\t1\t1,000\t0\t0\t0.0%\t\n合計 (3)\t2\t51,000\t1\t1,500\t100.0%\t\n"},
        {{"--year", "2023"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> args{u"breakdown", u16(m_statement), u"--by",
                                         u"category",  u"--rules",       u16(rules)};
        for (const std::string& a : c.limit)
            args.push_back(u16(a));
        std::ostringstream out, err;
        ASSERT_EQ(cli::run(args, out, err), 0) << err.str();
        const std::string text = out.str();
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.out) << c.limit[1];
    }
}

TEST_F(CliTest, UnusableRulesExitWithTwoAndWriteNothing) {
    const std::string faulty = writeBytes("faulty.csv", "費目,語句,項目\n食費,スーパー,詳細３\n");
    const std::string noWords = writeBytes("nowords.csv", "費目,勘定科目\n");
    const std::string empty = writeBytes("empty.csv", "費目,語句\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"detail", m_statement, "--rules", faulty},
         "2行目: 項目が「詳細３」です（詳細１・詳細２か空欄）"},
        {{"breakdown", m_statement, "--rules", noWords}, "「語句」の列がありません"},
        {{"detail", m_statement, "--rules", (m_dir / "missing.csv").string()},
         "費目ルールのファイルがありません"},
        {{"breakdown", m_statement, "--by", "category", "--rules", empty},
         "費目ルールがありません"},
        {{"breakdown", m_statement, "--month", "2024-05"}, "--month は yyyy/mm です"},
        {{"breakdown", m_statement, "--year", "24"}, "--year は yyyy です"},
    };
    // Each rules problem, and a --month or --year in the wrong form, is a usage error: exit 2,
    // empty output, the reason on the error stream.
    for (const Case& c : cases) {
        std::vector<std::u16string> args;
        for (const std::string& a : c.args)
            args.push_back(u16(a));
        std::ostringstream out, err;
        EXPECT_EQ(cli::run(args, out, err), 2) << c.err;
        EXPECT_EQ(out.str(), "") << c.err;
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}

} // namespace

namespace {

// The fixture's first two records under a header that counts three: a download cut short.
std::string cutShortText() {
    const auto records = fixture::threeRecords();
    std::string text = fixture::statementText({records[0], records[1]});
    // Raising the header's count from 2 to 3 is all that makes the file look cut short.
    const std::string count = "明細件数：2件";
    return text.replace(text.find(count), count.size(), "明細件数：3件");
}

const std::string CutShortWarning = "hoshizora-cli: 明細が 2 件しかありません（明細件数は 3 "
                                    "件）。ダウンロードが途中で切れたかもしれません。"
                                    "もう一度ダウンロードしてください。\n";

// Every command does its work on a statement cut short, as on the same rows counted rightly,
// then warns on the error stream and exits with 3. The OFX states the balance its last row
// reaches, as of its day, not 現在高.
TEST_F(CliTest, AStatementCutShortIsUsedWarnedAboutAndExitsWithThree) {
    // Each command runs on the cut file and on a file with the same two rows counted rightly. The
    // outputs must match, except html to the output stream, whose page names its file, and the OFX
    // balance.
    const std::string cut = write("cut.csv", cutShortText());
    const auto records = fixture::threeRecords();
    const std::string counted =
        write("counted.csv", fixture::statementText({records[0], records[1]}));
    const fs::path page = m_dir / "page.html";
    const std::vector<std::vector<std::string>> commands = {
        {"detail"},
        {"detail", "--sort", "-7"},
        {"summary"},
        {"totals"},
        {"breakdown"},
        {"html"},
        {"export", "--to", "accounting"},
        {"export", "--to", "ofx"},
        {"html", "-o", page.string()},
    };
    for (const auto& command : commands) {
        std::vector<std::string> args = {command[0], cut};
        args.insert(args.end(), command.begin() + 1, command.end());
        SCOPED_TRACE(args[0] + " " + (args.size() > 2 ? args[2] : ""));
        std::vector<std::u16string> u16args;
        for (const auto& a : args)
            u16args.push_back(u16(a));
        std::ostringstream out, err;
        EXPECT_EQ(cli::run(u16args, out, err), 3) << err.str();
        EXPECT_EQ(err.str(), CutShortWarning);

        u16args[1] = u16(counted);
        std::ostringstream countedOut, countedErr;
        EXPECT_EQ(cli::run(u16args, countedOut, countedErr), 0) << countedErr.str();
        EXPECT_EQ(countedErr.str(), "");
        std::string expected = countedOut.str();
        if (command[0] == "html") // the page names its file
            continue;
        // Cut short, the OFX states the last row's 1,283,067 as of 2024/04/15 in place of the
        // header's 1,234,567 as of the download time. The comparison starts after the sign-on
        // block, whose time differs between runs.
        if (command.size() > 2 && command[2] == "ofx") {
            const std::string header = "<LEDGERBAL><BALAMT>1234567<DTASOF>20240510123400[+9:JST]";
            ASSERT_NE(expected.find(header), std::string::npos) << expected;
            expected.replace(expected.find(header), header.size(),
                             "<LEDGERBAL><BALAMT>1283067<DTASOF>20240415");
            // Only the signon's time may differ between the two runs.
            const std::string got = out.str();
            EXPECT_EQ(got.substr(got.find("</SONRS>")), expected.substr(expected.find("</SONRS>")));
            continue;
        }
        EXPECT_EQ(out.str(), expected);
    }
    // The page is written even though the run exits 3.
    EXPECT_TRUE(fs::exists(page));

    // The header shows 明細件数 as the bank wrote it, and warns as well.
    const Result header = run({"header", cut});
    EXPECT_EQ(header.code, 3);
    // 明細件数 shows the bank's 3, not the 2 rows present.
    EXPECT_NE(header.out.find("\t3件\n"), std::string::npos) << header.out;
    EXPECT_EQ(header.err, CutShortWarning);
}

// The cut file joins as the start of its last day, giving a book of 2 rows up to 2024/04/15, with
// exit 3 and the warning against the file's name.
TEST_F(CliJoinTest, ADownloadCutShortJoinsAsTheBeginningOfItsLastDayAndTheFullOneCompletesIt) {
    const std::string cut = write("cut.csv", cutShortText());
    const Result book = run({"join", cut, "-o", out("book.csv")});
    EXPECT_EQ(book.code, 3) << book.err;
    EXPECT_NE(book.err.find("cut.csv: 明細が 2 件しかありません（明細件数は 3 件）"),
              std::string::npos)
        << book.err;
    EXPECT_NE(book.err.find("つないだ明細: 2件、2024/04/01～2024/04/15"), std::string::npos)
        << book.err;
    // The book itself is whole: it counts its rows and states the balance they reach.
    const Result header = run({"header", out("book.csv")});
    EXPECT_EQ(header.code, 0) << header.err;
    // The book's balance is 1,283,067, the one the second row reaches, and it counts 2 rows up to
    // 2024/04/15, so it carries no warning.
    EXPECT_EQ(header.out.substr(header.out.find('\n') + 1),
              "1,283,067円\t2024年05月10日12時34分\t10000-"
              "12345671\t期間指定\t2024年04月01日～2024年04月15日\t2件\n");

    // Joining the book with the full statement, or the cut file with it directly, must give the
    // same bytes as the full statement joined alone; the direct join still exits 3 for the cut
    // input.
    const Result completed = run({"join", out("book.csv"), m_statement, "-o", out("whole.csv")});
    EXPECT_EQ(completed.code, 0) << completed.err;
    const Result direct = run({"join", cut, m_statement, "-o", out("direct.csv")});
    EXPECT_EQ(direct.code, 3) << direct.err;
    const Result reference = run({"join", m_statement, "-o", out("reference.csv")});
    EXPECT_EQ(reference.code, 0) << reference.err;
    EXPECT_EQ(bytesOf(fs::path(u16(out("whole.csv")))),
              bytesOf(fs::path(u16(out("reference.csv")))));
    EXPECT_EQ(bytesOf(fs::path(u16(out("direct.csv")))),
              bytesOf(fs::path(u16(out("reference.csv")))));
}

// The rules book each row: the accounting CSV gains 費目, 弥生 books the other side to the
// rule's 勘定科目, HomeBank's category is the 費目; the OFX stays the bank's own account.
TEST_F(CliTest, ExportsCarryTheRulesCategoriesAndAccounts) {
    const std::string rules = writeBytes("rules.csv", Rules);
    const Result accounting = run({"export", m_statement, "--to", "accounting", "--encoding", "utf-8",
                                   "--rules", rules});
    ASSERT_EQ(accounting.code, 0) << accounting.err;
    std::vector<std::string> lastCells;
    std::istringstream lines(accounting.out);
    for (std::string line; std::getline(lines, line);)
        lastCells.push_back(line.substr(line.rfind(',') + 1));
    // The CSV ends its lines in CRLF, so getline leaves \r on each last cell.
    EXPECT_EQ(lastCells, (std::vector<std::string>{"費目\r", "給与\r", "食費\r", "未分類\r"}));

    const Result yayoi = run({"export", m_statement, "--to", "yayoi", "--rules", rules});
    ASSERT_EQ(yayoi.code, 0) << yayoi.err;
    // The rule's account replaces 未確定勘定 on the side opposite the bank; the interest row matches no
    // rule and keeps it.
    EXPECT_EQ(yayoi.out, shell::encodeAnsi(
                             u"2000,,,2024/04/01,普通預金,,,,50000,,売上高,,,,50000,,ヤマダ タロウ 振込,,,0,,,0,0,no\r\n"
                             u"2000,,,2024/04/15,消耗品費,,,,1500,,普通預金,,,,1500,,スーパー ミナモ カード,,,0,,,0,0,no\r\n"
                             u"2000,,,2024/05/01,普通預金,,,,1000,,未確定勘定,,,,1000,,利息,,,0,,,0,0,no\r\n"));

    const Result homeBank = run({"export", m_statement, "--to", "homebank", "--rules", rules});
    // The category column carries the 費目; an unmatched row leaves it empty.
    EXPECT_EQ(homeBank.out, "date;payment;number;payee;memo;amount;category;tags\r\n"
                            "2024-04-01;0;;ヤマダ タロウ;振込 ヤマダ タロウ;50000;給与;\r\n"
                            "2024-04-15;0;;スーパー ミナモ;カード スーパー ミナモ;-1500;食費;\r\n"
                            "2024-05-01;0;;利息;利息;1000;;\r\n");

    const auto withoutServerTime = [](std::string text) {
        const std::size_t at = text.find("<DTSERVER>");
        return text.erase(at, text.find('<', at + 1) - at);
    };
    // The OFX is the same with rules as without, once the server time is taken out.
    EXPECT_EQ(withoutServerTime(run({"export", m_statement, "--to", "ofx", "--rules", rules}).out),
              withoutServerTime(run({"export", m_statement, "--to", "ofx", "--rules", "none"}).out));
    // Without rules the accounting CSV is as it always was.
    EXPECT_EQ(run({"export", m_statement, "--to", "accounting", "--rules", "none"}).out.find("費目"),
              std::string::npos);
}

} // namespace

namespace {

// No command writes over the statement it reads, however the output's path spells it; the
// statement stays as it was.
TEST_F(CliTest, NoCommandWritesOverTheStatementItReads) {
    const fs::path input = fs::path(u16(m_statement));
    fs::create_directory(m_dir / "sub");
    // A hard link is another path to the very same file, to be refused like the path itself.
    fs::create_hard_link(input, m_dir / "hard.csv");
    std::vector<std::pair<std::string, std::string>> spellings = {
        {"the same path", m_statement},
        {"through ..", (m_dir / "sub" / ".." / input.filename()).string()},
        {"a hard link", (m_dir / "hard.csv").string()},
    };
    std::error_code ec;
    // Where a symbolic link cannot be made, that spelling is dropped.
    fs::create_symlink(input, m_dir / "link.csv", ec);
    if (!ec)
        spellings.push_back({"a symbolic link", (m_dir / "link.csv").string()});
    const std::string before = bytesOf(input);
    for (const auto& [how, output] : spellings) {
        for (const std::string command : {"html", "export", "join"}) {
            SCOPED_TRACE(how + ", " + command);
            std::vector<std::string> args{command, m_statement, "-o", output};
            if (command == "export")
                args.insert(args.end(), {"--to", "accounting"});
            const Result r = run(args);
            EXPECT_EQ(r.code, 2);
            // join words its refusal differently from html and export.
            const std::string refusal =
                command == "join" ? "つなぐ明細のファイルには書き込めません"
                                  : "hoshizora-cli: 読み込む明細のファイルには書き込めません";
            EXPECT_NE(r.err.find(refusal), std::string::npos) << r.err;
            EXPECT_EQ(bytesOf(input), before);
        }
    }
}

// A write that fails says why, after the same first line, with the program's prefix on every
// command.
TEST_F(CliTest, AFailedWriteSaysWhy) {
    // Folders named taken.csv and taken.html stand where the outputs would go; the folder
    // "missing" does not exist.
    fs::create_directory(m_dir / "taken.csv");
    fs::create_directory(m_dir / "taken.html");
    const std::string missing = (m_dir / "missing" / "out").string();
    const std::string taken = (m_dir / "taken").string();
    struct Case {
        std::vector<std::string> args;
        std::string first; // the first line, up to the path
        std::string output;
        std::string reason;
    } cases[] = {
        {{"export", m_statement, "--to", "ofx", "-o", missing + ".csv"},
         "ファイルに書き込めません",
         missing + ".csv",
         "書き込み先のフォルダーがありません"},
        {{"export", m_statement, "--to", "ofx", "-o", taken + ".csv"},
         "ファイルに書き込めません",
         taken + ".csv",
         "同じ名前のフォルダーがあるので書き込めません"},
        {{"html", m_statement, "-o", missing + ".html"},
         "ページを書き込めません",
         missing + ".html",
         "書き込み先のフォルダーがありません"},
        {{"html", m_statement, "-o", taken + ".html"},
         "ページを書き込めません",
         taken + ".html",
         "同じ名前のフォルダーがあるので書き込めません"},
        {{"join", m_statement, "-o", missing + ".csv"},
         "ファイルに書き込めません",
         missing + ".csv",
         "書き込み先のフォルダーがありません"},
        {{"join", m_statement, "-o", taken + ".csv"},
         "ファイルに書き込めません",
         taken + ".csv",
         "同じ名前のフォルダーがあるので書き込めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2);
        const std::string expected =
            "hoshizora-cli: " + c.first + ": " + c.output + "\n" + c.reason + "\n";
        // Compared from the program's prefix on; std::min keeps substr in range when the prefix is
        // absent, so the mismatch is reported rather than thrown.
        EXPECT_EQ(r.err.substr(std::min(r.err.size(), r.err.find("hoshizora-cli: "))), expected)
            << r.err;
    }
    // A failed write neither creates the missing folder nor replaces the folder in its way.
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
    EXPECT_TRUE(fs::is_directory(m_dir / "taken.csv"));
}

// The current folder for the life of the object.
class ScopedCurrentFolder {
public:
    // The old folder is restored in the destructor, so it comes back even when an assertion leaves
    // the test early.
    explicit ScopedCurrentFolder(const fs::path& folder) : m_old(fs::current_path()) {
        fs::current_path(folder);
    }
    ~ScopedCurrentFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// A file whose name begins with "-" is given after "--" (or as ./-x.csv); given bare it is taken
// for an option, and the message says how to give it.
TEST_F(CliTest, AFileNamedLikeAnOptionIsGivenAfterTwoDashes) {
    // Written in the scratch folder, which is made current next, so relative names find it.
    write("-x.csv", fixture::statementText(fixture::threeRecords()));
    const ScopedCurrentFolder here(m_dir);
    // The expected listing comes from the same three records read under another name.
    const std::string expected = run({"detail", m_statement}).out;
    ASSERT_FALSE(expected.empty());
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"detail", "--", "-x.csv"},
             {"detail", "./-x.csv"},
             {"detail", "--", "-x.csv", "--sort", "0"},
             {"detail", "-x.csv", "--"}, // not this: "-x.csv" is an option here
         }) {
        SCOPED_TRACE(joined(args));
        const Result r = run(args);
        // Only the bare form fails, and its message suggests ./-x.csv.
        if (args[1] == "-x.csv") {
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.err.find("./-x.csv"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.out, expected);
        }
    }

    // Every command: bare, the name gets the advice; an unknown option that names no file
    // does not.
    const std::string advice = "知らないオプションです: -x.csv\nファイルなら ./-x.csv "
                               "と書くか、その前に -- を置いてください";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"summary", "-x.csv"}, advice},
        {{"html", "-x.csv"}, advice},
        {{"export", "-x.csv", "--to", "ofx"}, advice},
        {{"join", m_statement, "-x.csv", "-o", "j.csv"}, advice},
        {{"detail", m_statement, "-x.csv"}, advice},
        {{"html", m_statement, "-y.csv"}, "知らないオプションです: -y.csv\nファイルなら ./-y.csv"},
        {{"detail", m_statement, "--colour"}, "知らないオプションです: --colour\n"},
        {{"export", "--to", "ofx"}, "ファイルを指定してください\n"},
        {{"detail", m_statement, "--", "-x.csv"}, "ファイルは一つだけ指定してください: -x.csv"},
    };
    // Each message must open with the program's prefix; an unknown option that does not look like
    // a file gets no advice, and a second file after -- is refused as a second file.
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("hoshizora-cli: " + c.message, 0), 0u) << r.err;
    }
    EXPECT_FALSE(fs::exists(m_dir / "j.csv"));

    // For join, "--" ends the options: every word after it is an input.
    write("-y.csv", fixture::statementText(fixture::threeRecords()));
    // -o comes before -- here, and every word after -- is an input, even one that starts with a
    // dash.
    const Result both = run({"join", "-o", "j.csv", "--", "-x.csv", "-y.csv"});
    EXPECT_EQ(both.code, 0) << both.err;
    EXPECT_NE(both.err.find("-y.csv: "), std::string::npos) << both.err;
    EXPECT_TRUE(fs::exists(m_dir / "j.csv"));
}

// A number in an option that is a number, only too far out, says so rather than that it is
// none.
TEST_F(CliTest, ANumberTooLargeForAnOptionSaysSo) {
    // A number out of range names the side it falls off: 99999999999 too large, the 23-digit
    // negative too small, and 4294967299 in --omit too large rather than wrapped round; a word
    // that is no number gets only the range.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"detail", m_statement, "--sort", "99999999999"},
         "--sort は -7 から 7 の整数です: 99999999999 は大きすぎます"},
        {{"summary", m_statement, "--sort", "-99999999999999999999999"},
         "--sort は -7 から 7 の整数です: -99999999999999999999999 は小さすぎます"},
        {{"html", m_statement, "--sort", "8"}, "--sort は -7 から 7 の整数です: 8 は大きすぎます"},
        {{"detail", m_statement, "--sort", "x"}, "--sort は -7 から 7 の整数です\n"},
        {{"html", m_statement, "--omit", "2,4294967299"},
         "--omit の列番号は 1 から 7 です: 4294967299 は大きすぎます"},
        {{"html", m_statement, "--omit", "0"}, "--omit の列番号は 1 から 7 です: 0 は小さすぎます"},
        {{"html", m_statement, "--omit", "1x"}, "--omit の列番号は 1 から 7 です: 1x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("hoshizora-cli: " + c.message, 0), 0u) << r.err;
    }
}

// A statement saved again as UTF-8 or UTF-16 is named so, as the window names it, before the
// line that failed.
TEST_F(CliTest, AFileSavedAgainInAnotherEncodingIsNamedSo) {
    // The fixture text in the source is UTF-8, not code page 932 as write() would make it, and is
    // named UTF-8 with or without a BOM; bytes starting FF FE are named UTF-16 from that byte
    // order mark.
    const std::string text = fixture::statementText(fixture::threeRecords());
    struct Case {
        const char* name;
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {"utf8.csv", text, "UTF-8"},
        {"bom.csv", "\xEF\xBB\xBF" + text, "UTF-8"},
        {"utf16.csv", std::string("\xFF\xFEx\0y\0", 6), "UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit length 6 keeps the embedded nulls, which a plain literal would stop at; the
        // bytes are written directly because write() would re-encode them.
        std::ofstream(m_dir / c.name, std::ios::binary) << c.bytes;
        const Result r = run({"summary", (m_dir / c.name).string()});
        EXPECT_EQ(r.code, 1);
        const std::string note =
            std::string("文字コードがShift_JIS（銀行からダウンロードしたまま）ではありません。") +
            c.encoding + " で保存し直されたファイルのようです\n";
        EXPECT_EQ(r.err.rfind(
                      "CSVファイルの形式・内容が違います\n" + std::string(c.name) + "\n" + note, 0),
                  0u)
            << r.err;
        // The line that failed still follows the note.
        EXPECT_NE(r.err.find("行目: "), std::string::npos) << r.err;
    }
}

// A name with a line break stays on its line of the join report.
TEST_F(CliTest, AJoinReportShowsEachNameOnOneLine) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names hold no line breaks";
#else
    // A name holding a line break is shown with U+21B5 in its place, so the report keeps one line
    // per file.
    write("a\nb.csv", fixture::statementText(fixture::threeRecords()));
    const Result r = run({"join", (m_dir / "a\nb.csv").string(), "-o", (m_dir / "j.csv").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.rfind("a\u21B5b.csv: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("a\nb"), std::string::npos) << r.err;
#endif
}

} // namespace
