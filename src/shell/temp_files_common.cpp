#include "shell/temp_files.h"

#include "settings/ini_file.h"
#include "shell/codec.h"
#include "shell/file_reader.h"
#include "shell/files.h"
#include "statement/text.h"
#include "statement/text_lines.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace shell {

std::u16string wipedLines(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 2);
    for (const std::u16string_view line : statement::splitLines(text)) {
        out.append(line.size(), u'?');
        out += u"\r\n";
    }
    return out;
}

WipeOutcome wipeAndDelete(const NativePath& path) {
    std::error_code ec;
    const std::filesystem::path p = path.filesystem();
    if (!std::filesystem::exists(p, ec))
        return {};
    // Only a file of ours is wiped and removed; a folder or link put in its place is left.
    if (std::filesystem::is_symlink(p, ec) || !std::filesystem::is_regular_file(p, ec))
        return {false, false};
    WipeOutcome outcome;
    outcome.wiped = false;
    std::string bytes;
    // The page of a long statement is as long as it: no limit of the readers' own applies.
    if (readFileBytes(path, bytes, std::numeric_limits<std::uintmax_t>::max()).ok()) {
        std::size_t bom = 0;
        const settings::IniEncoding encoding = settings::detectEncoding(bytes, &bom);
        const std::string_view body = std::string_view(bytes).substr(bom);
        const bool ansi = encoding == settings::IniEncoding::Ansi;
        const std::u16string wiped =
            wipedLines(ansi ? decodeAnsi(body) : settings::decodeUnicode(body, encoding));
        const std::string out = ansi ? encodeAnsi(wiped) : settings::encodeUnicode(wiped, encoding);
        // Overwrite in place: the point is that the old bytes are gone from this file.
        {
            std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
            if (f && f.write(out.data(), std::streamsize(out.size())) && f.flush())
                outcome.wiped = true;
        }
        std::error_code sizeError;
        std::filesystem::resize_file(p, out.size(), sizeError);
        outcome.wiped = outcome.wiped && !sizeError;
    }
    outcome.removed = std::filesystem::remove(p, ec) && !ec;
    return outcome;
}

bool wipeAndDeleteFile(const NativePath& path) {
    return wipeAndDelete(path).removed;
}

bool deleteFileQuietly(const NativePath& path) {
    std::error_code ec;
    std::filesystem::remove(path.filesystem(), ec);
    return !ec;
}

} // namespace shell
