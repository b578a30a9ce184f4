#include "shell/files.h"
#include "shell/unfinished_files.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>

namespace shell {

namespace {
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// Marked for deletion on Ctrl-C, Ctrl-Break or the console's closing (the files are opened to
// allow this; they go when the process's handles close).
UnfinishedFiles<wchar_t, MAX_PATH * 2> g_unfinished;

BOOL WINAPI removeUnfinishedFiles(DWORD) {
    g_unfinished.removeAll([](const wchar_t* path) { DeleteFileW(path); });
    return FALSE; // the default handling ends the process
}

int rememberUnfinished(const std::u16string& path) {
    static const bool watching = SetConsoleCtrlHandler(removeUnfinishedFiles, TRUE) != 0;
    (void)watching;
    return g_unfinished.remember(std::wstring(reinterpret_cast<const wchar_t*>(path.c_str()), path.size()));
}

void forgetUnfinished(int& slot) {
    g_unfinished.forget(slot);
}
} // namespace

std::u16string executablePath() {
    std::u16string path(MAX_PATH, u'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()),
                                           DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::u16string configurationFolder() {
    wchar_t buffer[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return {};
    return reinterpret_cast<const char16_t*>(buffer);
}

struct AtomicFileWriter::Impl {
    std::u16string target;
    std::u16string temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    int unfinishedSlot = -1;
    bool ok = false;
};

AtomicFileWriter::AtomicFileWriter(const std::u16string& path) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.target = path;
    f.temp = path + u".new";
    f.file = CreateFileW(wide(f.temp), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    f.ok = f.file != INVALID_HANDLE_VALUE;
    if (f.ok)
        f.unfinishedSlot = rememberUnfinished(f.temp);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_impl->file);
        DeleteFileW(wide(m_impl->temp));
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
        DeleteFileW(wide(f.temp));
        return false;
    }
    if (beforeRename)
        beforeRename();
    const bool moved =
        MoveFileExW(wide(f.temp), wide(f.target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    forgetUnfinished(f.unfinishedSlot);
    if (!moved) {
        DeleteFileW(wide(f.temp));
        return false;
    }
    return true;
}

} // namespace shell
