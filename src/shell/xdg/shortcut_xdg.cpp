// Following what a shortcut points to: a symbolic link, a desktop entry, a Windows .lnk.
#include "shell/shortcut.h"

#include "shell/desktop_entry.h"
#include "shell/shell_link_file.h"
#include "statement/text.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

// Shortcut files are small; anything larger is not read as one.
constexpr std::size_t MaxShortcutBytes = 1 << 20;

std::optional<std::string> readSmallFile(const std::string& path, std::size_t size) {
    if (size > MaxShortcutBytes)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!file.read(bytes.data(), std::streamsize(size)))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> symbolicLinkTarget(const std::string& path) {
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string target = resolved;
        std::free(resolved);
        return target;
    }
    // A dangling link still names its target; the loader then reports it as missing.
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0)
        return std::nullopt;
    target.resize(std::size_t(n));
    if (target.front() != '/')
        target = path.substr(0, path.find_last_of('/') + 1) + target;
    return target;
}

// The file a launcher or link entry points to: a Link's file address, or the first file
// argument of an Application's command (field codes such as %f are no file).
std::optional<std::string> desktopEntryTarget(std::string_view text) {
    const auto keys = readDesktopEntry(text);
    if (!keys)
        return std::nullopt;
    if (keys->type == "Link") {
        if (!keys->url.empty() && keys->url.front() == '/')
            return keys->url;
        return localPathOfFileUrl(keys->url);
    }
    if (keys->type != "Application")
        return std::nullopt;
    const auto args = splitExecLine(keys->exec);
    if (!args)
        return std::nullopt;
    for (std::size_t i = 1; i < args->size(); ++i) {
        const std::string& a = (*args)[i];
        if (a.size() == 2 && a.front() == '%')
            continue;
        if (!a.empty() && a.front() == '/')
            return a;
        if (auto local = localPathOfFileUrl(a))
            return local;
    }
    return std::nullopt;
}

} // namespace

NativePath ResolveShortcut(const NativePath& path) {
    const std::string& p = path.native();
    struct stat st {};
    if (p.empty() || ::lstat(p.c_str(), &st) != 0)
        return path;
    if (S_ISLNK(st.st_mode)) {
        auto target = symbolicLinkTarget(p);
        return target ? NativePath(std::move(*target)) : path;
    }
    if (!S_ISREG(st.st_mode))
        return path;
    const std::u16string extension = statement::lowerExtensionOf(path.fileName().text());
    if (extension != u".desktop" && extension != u".lnk")
        return path;
    const auto bytes = readSmallFile(p, std::size_t(st.st_size));
    if (!bytes)
        return path;
    if (extension == u".lnk") {
        const auto target = shellLinkLocalPath(*bytes);
        return target ? NativePath::fromText(*target) : path;
    }
    auto target = desktopEntryTarget(*bytes);
    return target ? NativePath(std::move(*target)) : path;
}

} // namespace shell
