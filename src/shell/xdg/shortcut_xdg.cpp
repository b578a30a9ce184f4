#include "shell/shortcut.h"

namespace shell {

// Desktop entries, symbolic links and Windows .lnk files are not read yet: every path
// passes through, and the loader's extension test judges it.
std::u16string ResolveShortcut(const std::u16string& path) {
    return path;
}

} // namespace shell
