#include "shell/join_files.h"

#include "shell/codec.h"
#include "shell/files.h"
#include "shell/statement_file.h"
#include "statement/text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

bool expandJoinInputs(const std::vector<std::u16string>& paths, std::vector<std::u16string>& files,
                      std::u16string& error) {
    for (const std::u16string& path : paths) {
        std::error_code ec;
        const fs::path p(path);
        if (fs::is_directory(p, ec)) {
            std::vector<std::u16string> found;
            for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
                const std::u16string name = it->path().u16string();
                std::error_code fileEc;
                if (statement::hasCsvExtension(name) && it->is_regular_file(fileEc))
                    found.push_back(name);
            }
            if (ec) {
                error = u"フォルダーを読めません: " + path;
                return false;
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(p, ec)) {
            files.push_back(path);
        } else {
            error = u"ファイルが見つかりません: " + path;
            return false;
        }
    }
    return true;
}

statement::JoinSource readJoinSource(const std::u16string& path) {
    statement::JoinSource source;
    source.name = std::u16string(statement::fileNameOf(path));
    if (!statement::hasCsvExtension(path)) {
        source.readOk = false;
        source.readError = u"CSVファイルではありません";
        return source;
    }
    StatementFile file = loadStatementFile(path);
    source.readOk = file.readOk;
    source.readError = std::move(file.readError);
    source.load = std::move(file.load);
    return source;
}

bool writeJoinedStatementFile(const statement::JoinResult& result, const std::u16string& path,
                              const std::vector<std::u16string>& inputs, std::u16string& error) {
    std::error_code ec;
    if (fs::exists(fs::path(path), ec)) {
        for (const std::u16string& input : inputs) {
            std::error_code same;
            if (fs::equivalent(fs::path(path), fs::path(input), same)) {
                error = u"つなぐ明細のファイルには書き込めません: " + std::u16string(statement::fileNameOf(path));
                return false;
            }
        }
    }
    std::string bytes;
    statement::writeJoinedStatement(result, [&](std::u16string_view piece) { bytes += encodeAnsi(piece); });
    if (!writeFileAtomically(path, bytes)) {
        error = u"ファイルに書き込めません: " + path;
        return false;
    }
    return true;
}

} // namespace shell
