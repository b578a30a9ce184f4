// The Linux opener behind ShellOpen, with the wait for xdg-open's verdict as a parameter.
#pragma once

#include "shell/shell_open.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// As ShellOpen, waiting at most `waitMs` for xdg-open to end; one still running then counts as
// started and is collected when it ends.
OpenResult openWithDesktop(const std::u16string& target, int waitMs);

// Starts the program `args[0]` (searched in PATH) with the other arguments, each passed as it
// is; code 2 when the program is not found (posix_spawnp reports that at once).
OpenResult startProgram(const std::vector<std::string>& args);

// Equal when only the case of ASCII letters differs ("Calc.exe", "explorer.exe").
bool sameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// How long ShellOpen waits for xdg-open's verdict. Most answer at once; one that is still
// running then has found its program and is counted as started.
inline constexpr int VerdictWaitMs = 2000;

} // namespace shell
