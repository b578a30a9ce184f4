#include "statement/text_lines.h"

namespace statement {

namespace {

// Calls `line` for each line of `text`.
template <typename F> void forEachLine(std::u16string_view text, F&& line) {
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        line(text.substr(start, end - start));
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

std::vector<std::u16string_view> splitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    forEachLine(text, [&lines](std::u16string_view l) { lines.push_back(l); });
    return lines;
}

std::size_t countLines(std::u16string_view text) {
    std::size_t count = 0;
    forEachLine(text, [&count](std::u16string_view) { ++count; });
    return count;
}

} // namespace statement
