// The property sheet and the recycle bin through the shell.
#include "shell/desktop_services.h"
#include "shell/win32/system_text.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

namespace shell {

namespace {

// A file of that name exists: a folder does not count, a link only when its target exists.
bool fileExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    const HANDLE target =
        CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(target);
    return true;
}

} // namespace

PropertiesResult showFileProperties(const NativePath& path) {
    return SHObjectProperties(nullptr, SHOP_FILEPATH, path.native().c_str(), nullptr)
               ? PropertiesResult::Shown
               : PropertiesResult::Failed;
}

DeleteResult moveToRecycleBin(const NativePath& path) {
    if (path.empty() || !fileExists(path.text()))
        return DeleteResult::Deleted;
    // The source list ends in two NULs.
    std::u16string list = path.text();
    list += u'\0';
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = nullptr;
    operation.wFunc = FO_DELETE;
    operation.pFrom = wide(list);
    operation.fFlags = FOF_ALLOWUNDO;
    operation.fAnyOperationsAborted = FALSE;
    if (SHFileOperationW(&operation) != 0)
        return DeleteResult::Failed;
    if (operation.fAnyOperationsAborted)
        return DeleteResult::Aborted;
    return DeleteResult::Deleted;
}

} // namespace shell
