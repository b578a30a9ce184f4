// Text in the system's ANSI code page: code page 932 (Shift_JIS as Windows reads it).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace shell {

// Decodes bytes that may arrive in pieces. A byte that is not valid in the code page becomes
// U+30FB, as Windows does; decoding never fails.
class AnsiDecoder {
public:
    AnsiDecoder();
    ~AnsiDecoder();
    AnsiDecoder(const AnsiDecoder&) = delete;
    AnsiDecoder& operator=(const AnsiDecoder&) = delete;

    // Appends the text of `bytes` to `out`. Unless `final`, a lead byte at the end waits for
    // the next piece.
    void decode(std::string_view bytes, bool final, std::u16string& out);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

std::u16string decodeAnsi(std::string_view bytes);

// Which bytes begin a two-byte character in the ANSI code page. A lead byte and the byte after
// it (any but NUL) decode to one character outside ASCII; every byte below 0x80 decodes to
// itself.
std::array<bool, 256> ansiLeadBytes();

// Encodes text in the ANSI code page; a character the code page lacks becomes "?".
std::string encodeAnsi(std::u16string_view text);

} // namespace shell
