// The Windows shell helpers for real, run under Wine by cross-check.sh: the special folders,
// a shell link created, read back (by the shell and by our own .lnk reader), resolved and
// moved into the recycle bin, and the failure texts. Prints what it sees; exits 1 on a
// mismatch.
#include "shell/desktop_services.h"
#include "shell/shell_link.h"
#include "shell/shell_link_file.h"
#include "shell/shell_open.h"
#include "shell/shortcut.h"
#include "shell/special_folders.h"
#include "shell/temp_files.h"
#include "statement/text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

namespace {

int g_failures = 0;

void check(bool ok, const std::string& what, const std::u16string& seen = {}) {
    std::printf("%s %s %s\n", ok ? "ok  " : "FAIL", what.c_str(), statement::toUtf8(seen).c_str());
    if (!ok)
        ++g_failures;
}

bool exists(const std::u16string& path) {
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str())) !=
           INVALID_FILE_ATTRIBUTES;
}

std::string readBytes(const std::u16string& path) {
    std::ifstream in(reinterpret_cast<const wchar_t*>(path.c_str()), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// With an argument, the link the shell wrote is also copied there (a fixture for the Linux
// reader's tests).
int main(int argc, char** argv) {
    shell::initializeShellObjects();

    for (const auto& [csidl, name] :
         {std::pair{shell::FolderDesktop, "desktop"}, std::pair{shell::FolderPrograms, "programs"},
          std::pair{shell::FolderStartup, "startup"}, std::pair{shell::FolderSendTo, "sendto"}}) {
        const std::u16string folder = shell::GetSpecialFolder(csidl);
        check(folder.size() > 3 && folder.back() == u'\\', std::string("folder ") + name, folder);
    }
    // CSIDL_DRIVES (0x11, the computer) is a folder of the shell's namespace alone: no path, no
    // message.
    const std::u16string drives = shell::GetSpecialFolder(0x11);
    check(drives.empty(), "virtual folder is empty", drives);
    try {
        shell::GetSpecialFolder(0x7F);
        check(false, "unknown folder raises");
    } catch (const shell::ShellError& e) {
        const std::string text = e.what();
        check(text.rfind("GetSpecialFolder Failed HRESULT=-", 0) == 0, "unknown folder raises",
              statement::fromUtf8(text));
    }

    const std::u16string temp = shell::tempFolder();
    const std::u16string target = temp + u"明細 2024.csv";
    std::ofstream(reinterpret_cast<const wchar_t*>(target.c_str())) << "x";
    const std::u16string link = temp + u"ミナモリ" + shell::shortcutExtension();
    {
        shell::ShellLink shortcut;
        shell::SetupShellLink(shortcut, target, u"", temp,
                              u"2025/03/01 09:15:07 Created by check V1.7");
        const long hr = shortcut.Save(link);
        check(hr == 0 && exists(link), "link saved", shell::hresultDecimal(hr));
    }
    const std::u16string resolved = shell::ResolveShortcut(link);
    check(resolved == target, "link resolved by the shell", resolved);
    if (argc > 1)
        CopyFileW(reinterpret_cast<const wchar_t*>(link.c_str()),
                  reinterpret_cast<const wchar_t*>(statement::fromUtf8(argv[1]).c_str()), FALSE);
    const auto parsed = shell::shellLinkLocalPath(readBytes(link));
    check(parsed.has_value(), "link read by our own reader", parsed.value_or(u"(none)"));
    check(shell::ResolveShortcut(target) == target, "a statement passes through", target);

    // The shell asks before it moves a file into the recycle bin. Without a screen (Wine
    // headless) nobody can answer, and the operation counts as aborted; on a screen the answer
    // decides.
    const shell::DeleteResult deleted = shell::moveToRecycleBin(link);
    if (deleted == shell::DeleteResult::Aborted)
        check(exists(link), "unanswered confirmation aborts, the link stays");
    else
        check(deleted == shell::DeleteResult::Deleted && !exists(link),
              "link moved into the recycle bin", statement::toDecimal(int(deleted)));
    DeleteFileW(reinterpret_cast<const wchar_t*>(link.c_str()));
    check(shell::moveToRecycleBin(link) == shell::DeleteResult::Deleted, "nothing left to delete");

    const shell::OpenResult missing = shell::ShellOpen(temp + u"missing.csv");
    check(!missing.ok && missing.code == 2 && !missing.text.empty(), "open of a missing file",
          statement::toDecimal(missing.code) + u" " + missing.text);
    const shell::OpenResult by = shell::ShellOpenBy(temp + u"missing.exe", u"/select,\"x\"");
    check(!by.ok && by.code <= 32, "program that does not exist",
          statement::toDecimal(by.code) + u" " + by.text);

    try {
        shell::ShellLink shortcut;
        shell::SetupShellLink(shortcut, target, u"", temp, u"d");
        const long hr = shortcut.Save(temp + u"no such folder\\ミナモリ.lnk");
        check(hr != 0, "save into a missing folder fails",
              shell::hresultDecimal(hr) + u" " + shell::systemErrorText(hr));
    } catch (const shell::ShellError& e) {
        check(false, "save into a missing folder fails", statement::fromUtf8(e.what()));
    }
    DeleteFileW(reinterpret_cast<const wchar_t*>(target.c_str()));
    return g_failures == 0 ? 0 : 1;
}
