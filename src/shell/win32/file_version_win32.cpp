/*
 * Formats a file's version from the fixed-info record of its version resource; every failing step
 * returns an empty text.
 */
#include "shell/file_version.h"

#include <windows.h>

#include <vector>

namespace shell {

std::u16string GetFileVersionText(const NativePath& path) {
    const wchar_t* name = path.native().c_str();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(name, &handle);
    if (size == 0)
        return {};
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(name, 0, size, block.data()))
        return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The root block "\\" holds the fixed-info record; a shorter length would leave its fields
    // unread, so it is refused.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    return fileVersionText(info->dwFileVersionMS, info->dwFileVersionLS);
}

} // namespace shell
