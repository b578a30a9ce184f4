/*
 * Quotes a target the way a command line names it, and fills a ShellLink through its setters in a
 * fixed order. The first setter that returns a nonzero HRESULT throws ShellError, naming the call
 * and the code.
 */
#include "shell/shell_link.h"

#include "shell/special_folders.h"
#include "statement/text.h"

namespace shell {

// Example: a"b becomes "a""b", with one added quote per inner quote plus the outer pair.
std::u16string quotedForLink(const std::u16string& text) {
    std::u16string out = u"\"";
    for (const char16_t c : text) {
        out += c;
        if (c == u'"')
            out += u'"';
    }
    return out + u'"';
}

namespace {

[[noreturn]] void fail(const char16_t* call, long hresult, bool withText) {
    // The call's label, then the HRESULT from hresultDecimal; withText adds the system's text on a
    // second line.
    std::u16string message = call + hresultDecimal(hresult);
    if (withText)
        message += u'\n' + systemErrorText(hresult);
    throw ShellError(statement::toUtf8(message));
}

} // namespace

ShellLink& SetupShellLink(ShellLink& link, const std::u16string& target,
                          const std::u16string& arguments, const std::u16string& workingFolder,
                          const std::u16string& description) {
    // The setters run in order: path, arguments (skipped when empty, so the link gets no quoted
    // empty argument), working folder, then description. The first failure stops the rest.
    if (const long hr = link.SetPath(quotedForLink(target)); hr != 0)
        fail(u"SetPath Failed HRESULT=", hr, true);
    if (!arguments.empty())
        if (const long hr = link.SetArguments(quotedForLink(arguments)); hr != 0)
            fail(u"SetArguments Failed HRESULT=", hr, true);
    if (const long hr = link.SetWorkingDirectory(workingFolder); hr != 0)
        fail(u"SetWorkingDirectory Failed HRESULT=", hr, true);
    // The only call that fails with no system text, and its label has no "Failed".
    if (const long hr = link.SetDescription(description); hr != 0)
        fail(u"SetDescription HRESULT=", hr, false);
    return link;
}

} // namespace shell
