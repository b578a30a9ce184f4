#include "shell/statement_file.h"

#include "shell/codec.h"
#include "statement/summary_scanner.h"
#include "statement/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <system_error>

namespace shell {

namespace {

// Files are read in pieces of this size; no more of the file is held at once.
constexpr std::size_t PieceSize = std::size_t(1) << 20;

// The reason a file could not be read, in the program's language; the system's own wording
// follows only where no reason of the program's fits.
std::u16string readErrorText(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return u"ファイルが見つかりません";
    case EACCES:
    case EPERM:
        return u"ファイルにアクセスできません";
    case EISDIR:
        return u"フォルダーは読み込めません";
    case ENAMETOOLONG:
        return u"ファイル名が長すぎます";
    case ELOOP:
        return u"リンクの参照先をたどれません";
    case ENOMEM:
        return OutOfMemoryText;
    case EIO:
    case 0: // a read that failed without saying why
        return u"ファイルの読み取り中にエラーが起きました";
    default:
        return u"システムのエラー " + statement::toDecimal(error) + u" (" +
               statement::fromUtf8(std::generic_category().message(error)) + u")";
    }
}

// Opens a file for reading with its size; false, with the reason, when it cannot be. Only a
// regular file is opened: a pipe or a device could keep the reader waiting or never end.
bool openForReading(const NativePath& path, std::ifstream& in, std::uintmax_t& size,
                    std::u16string& error) {
    const std::filesystem::path fsPath = path.filesystem();
    // No file system here takes a name longer than this (bytes on Linux, UTF-16 units on
    // Windows), and Windows' C library says only "not found" for one.
    constexpr std::size_t NameMax = 255;
    for (const std::filesystem::path& part : fsPath)
        if (part.native().size() > NameMax) {
            error = readErrorText(ENAMETOOLONG);
            return false;
        }
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
    if (ec) {
        error = readErrorText(ec.value());
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        error = readErrorText(EISDIR);
        return false;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = u"通常のファイルではありません (パイプや装置は読み込めません)";
        return false;
    }
    size = std::filesystem::file_size(fsPath, ec);
    if (!ec) {
        errno = 0;
        in.open(fsPath, std::ios::binary);
    }
    if (ec || !in) {
        error = readErrorText(ec ? ec.value() : errno);
        return false;
    }
    return true;
}

} // namespace

namespace {

// Reads the file in pieces into `reader` (feed(bytes, last), failed(), finish()) while it has
// not failed.
template <typename Reader>
StatementFile readStatementFile(const NativePath& path, Reader& reader) {
    StatementFile file;
    try {
        std::ifstream in;
        std::uintmax_t size = 0;
        if (!openForReading(path, in, size, file.readError))
            return file;
        reader.start(static_cast<std::size_t>(size));
        // A small file needs no piece of the full size: one more byte than it holds finds its end.
        std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size + 1, PieceSize)), '\0');
        while (!reader.failed()) {
            in.read(bytes.data(), std::streamsize(bytes.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (in.bad()) {
                file.readError = readErrorText(errno);
                return file;
            }
            // The end as the reader finds it: a file that shrinks or grows meanwhile is read
            // up to wherever its end is then.
            const bool last = got < bytes.size();
            reader.feed(std::string_view(bytes.data(), got), last);
            if (last)
                break;
        }
        file.readOk = true;
        file.load = reader.finish();
    } catch (const std::bad_alloc&) {
        // Whatever was built is gone with the stack; the file counts as one that cannot be read.
        file = StatementFile{};
        file.readError = OutOfMemoryText;
    }
    return file;
}

// The whole load: decoded text through the parser.
class TextReader {
public:
    TextReader(statement::StatementParser::RowConsumer consumer,
               statement::MonthlySummaryBuilder* summary)
        : m_consumer(std::move(consumer)) {
        if (summary)
            m_observer = [summary](std::span<const std::u16string_view> cells) {
                summary->add(cells[0], cells[2], cells[3], cells[6]);
            };
    }
    void start(std::size_t size) {
        m_parser.emplace(size, std::move(m_consumer), std::move(m_observer));
    }
    bool failed() const { return m_parser->failed(); }
    void feed(std::string_view bytes, bool last) {
        m_text.clear();
        m_decoder.decode(bytes, last, m_text);
        m_parser->feed(m_text);
    }
    statement::LoadResult finish() { return m_parser->finish(); }

private:
    statement::StatementParser::RowConsumer m_consumer, m_observer;
    std::optional<statement::StatementParser> m_parser;
    AnsiDecoder m_decoder;
    std::u16string m_text;
};

// The summary only: bytes through the summary scanner.
class SummaryReader {
public:
    explicit SummaryReader(statement::MonthlySummaryBuilder& summary) : m_scanner(summary) {}
    void start(std::size_t) {}
    bool failed() const { return m_scanner.failed(); }
    void feed(std::string_view bytes, bool) { m_scanner.feed(bytes); }
    statement::LoadResult finish() { return m_scanner.finish(); }

private:
    AnsiSummaryScanner m_scanner;
};

} // namespace

AnsiSummaryScanner::AnsiSummaryScanner(statement::MonthlySummaryBuilder& summary)
    : m_scanner(ansiLeadBytes(),
                [this](std::string_view bytes, std::u16string& out) {
                    m_decoder.decode(bytes, true, out);
                },
                summary) {}

StatementFile loadStatementFile(const NativePath& path,
                                statement::StatementParser::RowConsumer consumer,
                                statement::MonthlySummaryBuilder* summary) {
    TextReader reader(std::move(consumer), summary);
    return readStatementFile(path, reader);
}

StatementFile loadStatementSummary(const NativePath& path,
                                   statement::MonthlySummaryBuilder& summary) {
    SummaryReader reader(summary);
    return readStatementFile(path, reader);
}

namespace {

// Reads a file of at most MaxTextFileSize bytes up to its end as it is found: `start(size)`
// first, then each piece to `take(piece, last)`. False, with the reason, when it cannot be read.
template <typename Start, typename Take>
bool readLimitedFile(const NativePath& path, std::u16string& error, Start start, Take take) {
    std::ifstream in;
    std::uintmax_t size = 0;
    if (!openForReading(path, in, size, error))
        return false;
    if (size > MaxTextFileSize) {
        error = u"ファイルが大きすぎます";
        return false;
    }
    start(static_cast<std::size_t>(size));
    std::string bytes(std::min<std::uintmax_t>(size, PieceSize) + 1, '\0');
    for (std::uintmax_t total = 0;;) {
        in.read(bytes.data(), std::streamsize(bytes.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            error = readErrorText(errno);
            return false;
        }
        total += got;
        if (total > MaxTextFileSize) {
            error = u"ファイルが大きすぎます";
            return false;
        }
        const bool last = got < bytes.size();
        take(std::string_view(bytes.data(), got), last);
        if (last)
            return true;
    }
}

} // namespace

bool readAnsiTextFile(const NativePath& path, std::u16string& text, std::u16string& error) {
    text.clear();
    error.clear();
    try {
        AnsiDecoder decoder;
        if (readLimitedFile(
                path, error, [&](std::size_t size) { text.reserve(size); },
                [&](std::string_view piece, bool last) { decoder.decode(piece, last, text); }))
            return true;
        text.clear();
        return false;
    } catch (const std::bad_alloc&) {
        text = std::u16string();
        error = OutOfMemoryText;
        return false;
    }
}

bool readFileBytes(const NativePath& path, std::string& bytes, std::u16string& error) {
    bytes.clear();
    error.clear();
    try {
        if (readLimitedFile(
                path, error, [&](std::size_t size) { bytes.reserve(size); },
                [&](std::string_view piece, bool) { bytes += piece; }))
            return true;
        bytes.clear();
        return false;
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        error = OutOfMemoryText;
        return false;
    }
}

std::u16string encodingNoteOfFile(const NativePath& path) {
    constexpr std::size_t HeadSize = 64 * 1024;
    std::string head(HeadSize, '\0');
    std::ifstream in(path.filesystem(), std::ios::binary);
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    return statement::encodingNote(head, head.size() < HeadSize);
}

} // namespace shell
