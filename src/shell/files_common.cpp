/*
 * Builds on the platform's file primitives: whole-file atomic writes wrap AtomicFileWriter,
 * failure kinds become user messages, and settings paths are put together from the executable's
 * path and the configuration folder. Existence and folder checks pass an error_code, so a system
 * error reads as false instead of throwing.
 */
#include "shell/files.h"

#include "statement/text.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace shell {

bool writeFileAtomically(const NativePath& path, std::string_view bytes,
                         const std::function<void()>& beforeRename) {
    AtomicFileWriter file(path);
    // When write fails, commit is never called; the writer is dropped and the old file stays as it
    // was.
    return file.write(bytes) && file.commit(beforeRename);
}

bool writeFileAtomically(const NativePath& path, std::string_view bytes, WriteFailure& failure) {
    AtomicFileWriter file(path);
    const bool written = file.write(bytes) && file.commit();
    // Read after both steps, so it gives the kind from whichever step failed, or None.
    failure = file.failure();
    return written;
}

std::u16string writeFailureText(WriteFailure failure) {
    switch (failure) {
    case WriteFailure::DiskFull:
        return u"ディスクがいっぱいで書き込めません";
    case WriteFailure::ReadOnly:
        return u"読み取り専用の場所なので書き込めません";
    case WriteFailure::NoFolder:
        return u"書き込み先のフォルダーがありません";
    case WriteFailure::FolderInTheWay:
        return u"同じ名前のフォルダーがあるので書き込めません";
    case WriteFailure::NoPermission:
        return u"書き込む権限がありません";
    case WriteFailure::None:
    case WriteFailure::Other:
        break;
    }
    // None and Other give empty text, which writeFailureMessage takes as "no reason line".
    return {};
}

std::u16string writeFailureMessage(WriteFailure failure) {
    const std::u16string reason = writeFailureText(failure);
    // With a known reason the message has two lines, the general one first.
    return reason.empty() ? u"ファイルに書き込めません" : u"ファイルに書き込めません\n" + reason;
}

bool writesOverInput(const NativePath& output, std::span<const NativePath> inputs) {
    for (const NativePath& input : inputs)
        if (sameFile(output, input))
            return true;
    return false;
}

std::u16string baseNameWithoutExtension(const NativePath& path) {
    const std::u16string name = path.fileName().text();
    const std::size_t dot = name.rfind(u'.');
    // A dot at position 0 starts a hidden name, so ".profile" stays whole, while "app.exe" gives
    // "app" and "a.b.c" gives "a.b".
    return dot == std::u16string::npos || dot == 0 ? name : name.substr(0, dot);
}

NativePath SettingsFilePath(std::u16string_view folderName) {
    const std::u16string base = baseNameWithoutExtension(executablePath());
    // For executable "tool.exe" and folder "X": configuration folder / X / tool / tool.ini.
    return configurationFolder() / folderName / base / (base + u".ini");
}

NativePath fallbackSettingsFilePath() {
    const NativePath exe = executablePath();
    const std::u16string name = exe.fileName().text();
    const std::size_t dot = name.rfind(u'.');
    // A name with no extension, or a hidden one like ".tool", gets ".ini" added instead of losing
    // its only part.
    if (dot == std::u16string::npos || dot == 0)
        return exe.folder() / (name + u".ini");
    return exe.withExtension(u".ini");
}

bool pathExists(const NativePath& path) {
    std::error_code ec;
    return std::filesystem::exists(path.filesystem(), ec);
}

bool createFolderOf(const NativePath& filePath) {
    const std::filesystem::path folder = filePath.filesystem().parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Checked afterwards because create_directories reports false for a folder that already
    // exists, and that case must count as success.
    return std::filesystem::is_directory(folder, ec);
}

} // namespace shell
