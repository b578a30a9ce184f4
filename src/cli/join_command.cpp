/*
 * Runs the join subcommand: collects paths and an -o output, requires a .csv output, expands
 * folders into their files and joins what shell::readJoinSources reads from them. The join report
 * goes to the error stream whatever the outcome, and only a Joined status leads to writing the
 * output file.
 */
#include "cli/join_command.h"

#include "cli/cli.h"
#include "shell/join_files.h"
#include "statement/text.h"

#include <optional>

namespace cli {

namespace {

using statement::toUtf8;

constexpr const char* Usage =
    "使い方: hoshizora-cli join FILE|FOLDER... -o OUT.csv\n"
    "  同じ口座の明細 (フォルダーならその中の .csv すべて) を一つの明細につなぎます\n"
    "  日ごとに内容で重ね合わせ、残高のつながらない所と期間の抜けを報告します\n"
    "  終了コード: 0 つないだ、1 つなげない (別の口座、同じ日の明細が違う)、2 使い方・読み書きの誤り、\n"
    "  3 つないだが読めないファイルを除いた、または途中で切れた明細 (明細件数より少ない) があった\n";

} // namespace

int runJoin(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err) {
    std::vector<shell::NativePath> paths;
    std::optional<shell::NativePath> output;
    std::string usageError;
    std::vector<std::u16string> given;
    bool optionsEnded = false;
    // The scan stops at the first usage error, so only that one is reported.
    for (std::size_t i = 1; i < args.size() && usageError.empty(); ++i) {
        if (optionsEnded) {
            paths.push_back(shell::NativePath::fromText(args[i]));
        } else if (args[i] == u"--") {
            // After "--" every argument is a path, even one starting with a dash.
            optionsEnded = true;
        } else if (args[i] == u"-o") {
            if (!noteOption(given, args[i]))
                usageError = "同じオプションが二度あります: -o";
            else if (i + 1 >= args.size())
                usageError = "オプションに値がありません: -o";
            else
                output = shell::NativePath::fromText(args[++i]);
        } else if (args[i].starts_with(u"-") && args[i].size() > 1) {
            // A lone "-" has size 1, so it falls through to the last branch and is taken as a
            // path.
            usageError = unknownOptionMessage(args[i]);
        } else {
            paths.push_back(shell::NativePath::fromText(args[i]));
        }
    }
    if (usageError.empty() && paths.empty())
        usageError = "つなぐファイルかフォルダーを指定してください";
    if (usageError.empty() && (!output || output->empty()))
        usageError = "書き込むファイルを -o で指定してください";
    // `output` is set whenever this check runs with no error so far.
    if (usageError.empty() && !output->hasCsvExtension())
        usageError = "書き込むファイルの拡張子は .csv です";
    if (!usageError.empty()) {
        err << "hoshizora-cli: " << usageError << "\n" << Usage;
        return 2;
    }

    std::vector<shell::NativePath> files;
    std::u16string error;
    if (!shell::expandJoinInputs(paths, files, error)) {
        err << "hoshizora-cli: " << toUtf8(error) << "\n";
        return 2;
    }
    const statement::JoinResult result = statement::joinStatements(shell::readJoinSources(files));
    // One write for the whole report: the error stream is unbuffered.
    std::string report;
    for (const std::u16string& line : result.reportLines()) {
        statement::appendUtf8(report, line);
        report += '\n';
    }
    err << report;
    // NothingToJoin ends with 2, and a foreign account, a conflict or a broken chain end with 1,
    // each without writing the output.
    switch (result.status) {
    case statement::JoinStatus::Joined:
        break;
    case statement::JoinStatus::NothingToJoin:
        return 2;
    case statement::JoinStatus::ForeignAccount:
    case statement::JoinStatus::Conflict:
    case statement::JoinStatus::BrokenChain:
        return 1;
    }
    if (!shell::writeJoinedStatementFile(result, *output, files, error)) {
        err << "hoshizora-cli: " << toUtf8(error) << "\n";
        return 2;
    }
    // Exit 3 when the join succeeded but an input was left out or cut short, otherwise 0.
    out.flush();
    // A script learns that the result lacks an input it was given, or part of one.
    return result.inputLeftOut() || result.inputCutShort() ? 3 : 0;
}

} // namespace cli
