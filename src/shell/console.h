// The process's own command line and standard streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shell {

// The arguments after the program name, as the user typed them: each one's text as
// NativePath::text() gives it, so that an argument naming a file leads back to that file.
std::vector<std::u16string> commandLineArguments(int argc, char** argv);

// Standard output carries exactly the bytes written (no line-end translation).
void useBinaryStandardOutput();

// The program's standard output and error streams, taking UTF-8 text. Where a stream is a
// Windows console the text is handed to the console as UTF-16 (the console shows it whatever
// its code page); anywhere else (a file, a pipe, any stream on other systems) the bytes go out
// unchanged. Call useBinaryStandardOutput first.
std::ostream& standardOutput();
std::ostream& standardError();

} // namespace shell
