// The MIME cache of an applications folder (mimeinfo.cache, as update-desktop-database writes
// it): which desktop entries of the folder and its subfolders open which file types. GIO reads
// it to offer programs under "Open With"; an entry it does not list is not offered.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace shell {

// One desktop entry: its desktop ID ("hoshizora-sendto-ミナモリ.desktop" for
// hoshizora-sendto/ミナモリ.desktop) and the MIME types it declares.
struct MimeCacheEntry {
    std::string desktopId;
    std::vector<std::string> mimeTypes;
};

// The types of a MimeType value ("text/csv;text/plain;"), empty parts left out.
std::vector<std::string> splitMimeTypes(const std::string& value);

// The cache's text: "[MIME Cache]", then one line per type in byte order, its desktop IDs in
// byte order, each followed by ";". Empty when no entry declares a type.
std::string mimeCacheText(std::vector<MimeCacheEntry> entries);

// The entries of the desktop files under `applicationsFolder` that declare types (hidden ones
// left out). Symbolic links to folders are not followed.
std::vector<MimeCacheEntry> readMimeCacheEntries(const std::string& applicationsFolder);

// Brings `applicationsFolder`'s mimeinfo.cache up to date: with update-desktop-database where
// it is installed, else written here in the same form (a new file renamed into place). A cache
// that lists nothing is removed, so that no entry leaves a cache behind. Never sets a default
// program for any type. False when the cache could not be brought up to date.
bool updateMimeCache(const std::string& applicationsFolder);

} // namespace shell
