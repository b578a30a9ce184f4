#include "shell/files.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>

namespace shell {

namespace {
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// The unfinished files of the AtomicFileWriters alive, marked for deletion when Ctrl-C, Ctrl-
// Break or the console's closing ends the process: destructors do not run then. (The files are
// opened to allow this; they go when the process's handles close.)
constexpr std::size_t MostUnfinished = 8;
wchar_t g_unfinished[MostUnfinished][MAX_PATH * 2];
std::atomic<bool> g_slotTaken[MostUnfinished];
std::atomic<bool> g_slotReady[MostUnfinished];

BOOL WINAPI removeUnfinishedFiles(DWORD) {
    for (std::size_t i = 0; i < MostUnfinished; ++i)
        if (g_slotReady[i].load())
            DeleteFileW(g_unfinished[i]);
    return FALSE; // the default handling ends the process
}

int rememberUnfinished(const std::u16string& path) {
    if (path.size() >= MAX_PATH * 2)
        return -1;
    static const bool watching = SetConsoleCtrlHandler(removeUnfinishedFiles, TRUE) != 0;
    (void)watching;
    for (std::size_t i = 0; i < MostUnfinished; ++i) {
        bool taken = false;
        if (g_slotTaken[i].compare_exchange_strong(taken, true)) {
            std::memcpy(g_unfinished[i], path.c_str(), (path.size() + 1) * sizeof(char16_t));
            g_slotReady[i] = true;
            return int(i);
        }
    }
    return -1;
}

void forgetUnfinished(int& slot) {
    if (slot < 0)
        return;
    g_slotReady[slot] = false;
    g_slotTaken[slot] = false;
    slot = -1;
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
