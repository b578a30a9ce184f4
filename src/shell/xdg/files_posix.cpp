#include "shell/files.h"
#include "shell/unfinished_files.h"
#include "shell/xdg/posix_io.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/file.h>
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

namespace {

WriteFailure failureOfErrno(int error) {
    switch (error) {
    case 0:
        return WriteFailure::None;
    case ENOSPC:
    case EDQUOT:
        return WriteFailure::DiskFull;
    case EROFS:
        return WriteFailure::ReadOnly;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::NoFolder;
    case EISDIR:
        return WriteFailure::FolderInTheWay;
    case EACCES:
    case EPERM:
        return WriteFailure::NoPermission;
    default:
        return WriteFailure::Other;
    }
}

constexpr std::string_view TempPrefix = ".hz.";
constexpr std::size_t TempTailLength = 6; // as mkstemp makes it: letters and digits

bool isOurTemporaryName(std::string_view name) {
    if (name.size() != TempPrefix.size() + TempTailLength || !name.starts_with(TempPrefix))
        return false;
    for (const char c : name.substr(TempPrefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

timespec realTimeNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

const timespec g_loaded = realTimeNow();

// When this process started, in real time: the kernel counts it in clock ticks since boot. A
// forked process has its own. The tick is coarse; the time given is never later than the start.
timespec processStart() {
    static std::mutex mutex;
    static pid_t known = 0;
    static timespec start{};
    const std::lock_guard lock(mutex);
    const pid_t self = ::getpid();
    if (known == self)
        return start;
    start = g_loaded;
    known = self;
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return start;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return start;
    const std::string_view stat(buffer, std::size_t(n));
    // The name in parentheses may hold spaces; the start is the 20th field after it.
    std::size_t at = stat.rfind(')');
    for (int field = 0; field < 20 && at != std::string_view::npos; ++field)
        at = stat.find(' ', at + 1);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (at == std::string_view::npos || ticksPerSecond <= 0 ||
        ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return start;
    buffer[n] = '\0';
    const unsigned long long ticks = std::strtoull(buffer + at + 1, nullptr, 10);
    const long double bootSeconds = (long double)boot.tv_sec + (long double)boot.tv_nsec / 1e9L;
    const long double age = bootSeconds - (long double)ticks / (long double)ticksPerSecond;
    const timespec now = realTimeNow();
    const long double started = (long double)now.tv_sec + (long double)now.tv_nsec / 1e9L - age;
    if (age >= 0 && started > 0) {
        start.tv_sec = time_t(started);
        start.tv_nsec = long((started - (long double)start.tv_sec) * 1e9L);
    }
    return start;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Removes the new files of writers that were killed before they finished (a kill leaves no
// chance to remove them): only our own pattern, only files older than this process and held
// by no writer (a writer keeps a lock on its file while it lives).
void removeLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const timespec start = processStart();
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurTemporaryName(entry->d_name))
            continue;
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && before(st.st_mtim, start) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A free name of our pattern in `folder`, for a file about to be linked there.
std::string temporaryName(const std::string& folder) {
    static std::atomic<unsigned long long> state{0};
    constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const timespec now = realTimeNow();
    unsigned long long x = state.fetch_add(0x9E3779B97F4A7C15ull) ^
                           (unsigned long long)now.tv_nsec ^ ((unsigned long long)::getpid() << 32);
    std::string name(TempPrefix);
    for (std::size_t i = 0; i < TempTailLength; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        name += Letters[x % (sizeof Letters - 1)];
    }
    return (folder.empty() ? std::string() : folder + "/") + name;
}

} // namespace

WriteFailure writeFailureOfSystemError(unsigned long code) {
    return failureOfErrno(int(code));
}

bool sameFile(const NativePath& path, const NativePath& other) {
    struct stat a {
    }, b{};
    return ::stat(path.native().c_str(), &a) == 0 && ::stat(other.native().c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct AtomicFileWriter::Impl {
    std::string target;
    std::string folder;
    std::string temp; // the new file's name; empty while it has none
    int fd = -1;
    bool unnamed = false; // made with O_TMPFILE: it has no name until it is linked in
    int unfinishedSlot = -1;
    bool ok = false;
    WriteFailure failure = WriteFailure::None;
    off_t started = 0;       // bytes sent on their way to the disk
    std::size_t waiting = 0; // bytes written after those

    bool fail(int error) {
        if (failure == WriteFailure::None)
            failure = failureOfErrno(error);
        ok = false;
        return false;
    }
    void removeTemp() {
        if (!temp.empty())
            ::unlink(temp.c_str());
        temp.clear();
    }
};

AtomicFileWriter::AtomicFileWriter(const NativePath& path) : m_impl(std::make_unique<Impl>()) {
    Impl& f = *m_impl;
    f.target = path.native();
    f.folder = path.folder().native();
    removeLeftovers(f.folder);
    // A folder of that name would only refuse the rename, after the whole file was written.
    struct stat st {};
    if (::lstat(f.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        f.fail(EISDIR);
        return;
    }
    // Unnamed where the file system can: nothing is left if the process dies on the way. The
    // name is given through /proc, so without /proc the file gets a name from the start.
    if (::access("/proc/self/fd", X_OK) == 0) {
        f.fd = ::open(f.folder.empty() ? "." : f.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                      0600);
        if (f.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            f.fail(errno);
            return;
        }
        f.unnamed = f.fd >= 0;
    }
    if (f.fd < 0) {
        // A short new name beside the file: the target's name and a tail could pass the file
        // system's limit on a name's length.
        f.temp = (f.folder.empty() ? std::string() : f.folder + "/") + std::string(TempPrefix) +
                 "XXXXXX";
        f.fd = ::mkostemp(f.temp.data(), O_CLOEXEC);
        if (f.fd < 0) {
            f.temp.clear();
            f.fail(errno);
            return;
        }
        f.unfinishedSlot = rememberUnfinished(f.temp);
    }
    // Held while the writer lives: a file no one holds is one a killed writer left.
    ::flock(f.fd, LOCK_EX | LOCK_NB);
    // Keep the permissions of the file being replaced; a new settings file is private.
    ::fchmod(f.fd, ::stat(f.target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    f.ok = true;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_impl->fd >= 0) {
        ::close(m_impl->fd);
        m_impl->removeTemp();
    }
    forgetUnfinished(m_impl->unfinishedSlot);
}

WriteFailure AtomicFileWriter::failure() const {
    return m_impl->failure;
}

bool AtomicFileWriter::write(std::string_view bytes) {
    Impl& f = *m_impl;
    if (!f.ok)
        return false;
    if (!writeAll(f.fd, bytes))
        return f.fail(errno);
#ifdef SYNC_FILE_RANGE_WRITE
    // A large file starts on its way to the disk while the rest is written, so that the flush
    // at the end has less to wait for.
    constexpr std::size_t Step = std::size_t(4) << 20;
    f.waiting += bytes.size();
    if (f.waiting >= Step) {
        ::sync_file_range(f.fd, f.started, off_t(f.waiting), SYNC_FILE_RANGE_WRITE);
        f.started += off_t(f.waiting);
        f.waiting = 0;
    }
#endif
    return true;
}

bool AtomicFileWriter::commit(const std::function<void()>& beforeRename) {
    Impl& f = *m_impl;
    if (f.fd < 0)
        return false;
    if (f.ok && ::fsync(f.fd) != 0)
        f.fail(errno);
    if (f.ok && beforeRename)
        beforeRename();
    // The unnamed file gets a name of our pattern only now, for the moment until the rename.
    if (f.ok && f.unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(f.fd);
        for (int attempt = 0; attempt < 100 && f.temp.empty(); ++attempt) {
            std::string name = temporaryName(f.folder);
            f.unfinishedSlot = rememberUnfinished(name);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                f.temp = std::move(name);
            } else {
                const int error = errno;
                forgetUnfinished(f.unfinishedSlot);
                if (error != EEXIST) {
                    f.fail(error);
                    break;
                }
            }
        }
        if (f.ok && f.temp.empty())
            f.fail(EEXIST);
    }
    if (::close(f.fd) != 0)
        f.fail(errno);
    f.fd = -1;
    if (f.ok && ::rename(f.temp.c_str(), f.target.c_str()) != 0)
        f.fail(errno);
    if (f.ok)
        f.temp.clear();
    f.removeTemp();
    forgetUnfinished(f.unfinishedSlot);
    if (!f.ok)
        return false;
    // Make the rename itself durable.
    if (const int dir =
            ::open(f.folder.empty() ? "." : f.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace shell
