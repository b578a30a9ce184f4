// The stamped version lives in an ELF section of its own (see src/app/version_stamp.cpp): two
// 32-bit words in the file's byte order, the most significant first, laid out like the file
// version of a Windows version resource. Only the headers and that section are read.
#include "shell/file_version.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace shell {

namespace {

constexpr std::string_view SectionName = ".hoshizora.version";

// Reads bytes and integers of the file's byte order at offsets checked against its size; any
// read outside the file marks the reader failed.
class ElfReader {
public:
    explicit ElfReader(const std::filesystem::path& path) : m_in(path, std::ios::binary) {
        std::error_code ec;
        m_size = std::filesystem::file_size(path, ec);
        if (ec || !m_in)
            m_failed = true;
    }

    void setBigEndian(bool big) { m_bigEndian = big; }
    bool failed() const { return m_failed; }

    // `size` bytes, or fewer when the file ends before (`exact` false).
    std::string bytes(std::uint64_t offset, std::uint64_t size, bool exact = true) {
        if (!exact && offset <= m_size)
            size = std::min(size, m_size - offset);
        if (m_failed || offset > m_size || size > m_size - offset || size > 4096) {
            m_failed = true;
            return {};
        }
        std::string out(size, '\0');
        m_in.seekg(std::streamoff(offset));
        if (!m_in.read(out.data(), std::streamsize(size)))
            m_failed = true;
        return out;
    }
    std::uint64_t number(std::uint64_t offset, int size) {
        const std::string raw = bytes(offset, std::uint64_t(size));
        std::uint64_t value = 0;
        for (int i = 0; i < int(raw.size()); ++i)
            value = value << 8 | std::uint8_t(raw[std::size_t(m_bigEndian ? i : size - 1 - i)]);
        return value;
    }

private:
    std::ifstream m_in;
    std::uint64_t m_size = 0;
    bool m_bigEndian = false;
    bool m_failed = false;
};

std::u16string stampedVersion(ElfReader& elf) {
    const std::string ident = elf.bytes(0, 16);
    if (elf.failed() || ident.compare(0, 4,
                                      "\x7F"
                                      "ELF") != 0)
        return {};
    const bool wide = ident[4] == 2; // ELFCLASS64
    if ((ident[4] != 1 && !wide) || (ident[5] != 1 && ident[5] != 2))
        return {};
    elf.setBigEndian(ident[5] == 2);
    const int word = wide ? 8 : 4;
    const std::uint64_t table = elf.number(wide ? 0x28 : 0x20, word);
    const std::uint64_t entrySize = elf.number(wide ? 0x3A : 0x2E, 2);
    const std::uint64_t count = elf.number(wide ? 0x3C : 0x30, 2);
    const std::uint64_t namesIndex = elf.number(wide ? 0x3E : 0x32, 2);
    if (elf.failed() || entrySize < std::uint64_t(wide ? 0x40 : 0x28) || namesIndex >= count)
        return {};
    // In a section header: the name's offset at 0, the contents' offset and size further on.
    const int offsetField = wide ? 0x18 : 0x10;
    const int sizeField = wide ? 0x20 : 0x14;
    const std::uint64_t names = elf.number(table + namesIndex * entrySize + offsetField, word);
    const std::string wanted(SectionName.data(), SectionName.size() + 1); // with its NUL
    for (std::uint64_t i = 0; i < count && !elf.failed(); ++i) {
        const std::uint64_t header = table + i * entrySize;
        if (elf.bytes(names + elf.number(header, 4), wanted.size(), false) != wanted)
            continue;
        const std::uint64_t contents = elf.number(header + offsetField, word);
        if (elf.number(header + sizeField, word) < 8)
            return {};
        const auto most = unsigned(elf.number(contents, 4));
        const auto least = unsigned(elf.number(contents + 4, 4));
        return elf.failed() ? std::u16string() : fileVersionText(most, least);
    }
    return {};
}

} // namespace

std::u16string GetFileVersionText(const NativePath& path) {
    std::error_code ec;
    const std::filesystem::path file = path.filesystem();
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    try {
        ElfReader elf(file);
        return stampedVersion(elf);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace shell
