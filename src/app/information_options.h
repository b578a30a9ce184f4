// "--help" and "--version" of the window program: answered on the standard output before any
// window or display is needed.
#pragma once

#include <optional>

namespace app {

// The exit code when the command line is one of these requests alone; nothing otherwise (the
// argument is then a statement file as always).
std::optional<int> answerInformationRequest(int argc, char** argv);

} // namespace app
