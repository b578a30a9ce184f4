// Trimming of UTF-16 text and of a file's bytes alike, inline for the record rules' sake.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace statement {

// Removes leading and trailing units up to and including the space (U+0020).
template <class Char> std::basic_string_view<Char> trimText(std::basic_string_view<Char> text) {
    using Unit = std::make_unsigned_t<Char>;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && Unit(text[begin]) <= Unit(' '))
        ++begin;
    while (end > begin && Unit(text[end - 1]) <= Unit(' '))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace statement
