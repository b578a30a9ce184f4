// Which programs the desktop opens a file type with, read the way GIO reads it: the MIME
// applications lists (mimeapps.list, $desktop-mimeapps.list, the old defaults.list), the
// applications folders' mimeinfo.cache and the shared MIME database's aliases and parents.
// And the user's own choice of default, kept in $XDG_CONFIG_HOME/mimeapps.list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The XDG base folders and the names of the current desktop.
struct XdgFolders {
    std::string configHome;              // $XDG_CONFIG_HOME, else ~/.config
    std::vector<std::string> configDirs; // $XDG_CONFIG_DIRS, else /etc/xdg
    std::string dataHome;                // $XDG_DATA_HOME, else ~/.local/share
    std::vector<std::string> dataDirs;   // $XDG_DATA_DIRS, else /usr/local/share:/usr/share
    std::vector<std::string> desktops;   // $XDG_CURRENT_DESKTOP's names, in lower case

    static XdgFolders fromEnvironment();
};

// One program that opens a type: its desktop ID and what its entry says.
struct MimeHandler {
    std::string desktopId;
    std::string entryPath; // the desktop entry's file
    std::string name;
    std::string icon;
    std::string exec;
};

// The program a double-click opens a file of `type` with: the first installed one of the
// defaults of the lists, then of the associations (added ones, then the caches', less the
// removed ones), folder after folder in the lists' order of precedence; then the same for the
// type's parents (text/plain for every text type). Empty desktop ID when none.
MimeHandler defaultHandler(const XdgFolders& folders, const std::string& type);

// Every installed program for `type` and its parents, the default first, each once.
std::vector<MimeHandler> handlersOf(const XdgFolders& folders, const std::string& type);

// `listText` (a mimeapps.list) with `desktopId` put first in the [Default Applications] value
// of `type`; every other line kept as it is.
std::string withDefaultApplication(std::string_view listText, const std::string& type,
                                   const std::string& desktopId);

// Makes sure that adding a program of our own for `type` does not change what a double-click
// opens: when the user's $XDG_CONFIG_HOME/mimeapps.list names no installed default for it, the
// program that opens it now (unless one whose desktop ID begins with `ownPrefix`) is written
// there as the default. False when that file could not be written (errno tells why).
bool keepDefaultHandler(const XdgFolders& folders, const std::string& type,
                        const std::string& ownPrefix);

// The arguments that start `handler` with the file `path`: the Exec line's field codes
// replaced as the Desktop Entry specification says (%f %F the path, %u %U its file address,
// %i the icon, %c the name, %k the entry), the deprecated ones dropped. Empty when the Exec
// line cannot be read.
std::vector<std::string> handlerArguments(const MimeHandler& handler, const std::string& path);

} // namespace shell
