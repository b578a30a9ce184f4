#include "shell/files.h"

#include "statement/text.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace shell {

namespace {
bool isSeparator(char16_t c) {
    return c == u'/' || c == static_cast<char16_t>(std::filesystem::path::preferred_separator);
}
} // namespace

bool writeFileAtomically(const std::u16string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename) {
    AtomicFileWriter file(path);
    return file.write(bytes) && file.commit(beforeRename);
}

std::u16string joinPath(std::u16string_view left, std::u16string_view right) {
    std::u16string path(left);
    if (!path.empty() && !isSeparator(path.back()))
        path += static_cast<char16_t>(std::filesystem::path::preferred_separator);
    path += right;
    return path;
}

std::u16string baseNameWithoutExtension(std::u16string_view path) {
    const std::u16string_view name = statement::fileNameOf(path);
    const std::size_t dot = name.rfind(u'.');
    return std::u16string(dot == std::u16string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::u16string SettingsFilePath(std::u16string_view folderName) {
    const std::u16string base = baseNameWithoutExtension(executablePath());
    return joinPath(joinPath(joinPath(configurationFolder(), folderName), base), base + u".ini");
}

std::u16string fallbackSettingsFilePath() {
    const std::u16string exe = executablePath();
    const std::u16string_view name = statement::fileNameOf(exe);
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0)
        return exe + u".ini";
    return exe.substr(0, exe.size() - (name.size() - dot)) + u".ini";
}

bool createFolderOf(const std::u16string& filePath) {
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

bool readWholeFile(const std::u16string& path, std::string& bytes, bool* missing) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (missing)
        *missing = !std::filesystem::exists(p, ec);
    // A folder or a device where a file is expected is not read (a folder would throw).
    if (!std::filesystem::is_regular_file(p, ec))
        return false;
    try {
        std::ifstream in(p, std::ios::binary);
        if (!in)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::ios_base::failure&) {
        return false;
    }
}

} // namespace shell
