#include "shell/files.h"
#include "shell/unfinished_files.h"
#include "shell/xdg/posix_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

UnfinishedFiles<char, PATH_MAX> g_unfinished;

extern "C" void removeUnfinishedFiles(int signal) {
    g_unfinished.removeAll([](const char* path) { ::unlink(path); });
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise(signal);
}

// Removes the unfinished files on the signals that stop a program, unless it handles or
// ignores them itself.
void watchStopSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
                continue;
            struct sigaction handler {};
            handler.sa_handler = removeUnfinishedFiles;
            sigemptyset(&handler.sa_mask);
            handler.sa_flags = SA_RESETHAND;
            ::sigaction(signal, &handler, nullptr);
        }
    });
}

int rememberUnfinished(const std::string& path) {
    watchStopSignals();
    return g_unfinished.remember(path);
}

void forgetUnfinished(int& slot) {
    g_unfinished.forget(slot);
}

} // namespace

NativePath executablePath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return NativePath("hoshizora");
    return NativePath(std::string(buffer, std::size_t(n)));
}

NativePath configurationFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return NativePath(xdg);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            home = pw->pw_dir;
    }
    return NativePath(home ? home : "/tmp") / u".config";
}

struct AtomicFileWriter::Impl {
    std::string target;
    std::string temp;
    int fd = -1;
    int unfinishedSlot = -1;
    bool ok = false;
    off_t started = 0;       // bytes sent on their way to the disk
    std::size_t waiting = 0; // bytes written after those
};

AtomicFileWriter::AtomicFileWriter(const NativePath& path) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.target = path.native();
    // A short new name beside the file: the target's name and a tail could pass the file
    // system's limit on a name's length.
    const std::string folder = path.folder().native();
    f.temp = (folder.empty() ? std::string() : folder + "/") + ".hz.XXXXXX";
    f.fd = ::mkstemp(f.temp.data());
    if (f.fd < 0)
        return;
    f.unfinishedSlot = rememberUnfinished(f.temp);
    // Keep the permissions of the file being replaced; a new settings file is private.
    struct stat st {};
    ::fchmod(f.fd, ::stat(f.target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    f.ok = true;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->fd >= 0) {
        ::close(m_impl->fd);
        ::unlink(m_impl->temp.c_str());
    }
    forgetUnfinished(m_impl->unfinishedSlot);
}

bool AtomicFileWriter::write(std::string_view bytes) {
    Impl& f = *m_impl;
    f.ok = f.ok && writeAll(f.fd, bytes);
#ifdef SYNC_FILE_RANGE_WRITE
    // A large file starts on its way to the disk while the rest is written, so that the flush
    // at the end has less to wait for.
    constexpr std::size_t Step = std::size_t(4) << 20;
    f.waiting += bytes.size();
    if (f.ok && f.waiting >= Step) {
        ::sync_file_range(f.fd, f.started, off_t(f.waiting), SYNC_FILE_RANGE_WRITE);
        f.started += off_t(f.waiting);
        f.waiting = 0;
    }
#endif
    return f.ok;
}

bool AtomicFileWriter::commit(const std::function<void()>& beforeRename) {
    Impl& f = *m_impl;
    if (f.fd < 0)
        return false;
    const bool written = f.ok && ::fsync(f.fd) == 0;
    const bool closed = ::close(f.fd) == 0;
    f.fd = -1;
    if (!closed || !written) {
        ::unlink(f.temp.c_str());
        return false;
    }
    if (beforeRename)
        beforeRename();
    const bool renamed = ::rename(f.temp.c_str(), f.target.c_str()) == 0;
    forgetUnfinished(f.unfinishedSlot);
    if (!renamed) {
        ::unlink(f.temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::size_t slash = f.target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : f.target.substr(0, slash + 1);
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace shell
