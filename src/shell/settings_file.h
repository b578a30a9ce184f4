// Reading and writing the settings file in its own encoding.
#pragma once

#include "settings/ini_file.h"
#include "shell/files.h"
#include "shell/native_path.h"

#include <string>

namespace shell {

struct StoredIni {
    settings::IniFile ini;
    settings::IniEncoding encoding = settings::IniEncoding::Ansi; // of the file, or for a new one
    bool existed = false;
};

// A missing or unreadable file reads as empty.
StoredIni readIniFile(const NativePath& path);

// Encodes in `encoding` (the ANSI code page without a byte-order mark, or Unicode with one)
// and writes atomically; `failure`, when given, says why it could not be written.
bool saveIniFile(const NativePath& path, const settings::IniFile& ini,
                 settings::IniEncoding encoding, WriteFailure* failure = nullptr);

} // namespace shell
