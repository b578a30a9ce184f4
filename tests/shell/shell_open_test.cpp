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
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using fixture::u16;
using fixture::u8;
namespace fs = std::filesystem;

namespace {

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
    EXPECT_EQ(result.code, c.ok ? 0 : c.exitCode);
    EXPECT_EQ(u8(result.text), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, XdgOpenExitCodes,
    testing::Values(ExitCase{"Opened", 0, true, ""},
                    ExitCase{"BadArguments", 1, false, "コマンド ラインの構文が正しくありません"},
                    ExitCase{"MissingFile", 2, false, "指定されたファイルが見つかりません"},
                    ExitCase{"NoTool", 3, false, "必要なツールが見つかりません"},
                    ExitCase{"ActionFailed", 4, false, "操作に失敗しました"},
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

    std::ofstream(m_dir / "消えた 明細.csv") << "x";
    EXPECT_TRUE(shell::ShellOpen(u16(missing)).ok);
}

TEST_F(ShellOpenTest, TheTargetIsTheOneArgument) {
    const fs::path record = m_dir / "arguments";
    fake("xdg-open", "echo \"$#|$1\" > '" + record.string() + "'");
    const std::string target = "/tmp/印刷 用 \"表示\" $HOME;.html";
    ASSERT_TRUE(shell::ShellOpen(u16(target)).ok);
    EXPECT_EQ(waitForLine(record), "1|" + target + "\n");
}

TEST_F(ShellOpenTest, NoXdgOpenIsNoTool) {
    const shell::OpenResult result = shell::ShellOpen(u"/tmp");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(u8(result.text), "必要なツールが見つかりません");
}

TEST_F(ShellOpenTest, StillRunningCountsAsStartedAndIsCollected) {
    const fs::path fifo = m_dir / "release";
    const fs::path pidFile = m_dir / "pid";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Writes its process id, then waits until the test lets it end.
    fake("xdg-open",
         "echo $$ > '" + pidFile.string() + "'\nread line < '" + fifo.string() + "'\nexit 4");
    const shell::OpenResult result = shell::openWithDesktop(u"/tmp", 50);
    EXPECT_TRUE(result.ok);
    const std::string pidText = waitForLine(pidFile);
    ASSERT_FALSE(pidText.empty());
    const pid_t pid = pid_t(std::stol(pidText));
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    EXPECT_TRUE(fs::exists(proc));

    std::ofstream(fifo) << "go\n"; // opening blocks until the fake reads
    // Once it ends it is collected: its process entry goes away instead of staying a zombie.
    for (int i = 0; i < 1000 && fs::exists(proc); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(proc));
}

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
    for (const char16_t* target : {u"Calc.exe", u"calc.exe"}) {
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
