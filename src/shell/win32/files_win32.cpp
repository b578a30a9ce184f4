#include "shell/files.h"
#include "shell/unfinished_files.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <cwchar>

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

struct AtomicFileWriter::Impl {
    std::wstring target;
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    int unfinishedSlot = -1;
    bool ok = false;
};

AtomicFileWriter::AtomicFileWriter(const NativePath& path) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.target = path.native();
    // A short new name beside the file, so that a name near the length limit can be written.
    const std::wstring folder = path.folder().native();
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
    f.ok = f.file != INVALID_HANDLE_VALUE;
    if (f.ok)
        f.unfinishedSlot = rememberUnfinished(f.temp);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_impl->file);
        DeleteFileW(m_impl->temp.c_str());
    }
    forgetUnfinished(m_impl->unfinishedSlot);
}

bool AtomicFileWriter::write(std::string_view bytes) {
    Impl& f = *m_impl;
    while (f.ok && !bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
        f.ok = WriteFile(f.file, bytes.data(), chunk, &written, nullptr) && written > 0;
        bytes.remove_prefix(written);
    }
    return f.ok;
}

bool AtomicFileWriter::commit(const std::function<void()>& beforeRename) {
    Impl& f = *m_impl;
    if (f.file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = f.ok && FlushFileBuffers(f.file);
    CloseHandle(f.file);
    f.file = INVALID_HANDLE_VALUE;
    if (!ok) {
        DeleteFileW(f.temp.c_str());
        return false;
    }
    if (beforeRename)
        beforeRename();
    const bool moved =
        MoveFileExW(f.temp.c_str(), f.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    forgetUnfinished(f.unfinishedSlot);
    if (!moved) {
        DeleteFileW(f.temp.c_str());
        return false;
    }
    return true;
}

} // namespace shell
