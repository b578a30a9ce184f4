/*
 * Finds the help file by walking from the executable's folder up to the root, trying each given
 * extension in each folder and in its documents subfolder, with the caller's isFile deciding
 * whether a candidate exists; also builds the not-found message and a double-quoted path.
 */
#include "support/help_search.h"

namespace support {

namespace fs = std::filesystem;

namespace {
// The extensions are ASCII (".chm", ".html"), the same in every encoding of a file name.
std::string asciiOf(const std::u16string& text) {
    // Each unit is cut to a char, which leaves ASCII unchanged.
    return std::string(text.begin(), text.end());
}
} // namespace

fs::path helpFileName(const fs::path& executable) {
    return executable.filename().replace_extension(".chm");
}

std::optional<fs::path> findHelpFile(const fs::path& executable,
                                     const std::vector<std::u16string>& extensions,
                                     const std::function<bool(const fs::path&)>& isFile,
                                     const fs::path& documentsFolder) {
    const fs::path name = helpFileName(executable);
    fs::path folder = executable.parent_path();
    for (;;) {
        for (const fs::path& place :
             {folder, documentsFolder.empty() ? fs::path() : folder / documentsFolder}) {
            if (place.empty())
                continue;
            for (const std::u16string& extension : extensions) {
                // The name is copied for each extension, so name itself stays unchanged; all
                // extensions are tried in one place before the next place.
                const fs::path candidate = place / fs::path(name).replace_extension(asciiOf(extension));
                if (isFile(candidate))
                    return candidate;
            }
        }
        // The root is its own parent: once it has been searched, the search is over.
        const fs::path parent = folder.parent_path();
        // A relative path with no folder part stops when parent_path comes back empty.
        if (parent.empty() || parent == folder)
            return std::nullopt;
        folder = parent;
    }
}

std::u16string helpFileNotFoundText(std::u16string_view helpFileName) {
    return u"HelpFile Not Found.\n\n" + std::u16string(helpFileName);
}

std::u16string doubleQuoted(const std::u16string& path) {
    std::u16string quoted = u"\"";
    for (char16_t c : path) {
        quoted += c;
        // For a"b the result is "a""b".
        if (c == u'"')
            quoted += u'"';
    }
    return quoted + u'"';
}

} // namespace support
