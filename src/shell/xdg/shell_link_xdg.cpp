// Launch shortcuts as desktop entries.
#include "shell/shell_link.h"

#include "shell/desktop_entry.h"
#include "shell/special_folders.h"
#include "shell/xdg/mime_apps.h"
#include "shell/xdg/mime_cache.h"
#include "shell/xdg/open_posix.h"
#include "shell/xdg/posix_io.h"
#include "statement/text.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace shell {

namespace {

constexpr long Fail = static_cast<std::int32_t>(0x80004005u);            // E_FAIL
constexpr long InvalidArgument = static_cast<std::int32_t>(0x80070057u); // E_INVALIDARG

long fromWin32(std::uint32_t code) {
    return static_cast<long>(static_cast<std::int32_t>(0x80070000u | code));
}

// The Windows error an errno value stands for, as an HRESULT.
long hresultFromErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR:
        return fromWin32(5); // ERROR_ACCESS_DENIED
    case ENOENT:
    case ENOTDIR:
        return fromWin32(3); // ERROR_PATH_NOT_FOUND
    case ENOSPC:
    case EDQUOT:
        return fromWin32(112); // ERROR_DISK_FULL
    case EROFS:
        return fromWin32(19); // ERROR_WRITE_PROTECT
    case ENAMETOOLONG:
        return fromWin32(206); // ERROR_FILENAME_EXCED_RANGE
    default:
        return Fail;
    }
}

// Creates `folder` and its missing parents, private to the user as new XDG folders are.
bool makeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}

} // namespace

std::u16string shortcutExtension() {
    return u".desktop";
}

bool shortcutFolderChanged(const std::u16string& folder) {
    // The user's applications folder (the programs menu, with Send To inside it) holds the
    // cache; the desktop and autostart folders have none.
    const std::u16string applications = GetSpecialFolder(FolderPrograms);
    if (applications.empty() || folder.compare(0, applications.size(), applications) != 0)
        return true;
    std::string path = statement::toUtf8(applications);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return updateMimeCache(path);
}

void initializeShellObjects() {}

std::u16string systemErrorText(long hresult) {
    switch (static_cast<std::uint32_t>(hresult)) {
    case 0x80070005u:
        return u"アクセスが拒否されました";
    case 0x80070003u:
        return u"指定されたパスが見つかりません";
    case 0x80070070u:
        return u"ディスクに十分な空き領域がありません";
    case 0x80070013u:
        return u"メディアは書き込み禁止になっています";
    case 0x800700CEu:
        return u"ファイル名または拡張子が長すぎます";
    case 0x80070057u:
        return u"パラメーターが間違っています";
    case 0x80004005u:
        return u"エラーを特定できません";
    default:
        return {};
    }
}

struct ShellLink::Impl {
    std::string target;
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::string description;
};

ShellLink::ShellLink() : m_impl(std::make_unique<Impl>()) {}
ShellLink::~ShellLink() = default;

long ShellLink::SetPath(const std::u16string& quotedTarget) {
    // The target comes quoted as a Windows command line names a program.
    const std::vector<std::u16string> parts = splitWindowsArguments(quotedTarget);
    if (parts.size() != 1 || parts.front().empty())
        return InvalidArgument;
    m_impl->target = statement::toUtf8(parts.front());
    return 0;
}

long ShellLink::SetArguments(const std::u16string& arguments) {
    m_impl->arguments.clear();
    for (const std::u16string& a : splitWindowsArguments(arguments))
        m_impl->arguments.push_back(statement::toUtf8(a));
    return 0;
}

long ShellLink::SetWorkingDirectory(const std::u16string& folder) {
    m_impl->workingFolder = statement::toUtf8(folder);
    return 0;
}

long ShellLink::SetDescription(const std::u16string& text) {
    m_impl->description = statement::toUtf8(text);
    return 0;
}

long ShellLink::Save(const NativePath& fileName) {
    const std::string& path = fileName.native();
    // Only a full path: a shortcut is never written relative to the current folder.
    if (path.empty() || path.front() != '/' || path.back() == '/' || m_impl->target.empty())
        return InvalidArgument;
    const std::string folder = folderOf(path);
    // The entry's name is text (UTF-8), whatever bytes the file's name holds.
    std::string name = statement::toUtf8(fileName.fileName().display());
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);

    const std::u16string folderText = NativePath(folder).text();
    const bool sendTo = folderText == GetSpecialFolder(FolderSendTo);
    const bool desktop = folderText == GetSpecialFolder(FolderDesktop);

    std::string exec = quoteExecArgument(m_impl->target);
    for (const std::string& a : m_impl->arguments)
        exec += ' ' + quoteExecArgument(a);
    // The file that the file manager or a drop on the launcher hands over.
    exec += " %f";

    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.5\n";
    text += "Name=" + escapeDesktopValue(name) + '\n';
    text += "Comment=" + escapeDesktopValue(m_impl->description) + '\n';
    text += "Exec=" + escapeDesktopValue(exec) + '\n';
    if (!m_impl->workingFolder.empty())
        text += "Path=" + escapeDesktopValue(m_impl->workingFolder) + '\n';
    text += "Icon=hoshizora\n"
            "Terminal=false\n"
            "Categories=Office;Finance;\n";
    if (sendTo) {
        // Offered for statement files in the file manager's "Open With" menu only.
        text += "MimeType=text/csv;\n"
                "NoDisplay=true\n";
    }

    if (!makeFolders(folder.substr(0, folder.size() - 1)))
        return hresultFromErrno(errno);
    // An entry for CSV files in the user's own folder comes before every program of the
    // system: what opened a CSV file until now is kept as the user's default first.
    if (sendTo && !keepDefaultHandler(XdgFolders::fromEnvironment(), "text/csv", OwnSendToPrefix))
        return hresultFromErrno(errno);
    std::string temp = folder + ".hoshizora-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return hresultFromErrno(errno);
    bool ok = ::fchmod(fd, 0755) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename() replaces a symbolic link of that name itself, never the file it points to.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return hresultFromErrno(error);
    }
    // GNOME's desktop starts a launcher only once it is marked trusted; where gio is missing
    // the start fails quietly.
    if (desktop)
        startProgram({"gio", "set", path, "metadata::trusted", "true"});
    return 0;
}

} // namespace shell
