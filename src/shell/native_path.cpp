#include "shell/native_path.h"

#include "statement/text.h"

namespace shell {

namespace {

constexpr char16_t Replacement = u'\uFFFD';

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

#ifndef _WIN32
// Linux names are bytes; the program keeps those that are no UTF-8 in its text as lone
// surrogates.

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// The program's text of a name the system gave as bytes (see NativePath::text).
std::u16string textFromBytes(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t c = 0;
        std::size_t length = statement::utf8Sequence(bytes, c);
        if (length == 0) {
            c = 0xDC00 + static_cast<unsigned char>(bytes[0]);
            length = 1;
        }
        appendUtf16(out, c);
        bytes.remove_prefix(length);
    }
    return out;
}

// The bytes of such a text: UTF-8, with each kept byte restored. A lone surrogate that stands
// for no byte becomes U+FFFD.
std::string bytesFromText(std::u16string_view path) {
    // Runs of text go out as UTF-8 (a lone surrogate as U+FFFD); each kept byte as itself.
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isHighSurrogate(path[i]) && i + 1 < path.size() && isLowSurrogate(path[i + 1])) {
            ++i;
        } else if (path[i] >= 0xDC80 && path[i] <= 0xDCFF) {
            out += statement::toUtf8(path.substr(start, i - start));
            out.push_back(static_cast<char>(path[i] - 0xDC00));
            start = i + 1;
        }
    }
    out += statement::toUtf8(path.substr(start));
    return out;
}

#endif

bool isSeparator(NativePath::Native::value_type c) {
    return c == '/' || c == static_cast<NativePath::Native::value_type>(std::filesystem::path::preferred_separator);
}

// Where the file name starts: after the last separator.
std::size_t fileNameStart(const NativePath::Native& native) {
    for (std::size_t i = native.size(); i > 0; --i)
        if (isSeparator(native[i - 1]))
            return i;
    return 0;
}

} // namespace

NativePath NativePath::fromText(std::u16string_view text) {
#ifdef _WIN32
    return NativePath(Native(text.begin(), text.end()));
#else
    return NativePath(bytesFromText(text));
#endif
}

NativePath NativePath::fromFilesystem(const std::filesystem::path& path) {
    return NativePath(path.native());
}

std::u16string NativePath::text() const {
#ifdef _WIN32
    return std::u16string(m_native.begin(), m_native.end());
#else
    return textFromBytes(m_native);
#endif
}

std::u16string NativePath::display() const {
    std::u16string out = text();
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (isHighSurrogate(out[i]) && i + 1 < out.size() && isLowSurrogate(out[i + 1]))
            ++i;
        else if (isHighSurrogate(out[i]) || isLowSurrogate(out[i]))
            out[i] = Replacement;
    }
    return out;
}

NativePath NativePath::fileName() const {
    return NativePath(m_native.substr(fileNameStart(m_native)));
}

NativePath NativePath::folder() const {
    std::size_t end = fileNameStart(m_native);
    // The separator goes with the folder only where it is the whole of it (the root).
    while (end > 1 && isSeparator(m_native[end - 1]) && isSeparator(m_native[end - 2]))
        --end;
    if (end > 1)
        --end;
    return NativePath(m_native.substr(0, end));
}

NativePath NativePath::operator/(const NativePath& name) const {
    Native joined = m_native;
    if (!joined.empty() && !isSeparator(joined.back()))
        joined.push_back(static_cast<Native::value_type>(std::filesystem::path::preferred_separator));
    joined += name.m_native;
    return NativePath(std::move(joined));
}

NativePath NativePath::withExtension(std::u16string_view extension) const {
    const std::size_t start = fileNameStart(m_native);
    const std::size_t dot = m_native.rfind(static_cast<Native::value_type>('.'));
    const std::size_t keep = dot == Native::npos || dot < start ? m_native.size() : dot;
    return NativePath(m_native.substr(0, keep) + fromText(extension).m_native);
}

bool NativePath::hasCsvExtension() const {
    return statement::lowerExtensionOf(fileName().text()) == u".csv";
}

} // namespace shell
