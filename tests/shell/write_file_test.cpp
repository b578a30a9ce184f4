// Safe writing: why a write failed, which paths name one file, and what a killed writer leaves.
#include "../common/scratch.h"

#include "shell/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using shell::WriteFailure;

namespace {

class WriteFileTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-write");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    shell::NativePath path(const std::string& name) const {
        return shell::NativePath::fromFilesystem(m_dir / name);
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path m_dir;
};

// Every reason the user is told, from the system's own error codes.
TEST(WriteFailureText, EachSystemErrorHasItsSentence) {
    struct Case {
        unsigned long code;
        WriteFailure failure;
        std::u16string text;
    };
    const std::u16string full = u"ディスクがいっぱいで書き込めません";
    const std::u16string readOnly = u"読み取り専用の場所なので書き込めません";
    const std::u16string noFolder = u"書き込み先のフォルダーがありません";
    const std::u16string folder = u"同じ名前のフォルダーがあるので書き込めません";
    const std::u16string denied = u"書き込む権限がありません";
    const Case cases[] = {
#ifdef _WIN32
        {ERROR_DISK_FULL, WriteFailure::DiskFull, full},
        {ERROR_HANDLE_DISK_FULL, WriteFailure::DiskFull, full},
        {ERROR_WRITE_PROTECT, WriteFailure::ReadOnly, readOnly},
        {ERROR_PATH_NOT_FOUND, WriteFailure::NoFolder, noFolder},
        {ERROR_DIRECTORY, WriteFailure::NoFolder, noFolder},
        {ERROR_ACCESS_DENIED, WriteFailure::NoPermission, denied},
        {ERROR_SHARING_VIOLATION, WriteFailure::Other, u""},
        {ERROR_SUCCESS, WriteFailure::None, u""},
#else
        {ENOSPC, WriteFailure::DiskFull, full},
        {EDQUOT, WriteFailure::DiskFull, full},
        {EROFS, WriteFailure::ReadOnly, readOnly},
        {ENOENT, WriteFailure::NoFolder, noFolder},
        {ENOTDIR, WriteFailure::NoFolder, noFolder},
        {EISDIR, WriteFailure::FolderInTheWay, folder},
        {EACCES, WriteFailure::NoPermission, denied},
        {EPERM, WriteFailure::NoPermission, denied},
        {EIO, WriteFailure::Other, u""},
        {0, WriteFailure::None, u""},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(shell::writeFailureOfSystemError(c.code), c.failure);
        EXPECT_EQ(shell::writeFailureText(c.failure), c.text);
        // The first line stays what it always was; the reason follows where there is one.
        EXPECT_EQ(shell::writeFailureMessage(c.failure),
                  c.text.empty() ? u"ファイルに書き込めません"
                                 : u"ファイルに書き込めません\n" + c.text);
    }
}

// The failures a test can make anywhere: the folder is missing, or a folder has the name.
TEST_F(WriteFileTest, AMissingFolderAndAFolderInTheWayAreToldApart) {
    fs::create_directory(m_dir / "taken.csv");
    std::ofstream(m_dir / "plain") << "a file";
    struct Case {
        const char* name;
        WriteFailure failure;
    } cases[] = {
        {"missing/out.csv", WriteFailure::NoFolder},
        {"plain/out.csv", WriteFailure::NoFolder}, // a file where the folder should be
        {"taken.csv", WriteFailure::FolderInTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::AtomicFileWriter file(path(c.name));
        file.write(std::string(100000, 'x'));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.failure(), c.failure);

        WriteFailure whole = WriteFailure::None;
        EXPECT_FALSE(shell::writeFileAtomically(path(c.name), "x", whole));
        EXPECT_EQ(whole, c.failure);
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"plain", "taken.csv"}));
    EXPECT_TRUE(fs::is_directory(m_dir / "taken.csv"));

    shell::AtomicFileWriter fine(path("fine.csv"));
    EXPECT_TRUE(fine.write("ok"));
    EXPECT_TRUE(fine.commit());
    EXPECT_EQ(fine.failure(), WriteFailure::None);
}

// However a path spells the file (a link, "..", a second hard link), it is the same file; a
// missing file is no file at all.
TEST_F(WriteFileTest, SameFileComparesTheFilesIdentity) {
    std::ofstream(m_dir / "v.csv") << "statement";
    std::ofstream(m_dir / "w.csv") << "statement";
    fs::create_directory(m_dir / "sub");
    fs::create_hard_link(m_dir / "v.csv", m_dir / "sub" / "hard.csv");
    bool links = true;
    std::error_code ec;
    fs::create_symlink(m_dir / "v.csv", m_dir / "link.csv", ec);
    if (ec)
        links = false; // Windows without the right to make links
    struct Case {
        std::string other;
        bool same;
    };
    std::vector<Case> cases = {
        {"v.csv", true},  {"sub/../v.csv", true}, {"./sub/hard.csv", true},
        {"w.csv", false}, {"missing.csv", false}, {"sub", false},
    };
    if (links)
        cases.push_back({"link.csv", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        EXPECT_EQ(shell::sameFile(path("v.csv"), path(c.other)), c.same);
        EXPECT_EQ(shell::sameFile(path(c.other), path("v.csv")), c.same);
        const shell::NativePath inputs[] = {path("w.csv"), path(c.other)};
        EXPECT_EQ(shell::writesOverInput(path("v.csv"), inputs), c.same);
    }
    EXPECT_FALSE(shell::sameFile(path("missing.csv"), path("missing.csv")));
}

// A temporary file of ours that a killed writer left (older than this process, held by no
// writer) goes at the next write into its folder; nothing else there is touched.
TEST_F(WriteFileTest, LeftoversOfKilledWritersGoAtTheNextWrite) {
#ifdef _WIN32
    const std::string left = "~hz0123abcd.tmp";
    const std::vector<std::string> kept = {"~hz0123abc.tmp", "~hz0123abcx.tmp", "x~hz0123abcd.tmp",
                                           "~hz0123abcd.tmp.csv", "a.csv"};
    const std::string folderLike = "~hz0000abcd.tmp";
#else
    const std::string left = ".hz.Ab12Cd";
    const std::vector<std::string> kept = {".hz.Ab12C", ".hz.Ab12Cde", ".hz.Ab-2Cd", "x.hz.Ab12Cd",
                                           "a.csv"};
    const std::string folderLike = ".hz.Folder";
#endif
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : kept) {
        std::ofstream(m_dir / name) << "someone's";
        fs::last_write_time(m_dir / name, anHourAgo);
    }
    std::ofstream(m_dir / left) << "half a file";
    fs::last_write_time(m_dir / left, anHourAgo);
    fs::create_directory(m_dir / folderLike);
    // Wine refuses a folder a new time; made now, it would stay for its age alone there.
    std::error_code folderTime;
    fs::last_write_time(m_dir / folderLike, anHourAgo, folderTime);
    // Made after this process started: it may be a writer's at work.
#ifdef _WIN32
    const std::string recent = "~hz99999999.tmp";
#else
    const std::string recent = ".hz.Recent";
#endif
    std::ofstream(m_dir / recent) << "being written";

    ASSERT_TRUE(shell::writeFileAtomically(path("out.csv"), "new"));
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({folderLike, recent, "out.csv"});
    EXPECT_EQ(entries(), expected);
}

#ifndef _WIN32
// A writer that holds its file is alive, however old the file: it stays.
TEST_F(WriteFileTest, AFileHeldByAWriterStays) {
    const fs::path held = m_dir / ".hz.Held00";
    std::ofstream(held) << "in use";
    fs::last_write_time(held, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(shell::writeFileAtomically(path("out.csv"), "new"));
    EXPECT_TRUE(fs::exists(held));
    ::close(fd);
    EXPECT_TRUE(shell::writeFileAtomically(path("out.csv"), "newer"));
    EXPECT_FALSE(fs::exists(held));
}

// A writer killed outright (SIGKILL: no handler runs) while it writes a large file, or once the
// file is flushed and about to be renamed, leaves no file; the next write leaves only its own.
TEST_F(WriteFileTest, AWriterKilledOutrightLeavesNothing) {
    struct Case {
        const char* name;
        int piecesBeforeKill; // -1: killed between the flush and the rename
    } cases[] = {{"after the first piece", 1}, {"after 40 MB", 40}, {"before the rename", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            shell::AtomicFileWriter file(path("big.csv"));
            const std::string piece(1 << 20, 'x');
            auto stop = [&] {
                const char byte = 1;
                (void)!::write(ready[1], &byte, 1);
                for (;;)
                    ::pause();
            };
            for (int i = 0; c.piecesBeforeKill < 0 ? i < 8 : true; ++i) {
                if (!file.write(piece))
                    ::_exit(2);
                if (i + 1 == c.piecesBeforeKill)
                    stop();
            }
            file.commit(stop);
            ::_exit(3);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer ended before it was stopped";
        ::close(ready[0]);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(entries(), std::set<std::string>{}) << "left by the killed writer";

        ASSERT_TRUE(shell::writeFileAtomically(path("big.csv"), "whole"));
        EXPECT_EQ(entries(), std::set<std::string>{"big.csv"});
        EXPECT_EQ(bytesOf(m_dir / "big.csv"), "whole");
        fs::remove(m_dir / "big.csv");
    }
}

// The failures that need the system's help: a full disk and a read-only file system (a small
// file system mounted in a private mount namespace, as root only) and a folder the user may not
// write to (as another user when the test runs as root). Each runs in a child process, whose
// exit code is the failure seen.
class WriteFailureOnTheSystem : public WriteFileTest {
protected:
    // Runs `body` in a child process; its result comes back as the exit code. -1 when the
    // child could not set itself up (the test is then skipped).
    template <typename Body> int inChild(Body body) {
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0)
            ::_exit(body());
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -2;
        return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
    }
    // A tmpfs of `kilobytes` on `folder`, seen by this process alone; false when not allowed.
    static bool mountPrivateTmpfs(const fs::path& folder, int kilobytes, bool readOnly) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("hoshizora-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        return !readOnly ||
               ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    int failureWriting(const shell::NativePath& target, std::size_t bytes) {
        shell::AtomicFileWriter file(target);
        const std::string piece(64 * 1024, 'x');
        for (std::size_t done = 0; done < bytes; done += piece.size())
            file.write(piece);
        if (file.commit())
            return 0;
        return int(file.failure()) + 10;
    }
};

TEST_F(WriteFailureOnTheSystem, AFullDiskSaysSo) {
    fs::create_directory(m_dir / "small");
    const int result = inChild([&] {
        if (!mountPrivateTmpfs(m_dir / "small", 256, false))
            return 255;
        const int outcome = failureWriting(path("small/out.csv"), std::size_t(4) << 20);
        // Nothing half-written is left on the full disk.
        return std::distance(fs::directory_iterator(m_dir / "small"), fs::directory_iterator()) == 0
                   ? outcome
                   : 1;
    });
    if (result == -1)
        GTEST_SKIP() << "no private mount allowed (not root)";
    EXPECT_EQ(result, int(WriteFailure::DiskFull) + 10);
}

TEST_F(WriteFailureOnTheSystem, AReadOnlyFileSystemSaysSo) {
    fs::create_directory(m_dir / "ro");
    const int result = inChild([&] {
        if (!mountPrivateTmpfs(m_dir / "ro", 256, true))
            return 255;
        return failureWriting(path("ro/out.csv"), 1000);
    });
    if (result == -1)
        GTEST_SKIP() << "no private mount allowed (not root)";
    EXPECT_EQ(result, int(WriteFailure::ReadOnly) + 10);
}

TEST_F(WriteFailureOnTheSystem, AFolderWithoutPermissionSaysSo) {
    fs::create_directory(m_dir / "closed");
    fs::permissions(m_dir / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(m_dir, fs::perms::others_exec, fs::perm_options::add);
    const int result = inChild([&] {
        // Root may write anywhere: the write is made as nobody.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 255;
        return failureWriting(path("closed/out.csv"), 1000);
    });
    fs::permissions(m_dir / "closed", fs::perms::owner_all);
    if (result == -1)
        GTEST_SKIP() << "cannot write as another user";
    EXPECT_EQ(result, int(WriteFailure::NoPermission) + 10);
}
#endif

} // namespace
