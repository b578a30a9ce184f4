// The files side of joining statements: which files a folder gives, reading them, and writing
// the joined statement.
#pragma once

#include "shell/native_path.h"
#include "statement/join.h"

#include <string>
#include <vector>

namespace shell {

// The paths given, with each folder replaced by the ".csv" files directly in it (by name).
// False, with `error`, when a path is neither a file nor a folder.
bool expandJoinInputs(const std::vector<NativePath>& paths, std::vector<NativePath>& files,
                      std::u16string& error);

// Reads one input of a join; a file that cannot be read, or is not a ".csv" file, is an input
// that failed.
statement::JoinSource readJoinSource(const NativePath& path);

// Reads the inputs of a join side by side, on as many threads as the machine has cores (or
// fewer): reading and parsing is most of a join's time. The first exception is passed on.
std::vector<statement::JoinSource> readJoinSources(const std::vector<NativePath>& paths);

// Writes the joined statement in code page 932, atomically; never over one of `inputs`.
bool writeJoinedStatementFile(const statement::JoinResult& result, const NativePath& path,
                              const std::vector<NativePath>& inputs, std::u16string& error);

} // namespace shell
