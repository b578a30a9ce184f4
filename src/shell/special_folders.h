// The user's shell folders, by the numbers Windows gives them (CSIDL).
#pragma once

#include <stdexcept>
#include <string>

namespace shell {

// The folders the program asks for. On Linux: the XDG desktop folder; the applications menu
// ($XDG_DATA_HOME/applications); the autostart folder ($XDG_CONFIG_HOME/autostart); and, for
// Send To, a folder of the applications menu whose entries appear only in the file manager's
// "Open With" menu ($XDG_DATA_HOME/applications/hoshizora-sendto).
inline constexpr int FolderDesktop = 0;  // CSIDL_DESKTOP
inline constexpr int FolderPrograms = 2; // CSIDL_PROGRAMS
inline constexpr int FolderStartup = 7;  // CSIDL_STARTUP
inline constexpr int FolderSendTo = 9;   // CSIDL_SENDTO

// A failed shell call; the message (UTF-8) is what the error box shows.
class ShellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder's file-system path ending in a path separator; empty when the folder has no
// file-system path or cannot be known (never a relative path). Throws ShellError
// "GetSpecialFolder Failed HRESULT=<signed decimal>" when the shell refuses the request.
std::u16string GetSpecialFolder(int csidl);

// An HRESULT as the messages write it: signed decimal.
std::u16string hresultDecimal(long hresult);

} // namespace shell
