/*
 * Reads and writes the settings file. Reading caps the size at SettingsFileLimit, detects the
 * encoding from the byte-order mark, then decodes the rest and parses it as an ini file. An
 * oversized file is read as empty and renamed aside, so the next start does not meet it again.
 * Saving encodes the text in the stored encoding and hands it to writeFileAtomically.
 */
#include "shell/settings_file.h"

#include "shell/codec.h"
#include "shell/file_reader.h"
#include "shell/files.h"

#include <filesystem>
#include <fstream>

namespace shell {

namespace {

// Tries a plain rename first; only when that fails is the target removed and the rename tried
// again. Between those two steps, neither name holds the new file.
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
    // Appends to the native name, so "settings.ini" becomes "settings.ini.bad" with the name's
    // original bytes kept.
    return NativePath(path.native() + NativePath::fromText(u".bad").native());
}

StoredIni readIniFile(const NativePath& path) {
    StoredIni stored;
    std::string bytes;
    switch (readFileBytes(path, bytes, SettingsFileLimit).kind) {
    case FileRead::Kind::Missing:
    case FileRead::Kind::Unreadable:
        // existed stays false, so a missing file and an unreadable one look alike to the caller.
        return stored;
    case FileRead::Kind::TooLarge:
        stored.existed = true;
        stored.oversized = true;
        // setAside records only whether the rename worked; the file is read as empty either way.
        stored.setAside = renameReplacing(path, setAsidePath(path));
        return stored;
    case FileRead::Kind::Read:
        break;
    }
    stored.existed = true;
    std::size_t bom = 0;
    stored.encoding = settings::detectEncoding(bytes, &bom);
    // The mark's length (0 when there is none) is skipped so the decoders see only the text.
    const std::string_view body = std::string_view(bytes).substr(bom);
    stored.ini = settings::IniFile::parse(stored.encoding == settings::IniEncoding::Ansi
                                              ? decodeAnsi(body)
                                              : settings::decodeUnicode(body, stored.encoding));
    return stored;
}

settings::IniEncoding readIniEncoding(const NativePath& path) {
    // The longest byte-order mark is three bytes.
    return settings::detectEncoding(readFileHead(path, 3));
}

bool saveIniFile(const NativePath& path, const settings::IniFile& ini,
                 settings::IniEncoding encoding, WriteFailure* failure) {
    const std::u16string text = ini.toText();
    const std::string bytes = encoding == settings::IniEncoding::Ansi
                                  ? encodeAnsi(text)
                                  : settings::encodeUnicode(text, encoding);
    // Filled on every path, so the caller's failure pointer can stay null.
    WriteFailure why = WriteFailure::None;
    const bool written = writeFileAtomically(path, bytes, why);
    if (failure)
        *failure = why;
    return written;
}

} // namespace shell
