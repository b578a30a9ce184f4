// Opening documents, folders, web addresses and programs the way the desktop does.
#pragma once

#include <functional>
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

// Starts `program` with `parameters` (Windows: ShellExecuteW "open" with the parameters).
// On Linux "explorer.exe" with "/select," and a quoted path shows that item in the file manager
// (D-Bus org.freedesktop.FileManager1.ShowItems, else its folder through xdg-open); any other
// program is started with the parameters split into separate arguments as Windows splits a
// command line, never through a shell. The UI reports a failure as "OpenBy Failed " + code,
// the text, the program and the parameters. Part of the window's platform library.
OpenResult ShellOpenBy(const std::u16string& program, const std::u16string& parameters);

// A failure that the opener learns of only after ShellOpen or ShellOpenBy has returned (on
// Linux: xdg-open still busy when the wait ends, failing later because no program can open the
// target) goes to the handler that was set when that call was made, from another thread.
// None is set at first; Windows reports every failure at once.
using LateOpenFailureHandler = std::function<void(const OpenResult&)>;
void setLateOpenFailureHandler(LateOpenFailureHandler handler);
const LateOpenFailureHandler& lateOpenFailureHandler();

} // namespace shell
