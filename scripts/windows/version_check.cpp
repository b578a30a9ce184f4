// Prints the file version that GetFileVersionText reads from this program's own version
// resource, and what it gives for a missing file and for the
// help file's open argument. Run under Wine by check-version-resource.sh.
#include "shell/file_version.h"
#include "shell/help_file.h"

#include <windows.h>

#include <cstdio>
#include <string>

static std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end()); // ASCII only here
}

int main() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::printf("own=%s\n",
                narrow(shell::GetFileVersionText(reinterpret_cast<const char16_t*>(path))).c_str());
    std::printf("missing=%s\n", narrow(shell::GetFileVersionText(u"C:\\no\\such.exe")).c_str());
    std::printf("help=%s\n", narrow(shell::helpFileOpenArgument(u"C:\\a b\\x.chm")).c_str());
}
