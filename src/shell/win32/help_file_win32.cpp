#include "shell/help_file.h"

#include "support/help_search.h"

namespace shell {

std::vector<std::u16string> helpFileExtensions() {
    return {u".chm"};
}

bool chmViewerInstalled() {
    return true; // Windows' own HTML Help viewer
}

std::u16string helpDocumentsFolder() {
    return {}; // the help file lies beside the program or above it
}

std::u16string helpFileOpenArgument(const std::u16string& path) {
    return support::doubleQuoted(path);
}

} // namespace shell
