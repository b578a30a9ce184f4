// hoshizora-cli html: the print view's page from the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Runs "html FILE [options]" (args[0] is "html"); returns the exit code as run() does.
int runHtml(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
