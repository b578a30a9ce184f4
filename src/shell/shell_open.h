// Opening documents, folders, web addresses and programs the way the desktop does.
#pragma once

#include "shell/native_path.h"

#include <functional>
#include <string>
#include <vector>

namespace shell {

struct OpenResult {
    bool ok = true;
    int code = 0;        // the shell's code when it failed (2: not found, 3: no tool, ...)
    std::u16string text; // the system's text for that code
};

// The meaning of a failure code that ShellExecuteW returns (32 or less): its own codes
// (SE_ERR_NOASSOC 31, ...) mean something else than the system's errors of the same numbers.
// Empty for a number that is none of them.
std::u16string shellExecuteCodeText(int code);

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

// A program besides this one that opens CSV files: `id` names it to openWithProgram.
struct OtherProgram {
    std::string id;
    std::u16string name;
};

// The programs to offer for a CSV file that is no statement: on Linux the desktop's programs
// for text/csv (and its parent text/plain), the default first, this program's own entries
// left out. Empty on Windows, which offers its own chooser (showOpenWithChooser).
std::vector<OtherProgram> otherProgramsForCsv();

// Opens `file` with the program `id` of otherProgramsForCsv.
OpenResult openWithProgram(const std::string& id, const NativePath& file);

// Windows: the system's "open with" chooser for `file` over the window `owner` (an HWND);
// false when it could not be shown. Linux: false, there is none.
bool showOpenWithChooser(const NativePath& file, void* owner);

// A failure that the opener learns of only after ShellOpen or ShellOpenBy has returned (on
// Linux: xdg-open still busy when the wait ends, failing later because no program can open the
// target) goes to the handler that was set when that call was made, from another thread.
// None is set at first; Windows reports every failure at once.
using LateOpenFailureHandler = std::function<void(const OpenResult&)>;
void setLateOpenFailureHandler(LateOpenFailureHandler handler);
const LateOpenFailureHandler& lateOpenFailureHandler();

} // namespace shell
