// The Linux opener behind ShellOpen, with the wait for xdg-open's verdict as a parameter.
#pragma once

#include "shell/shell_open.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// How long ShellOpen waits for xdg-open's verdict. Most answer at once; one that is still
// running then has found its program and is counted as started.
inline constexpr int VerdictWaitMs = 2000;
// How long after the start any failure of a still running xdg-open counts as its verdict: a
// browser that cannot start ends at once, and xdg-open gives up after trying the others.
inline constexpr int LateVerdictMs = 20000;

// As ShellOpen, waiting at most `waitMs` for xdg-open to end; one still running then counts as
// started and is watched to its end: a failure it reports then goes to the late-failure
// handler (see lateExitIsReported, `watchMs` being the "soon").
OpenResult openWithDesktop(const std::u16string& target, int waitMs, int watchMs = LateVerdictMs);

// Whether xdg-open's exit `code`, learnt after ShellOpen returned, is reported as a failure;
// `soon` when it came within the watch after the start.
bool lateExitIsReported(int code, bool soon);

// Starts the program `args[0]` (searched in PATH) with the other arguments, each passed as it
// is; code 2 when the program is not found (posix_spawnp reports that at once).
OpenResult startProgram(const std::vector<std::string>& args);

// Equal when only the case of ASCII letters differs ("Calc.exe", "explorer.exe").
bool sameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// The desktop IDs of the entries that 「送る」 writes begin with this.
inline constexpr char OwnSendToPrefix[] = "hoshizora-sendto-";

// True for this program's own desktop entries: the menu's and those of 「送る」.
bool isOwnDesktopId(const std::string& id);

} // namespace shell
