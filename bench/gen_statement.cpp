// gen-statement ROWS OUT.csv [SEED [FIRST_DAY]]: writes a generated statement to a file.
// samples/sample.csv is `gen-statement 80 samples/sample.csv 152 20250101`: three months of
// 2025 that end with the March interest.
#include "statement_generator.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string_view>

namespace {

// Succeeds only when the whole argument is a number of type T. Trailing text such as 12x, an empty
// string or an out-of-range value fails, and for unsigned types a leading minus sign fails too.
template <typename T> bool readNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    std::size_t rows = 0;
    unsigned seed = 1;
    int firstDay = 20000101;
    // Two to four arguments after the program name are allowed; SEED and FIRST_DAY are parsed only
    // when given, otherwise the defaults above stay. A usage error exits with 2, and a failed
    // generation or write exits with 1.
    if (argc < 3 || argc > 5 || !readNumber(argv[1], rows) ||
        (argc > 3 && !readNumber(argv[3], seed)) || (argc > 4 && !readNumber(argv[4], firstDay))) {
        std::fprintf(stderr, "usage: gen-statement ROWS OUT.csv [SEED [FIRST_DAY yyyymmdd]]\n");
        return 2;
    }
    try {
        const std::string bytes = generateStatement(rows, seed, firstDay);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so the check below also catches write errors that only
        // appear at the flush.
        out.close();
        if (!out) {
            std::fprintf(stderr, "gen-statement: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen-statement: %s\n", e.what());
        return 1;
    }
    return 0;
}
