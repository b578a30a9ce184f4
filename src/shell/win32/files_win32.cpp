#include "shell/files.h"
#include "shell/unfinished_files.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace shell {

namespace {
// Marked for deletion on Ctrl-C, Ctrl-Break or the console's closing (the files are opened to
// allow this; they go when the process's handles close).
UnfinishedFiles<wchar_t, MAX_PATH * 2> g_unfinished;

BOOL WINAPI removeUnfinishedFiles(DWORD) {
    g_unfinished.removeAll([](const wchar_t* path) { DeleteFileW(path); });
    return FALSE; // the default handling ends the process
}

int rememberUnfinished(const std::wstring& path) {
    static const bool watching = SetConsoleCtrlHandler(removeUnfinishedFiles, TRUE) != 0;
    (void)watching;
    return g_unfinished.remember(path);
}

void forgetUnfinished(int& slot) {
    g_unfinished.forget(slot);
}
} // namespace

NativePath executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return NativePath(std::move(path));
        }
        path.resize(path.size() * 2);
    }
}

NativePath configurationFolder() {
    wchar_t buffer[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return {};
    return NativePath(buffer);
}

namespace {

// "~hz" + eight hexadecimal digits + ".tmp": the new files this writer makes.
bool isOurTemporaryName(const wchar_t* name) {
    if (std::wcslen(name) != 15 || std::wcsncmp(name, L"~hz", 3) != 0 ||
        _wcsicmp(name + 11, L".tmp") != 0)
        return false;
    for (int i = 3; i < 11; ++i)
        if (!std::iswxdigit(name[i]))
            return false;
    return true;
}

// Removes the new files of writers that were ended before they finished (TerminateProcess
// leaves no chance to remove them): only our own pattern, only files older than this process,
// and only where no process holds the file open (a writer's own handle keeps it).
void removeLeftovers(const std::wstring& folder) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return;
    const std::wstring prefix = folder.empty() ? std::wstring() : folder + L"\\";
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((prefix + L"~hz*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !isOurTemporaryName(found.cFileName) ||
            CompareFileTime(&found.ftLastWriteTime, &created) >= 0)
            continue;
        // Shared with no one: fails while any handle is open; closing it deletes the file.
        const HANDLE file =
            CreateFileW((prefix + found.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

WriteFailure writeFailureOfSystemError(unsigned long code) {
    switch (code) {
    case ERROR_SUCCESS:
        return WriteFailure::None;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return WriteFailure::DiskFull;
    case ERROR_WRITE_PROTECT:
        return WriteFailure::ReadOnly;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return WriteFailure::NoFolder;
    case ERROR_ACCESS_DENIED:
        return WriteFailure::NoPermission;
    default:
        return WriteFailure::Other;
    }
}

bool sameFile(const NativePath& path, const NativePath& other) {
    // Opened for no access at all, following links, folders included: only to read who it is.
    auto identity = [](const NativePath& p, BY_HANDLE_FILE_INFORMATION& info) {
        const HANDLE file = CreateFileW(
            p.native().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool known = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return identity(path, a) && identity(other, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

struct AtomicFileWriter::Impl {
    std::wstring target;
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    int unfinishedSlot = -1;
    bool ok = false;
    WriteFailure failure = WriteFailure::None;

    bool fail(WriteFailure why) {
        if (failure == WriteFailure::None)
            failure = why;
        ok = false;
        return false;
    }
    bool fail() { return fail(writeFailureOfSystemError(GetLastError())); }
};

AtomicFileWriter::AtomicFileWriter(const NativePath& path) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.target = path.native();
    // A short new name beside the file, so that a name near the length limit can be written.
    const std::wstring folder = path.folder().native();
    removeLeftovers(folder);
    // A folder of that name would only refuse the move, after the whole file was written.
    if (isFolder(f.target)) {
        f.fail(WriteFailure::FolderInTheWay);
        return;
    }
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100 && f.file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[32];
        swprintf(name, 32, L"~hz%08lx.tmp",
                 static_cast<unsigned long>(GetTickCount() * 2654435761u + GetCurrentProcessId() + serial++));
        f.temp = (folder.empty() ? std::wstring() : folder + L"\\") + name;
        f.file = CreateFileW(f.temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (f.file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (f.file == INVALID_HANDLE_VALUE) {
        f.fail();
        return;
    }
    f.ok = true;
    f.unfinishedSlot = rememberUnfinished(f.temp);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_impl->file);
        DeleteFileW(m_impl->temp.c_str());
    }
    forgetUnfinished(m_impl->unfinishedSlot);
}

WriteFailure AtomicFileWriter::failure() const {
    return m_impl->failure;
}

bool AtomicFileWriter::write(std::string_view bytes) {
    Impl& f = *m_impl;
    while (f.ok && !bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
        if (!WriteFile(f.file, bytes.data(), chunk, &written, nullptr))
            return f.fail();
        if (written == 0)
            return f.fail(WriteFailure::DiskFull);
        bytes.remove_prefix(written);
    }
    return f.ok;
}

bool AtomicFileWriter::commit(const std::function<void()>& beforeRename) {
    Impl& f = *m_impl;
    if (f.file == INVALID_HANDLE_VALUE)
        return false;
    if (f.ok && !FlushFileBuffers(f.file))
        f.fail();
    CloseHandle(f.file);
    f.file = INVALID_HANDLE_VALUE;
    if (!f.ok) {
        DeleteFileW(f.temp.c_str());
        forgetUnfinished(f.unfinishedSlot);
        return false;
    }
    if (beforeRename)
        beforeRename();
    if (!MoveFileExW(f.temp.c_str(), f.target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        f.fail();
    forgetUnfinished(f.unfinishedSlot);
    if (!f.ok) {
        DeleteFileW(f.temp.c_str());
        return false;
    }
    return true;
}

} // namespace shell
