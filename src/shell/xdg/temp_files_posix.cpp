#include "shell/temp_files.h"

#include "statement/text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

std::u16string tempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return statement::fromUtf8(dir && dir[0] == '/' ? dir : "/tmp");
}

std::optional<std::u16string> createTempFile() {
    std::string path = statement::toUtf8(tempFolder());
    if (path.empty() || path.back() != '/')
        path += '/';
    path += "tmpXXXXXX.tmp";
    // mkostemps creates the file exclusively with mode 0600.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return statement::fromUtf8(path);
}

bool renameNoReplace(const std::u16string& from, const std::u16string& to) {
    const std::string a = statement::toUtf8(from);
    const std::string b = statement::toUtf8(to);
    // link() refuses an existing name (a symbolic link included), unlike rename().
    if (::link(a.c_str(), b.c_str()) != 0)
        return false;
    ::unlink(a.c_str());
    return true;
}

} // namespace shell
