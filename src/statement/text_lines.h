// The lines of a text as a text box shows them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace statement {

// Splits at CR LF, CR and LF. A break at the very end starts no further line, so "a\r\nb\r\n"
// has two lines and an empty text none.
std::vector<std::u16string_view> splitLines(std::u16string_view text);

} // namespace statement
