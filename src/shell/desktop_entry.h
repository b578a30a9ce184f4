// Desktop entry files (the freedesktop Desktop Entry format): the escaping of their values and
// of the Exec key, and the reading of the keys that say what an entry starts or points to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// A value of type string written into an entry: backslash, line breaks and tabs as escape
// sequences, a leading blank as "\s".
std::string escapeDesktopValue(std::string_view value);
std::string unescapeDesktopValue(std::string_view value);

// One argument of an Exec line: quoted when it holds a reserved character (then the double
// quote, backquote, dollar sign and backslash take a backslash), every "%" doubled. The result
// still needs escapeDesktopValue.
std::string quoteExecArgument(std::string_view argument);
// The arguments of an Exec line whose value has been unescaped; field codes ("%f") stay as
// they are and "%%" becomes "%". Nothing when the quoting is broken.
std::optional<std::vector<std::string>> splitExecLine(std::string_view exec);

// The keys of the [Desktop Entry] group that ResolveShortcut and the MIME cache read.
struct DesktopEntryKeys {
    std::string type;     // "Application", "Link", ...
    std::string exec;     // unescaped
    std::string url;      // unescaped
    std::string mimeType; // as written: types separated by ";"
    std::string name;     // Name[ja] where the entry has it, else Name; unescaped
    std::string icon;     // unescaped
    std::string tryExec;  // unescaped: a program that must be installed for the entry to count
    bool hidden = false;  // Hidden=true: the entry counts as deleted
};
// Reads `text` as a desktop entry; nothing when it has no [Desktop Entry] group.
std::optional<DesktopEntryKeys> readDesktopEntry(std::string_view text);

// The path of a "file:" address (file:///p or file://localhost/p, percent escapes decoded);
// nothing for any other address.
std::optional<std::string> localPathOfFileUrl(std::string_view url);

// Splits a command line's parameters as Windows does (CommandLineToArgvW): blanks separate,
// double quotes group, backslashes escape only the quotes they precede.
std::vector<std::u16string> splitWindowsArguments(std::u16string_view parameters);

} // namespace shell
