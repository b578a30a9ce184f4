/*
 * Arguments after argv[0] are turned into UTF-16 through NativePath, binary output needs no setup,
 * and the standard streams are std::cout and std::cerr.
 */
#include "shell/console.h"

#include "shell/native_path.h"

#include <iostream>

namespace shell {

std::vector<std::u16string> commandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(NativePath(argv[i]).text());
    return args;
}

void useBinaryStandardOutput() {}

std::ostream& standardOutput() {
    return std::cout;
}

std::ostream& standardError() {
    return std::cerr;
}

} // namespace shell
