// Code page 932 through glibc's iconv, with the single bytes and invalid sequences handled the
// way Windows' MultiByteToWideChar(932) handles them.
#include "shell/codec.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <vector>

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

// The byte of windowsSingleByte's character, 0 for any other character.
unsigned char windowsSingleByteOf(char16_t c) {
    for (const unsigned char b : {0x80, 0xA0, 0xFD, 0xFE, 0xFF})
        if (windowsSingleByte(b) == c)
            return b;
    return 0;
}

const char* utf16Name() { return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE"; }


// The whole code page as two lookup tables, filled once from iconv: a byte-by-byte loop over
// them is several times faster than iconv itself, and gives iconv's result by construction.
class Cp932Table {
public:
    static const Cp932Table& instance() {
        static const Cp932Table table;
        return table;
    }
    char16_t single(unsigned char b) const { return m_single[b]; }
    char16_t pair(unsigned char lead, unsigned char trail) const {
        return m_pairs[std::size_t(leadIndex(lead)) * 256 + trail];
    }

private:
    static int leadIndex(unsigned char b) { return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31; }

    Cp932Table() : m_pairs(60 * 256, DefaultChar) {
        iconv_t cd = iconv_open(utf16Name(), "CP932");
        if (cd == iconv_t(-1))
            throw std::runtime_error("iconv cannot convert from CP932");
        auto convert = [&](const char* bytes, std::size_t length, char16_t& result) {
            char* in = const_cast<char*>(bytes);
            char16_t out[4];
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in, &length, &outPtr, &outLeft) == std::size_t(-1) ||
                outPtr != reinterpret_cast<char*>(out + 1))
                return false;
            result = out[0];
            return true;
        };
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            char16_t c = 0;
            if (isLeadByte(static_cast<unsigned char>(b)))
                c = DefaultChar; // only used for a lead byte with no byte after it
            else if (const char16_t windows = windowsSingleByte(static_cast<unsigned char>(b)))
                c = windows;
            else if (!convert(&byte, 1, c))
                c = DefaultChar;
            m_single[b] = c;
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (!isLeadByte(static_cast<unsigned char>(lead)))
                continue;
            // Windows takes the byte after a lead byte as its trail, whatever it is but NUL (a
            // line break included), and gives one default character for a pair it has no
            // entry for.
            for (int trail = 1; trail < 256; ++trail) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t c = DefaultChar;
                convert(bytes, 2, c);
                m_pairs[std::size_t(leadIndex(static_cast<unsigned char>(lead))) * 256 +
                        std::size_t(trail)] = c;
            }
        }
        iconv_close(cd);
    }

    char16_t m_single[256];
    std::vector<char16_t> m_pairs;
};

} // namespace

struct AnsiDecoder::Impl {
    int pending = -1; // a lead byte held back from the end of the previous piece
};

AnsiDecoder::AnsiDecoder() : m_impl(std::make_unique<Impl>()) { Cp932Table::instance(); }

AnsiDecoder::~AnsiDecoder() = default;

void AnsiDecoder::decode(std::string_view bytes, bool final, std::u16string& out) {
    const Cp932Table& table = Cp932Table::instance();
    const std::size_t start = out.size();
    // No byte yields more than one UTF-16 unit.
    out.resize(start + bytes.size() + 1);
    char16_t* o = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    if (m_impl->pending >= 0 && p < end) {
        const auto lead = static_cast<unsigned char>(m_impl->pending);
        m_impl->pending = -1;
        if (*p == 0) {
            *o++ = DefaultChar;
        } else {
            *o++ = table.pair(lead, *p++);
        }
    }
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
        } else if (isLeadByte(b)) {
            if (p + 1 == end) {
                if (!final) {
                    m_impl->pending = b;
                    ++p;
                    break;
                }
                *o++ = DefaultChar;
                ++p;
            } else if (p[1] == 0) {
                *o++ = DefaultChar;
                ++p;
            } else {
                *o++ = table.pair(b, p[1]);
                p += 2;
            }
        } else {
            *o++ = table.single(b);
            ++p;
        }
    }
    if (final && m_impl->pending >= 0) {
        *o++ = DefaultChar;
        m_impl->pending = -1;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::u16string decodeAnsi(std::string_view bytes) {
    AnsiDecoder decoder;
    std::u16string out;
    decoder.decode(bytes, true, out);
    return out;
}

std::array<bool, 256> ansiLeadBytes() {
    std::array<bool, 256> lead{};
    for (int b = 0; b < 256; ++b)
        lead[std::size_t(b)] = isLeadByte(static_cast<unsigned char>(b));
    return lead;
}

std::string encodeAnsi(std::u16string_view text) {
    iconv_t cd = iconv_open("CP932", utf16Name());
    if (cd == iconv_t(-1))
        throw std::runtime_error("iconv cannot convert to CP932");
    std::string out(text.size() * 2, '\0');
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // Converts text[from, to) with iconv.
    auto convert = [&](std::size_t from, std::size_t to) {
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data() + from));
        std::size_t inLeft = (to - from) * sizeof(char16_t);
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
    };
    // The characters that Windows gives single bytes outside Shift_JIS go back to those bytes.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = windowsSingleByteOf(text[i]);
        if (byte == 0)
            continue;
        convert(start, i);
        *outPtr++ = static_cast<char>(byte);
        --outLeft;
        start = i + 1;
    }
    convert(start, text.size());
    iconv_close(cd);
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

} // namespace shell
