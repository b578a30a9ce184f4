// The shell folders through the shell's item identifiers.
#include "shell/special_folders.h"

#include "statement/text.h"

#include <windows.h>

#include <shlobj.h>

namespace shell {

std::u16string GetSpecialFolder(int csidl) {
    PIDLIST_ABSOLUTE list = nullptr;
    const HRESULT hr = SHGetSpecialFolderLocation(nullptr, csidl, &list);
    if (hr != S_OK) {
        if (list)
            CoTaskMemFree(list);
        throw ShellError("GetSpecialFolder Failed HRESULT=" +
                         statement::toUtf8(hresultDecimal(hr)));
    }
    wchar_t buffer[MAX_PATH] = {};
    std::u16string result;
    // A folder of the shell's namespace alone has no file-system path: the result stays empty.
    if (SHGetPathFromIDListW(list, buffer)) {
        result = reinterpret_cast<const char16_t*>(buffer);
        if (!result.empty() && result.back() != u'\\')
            result += u'\\';
    }
    CoTaskMemFree(list);
    return result;
}

} // namespace shell
