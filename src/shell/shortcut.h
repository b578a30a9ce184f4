// Resolving a shell shortcut handed to the program (command line or drop) to the file it
// points to.
#pragma once

#include "shell/native_path.h"

namespace shell {

// The target of the shortcut at `path`, or `path` unchanged when it cannot be read as one.
// On Windows this reads a .lnk file through the shell-link object (IShellLinkW and
// IPersistFile) and gives the link's file-system target, empty when it has none. On Linux it
// follows a symbolic link to its target (its exact name, whatever bytes it holds), a desktop
// entry to the file it launches or links to, and a Windows .lnk to the local path of its
// LinkInfo block.
NativePath ResolveShortcut(const NativePath& path);

} // namespace shell
