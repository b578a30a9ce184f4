/*
 * Converts between desktop entry text and plain values. It escapes and unescapes string values,
 * quotes and splits Exec lines, and reads the [Desktop Entry] group line by line. It also decodes
 * file URLs to local paths and splits arguments the way Windows does. The functions keep no state.
 * Output of quoteExecArgument goes through escapeDesktopValue before it is written, and
 * readDesktopEntry unescapes an Exec value before splitExecLine sees it.
 */
#include "shell/desktop_entry.h"

namespace shell {

std::string escapeDesktopValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Only a blank at the start becomes \s; inner blanks stay, so " a b" becomes "\sa b".
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescapeDesktopValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        // An escape not listed here keeps both characters, so \q passes through unchanged.
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

namespace {

constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view EscapedInQuotes = "\"`$\\";

} // namespace

std::string quoteExecArgument(std::string_view argument) {
    // An empty argument is quoted so that it still counts as one argument.
    const bool quote =
        argument.empty() || argument.find_first_of(Reserved) != std::string_view::npos;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        if (quote && EscapedInQuotes.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
        // Percent is doubled whether quoted or not, so 50% becomes 50%% and splitExecLine turns it
        // back into one.
        if (c == '%')
            out += '%';
    }
    if (quote)
        out += '"';
    return out;
}

std::optional<std::vector<std::string>> splitExecLine(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Outside quotes, blanks end an argument; a run of blanks makes no empty arguments, since
        // inArgument is false after the first.
        if (c == ' ' || c == '\t') {
            if (inArgument)
                args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            // A quote starts or continues an argument, so a"b c"d gives the single argument ab cd.
            inArgument = true;
            for (++i;; ++i) {
                if (i >= exec.size())
                    return std::nullopt; // no closing quote
                if (exec[i] == '"')
                    break;
                // Inside quotes a backslash is dropped only before one of EscapedInQuotes, and a
                // doubled percent becomes one; any other backslash is kept.
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    EscapedInQuotes.find(exec[i + 1]) != std::string_view::npos)
                    ++i;
                else if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
                    ++i;
                current += exec[i];
            }
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            inArgument = true;
            current += '%';
            ++i;
        } else {
            inArgument = true;
            current += c;
        }
    }
    if (inArgument)
        args.push_back(std::move(current));
    return args;
}

std::optional<DesktopEntryKeys> readDesktopEntry(std::string_view text) {
    DesktopEntryKeys keys;
    // The program's users read Japanese: a Japanese name wins over the plain one.
    bool japaneseName = false;
    bool inGroup = false;
    bool seenGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Only the exact header counts; any other group turns reading off until [Desktop
            // Entry] comes again, and seenGroup records that it appeared at all.
            inGroup = line == "[Desktop Entry]";
            seenGroup = seenGroup || inGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, equals);
        // Blanks around the equals sign are trimmed, so "Name = x" reads key Name and value x.
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        std::string_view value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        if (key == "Type")
            keys.type = unescapeDesktopValue(value);
        else if (key == "Exec")
            keys.exec = unescapeDesktopValue(value);
        else if (key == "URL")
            keys.url = unescapeDesktopValue(value);
        else if (key == "MimeType")
            keys.mimeType = std::string(value);
        else if (key == "Hidden")
            keys.hidden = value == "true";
        else if (key == "Icon")
            keys.icon = unescapeDesktopValue(value);
        else if (key == "TryExec")
            keys.tryExec = unescapeDesktopValue(value);
        else if (key == "Name[ja]" || (key == "Name" && !japaneseName))
            keys.name = unescapeDesktopValue(value);
        // Set after the assignment, so Name[ja] overrides a Name before it and blocks any Name
        // after it.
        japaneseName = japaneseName || key == "Name[ja]";
    }
    // Keys without a [Desktop Entry] line give nothing, while an empty group still gives default
    // keys.
    if (!seenGroup)
        return std::nullopt;
    return keys;
}

std::optional<std::string> localPathOfFileUrl(std::string_view url) {
    constexpr std::string_view Scheme = "file://";
    if (url.size() < Scheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < Scheme.size(); ++i)
        if ((url[i] | (url[i] >= 'A' && url[i] <= 'Z' ? 0x20 : 0)) != Scheme[i])
            return std::nullopt;
    url.remove_prefix(Scheme.size());
    if (url.rfind("localhost/", 0) == 0)
        url.remove_prefix(9);
    if (url.empty() || url.front() != '/')
        return std::nullopt; // another host, or no path
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string path;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '?' || url[i] == '#')
            break;
        // A percent without two hex digits after it is kept literally, so %2 at the end stays as
        // written.
        if (url[i] == '%' && i + 2 < url.size() && hex(url[i + 1]) >= 0 && hex(url[i + 2]) >= 0) {
            path += char(hex(url[i + 1]) * 16 + hex(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    // A decoded NUL, from %00, refuses the whole URL.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

std::vector<std::u16string> splitWindowsArguments(std::u16string_view parameters) {
    std::vector<std::u16string> args;
    std::size_t i = 0;
    const std::size_t n = parameters.size();
    while (true) {
        // Blanks before each argument are skipped; blanks only at the end add no argument.
        while (i < n && (parameters[i] == u' ' || parameters[i] == u'\t'))
            ++i;
        if (i >= n)
            return args;
        std::u16string current;
        bool quoted = false;
        while (i < n && (quoted || (parameters[i] != u' ' && parameters[i] != u'\t'))) {
            std::size_t backslashes = 0;
            // Backslashes are counted first, because their meaning depends on whether a quote
            // follows.
            while (i < n && parameters[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < n && parameters[i] == u'"') {
                // Before a quote, each pair of backslashes gives one; an odd one left escapes the
                // quote, so three backslashes and a quote give one backslash and a literal quote.
                current.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    current += u'"';
                    ++i;
                } else if (quoted && i + 1 < n && parameters[i + 1] == u'"') {
                    current += u'"'; // "" inside quotes stands for one quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                // Backslashes not followed by a quote are all kept, so a path such as C:\dir keeps
                // them.
                current.append(backslashes, u'\\');
                if (i < n && (quoted || (parameters[i] != u' ' && parameters[i] != u'\t')))
                    current += parameters[i++];
            }
        }
        // An argument made only of quotes, such as "", is still pushed, as an empty string.
        args.push_back(std::move(current));
    }
}

} // namespace shell
