// Code page 932 through glibc's iconv, with the single bytes and invalid sequences handled the
// way Windows' MultiByteToWideChar(932) handles them.
#include "shell/codec.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace shell {

namespace {

constexpr char16_t DefaultChar = u'\u30FB';

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Single bytes that Windows maps although they are outside Shift_JIS.
char16_t windowsSingleByte(unsigned char b) {
    switch (b) {
    case 0x80:
        return u'\u0080';
    case 0xA0:
        return u'\uF8F0';
    case 0xFD:
        return u'\uF8F1';
    case 0xFE:
        return u'\uF8F2';
    case 0xFF:
        return u'\uF8F3';
    default:
        return 0;
    }
}

const char* utf16Name() { return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE"; }

} // namespace

struct AnsiDecoder::Impl {
    iconv_t cd;
    std::string pending; // a lead byte held back from the end of the previous piece
};

AnsiDecoder::AnsiDecoder() : m_impl(std::make_unique<Impl>()) {
    m_impl->cd = iconv_open(utf16Name(), "CP932");
    if (m_impl->cd == iconv_t(-1))
        throw std::runtime_error("iconv cannot convert from CP932");
}

AnsiDecoder::~AnsiDecoder() { iconv_close(m_impl->cd); }

void AnsiDecoder::decode(std::string_view bytes, bool final, std::u16string& out) {
    std::string joined;
    if (!m_impl->pending.empty()) {
        joined = m_impl->pending + std::string(bytes);
        m_impl->pending.clear();
        bytes = joined;
    }
    // No byte yields more than one UTF-16 unit.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out.data() + start);
    std::size_t outLeft = bytes.size() * sizeof(char16_t);
    auto put = [&](char16_t c) {
        std::memcpy(outPtr, &c, sizeof c);
        outPtr += sizeof c;
        outLeft -= sizeof c;
    };
    while (inLeft > 0) {
        if (iconv(m_impl->cd, &in, &inLeft, &outPtr, &outLeft) != std::size_t(-1))
            break;
        const auto b = static_cast<unsigned char>(*in);
        std::size_t skip = 1;
        if (errno == EINVAL || (errno == EILSEQ && isLeadByte(b) && inLeft == 1)) {
            if (!final) {
                m_impl->pending.assign(in, inLeft);
                break;
            }
            put(DefaultChar);
        } else if (const char16_t single = windowsSingleByte(b)) {
            put(single);
        } else if (isLeadByte(b) && inLeft >= 2 && in[1] != '\0') {
            // Windows takes the byte after a lead byte as its trail, whatever it is but NUL (a
            // line break included), and gives one default character for a pair it has no
            // entry for.
            put(DefaultChar);
            skip = 2;
        } else {
            put(DefaultChar);
        }
        in += skip;
        inLeft -= skip;
    }
    iconv(m_impl->cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(reinterpret_cast<char16_t*>(outPtr) - out.data()));
}

std::u16string decodeAnsi(std::string_view bytes) {
    AnsiDecoder decoder;
    std::u16string out;
    decoder.decode(bytes, true, out);
    return out;
}

std::string encodeAnsi(std::u16string_view text) {
    iconv_t cd = iconv_open("CP932", utf16Name());
    if (cd == iconv_t(-1))
        throw std::runtime_error("iconv cannot convert to CP932");
    std::string out(text.size() * 2, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char16_t);
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != std::size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // One unit the code page lacks (a surrogate pair counts as two).
        *outPtr++ = '?';
        --outLeft;
        in += sizeof(char16_t);
        inLeft -= sizeof(char16_t);
    }
    iconv_close(cd);
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

} // namespace shell
