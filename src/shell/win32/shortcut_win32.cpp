#include "shell/shortcut.h"

namespace shell {

// The shell-link object is not consulted yet: every path passes through, and the loader's
// extension test judges it.
std::u16string ResolveShortcut(const std::u16string& path) {
    return path;
}

} // namespace shell
