// ZenToHan on Windows: the system locale's own half-width mapping.
#include "shell/zen_to_han.h"

#include "statement/text.h"

#include <climits>
#include <windows.h>

namespace shell {

std::u16string ZenToHan(std::u16string_view text) {
    // No character maps to more than two, so twice the input is always room enough; the
    // buffer starts zeroed so that a failed call leaves an empty text.
    if (text.empty() || text.size() > std::size_t(INT_MAX / 2))
        return {};
    std::u16string buffer(text.size() * 2, u'\0');
    LCMapStringEx(L"!x-sys-default-locale", LCMAP_HALFWIDTH, reinterpret_cast<LPCWSTR>(text.data()),
                  int(text.size()), reinterpret_cast<LPWSTR>(buffer.data()), int(buffer.size()),
                  nullptr, nullptr, 0);
    const std::size_t end = buffer.find(u'\0');
    if (end != std::u16string::npos)
        buffer.resize(end);
    return std::u16string(statement::trim(buffer));
}

} // namespace shell
