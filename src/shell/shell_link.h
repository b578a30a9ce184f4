// The program's own launch shortcuts: a shell link on Windows (IShellLinkW, saved through
// IPersistFile), a desktop entry on Linux.
#pragma once

#include "shell/native_path.h"

#include <memory>
#include <string>

namespace shell {

// The file name extension of a shortcut: ".lnk" on Windows, ".desktop" on Linux.
std::u16string shortcutExtension();

// A link being filled in. Each setter returns the HRESULT of the shell's call (0 on success).
class ShellLink {
public:
    // Throws ShellError when the shell-link object cannot be created.
    ShellLink();
    ~ShellLink();
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;

    // The target as a command line would name it: in double quotes, inner quotes doubled.
    long SetPath(const std::u16string& quotedTarget);
    long SetArguments(const std::u16string& arguments);
    long SetWorkingDirectory(const std::u16string& folder);
    long SetDescription(const std::u16string& text);
    // Writes the link to `fileName`, replacing a file of that name. On Linux the entry is
    // written as a new file and renamed into place, so an existing or dangling symbolic link
    // of that name is replaced, never written through; a missing folder is created.
    long Save(const NativePath& fileName);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// `text` in double quotes with every inner double quote doubled.
std::u16string quotedForLink(const std::u16string& text);

// Fills `link`: the target and (when not empty) the arguments, both quoted, the working folder
// and the description. Throws ShellError on the first call that fails: "SetPath Failed
// HRESULT=", "SetArguments Failed HRESULT=", "SetWorkingDirectory Failed HRESULT=" (each with
// a line break and the system's text) or "SetDescription HRESULT=".
ShellLink& SetupShellLink(ShellLink& link, const std::u16string& target,
                          const std::u16string& arguments, const std::u16string& workingFolder,
                          const std::u16string& description);

// To be called after a shortcut in `folder` was written or removed. On Linux, when the folder
// is the user's applications folder or lies in it (the programs menu, Send To), that folder's
// MIME cache is brought up to date, so that file managers offer the entry under "Open With" (or
// no longer do); false when that failed. Nothing to do on Windows.
bool shortcutFolderChanged(const std::u16string& folder);

// Prepares the thread for the shell's objects (Windows: COM, apartment-threaded); call once at
// start-up on the GUI thread. Nothing to do elsewhere.
void initializeShellObjects();

// The system's text for an HRESULT, without trailing line breaks, blanks and full stops.
std::u16string systemErrorText(long hresult);

} // namespace shell
