// Opening through the shell's "open" verb.
#include "shell/shell_open.h"

#include <cstdint>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace shell {

namespace {

// The system's message for `code`, without the line break, blanks and full stop it ends with.
std::u16string systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length > 0 && buffer)
        text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty()) {
        const char16_t c = text.back();
        if (c < 0x20 || c == 0x7F || c == u' ' || c == u'\u3000' || c == u'.' || c == u'\u3002')
            text.pop_back();
        else
            break;
    }
    return text;
}

} // namespace

OpenResult ShellOpen(const std::u16string& target) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(target.c_str()), nullptr,
                      nullptr, SW_SHOWNORMAL);
    // The value is a code, not a handle: 32 or less is a failure.
    const auto code = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
    if (code > 32)
        return {};
    return {false, int(code), systemText(code)};
}

} // namespace shell
