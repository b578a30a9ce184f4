// The Linux opener behind ShellOpen, with the wait for xdg-open's verdict as a parameter.
#pragma once

#include "shell/shell_open.h"

namespace shell {

// As ShellOpen, waiting at most `waitMs` for xdg-open to end; one still running then counts as
// started and is collected when it ends.
OpenResult openWithDesktop(const std::u16string& target, int waitMs);

} // namespace shell
