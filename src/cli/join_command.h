// hoshizora-cli join: several statements of one account joined into one.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Runs "join FILE|FOLDER... -o OUT.csv" (args[0] is "join"). The report goes to `err`, one line
// per item. 0 joined (gaps are not failures), 1 a conflict or another account, 2 bad usage,
// nothing to join or the output cannot be written.
int runJoin(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
