// The process's own command line and standard streams.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The arguments after the program name, as the user typed them: each one's text as
// NativePath::text() gives it, so that an argument naming a file leads back to that file.
std::vector<std::u16string> commandLineArguments(int argc, char** argv);

// Standard output carries exactly the bytes written (no line-end translation).
void useBinaryStandardOutput();

} // namespace shell
