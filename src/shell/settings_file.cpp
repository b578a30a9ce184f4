#include "shell/settings_file.h"

#include "shell/codec.h"
#include "shell/files.h"

namespace shell {

StoredIni readIniFile(const NativePath& path) {
    StoredIni stored;
    std::string bytes;
    bool missing = false;
    if (!readWholeFile(path, bytes, &missing))
        return stored;
    stored.existed = true;
    std::size_t bom = 0;
    stored.encoding = settings::detectEncoding(bytes, &bom);
    const std::string_view body = std::string_view(bytes).substr(bom);
    stored.ini = settings::IniFile::parse(stored.encoding == settings::IniEncoding::Ansi
                                              ? decodeAnsi(body)
                                              : settings::decodeUnicode(body, stored.encoding));
    return stored;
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
