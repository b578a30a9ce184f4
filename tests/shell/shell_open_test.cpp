// Opening with the desktop on Linux. PATH points at a folder of fake programs, so that the
// tests never start a real browser or calculator.
#include "fake_programs.h"
#include "statement_fixture.h"

#include "shell/shell_open.h"
#include "shell/xdg/open_posix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using fixture::u16;
using fixture::u8;
namespace fs = std::filesystem;

namespace {

// One xdg-open exit code with what ShellOpen must report for it: whether it counts as opened, and
// the Japanese text shown.
struct ExitCase {
    const char* name;
    int exitCode;
    bool ok;
    const char* text;
};

class XdgOpenExitCodes : public ShellOpenTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(XdgOpenExitCodes, BecomeTheResult) {
    const ExitCase& c = GetParam();
    fake("xdg-open", "exit " + std::to_string(c.exitCode));
    const shell::OpenResult result = shell::ShellOpen(u"https://example.com/");
    EXPECT_EQ(result.ok, c.ok);
    // A success always reports code 0; a failure keeps xdg-open's exit code unchanged.
    EXPECT_EQ(result.code, c.ok ? 0 : c.exitCode);
    EXPECT_EQ(u8(result.text), c.text);
}

// Codes 1 to 4 each have their own wording; any other code, such as 9, gets a text that names the
// code itself.
INSTANTIATE_TEST_SUITE_P(
    Codes, XdgOpenExitCodes,
    testing::Values(ExitCase{"Opened", 0, true, ""},
                    ExitCase{"BadArguments", 1, false, "コマンド ラインの構文が正しくありません"},
                    ExitCase{"MissingFile", 2, false, "指定されたファイルが見つかりません"},
                    ExitCase{"NoTool", 3, false, "必要なツールが見つかりません"},
                    ExitCase{"ActionFailed", 4, false,
                             "開くアプリが見つからないか、起動してすぐに終了しました"},
                    ExitCase{"Other", 9, false, "xdg-open が終了コード 9 で終了しました"}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(ShellOpenTest, AMissingFileIsCodeTwo) {
    // As xdg-open answers for a path that is not there.
    fake("xdg-open", "[ -e \"$1\" ] || exit 2\nexit 0");
    const std::string missing = (m_dir / "消えた 明細.csv").string();
    const shell::OpenResult result = shell::ShellOpen(u16(missing));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(u8(result.text), "指定されたファイルが見つかりません");

    // Creating the file turns the same call into a success, so the failure came from the missing
    // path and not from the spaces or characters in its name.
    std::ofstream(m_dir / "消えた 明細.csv") << "x";
    EXPECT_TRUE(shell::ShellOpen(u16(missing)).ok);
}

TEST_F(ShellOpenTest, TheTargetIsTheOneArgument) {
    const fs::path record = m_dir / "arguments";
    fake("xdg-open", "echo \"$#|$1\" > '" + record.string() + "'");
    // The target holds spaces, double quotes, $HOME and a semicolon; the record must show it
    // unchanged as the single first argument, so nothing quoted, split or expanded it.
    const std::string target = "/tmp/印刷 用 \"表示\" $HOME;.html";
    ASSERT_TRUE(shell::ShellOpen(u16(target)).ok);
    EXPECT_EQ(waitForLine(record), "1|" + target + "\n");
}

// No fake xdg-open is written here, so the search of PATH finds none and the result is code 3.
TEST_F(ShellOpenTest, NoXdgOpenIsNoTool) {
    const shell::OpenResult result = shell::ShellOpen(u"/tmp");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(u8(result.text), "必要なツールが見つかりません");
}

TEST_F(ShellOpenTest, StillRunningCountsAsStartedAndIsCollected) {
    const fs::path fifo = m_dir / "release";
    const fs::path pidFile = m_dir / "pid";
    // A named pipe holds the fake: its read blocks until the test writes to the pipe.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Writes its process id, then waits until the test lets it end.
    fake("xdg-open",
         "echo $$ > '" + pidFile.string() + "'\nread line < '" + fifo.string() + "'\nexit 4");
    // The fake is still blocked when this short wait ends, and the open counts as a success even
    // though the fake later exits with 4.
    const shell::OpenResult result = shell::openWithDesktop(u"/tmp", 50);
    EXPECT_TRUE(result.ok);
    const std::string pidText = waitForLine(pidFile);
    ASSERT_FALSE(pidText.empty());
    const pid_t pid = pid_t(std::stol(pidText));
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    // While it waits on the pipe, the fake's process entry is still there.
    EXPECT_TRUE(fs::exists(proc));

    std::ofstream(fifo) << "go\n"; // opening blocks until the fake reads
    // Once it ends it is collected: its process entry goes away instead of staying a zombie.
    for (int i = 0; i < 1000 && fs::exists(proc); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After polling up to 1000 times, 10 ms apart (about ten seconds), the entry must be gone,
    // which needs the ended child to have been waited on.
    EXPECT_FALSE(fs::exists(proc));
}

// An exit seen after the open already returned success: 0 is never reported; 1, 2 and 3 are
// reported even long after the start; 4 and other codes such as 9 are reported only when they come
// soon after it.
TEST(LateOpenFailure, VerdictsAlwaysAndOtherFailuresOnlySoonAfterTheStart) {
    struct Case {
        int code;
        bool soon;
        bool reported;
    };
    const Case cases[] = {{0, true, false},  {0, false, false}, {1, false, true},
                          {2, false, true},  {3, false, true},  {4, true, true},
                          {4, false, false}, {9, true, true},   {9, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(shell::lateExitIsReported(c.code, c.soon), c.reported)
            << c.code << (c.soon ? " soon" : " later");
}

TEST_F(ShellOpenTest, ABrowserThatCannotStartIsReportedLate) {
    // xdg-open outlives the wait, then gives up: the browser it started ended at once.
    const fs::path fifo = m_dir / "release";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fake("xdg-open", "read line < '" + fifo.string() + "'\nexit 4");
    std::promise<shell::OpenResult> late;
    // The handler is cleared before the fake is released and the report must still arrive, so the
    // handler in place when the open started is the one that gets called.
    shell::setLateOpenFailureHandler([&late](const shell::OpenResult& r) { late.set_value(r); });
    const shell::OpenResult result = shell::openWithDesktop(u"/tmp/page.html", 50, 3600000);
    shell::setLateOpenFailureHandler({});
    EXPECT_TRUE(result.ok);
    std::ofstream(fifo) << "go\n";
    std::future<shell::OpenResult> reported = late.get_future();
    // The wait is capped at 60 seconds, so a report that never comes fails the assertion instead
    // of hanging the suite.
    ASSERT_EQ(reported.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const shell::OpenResult r = reported.get();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(u8(r.text), "開くアプリが見つからないか、起動してすぐに終了しました");
}

// Each ShellExecute return code in the list has its own Japanese sentence; 0 and 8, both about
// memory, still get different texts.
TEST(ShellExecuteCodes, ToldInTheirOwnWords) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "メモリまたはリソースが不足しています"},
        {2, "指定されたファイルが見つかりません"},
        {3, "指定されたパスが見つかりません"},
        {5, "アクセスが拒否されました"},
        {8, "メモリが不足しています"},
        {11, "実行ファイルの形式が正しくありません"},
        {26, "共有違反が発生しました"},
        {27, "ファイルの関連付けが不完全か、正しくありません"},
        {28, "DDE の要求が時間内に終わりませんでした"},
        {29, "DDE の処理に失敗しました"},
        {30, "ほかの DDE の処理中のため、DDE の処理ができませんでした"},
        {31, "この種類のファイルを開くアプリが登録されていません"},
        {32, "指定された DLL が見つかりません"},
        {6, ""}, // none of the shell's: the system's text is used
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(shell::shellExecuteCodeText(c.code)), c.text) << c.code;
}

// The fakes named in installed are put on PATH in the listed order, which is not the order of the
// search.
struct CalculatorCase {
    const char* name;
    std::vector<std::string> installed;
    const char* started; // "" when none is
};

class Calculator : public ShellOpenTest, public testing::WithParamInterface<CalculatorCase> {};

TEST_P(Calculator, TheFirstOneOnPathStarts) {
    const CalculatorCase& c = GetParam();
    const fs::path record = m_dir / "started";
    for (const std::string& name : c.installed)
        fake(name, "echo " + name + " >> '" + record.string() + "'");
    // Both spellings must start the same program, so the case of the name does not matter.
    for (const char16_t* target : {u"Calc.exe", u"calc.exe"}) {
        // Removing the record before each spelling keeps the second run from reading the first
        // run's line.
        fs::remove(record);
        const shell::OpenResult result = shell::ShellOpen(target);
        if (*c.started) {
            EXPECT_TRUE(result.ok);
            EXPECT_EQ(waitForLine(record), std::string(c.started) + "\n");
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.code, 2);
            EXPECT_EQ(u8(result.text), "電卓が見つかりません（探したもの: gnome-calculator, "
                                       "kcalc, mate-calc, galculator, xcalc）");
        }
    }
}

// Each case also installs lower-ranked programs and lists them first, so the one that starts
// proves the search order gnome-calculator, kcalc, mate-calc, galculator, xcalc rather than the
// order of installation.
INSTANTIATE_TEST_SUITE_P(
    Order, Calculator,
    testing::Values(
        CalculatorCase{"Gnome", {"xcalc", "kcalc", "gnome-calculator"}, "gnome-calculator"},
        CalculatorCase{"Kde", {"xcalc", "galculator", "kcalc"}, "kcalc"},
        CalculatorCase{"Mate", {"xcalc", "galculator", "mate-calc"}, "mate-calc"},
        CalculatorCase{"Galculator", {"xcalc", "galculator"}, "galculator"},
        CalculatorCase{"X", {"xcalc"}, "xcalc"}, CalculatorCase{"None", {}, ""}),
    [](const testing::TestParamInfo<CalculatorCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
