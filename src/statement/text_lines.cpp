/*
 * Splits a text into line views at CR LF, CR and LF, and each view points into the caller's text.
 */
#include "statement/text_lines.h"

namespace statement {

std::vector<std::u16string_view> splitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.push_back(text.substr(start, end - start));
        // A CR followed by LF is one break, so "a\r\n\nb" gives "a", "" and "b".
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace statement
