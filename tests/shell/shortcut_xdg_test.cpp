// Shortcuts on Linux: the shell folders, writing the program's desktop entries, and following
// a symbolic link, a desktop entry or a Windows .lnk to the file it names.
#include "statement_fixture.h"

#include "shell/desktop_services.h"
#include "shell/shell_link.h"
#include "shell/shortcut.h"
#include "shell/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using fixture::u16;
using fixture::u8;
namespace fs = std::filesystem;

namespace {

// A private home with its own XDG folders; the variables are put back afterwards.
class XdgHome : public testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the name of the folder it
    // created.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hoshizora-xdg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Each variable's old value, or nullopt when it was unset, is kept so that TearDown can
        // restore exactly the earlier state.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // HOME points at the private folder; the two XDG variables are unset so the folders fall
        // back to their defaults under HOME.
        setenv("HOME", m_dir.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    // Restores or unsets each saved variable, then removes the folder through an error_code, so a
    // failed removal cannot fail the test.
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const fs::path& file, const std::string& text) {
        // Missing parent folders are made first, so a test can write deep inside a fresh home; the
        // bytes go in as given.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string folder(int csidl) { return u8(shell::GetSpecialFolder(csidl)); }

    fs::path m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// ---- shell folders --------------------------------------------------------------------------

TEST_F(XdgHome, FoldersFollowTheXdgDefaults) {
    const std::string home = m_dir.string();
    // Every folder ends with a slash; the send-to folder lies inside the applications folder.
    EXPECT_EQ(folder(shell::FolderDesktop), home + "/Desktop/");
    EXPECT_EQ(folder(shell::FolderPrograms), home + "/.local/share/applications/");
    EXPECT_EQ(folder(shell::FolderStartup), home + "/.config/autostart/");
    EXPECT_EQ(folder(shell::FolderSendTo), home + "/.local/share/applications/hoshizora-sendto/");
}

TEST_F(XdgHome, FoldersFollowTheXdgVariablesAndUserDirs) {
    setenv("XDG_CONFIG_HOME", (m_dir / "conf").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    // user-dirs.dirs is read from under XDG_CONFIG_HOME; the comment line is skipped and $HOME in
    // an entry is expanded to the private home.
    write(m_dir / "conf/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                         "XDG_DOCUMENTS_DIR=\"$HOME/文書\"\n"
                                         "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    EXPECT_EQ(folder(shell::FolderDesktop), m_dir.string() + "/デスクトップ/");
    // Programs follows XDG_DATA_HOME and Startup follows XDG_CONFIG_HOME.
    EXPECT_EQ(folder(shell::FolderPrograms), m_dir.string() + "/data/applications/");
    EXPECT_EQ(folder(shell::FolderStartup), m_dir.string() + "/conf/autostart/");

    write(m_dir / "conf/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    // An absolute entry is used as it stands, with a trailing slash added.
    EXPECT_EQ(folder(shell::FolderDesktop), "/srv/desk/");
    // A relative entry or variable is ignored rather than taken relative to the current folder.
    write(m_dir / "conf/user-dirs.dirs", "XDG_DESKTOP_DIR=\"desk\"\n");
    EXPECT_EQ(folder(shell::FolderDesktop), m_dir.string() + "/Desktop/");
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative XDG_DATA_HOME falls back to the default under HOME.
    EXPECT_EQ(folder(shell::FolderPrograms), m_dir.string() + "/.local/share/applications/");
}

// A folder number without a mapping throws ShellError, whose message names the call and the
// HRESULT.
TEST_F(XdgHome, AnUnknownFolderRaisesTheShellsMessage) {
    try {
        shell::GetSpecialFolder(5);
        FAIL() << "no exception";
    } catch (const shell::ShellError& e) {
        EXPECT_STREQ(e.what(), "GetSpecialFolder Failed HRESULT=-2147024809");
    }
}

// ---- desktop entries written as shortcuts ------------------------------------------------------

// Fills and saves a link as the settings page does.
long saveLink(const std::string& file, const std::string& target = "/opt/My Apps/hoshizora") {
    // The target, an empty second text, the working folder that becomes Path= and the text that
    // becomes Comment=; Save returns 0 on success, otherwise an HRESULT.
    shell::ShellLink link;
    shell::SetupShellLink(link, u16(target), u"", u"/tmp/",
                          u"2025/03/01 09:15:07 Created by hoshizora V1.7");
    return link.Save(shell::NativePath::fromText(u16(file)));
}

TEST_F(XdgHome, ALinkIsAnExecutableDesktopEntryThatPassesTheFile) {
    const std::string file = folder(shell::FolderDesktop) + "ミナモリ.desktop";
    // The % and the double quotes in the target exercise the escaping of Exec.
    ASSERT_EQ(saveLink(file, "/opt/100% \"new\"/hoshizora"), 0);
    // Name= is the file name without .desktop; in Exec the path is quoted, % is doubled, each
    // double quote becomes backslash, backslash, quote (the quote's escape is itself escaped as
    // desktop entry strings require), and %f passes the file being opened.
    EXPECT_EQ(read(file), "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.5\n"
                          "Name=ミナモリ\n"
                          "Comment=2025/03/01 09:15:07 Created by hoshizora V1.7\n"
                          "Exec=\"/opt/100%% \\\\\"new\\\\\"/hoshizora\" %f\n"
                          "Path=/tmp/\n"
                          "Icon=hoshizora\n"
                          "Terminal=false\n"
                          "Categories=Office;Finance;\n");
    // The entry is made executable by its owner.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()),
                            fs::directory_iterator()),
              1);
}

TEST_F(XdgHome, TheSendToEntryIsOfferedForStatementFilesOnly) {
    // An entry saved into the send-to folder gets MimeType=text/csv and NoDisplay=true, so it is
    // offered only for CSV files and is not shown as an application.
    const std::string file = folder(shell::FolderSendTo) + "ミナモリ.desktop";
    ASSERT_EQ(saveLink(file), 0);
    const std::string text = read(file);
    EXPECT_NE(text.find("\nMimeType=text/csv;\nNoDisplay=true\n"), std::string::npos);
    // The send-to folder sits under applications, so reading through the Programs path gives back
    // the same file.
    EXPECT_EQ(read(folder(shell::FolderPrograms) + "hoshizora-sendto/ミナモリ.desktop"), text);
}

TEST_F(XdgHome, ALinkReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    const std::string startup = folder(shell::FolderStartup);
    fs::create_directories(startup);
    write(m_dir / "victim", "keep me\n");
    // One link points at an existing file that must stay untouched; the other points at a path
    // that does not exist and must not be created.
    fs::create_symlink(m_dir / "victim", startup + "ミナモリ.desktop");
    fs::create_symlink(m_dir / "nowhere", startup + "other.desktop");
    ASSERT_EQ(saveLink(startup + "ミナモリ.desktop"), 0);
    ASSERT_EQ(saveLink(startup + "other.desktop"), 0);
    // The victim keeps its text and nowhere never appears, so each Save put a new file in place of
    // the link instead of writing through it.
    EXPECT_EQ(read(m_dir / "victim"), "keep me\n");
    EXPECT_FALSE(fs::exists(m_dir / "nowhere"));
    EXPECT_FALSE(fs::is_symlink(startup + "ミナモリ.desktop"));
    EXPECT_FALSE(fs::is_symlink(startup + "other.desktop"));
    // The place of the dangling link now holds a real entry.
    EXPECT_NE(read(startup + "other.desktop").find("[Desktop Entry]"), std::string::npos);
}

// A path that Save must refuse, and the HRESULT it must return for it.
struct SaveFailure {
    const char* name;
    std::string file; // "~" stands for the private home
    long hresult;
};

class LinkSaveFailures : public XdgHome, public testing::WithParamInterface<SaveFailure> {};

TEST_P(LinkSaveFailures, GiveTheHresultOfTheWindowsError) {
    // Both obstacles are made for every case: a plain file where a folder is needed, and a folder
    // under the entry's name.
    write(m_dir / "plain", "a file where a folder should be\n");
    fs::create_directories(m_dir / "folder.desktop");
    std::string file = GetParam().file;
    // A leading ~ becomes the private home; relative and empty paths are passed as given.
    if (file.rfind("~", 0) == 0)
        file = m_dir.string() + file.substr(1);
    EXPECT_EQ(saveLink(file), GetParam().hresult);
}

// A relative path and an empty path give the same code; a parent that is a file and a name held by
// a folder each give a code of their own.
INSTANTIATE_TEST_SUITE_P(
    Paths, LinkSaveFailures,
    testing::Values(SaveFailure{"Relative", "ミナモリ.desktop", -2147024809},
                    SaveFailure{"Empty", "", -2147024809},
                    SaveFailure{"FolderIsAFile", "~/plain/ミナモリ.desktop", -2147024893},
                    SaveFailure{"NameIsAFolder", "~/folder.desktop", -2147024891}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty target makes SetPath fail; after a newline the message adds the system's text for the
// HRESULT.
TEST(SetupShellLink, ReportsTheFailedCallWithTheSystemsText) {
    shell::ShellLink link;
    try {
        shell::SetupShellLink(link, u"", u"", u"/tmp/", u"d");
        FAIL() << "no exception";
    } catch (const shell::ShellError& e) {
        EXPECT_STREQ(e.what(), "SetPath Failed HRESULT=-2147024809\nパラメーターが間違っています");
    }
}

// ---- following shortcuts ----------------------------------------------------------------------

TEST_F(XdgHome, SymbolicLinksAndEntriesLeadToTheirTargets) {
    // The name has a space and non-ASCII letters; the file URL below spells it percent-encoded,
    // and resolving must decode it back to this path.
    const fs::path target = m_dir / "明細 2024.csv";
    write(target, "x");
    fs::create_directories(m_dir / "links");
    fs::create_symlink(target, m_dir / "links/abs.csv");
    // A relative link is taken from the link's own folder, not from the current folder.
    fs::create_symlink("../明細 2024.csv", m_dir / "links/rel");
    fs::create_symlink("../missing.csv", m_dir / "links/dangling.csv");
    write(m_dir / "links/link.desktop", "[Desktop Entry]\nType=Link\nName=x\nURL=file://" +
                                            m_dir.string() + "/%E6%98%8E%E7%B4%B0%202024.csv\n");
    write(m_dir / "links/app.desktop",
          "[Desktop Entry]\nType=Application\nExec=hoshizora %f \"" + target.string() + "\"\n");
    write(m_dir / "links/own.desktop", "[Desktop Entry]\nType=Application\nExec=hoshizora %f\n");
    write(m_dir / "links/dir.desktop", "[Desktop Entry]\nType=Directory\n");

    auto resolve = [&](const char* name) {
        return shell::ResolveShortcut(shell::NativePath((m_dir / "links" / name).string())).native();
    };
    EXPECT_EQ(resolve("abs.csv"), target.string());
    EXPECT_EQ(resolve("rel"), target.string());
    // A dangling link still gives its target, joined to the link's folder without removing the
    // "..".
    EXPECT_EQ(resolve("dangling.csv"), (m_dir / "links/../missing.csv").string());
    EXPECT_EQ(resolve("link.desktop"), target.string());
    // In an application entry, the quoted argument after the program and %f is the target, with
    // its quotes removed.
    EXPECT_EQ(resolve("app.desktop"), target.string());
    // Nothing to follow: the path comes back as it was.
    for (const char* name : {"own.desktop", "dir.desktop", "nothing.csv"})
        EXPECT_EQ(resolve(name), (m_dir / "links" / name).string()) << name;
    // A plain file resolves to itself.
    EXPECT_EQ(shell::ResolveShortcut(shell::NativePath(target.string())).native(), target.string());
    // A link copied from Windows names the Windows path of its target.
    EXPECT_EQ(shell::ResolveShortcut(shell::NativePath(HOSHIZORA_TEST_DATA "/shortcuts/wine-statement.lnk")).text(),
              u"C:\\users\\root\\Temp\\明細 2024.csv");
    // An empty path resolves to an empty path.
    EXPECT_EQ(shell::ResolveShortcut(shell::NativePath()), shell::NativePath());
}

} // namespace

namespace {

// ---- the trash ----------------------------------------------------------------------------------

TEST_F(XdgHome, TheTrashKeepsTheFileAndWhereItCameFrom) {
    // A folder with a space and a name with non-ASCII letters exercise the escaping in the trash
    // info.
    const fs::path file = m_dir / "a b" / "ミナモリ.desktop";
    write(file, "one");
    ASSERT_EQ(shell::moveToRecycleBin(shell::NativePath(file.string())), shell::DeleteResult::Deleted);
    write(file, "two");
    // A second file of the same name does not overwrite the first in the trash: it is stored with
    // the suffix .2.
    ASSERT_EQ(shell::moveToRecycleBin(shell::NativePath(file.string())), shell::DeleteResult::Deleted);
    const fs::path trash = m_dir / ".local/share/Trash";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read(trash / "files/ミナモリ.desktop"), "one");
    EXPECT_EQ(read(trash / "files/ミナモリ.desktop.2"), "two");
    const std::string info = read(trash / "info/ミナモリ.desktop.trashinfo");
    // The info file starts with the original absolute path, its space and each non-ASCII byte
    // percent-encoded, then the deletion date; rfind at 0 checks only this prefix because the date
    // changes.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + m_dir.string() +
                             "/a%20b/%E3%83%9F%E3%83%8A%E3%83%A2%E3%83%AA.desktop\nDeletionDate=",
                         0),
              0u)
        << info;
}

// A statement named by a Japanese Windows system: code page 932 bytes, no UTF-8.
TEST_F(XdgHome, AFileNamedInAnyBytesGoesToTheTrashByThoseBytes) {
    // Bytes that are not UTF-8 keep their exact form in the trashed name and are percent-encoded
    // one by one in the info's Path.
    const std::string name = "\x96\xBE\x8D\xD7.csv";
    write(m_dir / name, "statement");
    ASSERT_EQ(shell::moveToRecycleBin(shell::NativePath((m_dir / name).string())), shell::DeleteResult::Deleted);
    const fs::path trash = m_dir / ".local/share/Trash";
    EXPECT_FALSE(fs::exists(m_dir / name));
    EXPECT_EQ(read(trash / "files" / name), "statement");
    EXPECT_NE(read(trash / "info" / (name + ".trashinfo")).find("/%96%BE%8D%D7.csv\n"), std::string::npos);
}

TEST_F(XdgHome, OnlyAFileGoesAndALinkGoesWithoutItsTarget) {
    write(m_dir / "target", "kept");
    fs::create_symlink(m_dir / "target", m_dir / "link");
    fs::create_symlink(m_dir / "missing", m_dir / "dangling");
    fs::create_directories(m_dir / "folder");
    // An empty path, a missing file, a dangling link and a folder each report Deleted, yet none of
    // them moves, and no files folder is ever made.
    for (const std::string name : {"", "nothing", "dangling", "folder"})
        EXPECT_EQ(shell::moveToRecycleBin(name.empty() ? shell::NativePath() : shell::NativePath((m_dir / name).string())),
                  shell::DeleteResult::Deleted)
            << name;
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling"));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder"));
    EXPECT_FALSE(fs::exists(m_dir / ".local/share/Trash/files"));
    // A link to a file goes to the trash by itself; its target keeps its content.
    ASSERT_EQ(shell::moveToRecycleBin(shell::NativePath((m_dir / "link").string())),
              shell::DeleteResult::Deleted);
    EXPECT_FALSE(fs::is_symlink(m_dir / "link"));
    EXPECT_EQ(read(m_dir / "target"), "kept");
}

TEST_F(XdgHome, WithoutATrashTheFileStays) {
    // A plain file where the data folder should be leaves no place for a trash, so the move
    // reports Failed and the file stays.
    write(m_dir / "data", "a file where the data folder should be");
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    write(m_dir / "x.desktop", "x");
    EXPECT_EQ(shell::moveToRecycleBin(shell::NativePath((m_dir / "x.desktop").string())),
              shell::DeleteResult::Failed);
    EXPECT_EQ(read(m_dir / "x.desktop"), "x");
}

} // namespace
