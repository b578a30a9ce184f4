// Encoding exported text, piece by piece, as the files written for other programs need it.
#pragma once

#include "shell/codec.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace shell {

// encodeAnsi one character at a time, each character's bytes remembered: the code page has no
// shift states, so a text's bytes are its characters' bytes in turn.
class CachedAnsiEncoder {
public:
    // The bytes of `text`, valid until the next call.
    std::string_view encode(std::u16string_view text) {
        if (text.size() * 2 > m_capacity) {
            m_capacity = text.size() * 2;
            m_buffer.reset(new char[m_capacity]);
        }
        char* o = m_buffer.get();
        const char16_t asIs = m_asciiAsIs ? 0x80 : 0; // characters below this are their byte
        for (const char16_t c : text) {
            if (c < asIs) {
                *o++ = char(c);
                continue;
            }
            const Block* block = m_known[c >> 8].get();
            std::uint32_t bytes = block ? (*block)[c & 0xFF] : 0;
            if (bytes - 1 >= Irregular - 1) { // not known, or irregular
                bytes = bytes == 0 ? learn(c) : bytes;
                if (bytes == Irregular) {
                    // Whatever encodeAnsi makes of it, as it makes it of the whole text.
                    m_irregular = encodeAnsi(text);
                    return m_irregular;
                }
            }
            // Both bytes are stored (the room holds two per unit); the count says which count.
            const char pair[2] = {char(bytes & 0xFF), char(bytes >> 8 & 0xFF)};
            std::memcpy(o, pair, 2);
            o += bytes >> 16;
        }
        return {m_buffer.get(), std::size_t(o - m_buffer.get())};
    }

private:
    // One or two bytes, and their count above them; a surrogate or a character of more bytes
    // is Irregular.
    static constexpr std::uint32_t Irregular = 0xFFFFFFFF;
    std::uint32_t learn(char16_t c) {
        std::uint32_t bytes = Irregular;
        if (c < 0xD800 || c > 0xDFFF) {
            const std::string one = encodeAnsi(std::u16string_view(&c, 1));
            if (one.size() == 1)
                bytes = 1u << 16 | std::uint8_t(one[0]);
            else if (one.size() == 2)
                bytes = 2u << 16 | std::uint32_t(std::uint8_t(one[1])) << 8 | std::uint8_t(one[0]);
        }
        std::unique_ptr<Block>& block = m_known[c >> 8];
        if (!block)
            block = std::make_unique<Block>();
        return (*block)[c & 0xFF] = bytes;
    }
    // By a character's high byte, made when first needed: a text uses few of them.
    using Block = std::array<std::uint32_t, 0x100>;
    std::array<std::unique_ptr<Block>, 0x100> m_known;
    // Whether the code page keeps every ASCII character as its one byte.
    // (Every character gives at least one byte: if all of them give their own, each does.)
    bool m_asciiAsIs = [] {
        std::u16string ascii(0x80, u'\0');
        std::string bytes(0x80, '\0');
        for (char16_t c = 0; c < 0x80; ++c) {
            ascii[c] = c;
            bytes[c] = char(c);
        }
        return encodeAnsi(ascii) == bytes;
    }();
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::string m_irregular;
};

enum class TextEncoding {
    Ansi, // the ANSI code page (code page 932), as Windows programs read CSV files
    Utf8,
};

// Encodes pieces of text in one encoding; the bytes are valid until the next call.
class TextEncoder {
public:
    explicit TextEncoder(TextEncoding encoding) : m_encoding(encoding) {}
    std::string_view encode(std::u16string_view text);

private:
    TextEncoding m_encoding;
    CachedAnsiEncoder m_ansi;
    std::unique_ptr<char[]> m_utf8; // room for three bytes a unit, not cleared between uses
    std::size_t m_utf8Capacity = 0;
};

} // namespace shell
