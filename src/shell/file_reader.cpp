#include "shell/file_reader.h"

#include "shell/codec.h"
#include "statement/text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace shell {

namespace {

// No piece read is larger: no more of the file is held at once.
constexpr std::size_t PieceSize = std::size_t(1) << 20;

FileRead failed(FileRead::Kind kind, std::u16string reason) {
    return {kind, std::move(reason)};
}

// The reason a file could not be read, in the program's language; the system's own wording
// follows only where no reason of the program's fits.
FileRead readError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return failed(FileRead::Kind::Missing, u"ファイルが見つかりません");
    case EACCES:
    case EPERM:
        return failed(FileRead::Kind::Unreadable, u"ファイルにアクセスできません");
    case EISDIR:
        return failed(FileRead::Kind::Unreadable, u"フォルダーは読み込めません");
    case ENAMETOOLONG:
        return failed(FileRead::Kind::Unreadable, u"ファイル名が長すぎます");
    case ELOOP:
        return failed(FileRead::Kind::Unreadable, u"リンクの参照先をたどれません");
    case ENOMEM:
        return failed(FileRead::Kind::Unreadable, OutOfMemoryText);
    case EIO:
    case 0: // a read that failed without saying why
        return failed(FileRead::Kind::Unreadable, u"ファイルの読み取り中にエラーが起きました");
    default:
        return failed(FileRead::Kind::Unreadable,
                      u"システムのエラー " + statement::toDecimal(error) + u" (" +
                          statement::fromUtf8(std::generic_category().message(error)) + u")");
    }
}

// Opens a file for reading with its size; a failed read, with the reason, when it cannot be.
FileRead openForReading(const NativePath& path, std::ifstream& in, std::uintmax_t& size) {
    const std::filesystem::path fsPath = path.filesystem();
    // No file system here takes a name longer than this (bytes on Linux, UTF-16 units on
    // Windows), and Windows' C library says only "not found" for one.
    constexpr std::size_t NameMax = 255;
    for (const std::filesystem::path& part : fsPath)
        if (part.native().size() > NameMax)
            return readError(ENAMETOOLONG);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
    if (ec)
        return readError(ec.value());
    if (status.type() == std::filesystem::file_type::directory)
        return readError(EISDIR);
    if (status.type() != std::filesystem::file_type::regular)
        return failed(FileRead::Kind::Unreadable,
                      u"通常のファイルではありません (パイプや装置は読み込めません)");
    size = std::filesystem::file_size(fsPath, ec);
    if (!ec) {
        errno = 0;
        in.open(fsPath, std::ios::binary);
    }
    if (ec || !in)
        return readError(ec ? ec.value() : errno);
    return {};
}

} // namespace

FileRead readFileInPieces(const NativePath& path, std::uintmax_t limit,
                          const std::function<void(std::uintmax_t size)>& start,
                          const std::function<bool(std::string_view piece, bool last)>& take) {
    std::ifstream in;
    std::uintmax_t size = 0;
    if (FileRead opened = openForReading(path, in, size); !opened.ok())
        return opened;
    if (size > limit)
        return failed(FileRead::Kind::TooLarge, TooLargeText);
    if (start)
        start(size);
    // A small file needs no piece of the full size: one more byte than it holds finds its end.
    std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size + 1, PieceSize)),
                      '\0');
    for (std::uintmax_t total = 0;;) {
        in.read(bytes.data(), std::streamsize(bytes.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad())
            return readError(errno);
        total += got;
        if (total > limit)
            return failed(FileRead::Kind::TooLarge, TooLargeText);
        const bool last = got < bytes.size();
        if (!take(std::string_view(bytes.data(), got), last) || last)
            return {};
    }
}

FileRead readFileBytes(const NativePath& path, std::string& bytes, std::uintmax_t limit) {
    bytes.clear();
    FileRead read = readFileInPieces(
        path, limit, [&](std::uintmax_t size) { bytes.reserve(static_cast<std::size_t>(size)); },
        [&](std::string_view piece, bool) {
            bytes += piece;
            return true;
        });
    if (!read.ok())
        bytes = std::string();
    return read;
}

bool readFileBytes(const NativePath& path, std::string& bytes, std::u16string& error) {
    error.clear();
    try {
        FileRead read = readFileBytes(path, bytes, MaxTextFileSize);
        error = std::move(read.reason);
        return read.ok();
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        error = OutOfMemoryText;
        return false;
    }
}

bool readAnsiTextFile(const NativePath& path, std::u16string& text, std::u16string& error) {
    text.clear();
    error.clear();
    try {
        AnsiDecoder decoder;
        FileRead read = readFileInPieces(
            path, MaxTextFileSize,
            [&](std::uintmax_t size) { text.reserve(static_cast<std::size_t>(size)); },
            [&](std::string_view piece, bool last) {
                decoder.decode(piece, last, text);
                return true;
            });
        if (read.ok())
            return true;
        text = std::u16string();
        error = std::move(read.reason);
        return false;
    } catch (const std::bad_alloc&) {
        text = std::u16string();
        error = OutOfMemoryText;
        return false;
    }
}

std::string readFileHead(const NativePath& path, std::size_t size) {
    std::string head;
    readFileInPieces(path, std::numeric_limits<std::uintmax_t>::max(), {},
                     [&](std::string_view piece, bool) {
                         head += piece.substr(0, size - head.size());
                         return head.size() < size;
                     });
    return head;
}

} // namespace shell
