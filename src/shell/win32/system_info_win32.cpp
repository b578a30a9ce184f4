#include "shell/system_info.h"

#include <windows.h>

namespace shell {

namespace {

// Room for 127 characters and the terminating NUL, as the print view has always read them.
constexpr DWORD NameRoom = 128;

} // namespace

std::u16string computerName() {
    wchar_t buffer[NameRoom] = {};
    DWORD size = NameRoom;
    if (!GetComputerNameW(buffer, &size))
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), size);
}

std::u16string userName() {
    wchar_t buffer[NameRoom] = {};
    DWORD size = NameRoom;
    if (!GetUserNameW(buffer, &size) || size == 0)
        return {};
    // GetUserNameW counts the terminating NUL.
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), size - 1);
}

} // namespace shell
