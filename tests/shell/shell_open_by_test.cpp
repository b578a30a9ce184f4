// Starting a program with parameters on Linux: separate arguments, never a shell; explorer's
// "/select," without a file manager.
#include "fake_programs.h"
#include "statement_fixture.h"

#include "shell/shell_open.h"

#include <gtest/gtest.h>

using fixture::u16;
using fixture::u8;
namespace fs = std::filesystem;

namespace {

TEST_F(ShellOpenTest, OpenByPassesEachParameterAsOneArgumentWithoutAShell) {
    const fs::path record = m_dir / "arguments";
    // The fake writes its argument count, then each argument followed by '|', then a newline, so
    // the record shows exactly how the parameter text was split.
    fake("recorder", "printf '%s|' \"$#\" \"$@\" > '" + record.string() + "'\necho >> '" +
                         record.string() + "'");
    // Quotes group "a b" into one argument and "" into an empty one, while ;, $HOME and the
    // backticks stay literal, so no shell ever reads the text.
    ASSERT_TRUE(shell::ShellOpenBy(u"recorder", u"\"a b\" c;rm $HOME `id` \"\"").ok);
    EXPECT_EQ(waitForLine(record), "5|a b|c;rm|$HOME|`id`||\n");

    const shell::OpenResult missing = shell::ShellOpenBy(u"no-such-program", u"x");
    EXPECT_FALSE(missing.ok);
    // A program that cannot be found fails with code 2.
    EXPECT_EQ(missing.code, 2);
}

TEST_F(ShellOpenTest, ExplorerSelectOpensTheItemsFolderWithoutAFileManager) {
    const fs::path record = m_dir / "arguments";
    fake("xdg-open", "echo \"$#|$1\" > '" + record.string() + "'");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = bus ? bus : "";
    // With the session bus variable gone, the folder is expected to be opened through xdg-open.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const shell::OpenResult result =
        shell::ShellOpenBy(u"explorer.exe", u"/select,\"/tmp/a b/ミナモリ.desktop\"");
    // Put back before any assertion, so a failing ASSERT cannot leave the variable unset for the
    // tests after it.
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    ASSERT_TRUE(result.ok);
    // One argument: the folder that holds the selected item, not the item itself.
    EXPECT_EQ(waitForLine(record), "1|/tmp/a b\n");
}

} // namespace
