#include "shell/temp_files.h"

#include <windows.h>

namespace shell {

namespace {
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
} // namespace

std::u16string tempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), n);
}

std::optional<std::u16string> createTempFile() {
    const std::u16string folder = tempFolder();
    wchar_t buffer[MAX_PATH];
    if (folder.empty() || GetTempFileNameW(wide(folder), L"tmp", 0, buffer) == 0)
        return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

bool renameNoReplace(const std::u16string& from, const std::u16string& to) {
    return MoveFileW(wide(from), wide(to)) != 0;
}

} // namespace shell
