// The command-line face of the statement core.
#pragma once

#include "shell/files.h"
#include "shell/native_path.h"
#include "statement/loader.h"
#include "statement/summary.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Checks the name, reads and parses a statement file; on failure writes the message to `err`
// and returns the exit code (2 not a .csv file or unreadable, 1 not in the bank's layout).
// With a consumer the records go to it instead of the detail table; with `summary`, only the
// monthly summary is built, into it.
int readStatement(const shell::NativePath& path, std::ostream& err, statement::LoadResult& load,
                  statement::StatementParser::RowConsumer consumer = {},
                  statement::MonthlySummaryBuilder* summary = nullptr);

// The end of a command that read `load`: the output flushed and, for a statement cut short
// (fewer records than its 明細件数), the warning on `err`. Returns the exit code: 2 when the
// output failed, 3 for a statement cut short, else 0.
int finishCommand(std::ostream& out, std::ostream& err, const statement::LoadResult& load);

// A command line that cannot be followed: the message, then the command's usage, exit code 2.
struct UsageError {
    std::string message;
};

// The statement file of "COMMAND FILE [OPTIONS]": the word after the command, or, after "--"
// there, the next word whatever it begins with. `next` becomes the index of the first option.
// A word that begins with "-" is an option, never the file: a UsageError (`missing` when no
// file was given).
shell::NativePath fileArgument(const std::vector<std::u16string>& args, std::size_t& next,
                               const std::string& missing);

// Whether the option list of a one-file command ends here: "--" ends it, and nothing may follow
// it (the file came first); a word after it is a UsageError.
bool endOfOptions(const std::vector<std::u16string>& args, std::size_t i);

// The usage error for a word that is no option of the command. When it names a file (a ".csv"
// name or a file that exists), the message says how to give a file whose name begins with "-".
std::string unknownOptionMessage(const std::u16string& word);

// An option's value as a whole number from `low` to `high`. Nullopt when it is not; a whole
// number outside the range sets `wrong` to what is wrong with it ("N は大きすぎます").
std::optional<int> integerInRange(std::u16string_view text, int low, int high, std::string& wrong);

// The value of --sort: a column from 1 to 7, negative for descending; else a UsageError.
int sortOption(std::u16string_view value);

// Notes an option's name among those `given` so far; false when it was given already (a
// repeated option is a usage error: which of the two was meant is anyone's guess).
bool noteOption(std::vector<std::u16string>& given, const std::u16string& name);

// Whether `output` would replace the statement `input` that a command reads; when it would,
// the refusal is written to `err`.
bool refuseOutputOverInput(const shell::NativePath& output, const shell::NativePath& input,
                           std::ostream& err);

// Reports a file that could not be written: "hoshizora-cli: what: path", then the reason where
// the system gave one.
void reportWriteFailure(std::ostream& err, std::string_view what, const shell::NativePath& path,
                        shell::WriteFailure failure);

// Runs one command; returns the exit code (0 ok, 1 layout failure, 2 other failures, 3 done
// with a statement cut short).
int run(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
