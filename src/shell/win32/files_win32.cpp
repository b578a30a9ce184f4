#include "shell/files.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

namespace shell {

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
        f.file = CreateFileW(f.temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (f.file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    f.ok = f.file != INVALID_HANDLE_VALUE;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_impl->file);
        DeleteFileW(m_impl->temp.c_str());
    }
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
    if (!MoveFileExW(f.temp.c_str(), f.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(f.temp.c_str());
        return false;
    }
    return true;
}

} // namespace shell
