// Finding the help file: the executable's base name with ".chm", in the executable's folder or
// the nearest folder above it that holds one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace support {

// The help file's name for an executable: its base name with the extension ".chm"
// (hoshizora.chm beside hoshizora or hoshizora.exe).
std::filesystem::path helpFileName(const std::filesystem::path& executable);

// Looks in the executable's folder, then in each folder above it up to the root, for the help
// file's name with each of `extensions` (".chm", ".html", ...; in the order given) and
// returns the first one `isFile` accepts; nothing when none is found. With `documentsFolder`
// (relative, such as "share/doc/hoshizora") each folder's documents folder is looked in right
// after the folder itself, so that /usr/lib/hoshizora/hoshizora finds
// /usr/share/doc/hoshizora/hoshizora.chm.
std::optional<std::filesystem::path>
findHelpFile(const std::filesystem::path& executable, const std::vector<std::u16string>& extensions,
             const std::function<bool(const std::filesystem::path&)>& isFile,
             const std::filesystem::path& documentsFolder = {});

// The message for a help file found nowhere: "HelpFile Not Found.", an empty line and the file's
// name (as helpFileName gives it, shown as text).
std::u16string helpFileNotFoundText(std::u16string_view helpFileName);

// A path between double quotation marks, any quotation mark inside it doubled, as the Windows
// shell takes a file name that may hold blanks.
std::u16string doubleQuoted(const std::u16string& path);

} // namespace support
