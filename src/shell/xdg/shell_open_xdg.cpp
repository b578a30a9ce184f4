// Opening with the desktop through xdg-open; "Calc.exe" becomes the desktop's calculator.
#include "shell/xdg/open_posix.h"

#include "shell/xdg/mime_apps.h"

#include "statement/text.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace shell {

namespace {

constexpr const char* Calculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                       "xcalc"};

OpenResult failure(int code, std::u16string text) {
    return {false, code, std::move(text)};
}

// xdg-open's exit codes in the words of the system's messages.
OpenResult fromExitCode(int code) {
    switch (code) {
    case 0:
        return {};
    case 1:
        return failure(1, u"コマンド ラインの構文が正しくありません");
    case 2:
        return failure(2, u"指定されたファイルが見つかりません");
    case 3:
        return failure(3, u"必要なツールが見つかりません");
    case 4:
        return failure(4, u"開くアプリが見つからないか、起動してすぐに終了しました");
    default:
        return failure(code,
                       u"xdg-open が終了コード " + statement::toDecimal(code) + u" で終了しました");
    }
}

// The full path of the first executable file `name` in the folders of PATH, or "".
std::string findOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (true) {
        const std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        std::string candidate(folder.empty() ? "." : folder);
        candidate += '/';
        candidate += name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

// Starts `argv[0]` (searched in PATH) in a session of its own, so that the terminal's signals
// do not reach what the user opened. Returns the child's id, or -1 with `error` set.
pid_t spawn(const std::vector<std::string>& args, int& error) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#endif
    pid_t pid = -1;
    error = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

// A child that outlives the wait is collected by a thread of its own when it ends, so that it
// never stays behind as a zombie; no SIGCHLD handler is installed, nothing else is disturbed.
void reapWhenDone(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// An opener that outlives the wait is watched to its end: when it then fails, the late-failure
// handler of the call that started it hears of it.
void reportWhenFailed(pid_t pid, int watchMs, LateOpenFailureHandler handler) {
    if (!handler) {
        reapWhenDone(pid);
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    std::thread([pid, watchMs, started, handler = std::move(handler)] {
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r != pid)
            return; // collected elsewhere: nothing known
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const bool soon = elapsed.count() <= watchMs;
        if (WIFEXITED(status) && lateExitIsReported(WEXITSTATUS(status), soon))
            handler(fromExitCode(WEXITSTATUS(status)));
        else if (WIFSIGNALED(status) && soon)
            handler(fromExitCode(4));
    }).detach();
}

// Waits up to `limitMs` for `pid` to end. True with its status when it ended in time.
bool waitFor(pid_t pid, int limitMs, int& status) {
    long slept = 0;
    long step = 1;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR) {
            // Collected elsewhere (SIGCHLD ignored by the process): nothing to report.
            status = 0;
            return true;
        }
        if (slept >= limitMs)
            return false;
        const timespec pause{0, step * 1000000L};
        ::nanosleep(&pause, nullptr);
        slept += step;
        step = step < 20 ? step * 2 : 20;
    }
}

OpenResult startCalculator() {
    for (const char* name : Calculators) {
        const std::string path = findOnPath(name);
        if (path.empty())
            continue;
        int error = 0;
        const pid_t pid = spawn({path}, error);
        if (pid < 0)
            continue;
        reapWhenDone(pid);
        return {};
    }
    // "Calc.exe" means nothing here: the message names the programs that were looked for.
    std::u16string tried;
    for (const char* name : Calculators)
        tried += (tried.empty() ? u"" : u", ") + statement::fromUtf8(name);
    return failure(2, u"電卓が見つかりません（探したもの: " + tried + u"）");
}

} // namespace

bool lateExitIsReported(int code, bool soon) {
    // xdg-open's own verdicts on the request (bad syntax, not found, no tool) count whenever
    // they come. Any other failure counts only soon after the start: a browser that refuses to
    // start makes xdg-open try the others and give up; later, the code may be the browser's own
    // exit status after the user worked with it.
    return (code >= 1 && code <= 3) || (code != 0 && soon);
}

OpenResult openWithDesktop(const std::u16string& target, int waitMs, int watchMs) {
    if (sameIgnoringAsciiCase(target, u"Calc.exe"))
        return startCalculator();
    int error = 0;
    const pid_t pid = spawn({"xdg-open", statement::toUtf8(target)}, error);
    if (pid < 0)
        return error == ENOENT ? fromExitCode(3) : fromExitCode(4);
    int status = 0;
    if (!waitFor(pid, waitMs, status)) {
        reportWhenFailed(pid, watchMs, lateOpenFailureHandler());
        return {};
    }
    if (WIFEXITED(status))
        return fromExitCode(WEXITSTATUS(status));
    return fromExitCode(4);
}

bool sameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

OpenResult startProgram(const std::vector<std::string>& args) {
    if (args.empty() || args.front().empty())
        return fromExitCode(2);
    int error = 0;
    const pid_t pid = spawn(args, error);
    if (pid < 0)
        return error == ENOENT || error == EACCES ? fromExitCode(2) : fromExitCode(4);
    // The program was found and started; what it does next is its own affair.
    reapWhenDone(pid);
    return {};
}

OpenResult ShellOpen(const std::u16string& target) {
    return openWithDesktop(target, VerdictWaitMs);
}

bool isOwnDesktopId(const std::string& id) {
    return id == "hoshizora.desktop" || id.rfind(OwnSendToPrefix, 0) == 0;
}

std::vector<OtherProgram> otherProgramsForCsv() {
    std::vector<OtherProgram> programs;
    for (const MimeHandler& h : handlersOf(XdgFolders::fromEnvironment(), "text/csv"))
        if (!isOwnDesktopId(h.desktopId))
            programs.push_back({h.desktopId, statement::fromUtf8(h.name)});
    return programs;
}

OpenResult openWithProgram(const std::string& id, const NativePath& file) {
    for (const MimeHandler& h : handlersOf(XdgFolders::fromEnvironment(), "text/csv"))
        if (h.desktopId == id) {
            const std::vector<std::string> args = handlerArguments(h, file.native());
            return args.empty() ? fromExitCode(1) : startProgram(args);
        }
    return fromExitCode(3);
}

bool showOpenWithChooser(const NativePath&, void*) {
    return false;
}

} // namespace shell
