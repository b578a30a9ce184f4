#include "shell/text_encoder.h"

#include "statement/text.h"

namespace shell {

std::string_view TextEncoder::encode(std::u16string_view text) {
    if (m_encoding == TextEncoding::Ansi)
        return m_ansi.encode(text);
    if (text.size() * 3 > m_utf8Capacity) {
        m_utf8Capacity = text.size() * 3;
        m_utf8.reset(new char[m_utf8Capacity]);
    }
    const char* end = statement::writeUtf8(m_utf8.get(), text);
    return {m_utf8.get(), std::size_t(end - m_utf8.get())};
}

} // namespace shell
