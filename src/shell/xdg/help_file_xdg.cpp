/*
 * Decides how help is offered on an XDG desktop: it walks the user's and then the system's
 * applications folders for a .desktop entry whose MimeType line names a CHM type, and puts .chm
 * before .html only when one is found. The help folder is a fixed relative path, and the file's
 * path is passed on unchanged as the argument that opens it.
 */
#include "shell/help_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace shell {

namespace {

namespace fs = std::filesystem;

std::string environment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give the fallback, so an empty HOME makes the user's
    // data folder /.local/share.
    return value && *value ? value : fallback;
}

// The applications folders of the XDG base directories: the user's first, then the system's.
std::vector<fs::path> applicationFolders() {
    const std::string home = environment("HOME", "");
    std::vector<fs::path> folders;
    folders.push_back(fs::path(environment("XDG_DATA_HOME", home + "/.local/share")) /
                      "applications");
    const std::string dirs = environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    std::string_view rest = dirs;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // Empty entries, as in /a::/b or a trailing colon, are skipped; npos after the last entry
        // ends the loop.
        if (!dir.empty())
            folders.push_back(fs::path(std::string(dir)) / "applications");
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

bool opensChm(const fs::path& entry) {
    std::ifstream in(entry);
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 tests for a prefix, so only the MimeType line counts, and either
        // type may appear anywhere in it.
        if (line.rfind("MimeType=", 0) == 0 &&
            (line.find("application/vnd.ms-htmlhelp") != std::string::npos ||
             line.find("application/x-chm") != std::string::npos))
            return true;
    }
    return false;
}

} // namespace

bool chmViewerInstalled() {
    for (const fs::path& folder : applicationFolders()) {
        std::error_code ec;
        // A missing or unreadable folder sets ec, which ends that folder's walk quietly instead of
        // throwing.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() == ".desktop" && opensChm(it->path()))
                return true;
        }
    }
    return false;
}

std::vector<std::u16string> helpFileExtensions() {
    if (chmViewerInstalled())
        return {u".chm", u".html"};
    return {u".html", u".chm"};
}

std::u16string helpDocumentsFolder() {
    return u"share/doc/hoshizora";
}

std::u16string helpFileOpenArgument(const std::u16string& path) {
    return path;
}

} // namespace shell
