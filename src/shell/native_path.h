// A file name as the system gives it. On Linux a name is bytes that need not be UTF-8 (a name
// written on a Japanese Windows system arrives in code page 932) and must reach open() with
// exactly those bytes; on Windows it is UTF-16 that need not be well formed. This type is the
// one place where such a name meets text and std::filesystem::path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

class NativePath {
public:
    // bytes on Linux, UTF-16 units (wchar_t) on Windows
    using Native = std::filesystem::path::string_type;

    NativePath() = default;
    explicit NativePath(Native native) : m_native(std::move(native)) {}

    // The name the program's text stands for (see text()): exact for any text text() gave.
    static NativePath fromText(std::u16string_view text);
    // Exactly the name the file system holds.
    static NativePath fromFilesystem(const std::filesystem::path& path);

    const Native& native() const { return m_native; }
    bool empty() const { return m_native.empty(); }

    // The name as the program's text, for a text field or a QString that must lead back to the
    // same file: on Linux UTF-8 decoded, each byte that is not part of valid UTF-8 kept as the
    // lone surrogate U+DC80 to U+DCFF (the byte plus U+DC00); on Windows the units themselves.
    std::u16string text() const;
    // The name for showing only: whatever is no text (a kept byte, a lone surrogate) is U+FFFD.
    std::u16string display() const;
    // The path for std::filesystem and the streams, exactly this name.
    std::filesystem::path filesystem() const { return std::filesystem::path(m_native); }

    // The last part (after the last separator), the folder before it ("" when there is none).
    NativePath fileName() const;
    NativePath folder() const;
    // This folder and `name` with one separator between them.
    NativePath operator/(const NativePath& name) const;
    NativePath operator/(std::u16string_view name) const { return *this / fromText(name); }
    // With the extension of the file name (from its last ".") replaced by `extension`.
    NativePath withExtension(std::u16string_view extension) const;
    // Whether the file name ends in ".csv", in any case.
    bool hasCsvExtension() const;

    friend bool operator==(const NativePath&, const NativePath&) = default;
    friend bool operator<(const NativePath& a, const NativePath& b) { return a.m_native < b.m_native; }

private:
    Native m_native;
};

} // namespace shell
