#include "shell/console.h"

#include "statement/text.h"

namespace shell {

std::vector<std::u16string> commandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(statement::fromUtf8(argv[i]));
    return args;
}

void useBinaryStandardOutput() {}

} // namespace shell
