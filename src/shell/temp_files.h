// The temporary files of the print view: made private at start-up, wiped at close.
#pragma once

#include "shell/native_path.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The user's temporary folder ($TMPDIR or /tmp; on Windows the system's temp path).
NativePath tempFolder();

// A new, empty, uniquely named file "tmp….tmp" in the temporary folder, created exclusively
// and readable by the user alone.
std::optional<NativePath> createTempFile();

// Renames a file without ever replacing an existing one.
bool renameNoReplace(const NativePath& from, const NativePath& to);

// Replaces every line of a text by as many "?" as it has UTF-16 code units; the lines are
// then ended by CR LF.
std::u16string wipedLines(std::u16string_view text);

struct WipeOutcome {
    bool wiped = true;   // the old text is gone from the file (or there was no file)
    bool removed = true; // the file is gone
};
// Overwrites every line of a text file with "?" in the file's own encoding (byte-order mark,
// else the ANSI code page), then deletes it. A file that cannot be overwritten is still
// deleted. A folder or link in its place is left alone and counts as neither.
WipeOutcome wipeAndDelete(const NativePath& path);
// The same, silent: false when the file remains.
bool wipeAndDeleteFile(const NativePath& path);
// Deletes a file if it exists; failures are silent.
bool deleteFileQuietly(const NativePath& path);

} // namespace shell
