/*
 * Tests reading statement CSV files for a join and writing the joined result.
 * shell::readJoinSources reads the paths into JoinSource values, statement::joinStatements merges
 * them, and shell::writeJoinedStatementFile writes the result, with AtomicFileWriter also tested
 * on its own. The fixture gives each test a fresh scratch folder and counts its entries, which is
 * how the tests see that no temporary file is left beside the target. statementOf builds statement
 * text whose rows are fixed by their absolute row number. Two slices of it, once joined, therefore
 * match the lines of the whole statement encoded at once.
 */
#include "join_source_fixture.h"
#include "statement_fixture.h"

#include "../common/scratch.h"

#include "shell/codec.h"
#include "shell/files.h"
#include "shell/join_files.h"
#include "statement/join.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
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
    // Counts everything in the scratch folder, any temporary file included, so every count check
    // is also a check for leftovers.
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
        // Amount i is 1000 + i, so the balance subtracts the sum over rows 0 to i. For i = 2 that
        // is 9000000 - 3000 - 3 = 8996997, the same whether the row is built in a slice or in the
        // whole.
        const long balance = 9000000 - 1000 * (i + 1) - i * (i + 1) / 2; // after rows 0 to i
        char date[16], seq[16];
        // The year steps every 300 rows, the month every 25 rows cycling over 12, and the day runs
        // 1 to 25. Row 26 gives 20200202.
        std::snprintf(date, sizeof date, "%04ld%02ld%02ld", 2020 + i / 300, 1 + i / 25 % 12, 1 + i % 25);
        // The seven-digit sequence comes from the absolute row number, so a statement starting at
        // firstRow continues the numbering of the one before it.
        std::snprintf(seq, sizeof seq, "%07ld", i);
        records.push_back(fixture::record(date, seq, "", std::to_string(1000 + i), details[i % 7],
                                          details[(i + 3) % 7], std::to_string(balance)));
    }
    return u16(fixture::statementText(records, fixture::Period::Whole));
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    // Splits on CRLF only. A last line without CRLF is still kept, and text ending in CRLF gives
    // no empty last line.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end - at));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return lines;
}

// Each record line of the file is the bytes of that line in the input it came from, whatever
// the size, also where the code page lacked a character; no temporary file is left.
TEST_F(JoinFilesTest, RecordLinesAreTheInputsBytes) {
    // Zero rows gives a header-only join, three rows a small one, and 25000 rows a large file.
    for (int rows : {0, 3, 25000}) {
        SCOPED_TRACE(rows);
        const std::vector<shell::NativePath> inputs{path("a.csv"), path("b.csv")};
        // The first file holds rows 0 to 2*rows/3 - 1 and the second starts at rows/2, so the two
        // overlap. For rows = 3 they hold rows 0-1 and rows 1-2, and the row count check below
        // expects 3.
        std::ofstream(inputs[0].filesystem(), std::ios::binary) << shell::encodeAnsi(statementOf(rows * 2 / 3));
        std::ofstream(inputs[1].filesystem(), std::ios::binary)
            << shell::encodeAnsi(statementOf(rows - rows / 2, rows / 2));
        const statement::JoinResult result = statement::joinStatements(shell::readJoinSources(inputs));
        ASSERT_TRUE(result.joined()) << fixture::u8(result.message);
        ASSERT_EQ(result.rowCount(), std::size_t(rows));

        std::u16string error;
        ASSERT_TRUE(shell::writeJoinedStatementFile(result, path("joined.csv"), inputs, error)) << fixture::u8(error);
        const std::vector<std::string> written = linesOf(bytesOf(path("joined.csv")));
        const std::vector<std::string> whole = linesOf(shell::encodeAnsi(statementOf(rows)));
        ASSERT_GE(written.size(), std::size_t(rows));
        // Only the last rows lines are compared with the whole statement encoded at once; the
        // header lines above them are not compared.
        EXPECT_TRUE(std::equal(written.end() - rows, written.end(), whole.end() - rows));
        EXPECT_EQ(entries(), 3u); // the two inputs and the result
        // The inputs are removed so the next size starts with only joined.csv, which its write
        // replaces, keeping the count at three.
        for (const auto& input : inputs)
            fs::remove(input.filesystem());
    }
}

// A cancel while the file is written leaves no file behind, nor a temporary one.
TEST_F(JoinFilesTest, ACancelledWriteLeavesNothing) {
    std::vector<statement::JoinSource> sources;
    sources.push_back(fixture::joinSourceOf(u"a.csv", statementOf(5000)));
    const statement::JoinResult result = statement::joinStatements(std::move(sources));
    ASSERT_TRUE(result.joined());
    shell::JoinProgress progress;
    // Cancelled before the write begins, with no input paths given. The write must fail and leave
    // the folder empty.
    progress.cancelled = true;
    std::u16string error;
    EXPECT_FALSE(shell::writeJoinedStatementFile(result, path("joined.csv"), {}, error, &progress));
    EXPECT_EQ(entries(), 0u);
}

#ifndef _WIN32
// Ctrl-C or a kill while a large file is written: the process ends as the signal says, and its
// unfinished file goes with it.
TEST_F(JoinFilesTest, AStopSignalDuringTheWriteLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // The writer runs in a child process, so the signal ends only the child while the parent
        // checks how it ended and what it left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            shell::AtomicFileWriter file(path("big.csv"));
            // A megabyte is written before the signal, so the temporary file has content on disk
            // when the signal arrives.
            file.write(std::string(1 << 20, 'x'));
            ::raise(signal);
            ::_exit(0); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must end by the signal itself, not by a normal exit. So whatever removes the
        // temporary file still has to let the signal end the process.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(entries(), 0u);
    }
}
#endif

TEST_F(JoinFilesTest, InputsReadSideBySideKeepTheirOrder) {
    std::vector<shell::NativePath> paths;
    for (int i = 0; i < 7; ++i) {
        paths.push_back(path("in" + std::to_string(i) + ".csv"));
        // Index 3 is never written, so one missing file sits in the middle of the list.
        if (i != 3)
            std::ofstream(paths.back().filesystem(), std::ios::binary) << shell::encodeAnsi(statementOf(10 + i));
    }
    const std::vector<statement::JoinSource> sources = shell::readJoinSources(paths);
    ASSERT_EQ(sources.size(), paths.size());
    // Sources are checked by position. The missing file still gets its source, with readOk false
    // and no rows, and each other source holds its own 10 + i rows.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i].name, u16("in" + std::to_string(i) + ".csv"));
        EXPECT_EQ(sources[i].readOk, i != 3);
        EXPECT_EQ(sources[i].rows.size(), i == 3 ? 0 : 10 + i);
    }
}

TEST_F(JoinFilesTest, AFileWrittenInPiecesAppearsOnlyWhenCommitted) {
    const shell::NativePath target = path("t.csv");
    // The target first holds "old", so the tests can see whether an uncommitted writer touched it.
    ASSERT_TRUE(shell::writeFileAtomically(target, "old"));
    {
        shell::AtomicFileWriter file(target);
        EXPECT_TRUE(file.write("new "));
        EXPECT_TRUE(file.write(std::string(100000, 'x')));
        EXPECT_EQ(bytesOf(target), "old");
        // Dropped without a commit.
    }
    EXPECT_EQ(bytesOf(target), "old");
    // A single entry: the dropped writer left no temporary file beside the target.
    EXPECT_EQ(entries(), 1u);

    shell::AtomicFileWriter file(target);
    // An empty piece is written too and must count as success.
    for (const char* piece : {"a", "", "bc", "d"})
        EXPECT_TRUE(file.write(piece));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(target), "abcd");
    EXPECT_EQ(entries(), 1u);

    // The parent folder does not exist, so both writing and committing fail.
    shell::AtomicFileWriter nowhere(path("missing/t.csv"));
    EXPECT_FALSE(nowhere.write("x"));
    EXPECT_FALSE(nowhere.commit());
}

} // namespace
