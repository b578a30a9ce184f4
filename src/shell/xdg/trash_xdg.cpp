// The freedesktop trash (the Trash specification): a file goes into the home trash when it
// lives on the same file system, else into its file system's own trash; it is renamed there,
// never copied, so that a file without a usable trash stays where it is.
#include "shell/desktop_services.h"
#include "shell/xdg/posix_io.h"
#include "statement/text.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

std::string homeTrash() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
    }
    return home ? std::string(home) + "/.local/share/Trash" : std::string();
}

// The device of `path`, or of its nearest existing parent.
std::optional<dev_t> deviceOf(std::string path) {
    struct stat st {};
    for (;;) {
        if (::stat(path.c_str(), &st) == 0)
            return st.st_dev;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/")
            return std::nullopt;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

// The top folder of the file system that holds `folder`.
std::string topFolderOf(std::string folder, dev_t device) {
    struct stat st {};
    while (folder.size() > 1) {
        const std::size_t slash = folder.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : folder.substr(0, slash);
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

bool makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolders(const std::string& path) {
    if (makeFolder(path))
        return true;
    const std::size_t slash = path.find_last_of('/');
    if (errno != ENOENT || slash == std::string::npos || slash == 0)
        return false;
    return makeFolders(path.substr(0, slash)) && makeFolder(path);
}

// The trash for a file on `device` in `folder`: the home trash on the home's file system, else
// $topdir/.Trash/$uid (when .Trash is a real folder with the sticky bit) or $topdir/.Trash-$uid.
std::string trashFor(const std::string& folder, dev_t device) {
    const std::string home = homeTrash();
    if (!home.empty() && deviceOf(home) == device)
        return makeFolders(home) ? home : std::string();
    const std::string top = topFolderOf(folder, device);
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(::getuid());
    struct stat st {};
    const std::string shared = base + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        makeFolder(shared + '/' + uid))
        return shared + '/' + uid;
    const std::string own = base + "/.Trash-" + uid;
    return makeFolder(own) ? own : std::string();
}

std::string percentEncoded(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    char* cwd = ::getcwd(nullptr, 0);
    std::string result = cwd ? std::string(cwd) + '/' + path : path;
    std::free(cwd);
    return result;
}

} // namespace

DeleteResult moveToRecycleBin(const NativePath& name) {
    const std::string path = absolute(name.native());
    struct stat target {};
    struct stat self {};
    // Only a file counts; a link counts when its target exists (and the link itself goes).
    if (name.empty() || ::stat(path.c_str(), &target) != 0 || S_ISDIR(target.st_mode) ||
        ::lstat(path.c_str(), &self) != 0)
        return DeleteResult::Deleted;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = path.substr(slash + 1);
    const std::string trash = trashFor(folder, self.st_dev);
    if (trash.empty() || !makeFolder(trash + "/files") || !makeFolder(trash + "/info"))
        return DeleteResult::Failed;

    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info =
        "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + date + '\n';

    // The info file, created exclusively, reserves the name in the trash.
    for (int n = 1; n < 10000; ++n) {
        const std::string entry = n == 1 ? base : base + '.' + std::to_string(n);
        const std::string infoPath = trash + "/info/" + entry + ".trashinfo";
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return DeleteResult::Failed;
        }
        const bool written = writeAll(fd, info) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.c_str());
            return DeleteResult::Failed;
        }
        struct stat taken {};
        const std::string filePath = trash + "/files/" + entry;
        if (::lstat(filePath.c_str(), &taken) == 0) {
            ::unlink(infoPath.c_str());
            continue;
        }
        if (::rename(path.c_str(), filePath.c_str()) == 0)
            return DeleteResult::Deleted;
        ::unlink(infoPath.c_str());
        return DeleteResult::Failed;
    }
    return DeleteResult::Failed;
}

} // namespace shell
