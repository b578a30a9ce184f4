// The system's message for an error code, as the program's messages quote it.
#pragma once

#include <string>

#include <windows.h>

namespace shell {

// FormatMessageW's text for `code`, without the line break, blanks and full stop it ends with.
inline std::u16string systemText(DWORD code) {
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

inline const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace shell
