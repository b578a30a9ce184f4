// The version stamped into a program file, read back from the file as the version box does.
#include "shell/file_version.h"

#include "build_version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileVersion : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("file_version_" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    shell::NativePath write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return shell::NativePath::fromFilesystem(path);
    }

    fs::path m_dir;
};

// This test program carries the stamp, as the window program does.
TEST_F(FileVersion, ReadsTheStampOfAProgram) {
    const std::u16string text =
        shell::GetFileVersionText(shell::NativePath::fromFilesystem(fs::read_symlink("/proc/self/exe")));
    const std::string expected = HOSHIZORA_FILE_VERSION_TEXT;
    EXPECT_EQ(text, std::u16string(expected.begin(), expected.end()));
    EXPECT_EQ(expected.rfind("1.7.", 0), 0u);
}

TEST_F(FileVersion, EmptyWithoutAStamp) {
    const std::string program = readAll("/proc/self/exe");
    std::string renamed = program;
    // The section names come near the end, after any text of the program.
    const std::size_t at = renamed.rfind(std::string(".hoshizora.version") + '\0');
    ASSERT_NE(at, std::string::npos);
    renamed[at + 1] = 'H'; // another section name
    EXPECT_EQ(shell::GetFileVersionText(write("renamed", renamed)), u"");
    // Cut before the section table at the end: the headers point outside the file.
    EXPECT_EQ(shell::GetFileVersionText(write("cut", program.substr(0, program.size() / 2))), u"");
    EXPECT_EQ(shell::GetFileVersionText(write("text.csv", "a,b,c\r\n")), u"");
    EXPECT_EQ(shell::GetFileVersionText(write("empty", "")), u"");
    EXPECT_EQ(shell::GetFileVersionText(shell::NativePath::fromFilesystem(m_dir / "missing")), u"");
    EXPECT_EQ(shell::GetFileVersionText(shell::NativePath::fromFilesystem(m_dir)), u"");
}

// A minimal big-endian 32-bit file: the null section, the section names and the stamp.
std::string bigEndianElf32(std::uint32_t most, std::uint32_t least) {
    std::string bytes(52, '\0');
    auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
        if (bytes.size() < at + std::size_t(size))
            bytes.resize(at + std::size_t(size), '\0');
        for (int i = 0; i < size; ++i)
            bytes[at + std::size_t(i)] = char(value >> (8 * (size - 1 - i)) & 0xFF);
    };
    bytes.replace(0, 4,
                  "\x7F"
                  "ELF");
    bytes[4] = 1; // 32-bit
    bytes[5] = 2; // big-endian
    bytes[6] = 1;
    const std::string names = std::string("\0.shstrtab\0.hoshizora.version\0", 30);
    const std::uint32_t namesAt = 52, stampAt = namesAt + std::uint32_t(names.size());
    const std::uint32_t tableAt = stampAt + 8;
    bytes += names;
    put(stampAt, most, 4);
    put(stampAt + 4, least, 4);
    put(0x20, tableAt, 4);                // e_shoff
    put(0x2E, 0x28, 2);                   // e_shentsize
    put(0x30, 3, 2);                      // e_shnum
    put(0x32, 1, 2);                      // e_shstrndx
    put(tableAt + 0x28 * 3 - 1, 0, 1);    // room for three section headers
    put(tableAt + 0x28 * 1 + 0x00, 1, 4); // ".shstrtab"
    put(tableAt + 0x28 * 1 + 0x10, namesAt, 4);
    put(tableAt + 0x28 * 1 + 0x14, std::uint32_t(names.size()), 4);
    put(tableAt + 0x28 * 2 + 0x00, 11, 4); // ".hoshizora.version"
    put(tableAt + 0x28 * 2 + 0x10, stampAt, 4);
    put(tableAt + 0x28 * 2 + 0x14, 8, 4);
    return bytes;
}

TEST_F(FileVersion, ReadsBigEndian32BitFiles) {
    EXPECT_EQ(shell::GetFileVersionText(write("be32", bigEndianElf32(0x00010007, 0x23DB32EA))),
              u"1.7.9179.13034");
    std::string shortStamp = bigEndianElf32(0x00010007, 0x23DB32EA);
    shortStamp[shortStamp.size() - 0x28 + 0x14 + 3] = 4; // the section says 4 bytes, not 8
    EXPECT_EQ(shell::GetFileVersionText(write("short", shortStamp)), u"");
}

} // namespace
