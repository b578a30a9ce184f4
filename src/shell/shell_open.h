// Opening documents, folders, web addresses and programs the way the desktop does.
#pragma once

#include <string>

namespace shell {

struct OpenResult {
    bool ok = true;
    int code = 0;        // the shell's code when it failed (2: not found, 3: no tool, ...)
    std::u16string text; // the system's text for that code
};

// Opens `target` with the user's default program for it (Windows: ShellExecuteW "open";
// Linux: xdg-open). "Calc.exe" starts the desktop's calculator. The UI reports a failure as
// "Open Failed " + code, the text and the target.
OpenResult ShellOpen(const std::u16string& target);

} // namespace shell
