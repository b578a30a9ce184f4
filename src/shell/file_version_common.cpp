/*
 * Formats a version held as two 32-bit numbers as four dotted parts.
 */
#include "shell/file_version.h"

#include <string>

namespace shell {

std::u16string fileVersionText(unsigned mostSignificant, unsigned leastSignificant) {
    const std::string text = std::to_string(mostSignificant >> 16) + '.' +
                             std::to_string(mostSignificant & 0xFFFF) + '.' +
                             std::to_string(leastSignificant >> 16) + '.' +
                             std::to_string(leastSignificant & 0xFFFF);
    return std::u16string(text.begin(), text.end());
}

} // namespace shell
