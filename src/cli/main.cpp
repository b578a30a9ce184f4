/*
 * Entry point: runs cli::run on the converted arguments and the standard streams, turning an
 * escaping exception into a message and exit code 2.
 */
#include "cli/cli.h"
#include "shell/console.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    shell::useBinaryStandardOutput();
    try {
        return cli::run(shell::commandLineArguments(argc, argv), shell::standardOutput(),
                        shell::standardError());
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, of which bad_alloc is a kind.
        shell::standardError() << "hoshizora-cli: メモリが足りません\n";
        return 2;
    } catch (const std::exception& e) {
        shell::standardError() << "hoshizora-cli: " << e.what() << '\n';
        return 2;
    }
}
