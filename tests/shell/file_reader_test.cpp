#include "../common/scratch.h"

#include "shell/file_reader.h"
#include "shell/native_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileReaderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.empty()); }
    shell::NativePath write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return shell::NativePath::fromFilesystem(path);
    }

    testsupport::ScratchFolder m_scratch{"hoshizora-reader"};
    const fs::path& m_dir = m_scratch.path();
};

// A file of exactly the limit is read; one byte more is too large and nothing is kept.
TEST_F(FileReaderTest, TheLimitIsTheLargestFileRead) {
    // Beyond one piece of 1 MiB, so that the count runs over several pieces.
    const std::string bytes = std::string(std::size_t(3) << 20, 'a') + "end";
    const shell::NativePath path = write("a.bin", bytes);
    struct Case {
        const char* name;
        std::uintmax_t limit;
        shell::FileRead::Kind kind;
    } cases[] = {
        {"at the size", bytes.size(), shell::FileRead::Kind::Read},
        {"above it", bytes.size() + 1, shell::FileRead::Kind::Read},
        {"a byte below", bytes.size() - 1, shell::FileRead::Kind::TooLarge},
        {"nothing", 0, shell::FileRead::Kind::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string read = "previous";
        const shell::FileRead result = shell::readFileBytes(path, read, c.limit);
        EXPECT_EQ(result.kind, c.kind);
        if (c.kind == shell::FileRead::Kind::Read) {
            EXPECT_TRUE(result.reason.empty());
            EXPECT_EQ(read, bytes);
        } else {
            EXPECT_EQ(result.reason, u"ファイルが大きすぎます");
            EXPECT_TRUE(read.empty());
        }
    }
    std::string empty = "previous";
    EXPECT_TRUE(shell::readFileBytes(write("empty.bin", ""), empty, 0).ok());
    EXPECT_TRUE(empty.empty());
}

// The pieces arrive in order, the last one marked; a reader that has seen enough stops it.
TEST_F(FileReaderTest, PiecesComeInOrderUntilTheReaderStops) {
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t(5) << 19); ++i)
        bytes += std::to_string(i) + ',';
    const shell::NativePath path = write("b.bin", bytes);

    std::string whole;
    std::vector<bool> lasts;
    std::uintmax_t announced = 0;
    ASSERT_TRUE(shell::readFileInPieces(
                    path, bytes.size(), [&](std::uintmax_t size) { announced = size; },
                    [&](std::string_view piece, bool last) {
                        EXPECT_LE(piece.size(), std::size_t(1) << 20);
                        whole += piece;
                        lasts.push_back(last);
                        return true;
                    })
                    .ok());
    EXPECT_EQ(announced, bytes.size());
    EXPECT_EQ(whole, bytes);
    ASSERT_EQ(lasts.size(), 3u);
    EXPECT_EQ(lasts, (std::vector<bool>{false, false, true}));

    int pieces = 0;
    EXPECT_TRUE(shell::readFileInPieces(path, bytes.size(), {}, [&](std::string_view, bool) {
                    ++pieces;
                    return false;
                }).ok());
    EXPECT_EQ(pieces, 1);

    EXPECT_EQ(shell::readFileHead(path, 7), bytes.substr(0, 7));
    EXPECT_EQ(shell::readFileHead(write("short.bin", "ab"), 7), "ab");
    EXPECT_EQ(shell::readFileHead(shell::NativePath::fromFilesystem(m_dir / "none"), 7), "");
}

// A missing file is told apart from one that is there but cannot be read (the rules and the
// settings file treat the first as no file yet).
TEST_F(FileReaderTest, AMissingFileIsNotAnUnreadableOne) {
    std::string bytes;
    const shell::FileRead missing =
        shell::readFileBytes(shell::NativePath::fromFilesystem(m_dir / "none.ini"), bytes, 100);
    EXPECT_EQ(missing.kind, shell::FileRead::Kind::Missing);
    EXPECT_EQ(missing.reason, u"ファイルが見つかりません");
    const shell::FileRead folder =
        shell::readFileBytes(shell::NativePath::fromFilesystem(m_dir), bytes, 100);
    EXPECT_EQ(folder.kind, shell::FileRead::Kind::Unreadable);
    EXPECT_EQ(folder.reason, u"フォルダーは読み込めません");
}

} // namespace
