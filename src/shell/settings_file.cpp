#include "shell/settings_file.h"

#include "shell/codec.h"
#include "shell/files.h"

#include <filesystem>
#include <fstream>

namespace shell {

namespace {

enum class Read { Missing, Failed, TooLarge, Whole };

// At most `limit` bytes of a regular file: a larger one is not read beyond them.
Read readUpTo(const NativePath& path, std::uintmax_t limit, std::string& bytes) {
    std::error_code ec;
    const std::filesystem::path p = path.filesystem();
    if (!std::filesystem::exists(p, ec))
        return Read::Missing;
    // A folder or a device where a file is expected is not read.
    if (!std::filesystem::is_regular_file(p, ec))
        return Read::Failed;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return Read::Failed;
    // The size is not asked first: the file may grow between the question and the reading.
    bytes.resize(std::size_t(limit) + 1);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.bad())
        return Read::Failed;
    bytes.resize(std::size_t(in.gcount()));
    return bytes.size() > limit ? Read::TooLarge : Read::Whole;
}

bool renameReplacing(const NativePath& from, const NativePath& to) {
    std::error_code ec;
    std::filesystem::rename(from.filesystem(), to.filesystem(), ec);
    if (!ec)
        return true;
    // Where a rename does not replace an existing file.
    std::filesystem::remove(to.filesystem(), ec);
    std::filesystem::rename(from.filesystem(), to.filesystem(), ec);
    return !ec;
}

} // namespace

NativePath setAsidePath(const NativePath& path) {
    return NativePath(path.native() + NativePath::fromText(u".bad").native());
}

StoredIni readIniFile(const NativePath& path) {
    StoredIni stored;
    std::string bytes;
    switch (readUpTo(path, SettingsFileLimit, bytes)) {
    case Read::Missing:
    case Read::Failed:
        return stored;
    case Read::TooLarge:
        stored.existed = true;
        stored.oversized = true;
        stored.setAside = renameReplacing(path, setAsidePath(path));
        return stored;
    case Read::Whole:
        break;
    }
    stored.existed = true;
    std::size_t bom = 0;
    stored.encoding = settings::detectEncoding(bytes, &bom);
    const std::string_view body = std::string_view(bytes).substr(bom);
    stored.ini = settings::IniFile::parse(stored.encoding == settings::IniEncoding::Ansi
                                              ? decodeAnsi(body)
                                              : settings::decodeUnicode(body, stored.encoding));
    return stored;
}

settings::IniEncoding readIniEncoding(const NativePath& path) {
    std::string head;
    // The longest byte-order mark is three bytes; a file larger than that is "too large" here.
    readUpTo(path, 3, head);
    return settings::detectEncoding(head);
}

bool saveIniFile(const NativePath& path, const settings::IniFile& ini,
                 settings::IniEncoding encoding, WriteFailure* failure) {
    const std::u16string text = ini.toText();
    const std::string bytes = encoding == settings::IniEncoding::Ansi
                                  ? encodeAnsi(text)
                                  : settings::encodeUnicode(text, encoding);
    WriteFailure why = WriteFailure::None;
    const bool written = writeFileAtomically(path, bytes, why);
    if (failure)
        *failure = why;
    return written;
}

} // namespace shell
