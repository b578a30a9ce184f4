#include "statement_fixture.h"

#include "../common/scratch.h"

#include "shell/codec.h"
#include "shell/files.h"
#include "shell/join_files.h"
#include "statement/join.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using fixture::u16;
namespace fs = std::filesystem;

namespace {

class JoinFilesTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-join");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    shell::NativePath path(const std::string& name) const { return shell::NativePath::fromFilesystem(m_dir) / u16(name); }
    static std::string bytesOf(const shell::NativePath& path) {
        std::ifstream in{path.filesystem(), std::ios::binary};
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t entries() const {
        return std::size_t(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }
    fs::path m_dir;
};

// A statement of `rows` records whose details hold kanji, half-width kana, quotes, commas and
// spaces, and characters the code page lacks (one of them outside the BMP).
std::u16string statementOf(int rows, int firstRow = 0) {
    std::vector<std::string> records;
    const std::string details[] = {"給与", "ｶ)ﾐﾅﾓﾘ ｼﾖｳｼﾞ", "\"A,B \"\"C\"\"\"", "料　金", "café", "絵文字😀", ""};
    for (long i = firstRow; i < firstRow + rows; ++i) {
        const long balance = 9000000 - 1000 * (i + 1) - i * (i + 1) / 2; // after rows 0 to i
        char date[16], seq[16];
        std::snprintf(date, sizeof date, "%04ld%02ld%02ld", 2020 + i / 300, 1 + i / 25 % 12, 1 + i % 25);
        std::snprintf(seq, sizeof seq, "%07ld", i);
        records.push_back(fixture::record(date, seq, "", std::to_string(1000 + i), details[i % 7],
                                          details[(i + 3) % 7], std::to_string(balance)));
    }
    return u16(fixture::statementText(records, fixture::Period::Whole));
}

// The file holds what the joined statement's text encodes to, whatever its size, also where
// the code page lacks a character.
TEST_F(JoinFilesTest, TheFileHoldsTheEncodedStatement) {
    for (int rows : {0, 3, 25000}) { // the last one written on a thread of its own
        SCOPED_TRACE(rows);
        std::vector<statement::JoinSource> sources;
        sources.push_back(statement::readJoinSourceText(u"a.csv", statementOf(rows * 2 / 3)));
        sources.push_back(statement::readJoinSourceText(u"b.csv", statementOf(rows - rows / 2, rows / 2)));
        const statement::JoinResult result = statement::joinStatements(std::move(sources));
        ASSERT_TRUE(result.joined()) << fixture::u8(result.message);
        ASSERT_EQ(result.rowCount(), std::size_t(rows));

        std::u16string text;
        statement::writeJoinedStatement(result, [&](std::u16string_view piece) { text += piece; });
        std::u16string error;
        ASSERT_TRUE(shell::writeJoinedStatementFile(result, path("joined.csv"), {}, error)) << fixture::u8(error);
        EXPECT_EQ(bytesOf(path("joined.csv")), shell::encodeAnsi(text));
        EXPECT_EQ(entries(), 1u); // no temporary file left
    }
}

TEST_F(JoinFilesTest, InputsReadSideBySideKeepTheirOrder) {
    std::vector<shell::NativePath> paths;
    for (int i = 0; i < 7; ++i) {
        paths.push_back(path("in" + std::to_string(i) + ".csv"));
        if (i != 3)
            std::ofstream(paths.back().filesystem(), std::ios::binary) << shell::encodeAnsi(statementOf(10 + i));
    }
    const std::vector<statement::JoinSource> sources = shell::readJoinSources(paths);
    ASSERT_EQ(sources.size(), paths.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i].name, u16("in" + std::to_string(i) + ".csv"));
        EXPECT_EQ(sources[i].readOk, i != 3);
        EXPECT_EQ(sources[i].rows.size(), i == 3 ? 0 : 10 + i);
    }
}

TEST_F(JoinFilesTest, AFileWrittenInPiecesAppearsOnlyWhenCommitted) {
    const shell::NativePath target = path("t.csv");
    ASSERT_TRUE(shell::writeFileAtomically(target, "old"));
    {
        shell::AtomicFileWriter file(target);
        EXPECT_TRUE(file.write("new "));
        EXPECT_TRUE(file.write(std::string(100000, 'x')));
        EXPECT_EQ(bytesOf(target), "old");
        // Dropped without a commit.
    }
    EXPECT_EQ(bytesOf(target), "old");
    EXPECT_EQ(entries(), 1u);

    shell::AtomicFileWriter file(target);
    for (const char* piece : {"a", "", "bc", "d"})
        EXPECT_TRUE(file.write(piece));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(target), "abcd");
    EXPECT_EQ(entries(), 1u);

    shell::AtomicFileWriter nowhere(path("missing/t.csv"));
    EXPECT_FALSE(nowhere.write("x"));
    EXPECT_FALSE(nowhere.commit());
}

} // namespace
