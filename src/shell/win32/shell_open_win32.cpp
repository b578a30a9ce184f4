// Opening through the shell's "open" verb.
#include "shell/shell_open.h"
#include "shell/win32/system_text.h"

#include <cstdint>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs
#include <shlobj.h>

namespace shell {

namespace {

OpenResult execute(const std::u16string& file, const wchar_t* parameters) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", wide(file), parameters, nullptr, SW_SHOWNORMAL);
    // The value is a code, not a handle: 32 or less is a failure.
    const auto code = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
    if (code > 32)
        return {};
    // The shell's own codes share their numbers with unrelated system errors (31 is "a device
    // attached to the system is not functioning"): they are told in their own words.
    std::u16string text = shellExecuteCodeText(int(code));
    return {false, int(code), text.empty() ? systemText(code) : std::move(text)};
}

} // namespace

OpenResult ShellOpen(const std::u16string& target) {
    return execute(target, nullptr);
}

OpenResult ShellOpenBy(const std::u16string& program, const std::u16string& parameters) {
    return execute(program, wide(parameters));
}

std::vector<OtherProgram> otherProgramsForCsv() {
    return {}; // the system's chooser lists them
}

OpenResult openWithProgram(const std::string&, const NativePath&) {
    return {false, 31, shellExecuteCodeText(31)};
}

bool showOpenWithChooser(const NativePath& file, void* owner) {
    const std::u16string path = file.text();
    OPENASINFO info{};
    info.pcszFile = wide(path);
    info.oaifInFlags = OAIF_ALLOW_REGISTRATION | OAIF_EXEC;
    const HRESULT hr = SHOpenWithDialog(static_cast<HWND>(owner), &info);
    // Closing the chooser without a choice is no failure.
    return SUCCEEDED(hr) || hr == HRESULT_FROM_WIN32(ERROR_CANCELLED);
}

} // namespace shell
