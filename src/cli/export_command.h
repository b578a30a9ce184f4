// The command line's export for bookkeeping programs: an accounting CSV or an OFX statement.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// "export FILE --to accounting|ofx [--encoding cp932|utf-8] [--filter TEXT] [-o OUT]";
// returns the exit code.
int runExport(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
