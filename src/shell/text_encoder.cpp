#include "shell/text_encoder.h"

#include "statement/text.h"

namespace shell {

std::string_view TextEncoder::encode(std::u16string_view text) {
    if (m_encoding == TextEncoding::Ansi)
        return m_ansi.encode(text);
    m_utf8.clear();
    statement::appendUtf8(m_utf8, text);
    return m_utf8;
}

} // namespace shell
