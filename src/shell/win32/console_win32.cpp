#include "shell/console.h"
#include "statement/text.h"

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace shell {

std::vector<std::u16string> commandLineArguments(int, char**) {
    std::vector<std::u16string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return args;
    for (int i = 1; i < count; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    LocalFree(argv);
    return args;
}

void useBinaryStandardOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

// Writes UTF-8 text to a console with WriteConsoleW. A character split between two writes is
// held back until its last byte arrives; bytes that are not UTF-8 show as U+FFFD.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {
        setp(m_bytes, m_bytes + sizeof m_bytes);
    }
    // The end of the text: an unfinished character left over is shown as not UTF-8.
    ~ConsoleBuffer() override {
        if (flushWhole())
            write(pbase(), std::size_t(pptr() - pbase()));
    }

protected:
    int_type overflow(int_type c) override {
        if (!flushWhole())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return flushWhole() ? 0 : -1; }

private:
    // Writes every complete character in the buffer and moves an unfinished one to its start.
    bool flushWhole() {
        const auto* begin = reinterpret_cast<const unsigned char*>(pbase());
        const auto* end = reinterpret_cast<const unsigned char*>(pptr());
        std::size_t whole = std::size_t(end - begin);
        // An unfinished sequence at the end: valid so far, its last bytes still to come.
        for (std::size_t back = 1; back <= 3 && back <= whole; ++back) {
            char32_t c = 0;
            bool cut = false;
            const std::string_view tail(reinterpret_cast<const char*>(end) - back, back);
            if (statement::utf8Sequence(tail, c, nullptr, &cut) == 0 && cut) {
                whole -= back;
                break;
            }
        }
        bool ok = write(reinterpret_cast<const char*>(begin), whole);
        const std::size_t rest = std::size_t(end - begin) - whole;
        std::memmove(m_bytes, begin + whole, rest);
        setp(m_bytes, m_bytes + sizeof m_bytes);
        pbump(int(rest));
        return ok;
    }

    bool write(const char* text, std::size_t size) {
        if (size == 0)
            return true;
        const std::u16string wide = statement::fromUtf8(std::string_view(text, size));
        const auto* at = reinterpret_cast<const wchar_t*>(wide.data());
        DWORD left = DWORD(wide.size());
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(m_console, at, left, &written, nullptr) || written == 0)
                return false;
            at += written;
            left -= written;
        }
        return true;
    }

    HANDLE m_console;
    char m_bytes[8192];
};

// The console behind a standard handle, or nullptr when the handle is a file, a pipe or none.
HANDLE consoleOf(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

struct ConsoleStream {
    explicit ConsoleStream(HANDLE console) : buffer(console), stream(&buffer) {}
    ConsoleBuffer buffer;
    std::ostream stream;
};

} // namespace

std::ostream& standardOutput() {
    static const HANDLE console = consoleOf(STD_OUTPUT_HANDLE);
    if (!console)
        return std::cout;
    static ConsoleStream output(console); // its buffer writes what is left at exit
    return output.stream;
}

std::ostream& standardError() {
    static const HANDLE console = consoleOf(STD_ERROR_HANDLE);
    if (!console)
        return std::cerr;
    static ConsoleStream error(console);
    error.stream.setf(std::ios::unitbuf); // as std::cerr: each message at once
    return error.stream;
}

} // namespace shell
