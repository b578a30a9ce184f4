// The files side of joining statements: which files a folder gives, reading them, and writing
// the joined statement.
#pragma once

#include "shell/native_path.h"
#include "statement/join.h"

#include <atomic>
#include <string>
#include <vector>

namespace shell {

// How far a join on another thread has come, and the user's wish to stop it.
struct JoinProgress {
    std::atomic<std::size_t> filesRead{0};
    std::atomic<std::size_t> rowsWritten{0};
    std::atomic<bool> cancelled{false};
};

// The paths given, with each folder replaced by the ".csv" files directly in it (by name).
// False, with `error`, when a path is neither a file nor a folder.
bool expandJoinInputs(const std::vector<NativePath>& paths, std::vector<NativePath>& files,
                      std::u16string& error);

// Reads one input of a join; a file that cannot be read, or is not a ".csv" file, is an input
// that failed.
statement::JoinSource readJoinSource(const NativePath& path);

// Reads the inputs of a join side by side, on as many threads as the machine has cores (or
// fewer): reading and parsing is most of a join's time. The first exception is passed on.
// With `progress`, counts the files read and stops reading once cancelled.
std::vector<statement::JoinSource> readJoinSources(const std::vector<NativePath>& paths,
                                                   JoinProgress* progress = nullptr);

// Writes the joined statement atomically, its header in code page 932 and its records as their
// files hold them; never over one of `inputs`. A cancel through `progress` leaves no file.
bool writeJoinedStatementFile(const statement::JoinResult& result, const NativePath& path,
                              const std::vector<NativePath>& inputs, std::u16string& error,
                              JoinProgress* progress = nullptr);

} // namespace shell
