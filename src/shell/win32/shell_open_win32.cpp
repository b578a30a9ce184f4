// Opening through the shell's "open" verb.
#include "shell/shell_open.h"
#include "shell/win32/system_text.h"

#include <cstdint>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace shell {

namespace {

OpenResult execute(const std::u16string& file, const wchar_t* parameters) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", wide(file), parameters, nullptr, SW_SHOWNORMAL);
    // The value is a code, not a handle: 32 or less is a failure.
    const auto code = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
    if (code > 32)
        return {};
    return {false, int(code), systemText(code)};
}

} // namespace

OpenResult ShellOpen(const std::u16string& target) {
    return execute(target, nullptr);
}

OpenResult ShellOpenBy(const std::u16string& program, const std::u16string& parameters) {
    return execute(program, wide(parameters));
}

} // namespace shell
