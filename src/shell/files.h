// Files and folders of the program: its own path, the settings file and safe writing.
#pragma once

#include "shell/native_path.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace shell {

// The running executable's full path.
NativePath executablePath();

// The user's folder for program settings: roaming application data on Windows,
// $XDG_CONFIG_HOME (default ~/.config) elsewhere.
NativePath configurationFolder();

// The settings file: the user's configuration folder (roaming application data on Windows,
// $XDG_CONFIG_HOME or ~/.config elsewhere), then `folderName`, then the executable's base
// name as a folder, then the base name + ".ini".
NativePath SettingsFilePath(std::u16string_view folderName);
// Beside the executable: its path with the extension replaced by ".ini". Only for writing,
// when the folder of SettingsFilePath cannot be created.
NativePath fallbackSettingsFilePath();

// Creates the folder of `filePath` with all missing levels; true when it exists afterwards.
bool createFolderOf(const NativePath& filePath);

// Reads a whole file; false (with a reason) when it cannot be read. A missing file is
// reported through `missing`.
bool readWholeFile(const NativePath& path, std::string& bytes, bool* missing = nullptr);

// Writes a whole file so that a crash, a kill or a full disk leaves either the old content or
// the new one: a new file in the same folder, flushed, then renamed over the old one. The new
// file's name is short, so that a name near the file system's limit can still be written.
// `beforeRename` runs between the flush and the rename (tests interrupt the save there).
bool writeFileAtomically(const NativePath& path, std::string_view bytes,
                         const std::function<void()>& beforeRename = {});

// A file written in pieces with the same guarantee, so that a large file need not be held
// whole: nothing reaches `path` until commit() succeeds, and a writer dropped before that
// leaves the old file as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const NativePath& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once the new file could not be made or a piece could not be written.
    bool write(std::string_view bytes);
    // Flushes the new file and renames it over `path`; `beforeRename` runs between the two.
    bool commit(const std::function<void()>& beforeRename = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The file name of `path` without its extension, as text.
std::u16string baseNameWithoutExtension(const NativePath& path);

} // namespace shell
