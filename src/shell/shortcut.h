// Resolving a shell shortcut handed to the program (command line or drop) to the file it
// points to.
#pragma once

#include <string>

namespace shell {

// The target of the shortcut at `path`, or `path` unchanged when it cannot be read as one.
// On Windows this reads a .lnk file through the shell-link object (IShellLinkW and
// IPersistFile) and gives the link's file-system target, empty when it has none. On Linux it
// will follow a desktop entry to its target, a symbolic link to its target, and a Windows .lnk
// to the local path of its LinkInfo block. For now both backends pass the path through.
std::u16string ResolveShortcut(const std::u16string& path);

} // namespace shell
