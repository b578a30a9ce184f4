// How the help file is looked for and handed to the opener on this platform.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The help file's extensions in the order they are looked for in each folder: ".chm" on
// Windows; on Linux also the HTML guide ".html", first when no program for CHM files is
// installed.
std::vector<std::u16string> helpFileExtensions();

// The documents folder below an installation prefix where the help file may lie instead of
// beside the program ("share/doc/hoshizora" on Linux; none on Windows).
std::u16string helpDocumentsFolder();

// True when a desktop entry in the XDG data folders opens CHM files.
bool chmViewerInstalled();

// The help file's path as the opener takes it: between double quotation marks for the Windows
// shell, unchanged for xdg-open (which takes it as one argument).
std::u16string helpFileOpenArgument(const std::u16string& path);

} // namespace shell
