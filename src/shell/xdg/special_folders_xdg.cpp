// The shell folders on a freedesktop system.
#include "shell/special_folders.h"

#include "statement/text.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace shell {

namespace {

constexpr long InvalidArgument = static_cast<std::int32_t>(0x80070057u); // E_INVALIDARG

// The user's home folder, or "" when it cannot be known as an absolute path.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else `fallback` below the home folder.
std::string baseFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + '/' + fallback;
}

// The desktop folder as user-dirs.dirs names it: XDG_DESKTOP_DIR="$HOME/…" or an absolute
// path; $HOME/Desktop when the file does not say.
std::string desktopFolder() {
    const std::string home = homeFolder();
    const std::string config = baseFolder("XDG_CONFIG_HOME", ".config");
    std::string result = home.empty() ? std::string() : home + "/Desktop";
    if (config.empty())
        return result;
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(file, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"')
            continue;
        std::string unquoted;
        for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unquoted += value[i];
        }
        if (unquoted.rfind("$HOME", 0) == 0) {
            if (home.empty())
                continue;
            unquoted = home + unquoted.substr(5);
        }
        // A relative entry is not a folder one can rely on; the last valid line counts.
        if (!unquoted.empty() && unquoted.front() == '/')
            result = unquoted;
    }
    return result;
}

std::u16string withSeparator(const std::string& folder) {
    if (folder.empty())
        return {};
    std::u16string path = statement::fromUtf8(folder);
    if (path.back() != u'/')
        path += u'/';
    return path;
}

} // namespace

std::u16string GetSpecialFolder(int csidl) {
    switch (csidl) {
    case FolderDesktop:
        return withSeparator(desktopFolder());
    case FolderPrograms: {
        const std::string data = baseFolder("XDG_DATA_HOME", ".local/share");
        return withSeparator(data.empty() ? data : data + "/applications");
    }
    case FolderStartup: {
        const std::string config = baseFolder("XDG_CONFIG_HOME", ".config");
        return withSeparator(config.empty() ? config : config + "/autostart");
    }
    case FolderSendTo: {
        const std::string data = baseFolder("XDG_DATA_HOME", ".local/share");
        return withSeparator(data.empty() ? data : data + "/applications/hoshizora-sendto");
    }
    default:
        throw ShellError("GetSpecialFolder Failed HRESULT=" +
                         statement::toUtf8(hresultDecimal(InvalidArgument)));
    }
}

} // namespace shell
