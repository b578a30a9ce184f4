/*
 * Finds the user's temporary folder and makes uniquely named files in it through the system calls.
 */
#include "shell/temp_files.h"

#include <windows.h>

namespace shell {

NativePath tempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // A result above MAX_PATH is the room needed, not a length written, so it counts as failure.
    if (n == 0 || n > MAX_PATH)
        return {};
    return NativePath(std::wstring(buffer, n));
}

std::optional<NativePath> createTempFile() {
    const NativePath folder = tempFolder();
    wchar_t buffer[MAX_PATH];
    if (folder.empty() || GetTempFileNameW(folder.native().c_str(), L"tmp", 0, buffer) == 0)
        return std::nullopt;
    return NativePath(buffer);
}

bool renameNoReplace(const NativePath& from, const NativePath& to) {
    return MoveFileW(from.native().c_str(), to.native().c_str()) != 0;
}

} // namespace shell
