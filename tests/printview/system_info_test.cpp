#include "shell/system_info.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

namespace {

// Names the page prints must be plain one-line texts.
TEST(SystemInfo, NamesArePlainText) {
    const struct {
        const char* name;
        std::u16string value;
    } cases[] = {{"Computer", shell::computerName()}, {"User", shell::userName()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.value.empty());
        for (char16_t ch : c.value)
            EXPECT_GE(ch, u' ');
    }
}

// Where the kernel publishes the host name, the computer name is that name.
TEST(SystemInfo, ComputerNameIsTheHostName) {
    std::ifstream file("/proc/sys/kernel/hostname");
    std::string hostName;
    if (!std::getline(file, hostName))
        GTEST_SKIP() << "no /proc/sys/kernel/hostname here";
#ifdef _WIN32
    // Windows gives the NetBIOS name: in capitals, at most 15 characters.
    hostName.resize(std::min<std::size_t>(hostName.size(), 15));
    for (char& c : hostName)
        c = char(std::toupper(static_cast<unsigned char>(c)));
#endif
    EXPECT_EQ(statement::toUtf8(shell::computerName()), hostName);
}

} // namespace
