/*
 * Finds the local target path inside the bytes of a Windows shell link without asking the system.
 * shellLinkLocalPath checks the header size and class id, skips the optional target ID list,
 * bounds the LinkInfo block and reads its strings through the helpers above it. Each helper
 * returns nothing rather than read past the end of the view it is given.
 */
#include "shell/shell_link_file.h"

#include "shell/codec.h"

#include <cstdint>

namespace shell {

namespace {

constexpr std::uint32_t HeaderSize = 0x4C;
constexpr unsigned char LinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::uint32_t HasLinkTargetIdList = 0x1;
constexpr std::uint32_t HasLinkInfo = 0x2;
constexpr std::uint32_t VolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t LinkInfoHeaderWithUnicode = 0x24;

// Little-endian numbers of a given width at `offset`; nothing past the end.
std::optional<std::uint32_t> readLE(std::string_view bytes, std::size_t offset, int width) {
    if (offset > bytes.size() || bytes.size() - offset < std::size_t(width))
        return std::nullopt;
    std::uint32_t value = 0;
    // Builds the value from the last byte down, so the first byte ends lowest: 4C 00 00 00 at
    // offset 0, width 4, gives 0x4C.
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + std::size_t(i)]);
    return value;
}

// A NUL-terminated ANSI string at `offset` inside `block`.
std::optional<std::u16string> ansiStringAt(std::string_view block, std::size_t offset) {
    if (offset >= block.size())
        return std::nullopt;
    const std::size_t end = block.find('\0', offset);
    if (end == std::string_view::npos)
        return std::nullopt;
    return decodeAnsi(block.substr(offset, end - offset));
}

// A NUL-terminated UTF-16LE string at `offset` inside `block`.
std::optional<std::u16string> unicodeStringAt(std::string_view block, std::size_t offset) {
    std::u16string text;
    // Units are appended as they are, a surrogate pair as two units. An offset past the block or a
    // missing terminator gives nothing, and the caller then uses the ANSI string.
    for (std::size_t at = offset;; at += 2) {
        const auto unit = readLE(block, at, 2);
        if (!unit)
            return std::nullopt;
        if (*unit == 0)
            return text;
        text += char16_t(*unit);
    }
}

} // namespace

std::optional<std::u16string> shellLinkLocalPath(std::string_view bytes) {
    // The first four bytes must equal the header size, and the header must be whole, so that the
    // class id compare and the flags read at 0x14 stay within the bytes.
    if (readLE(bytes, 0, 4) != HeaderSize || bytes.size() < HeaderSize)
        return std::nullopt;
    for (std::size_t i = 0; i < 16; ++i)
        if (static_cast<unsigned char>(bytes[4 + i]) != LinkClsid[i])
            return std::nullopt;
    const std::uint32_t flags = *readLE(bytes, 0x14, 4);
    std::size_t at = HeaderSize;
    if (flags & HasLinkTargetIdList) {
        const auto idListSize = readLE(bytes, at, 2);
        if (!idListSize)
            return std::nullopt;
        // Skips the two-byte size and the list. For example, a list size of 0x100 moves `at` from
        // 0x4C to 0x14E; an `at` past the end is caught below.
        at += 2 + *idListSize;
    }
    if (!(flags & HasLinkInfo))
        return std::nullopt;
    const auto infoSize = readLE(bytes, at, 4);
    // At least 0x1C bytes are required so that the dereferenced reads at 4, 8, 0x10 and 0x18 of
    // `info` always find four bytes. The block must also fit in what remains.
    if (!infoSize || *infoSize < 0x1C || at > bytes.size() || bytes.size() - at < *infoSize)
        return std::nullopt;
    const std::string_view info = bytes.substr(at, *infoSize);
    const std::uint32_t infoHeaderSize = *readLE(info, 4, 4);
    const std::uint32_t infoFlags = *readLE(info, 8, 4);
    if (!(infoFlags & VolumeIdAndLocalBasePath))
        return std::nullopt;

    std::optional<std::u16string> base;
    std::optional<std::u16string> suffix;
    // The Unicode offsets are read only when the header holds them. An offset of zero, or a string
    // that does not fit, leaves that part to its ANSI form.
    if (infoHeaderSize >= LinkInfoHeaderWithUnicode) {
        const auto baseOffset = readLE(info, 0x1C, 4);
        const auto suffixOffset = readLE(info, 0x20, 4);
        if (baseOffset && *baseOffset != 0)
            base = unicodeStringAt(info, *baseOffset);
        if (suffixOffset && *suffixOffset != 0)
            suffix = unicodeStringAt(info, *suffixOffset);
    }
    if (!base)
        base = ansiStringAt(info, *readLE(info, 0x10, 4));
    if (!suffix)
        suffix = ansiStringAt(info, *readLE(info, 0x18, 4));
    // A path needs a base; a missing suffix adds nothing.
    if (!base || base->empty())
        return std::nullopt;
    return *base + suffix.value_or(std::u16string());
}

} // namespace shell
