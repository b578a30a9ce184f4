// Reading and writing the settings file in its own encoding.
#pragma once

#include "settings/ini_file.h"
#include "shell/files.h"
#include "shell/native_path.h"

#include <cstdint>
#include <string>

namespace shell {

// The program's own file holds a few hundred bytes; one larger than this was not written by
// it (a file filled by accident, or by another program) and is not read at all.
inline constexpr std::uintmax_t SettingsFileLimit = 1024 * 1024;

struct StoredIni {
    settings::IniFile ini;
    settings::IniEncoding encoding = settings::IniEncoding::Ansi; // of the file, or for a new one
    bool existed = false;
    // Larger than SettingsFileLimit: read as empty, and moved to setAsidePath (when `setAside`).
    bool oversized = false;
    bool setAside = false;
};

// Where a settings file too large to read is kept for the user: its name with ".bad" added.
NativePath setAsidePath(const NativePath& path);

// A missing or unreadable file reads as empty; so does one larger than SettingsFileLimit,
// which is renamed to setAsidePath (an older file of that name replaced) so that the next
// start does not meet it again.
StoredIni readIniFile(const NativePath& path);

// The encoding of an existing file, from its byte-order mark alone (Ansi when there is none
// or no file).
settings::IniEncoding readIniEncoding(const NativePath& path);

// Encodes in `encoding` (the ANSI code page without a byte-order mark, or Unicode with one)
// and writes atomically; `failure`, when given, says why it could not be written.
bool saveIniFile(const NativePath& path, const settings::IniFile& ini,
                 settings::IniEncoding encoding, WriteFailure* failure = nullptr);

} // namespace shell
