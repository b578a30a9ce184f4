// The system's ANSI code page through MultiByteToWideChar / WideCharToMultiByte.
#include "shell/codec.h"

#include <windows.h>

namespace shell {

struct AnsiDecoder::Impl {
    std::string pending; // a lead byte held back from the end of the previous piece
};

AnsiDecoder::AnsiDecoder() : m_impl(std::make_unique<Impl>()) {}
AnsiDecoder::~AnsiDecoder() = default;

void AnsiDecoder::decode(std::string_view bytes, bool final, std::u16string& out) {
    std::string joined;
    if (!m_impl->pending.empty()) {
        joined = m_impl->pending + std::string(bytes);
        m_impl->pending.clear();
        bytes = joined;
    }
    std::size_t usable = bytes.size();
    if (!final) {
        // Walk the characters so that a trail byte is never taken for a lead byte.
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(bytes[i]))) {
                if (i + 1 == bytes.size())
                    break;
                i += 2;
            } else {
                ++i;
            }
        }
        usable = i;
        m_impl->pending.assign(bytes.substr(usable));
    }
    // Convert in slices that an int can count; slice ends fall on character boundaries.
    std::size_t done = 0;
    while (done < usable) {
        std::size_t len = usable - done;
        if (len > (1u << 30)) {
            len = 1u << 30;
            std::size_t i = 0;
            while (i < len)
                i += IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(bytes[done + i])) ? 2 : 1;
            len = i;
        }
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data() + done, int(len), nullptr, 0);
        const std::size_t start = out.size();
        out.resize(start + std::size_t(n));
        MultiByteToWideChar(CP_ACP, 0, bytes.data() + done, int(len),
                            reinterpret_cast<wchar_t*>(out.data() + start), n);
        done += len;
    }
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
        lead[std::size_t(b)] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != 0;
    return lead;
}

std::string encodeAnsi(std::u16string_view text) {
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace shell
