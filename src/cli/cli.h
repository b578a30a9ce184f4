// The command-line face of the statement core.
#pragma once

#include "shell/native_path.h"
#include "statement/loader.h"
#include "statement/summary.h"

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

// Notes an option's name among those `given` so far; false when it was given already (a
// repeated option is a usage error: which of the two was meant is anyone's guess).
bool noteOption(std::vector<std::u16string>& given, const std::u16string& name);

// Runs one command; returns the exit code (0 ok, 1 layout failure, 2 other failures, 3 done
// with a statement cut short).
int run(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
