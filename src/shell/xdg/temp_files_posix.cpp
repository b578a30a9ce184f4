#include "shell/temp_files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

NativePath tempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return NativePath(dir && dir[0] == '/' ? dir : "/tmp");
}

std::optional<NativePath> createTempFile() {
    std::string path = tempFolder().native();
    if (path.empty() || path.back() != '/')
        path += '/';
    path += "tmpXXXXXX.tmp";
    // mkostemps creates the file exclusively with mode 0600.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return NativePath(std::move(path));
}

bool renameNoReplace(const NativePath& from, const NativePath& to) {
    const std::string& a = from.native();
    const std::string& b = to.native();
    // link() refuses an existing name (a symbolic link included), unlike rename().
    if (::link(a.c_str(), b.c_str()) != 0)
        return false;
    ::unlink(a.c_str());
    return true;
}

} // namespace shell
