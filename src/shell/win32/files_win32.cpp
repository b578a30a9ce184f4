#include "shell/files.h"

#include <windows.h>
#include <shlobj.h>

namespace shell {

namespace {
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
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
    bool ok = false;
};

AtomicFileWriter::AtomicFileWriter(const std::u16string& path) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.target = path;
    f.temp = path + u".new";
    f.file = CreateFileW(wide(f.temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    f.ok = f.file != INVALID_HANDLE_VALUE;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_impl->file);
        DeleteFileW(wide(m_impl->temp));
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
        DeleteFileW(wide(f.temp));
        return false;
    }
    if (beforeRename)
        beforeRename();
    if (!MoveFileExW(wide(f.temp), wide(f.target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(wide(f.temp));
        return false;
    }
    return true;
}

} // namespace shell
