#include "shell/text_encoder.h"

#include "statement/text.h"

#include <cstdint>
#include <cstring>

namespace shell {

std::string_view TextEncoder::encode(std::u16string_view text) {
    if (m_encoding == TextEncoding::Ansi)
        return m_ansi.encode(text);
    if (text.size() * 3 > m_utf8Capacity) {
        m_utf8Capacity = text.size() * 3;
        m_utf8.reset(new char[m_utf8Capacity]);
    }
    // Most of an export is ASCII (markup, digits): eight units at a time where all eight are.
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    char* o = m_utf8.get();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, p + i, 8);
            std::memcpy(&b, p + i + 4, 8);
            if (((a | b) & 0xFF80FF80FF80FF80ull) == 0) {
                for (std::size_t k = 0; k < 8; ++k)
                    o[k] = char(p[i + k]);
                o += 8;
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            *o++ = char(p[i++]);
            continue;
        }
        // A run of other characters (a surrogate pair stays within it).
        std::size_t end = i + 1;
        while (end < n && p[end] >= 0x80)
            ++end;
        o = statement::writeUtf8(o, text.substr(i, end - i));
        i = end;
    }
    return {m_utf8.get(), std::size_t(o - m_utf8.get())};
}

} // namespace shell
