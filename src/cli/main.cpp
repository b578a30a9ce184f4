#include "cli/cli.h"
#include "shell/console.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    shell::useBinaryStandardOutput();
    try {
        return cli::run(shell::commandLineArguments(argc, argv), std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "hoshizora-cli: メモリが足りません\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "hoshizora-cli: " << e.what() << '\n';
        return 2;
    }
}
