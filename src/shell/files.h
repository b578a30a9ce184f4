// Files and folders of the program: its own path, the settings file and safe writing.
#pragma once

#include "shell/native_path.h"

#include <functional>
#include <memory>
#include <span>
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

// Whether something (a file, a folder) is at `path`.
bool pathExists(const NativePath& path);

// Creates the folder of `filePath` with all missing levels; true when it exists afterwards.
bool createFolderOf(const NativePath& filePath);

// Why a file could not be written, as far as the system says.
enum class WriteFailure {
    None,
    DiskFull,       // no room left on the disk (or the user's quota)
    ReadOnly,       // a read-only file system or medium
    NoFolder,       // the folder to write into does not exist
    FolderInTheWay, // a folder has the file's name
    NoPermission,   // the user may not write there
    Other,
};

// The failure a system error code stands for: errno on Linux, GetLastError() on Windows.
WriteFailure writeFailureOfSystemError(unsigned long code);

// The sentence that tells the user why, empty for None and Other.
std::u16string writeFailureText(WriteFailure failure);

// "ファイルに書き込めません" with, where the reason is known, a second line that gives it.
std::u16string writeFailureMessage(WriteFailure failure);

// Whether the two paths name one existing file, however each is spelled (symbolic links,
// "..", another hard link): the file's identity is compared (device and inode on Linux,
// volume serial number and file index on Windows). False when either does not exist.
bool sameFile(const NativePath& path, const NativePath& other);

// Whether writing `output` would replace one of `inputs`: a command never writes over the
// statements it reads.
bool writesOverInput(const NativePath& output, std::span<const NativePath> inputs);

// Writes a whole file so that a crash, a kill or a full disk leaves either the old content or
// the new one: a new file in the same folder, flushed, then renamed over the old one. The new
// file's name is short, so that a name near the file system's limit can still be written.
// `beforeRename` runs between the flush and the rename (tests interrupt the save there).
bool writeFileAtomically(const NativePath& path, std::string_view bytes,
                         const std::function<void()>& beforeRename = {});
// The same, telling why it failed.
bool writeFileAtomically(const NativePath& path, std::string_view bytes, WriteFailure& failure);

// A file written in pieces with the same guarantee, so that a large file need not be held
// whole: nothing reaches `path` until commit() succeeds, and a writer dropped before that
// leaves the old file as it was.
//
// Where the file system offers it (Linux: O_TMPFILE), the new file has no name until it is
// complete, so that even a process killed outright (SIGKILL, power loss aside) leaves nothing
// behind. Elsewhere it is a hidden file of our own pattern beside the target (".hz.XXXXXX";
// "~hzXXXXXXXX.tmp" on Windows); such files that a killed process left, older than this
// process and no longer held open by a writer, are removed at the next write into the folder.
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
    // Why the file could not be written (None while nothing has failed).
    WriteFailure failure() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The file name of `path` without its extension, as text.
std::u16string baseNameWithoutExtension(const NativePath& path);

} // namespace shell
