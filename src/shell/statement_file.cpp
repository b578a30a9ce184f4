#include "shell/statement_file.h"

#include "shell/codec.h"
#include "statement/text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace shell {

namespace {

// The reason a file could not be read, in the program's language.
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
    default:
        return u"ファイルを読み込めません (" +
               statement::fromUtf8(std::generic_category().message(error)) + u")";
    }
}

// Opens a file for reading with its size; false, with the reason, when it cannot be.
bool openForReading(const std::u16string& path, std::ifstream& in, std::uintmax_t& size,
                    std::u16string& error) {
    const std::filesystem::path fsPath(path);
    std::error_code ec;
    size = std::filesystem::file_size(fsPath, ec);
    if (!ec)
        in.open(fsPath, std::ios::binary);
    if (ec || !in) {
        error = readErrorText(ec ? ec.value() : errno);
        return false;
    }
    return true;
}

} // namespace

StatementFile loadStatementFile(const std::u16string& path,
                                statement::StatementParser::RowConsumer consumer) {
    StatementFile file;
    std::ifstream in;
    std::uintmax_t size = 0;
    if (!openForReading(path, in, size, file.readError))
        return file;

    statement::StatementParser parser(static_cast<std::size_t>(size), std::move(consumer));
    AnsiDecoder decoder;
    std::string bytes(std::size_t(1) << 20, '\0');
    std::u16string text;
    while (!parser.failed()) {
        in.read(bytes.data(), std::streamsize(bytes.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            file.readError = readErrorText(errno);
            return file;
        }
        const bool last = got < bytes.size();
        text.clear();
        decoder.decode(std::string_view(bytes.data(), got), last, text);
        parser.feed(text);
        if (last)
            break;
    }
    file.readOk = true;
    file.load = parser.finish();
    return file;
}

bool readAnsiTextFile(const std::u16string& path, std::u16string& text, std::u16string& error) {
    text.clear();
    error.clear();
    std::ifstream in;
    std::uintmax_t size = 0;
    if (!openForReading(path, in, size, error))
        return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.bad()) {
        error = readErrorText(errno);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    text.reserve(bytes.size());
    AnsiDecoder decoder;
    decoder.decode(bytes, true, text);
    return true;
}

} // namespace shell
