// The command-line face of the statement core.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Runs one command; returns the exit code (0 ok, 1 layout failure, 2 other failures).
int run(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
