/*
 * Checks openStatement on statement files read from disk: decoding code page 932 in 1 MiB pieces
 * without breaking a double-byte character or a CRLF, rejecting unreadable paths, files that are
 * too large and names that are not .csv, with Japanese reasons, and opening a file named in raw
 * bytes. The fixture makes a scratch folder for each test and removes it afterwards; write() puts
 * bytes on disk and load() opens them with the default limits. padded() inserts filler records
 * after the header block so that a chosen byte lands on a chosen offset. Tables read from a file
 * are compared with what loadStatement gives for the same text.
 */
#include "statement_fixture.h"

#include "../common/scratch.h"

#include "shell/codec.h"
#include "shell/native_path.h"
#include "shell/statement_file.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <vector>

using fixture::u16;
using fixture::u8;
namespace fs = std::filesystem;

namespace {

class StatementFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The test stops at once if no scratch folder came back.
        m_dir = testsupport::makeScratchFolder("hoshizora-test");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / fs::path(u16(name));
        // Binary mode, so the bytes, CRLFs included, reach the file unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static shell::StatementOutcome load(const fs::path& path) {
        return shell::openStatement(shell::NativePath::fromFilesystem(path));
    }

    fs::path m_dir;
};

TEST_F(StatementFileTest, ReadsACodePage932File) {
    const std::string text = fixture::statementText(fixture::threeRecords());
    const auto file = load(write("入出金明細.csv", shell::encodeAnsi(u16(text))));
    ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened);
    EXPECT_TRUE(file.readError.empty());
    // The table from the file must equal the loader's table for the same UTF-16 text, so reading
    // and decoding from disk lose nothing.
    EXPECT_EQ(fixture::tableTexts(file.load.detail),
              fixture::tableTexts(statement::loadStatement(u16(text)).detail));
    ASSERT_EQ(file.load.detail.rowCount(), 3u);
    EXPECT_EQ(u8(file.load.detail.subItem(0, 4)), "ヤマダ タロウ");
    EXPECT_EQ(u8(file.load.headerCells.at(0)), "1,234,567円");
}

// The file is read in pieces of 1 MiB. Filler records between the record header and the
// records of the test pad the file so that the byte of interest falls on the last byte of the
// first piece (no line may be long enough to do it alone).
constexpr std::size_t Piece = std::size_t(1) << 20;

// The padded bytes and the number of filler records inserted, which shifts the row index of each
// of the test's own records.
struct Padded {
    std::string bytes;
    std::size_t fillers = 0; // records put before those of the test
};

// The fill goes in at recordsStart, the end of the header block, so a byte at offset target that
// lies after the header moves to at; the gap at - target must be 0 or at least one empty record
// (33 bytes), because each filler is that record widened with 'x' to the size chosen for it.
Padded padded(const std::string& withoutPadding, std::size_t target, std::size_t at) {
    const std::size_t recordsStart =
        shell::encodeAnsi(u16(fixture::joinLines(fixture::headerLines(fixture::Period::Range))))
            .size();
    const std::string empty = "20240401,202404010000000,1,,,,1\r\n";
    Padded p;
    std::string fill;
    // Fillers are at most 60000 bytes, so no line comes near the limit on line length.
    for (std::size_t need = at - target; need > 0; ++p.fillers) {
        std::size_t size = std::min<std::size_t>(need, 60000);
        // For example, with need 60010: a 60000-byte filler would leave 10, less than one record,
        // so this one becomes 59977 and the last filler is the bare 33-byte record.
        if (need - size > 0 && need - size < empty.size())
            size = need - empty.size(); // leaves room for one more filler
        std::string filler = empty;
        // Offset 28 falls between the commas of an empty field, so only that field grows and the
        // field count stays the same.
        filler.insert(28, size - empty.size(), 'x');
        fill += filler;
        need -= size;
    }
    p.bytes = withoutPadding;
    p.bytes.insert(recordsStart, fill);
    return p;
}

TEST_F(StatementFileTest, CharactersAndLineBreaksAcrossReadPieces) {
    auto records = fixture::threeRecords();
    records[1] = "20240415,202404150000002,,1500,境界漢字,スーパー,1283067";
    const std::string bytes = shell::encodeAnsi(u16(fixture::statementText(records)));

    // The offset of the first lead byte of the double-byte text; the next case moves the byte
    // after it, its trail byte, to the end of the piece.
    const std::size_t kanji = bytes.find(shell::encodeAnsi(u"境界漢字"));
    const std::size_t crlf = bytes.find("\r\n20240415");
    ASSERT_NE(kanji, std::string::npos);
    ASSERT_NE(crlf, std::string::npos);
    struct Case {
        const char* name;
        Padded file;
    } cases[] = {
        {"lead byte last in the piece", padded(bytes, kanji, Piece - 1)},
        {"trail byte first in the next piece", padded(bytes, kanji + 1, Piece - 1)},
        {"CR last in the piece", padded(bytes, crlf, Piece - 1)},
        {"file of exactly one piece", padded(bytes, bytes.size(), Piece)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = load(write("big.csv", c.file.bytes));
        ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened);
        ASSERT_TRUE(file.load.ok()) << u8(file.load.failure->reason);
        // Fillers count as rows, so the test's second record is row 1 + fillers.
        ASSERT_EQ(file.load.detail.rowCount(), 3u + c.file.fillers);
        EXPECT_EQ(u8(file.load.detail.subItem(1 + c.file.fillers, 3)), "境界漢字");
    }
}

TEST_F(StatementFileTest, LeadByteEndingTheFileIsKeptAsAnInvalidCharacter) {
    // A last line of one lead byte, ending exactly at the end of the first piece.
    const std::string bytes =
        shell::encodeAnsi(u16(fixture::statementText(fixture::threeRecords()))) + "\x82";
    // Unpadded and padded to exactly one piece, the lone byte must be kept and reported the same
    // way.
    for (const Padded& content : {Padded{bytes, 0}, padded(bytes, bytes.size(), Piece)}) {
        SCOPED_TRACE(content.bytes.size());
        const auto file = load(write("tail.csv", content.bytes));
        ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened);
        ASSERT_FALSE(file.load.ok());
        EXPECT_EQ(file.load.failure->kind, statement::FailureKind::FieldCount);
        // The failing line comes after the three records, shifted by the fillers.
        EXPECT_EQ(file.load.failure->line,
                  fixture::firstRecordLine(fixture::Period::Range) + 3 + content.fillers);
    }
}

// An empty file still opens; only the check of the header block fails.
TEST_F(StatementFileTest, EmptyFileIsReadButHasNoHeaderBlock) {
    const auto file = load(write("empty.csv", ""));
    ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened);
    EXPECT_TRUE(file.load.headerFailed());
}

// The name of 300 characters is longer than the 255 a file name may have on common file systems.
TEST_F(StatementFileTest, UnreadablePathsGiveAReasonInJapanese) {
    struct Case {
        const char* name;
        fs::path path;
        const char* reason;
    } cases[] = {
        {"missing", m_dir / "none.csv", "ファイルが見つかりません"},
        {"missing folder", m_dir / "none" / "a.csv", "ファイルが見つかりません"},
        {"folder named like a statement", m_dir / "x.csv", "フォルダーは読み込めません"},
#ifndef _WIN32
        {"pipe named like a statement", m_dir / "fifo.csv",
         "通常のファイルではありません (パイプや装置は読み込めません)"},
#endif
        {"name too long", m_dir / (std::string(300, 'n') + ".csv"), "ファイル名が長すぎます"},
    };
    // x.csv is made a folder so that its case gets the folder's reason.
    fs::create_directory(m_dir / "x.csv");
#ifndef _WIN32
    // A pipe would keep a reader waiting for a writer that never comes.
    ASSERT_EQ(mkfifo((m_dir / "fifo.csv").c_str(), 0600), 0);
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = load(c.path);
        EXPECT_EQ(file.kind, shell::StatementOutcome::Kind::Unreadable);
        EXPECT_EQ(u8(file.readError), c.reason);
        EXPECT_EQ(file.load.detail.rowCount(), 0u);
    }
}

#ifndef _WIN32
// A name on Linux is bytes; on Windows it is UTF-16 and always converts.
TEST_F(StatementFileTest, ANameThatIsNoUtf8TextOpensWithItsExactBytes) {
    // 明細.csv written by a Japanese Windows system: code page 932 bytes, not UTF-8.
    const std::string bytes = "\x96\xBE\x8D\xD7 \"'.csv";
    const fs::path onDisk = m_dir / bytes;
    std::ofstream(onDisk, std::ios::binary)
        << shell::encodeAnsi(u16(fixture::statementText(fixture::threeRecords())));
    // Converting the bytes to text and back must give the same bytes, so the path keeps its exact
    // name through UTF-16.
    const shell::NativePath path =
        shell::NativePath::fromText(shell::NativePath(onDisk.native()).text());
    EXPECT_EQ(path.native(), onDisk.native());
    const auto file = shell::openStatement(path);
    ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened) << u8(file.readError);
    EXPECT_EQ(file.load.detail.rowCount(), 3u);
    // For display, each byte that is not UTF-8 becomes U+FFFD, while the quote and apostrophe stay
    // as they are.
    EXPECT_EQ(path.fileName().display(), u"\uFFFD\uFFFD\uFFFD\uFFFD \"'.csv");
}
#endif

TEST_F(StatementFileTest, ASparseFileIsRejectedWithoutReadingItAll) {
    // A valid header block, then nothing but NUL bytes: one endless record line. Within the
    // limit the line's length stops the reading; beyond it the size alone.
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool tooLarge;
    } cases[] = {
        {"3 GB", std::uintmax_t(3) << 30, false},
        {"100 GB", std::uintmax_t(100) << 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header block is written, then resize_file extends the file with zero bytes, without
        // storing them where the file system allows sparse files.
        const fs::path path =
            write("sparse.csv", shell::encodeAnsi(u16(fixture::statementText({}))));
        std::error_code ec;
        fs::resize_file(path, c.size, ec);
        // Where the file system cannot make a file this large, the case is skipped rather than
        // failed.
        if (ec)
            GTEST_SKIP() << "no sparse file of " << c.name << " here: " << ec.message();
        const auto file = load(path);
        if (c.tooLarge) {
            EXPECT_EQ(file.kind, shell::StatementOutcome::Kind::TooLarge);
            EXPECT_EQ(u8(file.reason()), "ファイルが大きすぎます");
            continue;
        }
        ASSERT_EQ(file.kind, shell::StatementOutcome::Kind::Opened) << u8(file.readError);
        ASSERT_FALSE(file.load.ok());
        EXPECT_EQ(file.load.failure->kind, statement::FailureKind::LineTooLong);
        // The endless line is reported on the first record line.
        EXPECT_EQ(file.load.failure->line, fixture::firstRecordLine(fixture::Period::Range));
    }
}

// Each way a statement fails to open, in the words the window and the command line show: the
// first line, the reason and the message with the name.
TEST_F(StatementFileTest, EachFailureCarriesItsOwnWording) {
    using Kind = shell::StatementOutcome::Kind;
    // A valid statement, so the cases that use it fail only because of their name or their size.
    const std::string good =
        shell::encodeAnsi(u16(fixture::statementText(fixture::threeRecords())));
    struct Case {
        const char* name;
        fs::path path;
        // A byte limit: good.size() - 1 refuses the good file, while a limit of exactly a file's
        // size lets it open, as AStatementCutShortOpensWithItsWarning shows.
        shell::StatementLimits limits;
        Kind kind;
        const char* message; // with the name "x.csv"
        const char* reason;
    } cases[] = {
        {"missing file",
         m_dir / "none.csv",
         {},
         Kind::Unreadable,
         "ファイルを読み込めません\nx.csv\nファイルが見つかりません",
         "ファイルが見つかりません"},
        {"a folder",
         m_dir / "folder.csv",
         {},
         Kind::Unreadable,
         "ファイルを読み込めません\nx.csv\nフォルダーは読み込めません",
         "フォルダーは読み込めません"},
        {"not a .csv name",
         write("a.txt", good),
         {},
         Kind::NotCsv,
         "CSVファイルではありません\nx.csv",
         ""},
        {"not the layout",
         write("bad.csv", shell::encodeAnsi(u16(fixture::statementText({"20240401,1,2"})))),
         {},
         Kind::Opened,
         "CSVファイルの形式・内容が違います\nx.csv",
         "9行目: 01.レコード部の項目数が違います"},
        {"not the layout, saved again as UTF-8",
         write("utf8.csv", "\xEF\xBB\xBF" + fixture::statementText({"20240401,1,2"})),
         {},
         Kind::Opened,
         "CSVファイルの形式・内容が違います\nx.csv",
         "文字コードがShift_JIS（銀行からダウンロードしたまま）ではありません。UTF-8 "
         "で保存し直されたファイルのようです\n2行目: ヘッダー行に「：」がありません"},
        {"too large",
         write("big.csv", good),
         {good.size() - 1},
         Kind::TooLarge,
         "ファイルを読み込めません\nx.csv\nファイルが大きすぎます",
         "ファイルが大きすぎます"},
    };
    fs::create_directory(m_dir / "folder.csv");
    // The cases are copied into a vector so that the permission case can be added only where the
    // system enforces it.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // A file the user may not read: where the system lets the test take the right away (not
    // for the administrator, nor on Windows).
    const fs::path locked = write("locked.csv", good);
    fs::permissions(locked, fs::perms::none);
    // If the file can still be opened, as for the administrator, the case is left out.
    if (!std::ifstream(locked))
        all.push_back({"no permission",
                       locked,
                       {},
                       Kind::Unreadable,
                       "ファイルを読み込めません\nx.csv\nファイルにアクセスできません",
                       "ファイルにアクセスできません"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        const auto file = shell::openStatement(shell::NativePath::fromFilesystem(c.path), c.limits);
        EXPECT_EQ(file.kind, c.kind);
        EXPECT_FALSE(file.ok());
        EXPECT_EQ(u8(file.message(u"x.csv")), c.message);
        EXPECT_EQ(u8(file.reason()), c.reason);
        // The headline is always the message's first line.
        EXPECT_EQ(u8(file.headline()),
                  std::string(c.message).substr(0, std::string(c.message).find('\n')));
        EXPECT_TRUE(file.warning().empty());
    }
}

// At the limit a statement opens; a statement with fewer records than its 明細件数 opens with
// the warning.
TEST_F(StatementFileTest, AStatementCutShortOpensWithItsWarning) {
    std::string text = fixture::statementText(fixture::threeRecords());
    // The header now claims 5 records while only 3 follow.
    text.replace(text.find("明細件数：3件"), std::string("明細件数：3件").size(), "明細件数：5件");
    const std::string bytes = shell::encodeAnsi(u16(text));
    // The limit equals the file's size, so a file exactly at the limit opens.
    const auto file = shell::openStatement(
        shell::NativePath::fromFilesystem(write("cut.csv", bytes)), {bytes.size()});
    ASSERT_TRUE(file.ok()) << u8(file.reason());
    EXPECT_TRUE(file.cutShort());
    EXPECT_EQ(u8(file.warning()),
              "明細が 3 件しかありません（明細件数は 5 件）。ダウンロードが途中で切れたかもしれ"
              "ません。もう一度ダウンロードしてください。");
    // A warning alone leaves the message and the headline empty.
    EXPECT_TRUE(file.message(u"cut.csv").empty());
    EXPECT_TRUE(file.headline().empty());
}

TEST_F(StatementFileTest, RunningOutOfMemoryIsAFileThatCannotBeRead) {
    const fs::path path =
        write("a.csv", shell::encodeAnsi(u16(fixture::statementText(fixture::threeRecords()))));
    // The third argument is called with a span of text views; a bad_alloc thrown from it is caught
    // and returned as an OutOfMemory outcome instead of leaving openStatement.
    const auto file =
        shell::openStatement(shell::NativePath::fromFilesystem(path), {},
                             [](std::span<const std::u16string_view>) { throw std::bad_alloc(); });
    EXPECT_EQ(file.kind, shell::StatementOutcome::Kind::OutOfMemory);
    EXPECT_EQ(u8(file.readError), "メモリが足りません");
    EXPECT_EQ(file.load.detail.rowCount(), 0u);
}

TEST_F(StatementFileTest, WholeTextFilesAreDecodedAsTheLoaderDoes) {
    // CRLF and LF endings, half-width katakana and a circled digit must come back unchanged.
    const std::string text = "入出金明細\r\n現在高：\r\n半角ｶﾅ ①\n";
    const fs::path path = write("生データ.csv", shell::encodeAnsi(u16(text)) + "\x82");
    std::u16string read;
    // error starts non-empty so the test shows that success clears it; later read is set non-empty
    // to show that failure empties it.
    std::u16string error = u"previous";
    ASSERT_TRUE(shell::readAnsiTextFile(shell::NativePath::fromFilesystem(path), read, error));
    EXPECT_TRUE(error.empty());
    // The lone lead byte at the end is an invalid character, as in a statement.
    EXPECT_EQ(u8(read), text + "・");

    read = u"previous";
    EXPECT_FALSE(shell::readAnsiTextFile(shell::NativePath::fromFilesystem(m_dir / "none.csv"),
                                         read, error));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(u8(error), "ファイルが見つかりません");
    // A folder gets its own reason, distinct from a missing file.
    EXPECT_FALSE(shell::readAnsiTextFile(shell::NativePath::fromFilesystem(m_dir), read, error));
    EXPECT_EQ(u8(error), "フォルダーは読み込めません");
}

} // namespace
