#include "shell/join_files.h"

#include "shell/file_reader.h"
#include "shell/files.h"
#include "shell/statement_file.h"
#include "shell/text_encoder.h"
#include "statement/text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

bool expandJoinInputs(const std::vector<NativePath>& paths, std::vector<NativePath>& files,
                      std::u16string& error) {
    for (const NativePath& path : paths) {
        std::error_code ec;
        const fs::path p = path.filesystem();
        if (fs::is_directory(p, ec)) {
            std::vector<NativePath> found;
            for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
                NativePath name = NativePath::fromFilesystem(it->path());
                std::error_code fileEc;
                if (name.hasCsvExtension() && it->is_regular_file(fileEc))
                    found.push_back(std::move(name));
            }
            if (ec) {
                error = u"フォルダーを読めません: " + path.display();
                return false;
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(p, ec)) {
            files.push_back(path);
        } else {
            error = u"ファイルが見つかりません: " + path.display();
            return false;
        }
    }
    return true;
}

statement::JoinSource readJoinSource(const NativePath& path) {
    statement::JoinSource source;
    source.name = statement::oneLine(path.fileName().display());
    // A file that could not be read is an input that failed, worded as any statement that
    // does not open (its report line puts the reason in brackets).
    const auto unread = [&](const StatementOutcome& outcome) {
        source.readOk = false;
        source.readError =
            outcome.kind == StatementOutcome::Kind::NotCsv ? outcome.headline() : outcome.reason();
        return source;
    };
    if (!path.hasCsvExtension())
        return unread(StatementOutcome::notCsv());
    std::string bytes;
    try {
        // The bytes are kept for writing the joined file: held whole, so the smaller limit.
        if (const FileRead read = readFileBytes(path, bytes, MaxTextFileSize); !read.ok())
            return unread(StatementOutcome::notRead(read));
        static const std::array<bool, 256> leadBytes = ansiLeadBytes();
        AnsiDecoder decoder;
        return statement::readJoinSourceBytes(
            std::move(source.name), std::move(bytes),
            [&](std::string_view piece, bool last, std::u16string& out) { decoder.decode(piece, last, out); },
            &leadBytes);
    } catch (const std::bad_alloc&) {
        source = statement::JoinSource{};
        source.name = statement::oneLine(path.fileName().display());
        return unread(StatementOutcome::outOfMemory());
    }
}

std::vector<statement::JoinSource> readJoinSources(const std::vector<NativePath>& paths, JoinProgress* progress) {
    // One after another: reading files side by side measured no faster, from 60 small exports
    // to two halves of a million rows.
    std::vector<statement::JoinSource> sources(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (progress && progress->cancelled)
            break;
        sources[i] = readJoinSource(paths[i]);
        if (progress)
            ++progress->filesRead;
    }
    return sources;
}

bool writeJoinedStatementFile(const statement::JoinResult& result, const NativePath& path,
                              const std::vector<NativePath>& inputs, std::u16string& error,
                              JoinProgress* progress) {
    if (writesOverInput(path, inputs)) {
        error = u"つなぐ明細のファイルには書き込めません: " +
                statement::oneLine(path.fileName().display());
        return false;
    }
    // Written piece by piece as it is made: the file is never held whole. A writer dropped
    // before its commit takes its unfinished file with it.
    AtomicFileWriter file(path);
    bool stopped = false;
    statement::writeJoinedStatement(
        result, [](std::u16string_view text) { return encodeAnsi(text); },
        [&](std::string_view piece) {
            stopped = stopped || (progress && progress->cancelled);
            if (!stopped)
                file.write(piece);
            if (progress)
                progress->rowsWritten += std::size_t(std::count(piece.begin(), piece.end(), '\n'));
        });
    if (stopped) {
        error = u"中止しました";
        return false;
    }
    if (!file.commit()) {
        error = u"ファイルに書き込めません: " + path.display();
        if (const std::u16string reason = writeFailureText(file.failure()); !reason.empty())
            error += u"\n" + reason;
        return false;
    }
    return true;
}

} // namespace shell
