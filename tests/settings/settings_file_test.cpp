/*
 * Checks how settings files are read and saved on disk: which text encoding a file is found in and
 * written back in, saves that replace the file in one step, setting aside files over the size
 * limit, and where the settings path lies on each platform. Each fixture test gets its own scratch
 * folder and builds names in it with path(). put writes raw bytes and bytesOf reads them back, so
 * every check compares exact bytes. readIniFile returns a StoredIni whose ini and encoding are
 * passed straight to saveIniFile, so a read followed by a save can be checked for what it changes.
 */
#include "shell/file_reader.h"
#include "shell/files.h"
#include "shell/settings_file.h"

#include "../common/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    // A failed ASSERT here stops the test before its body runs, so no test goes on to write with
    // an empty folder name.
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-settings");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    shell::NativePath path(const char* name) const { return shell::NativePath::fromFilesystem(m_dir / name); }
    // Reads at most MaxTextFileSize bytes. A failed read is recorded against the test but still
    // returns what was read, so the comparison that follows fails too.
    static std::string bytesOf(const shell::NativePath& p) {
        std::string bytes;
        EXPECT_TRUE(shell::readFileBytes(p, bytes, shell::MaxTextFileSize).ok());
        return bytes;
    }
    // Binary mode writes the bytes as given, with no newline translation. The temporary stream is
    // closed at the end of the statement, before the next step reads the file.
    static void put(const shell::NativePath& p, std::string_view bytes) {
        std::ofstream(p.filesystem(), std::ios::binary) << bytes;
    }

    fs::path m_dir;
};

} // namespace

// The expected bytes start straight with the section header, with no byte order mark. Each line
// ends in CR LF and the section closes with a blank line.
TEST_F(SettingsFileTest, ANewFileIsWrittenInCodePage932WithoutAByteOrderMark) {
    settings::IniFile ini;
    ini.writeString(u"OPTION", u"LastOpenFileName", u"/home/利用者/明細.csv");
    ASSERT_TRUE(shell::saveIniFile(path("a.ini"), ini, settings::IniEncoding::Ansi));
    EXPECT_EQ(bytesOf(path("a.ini")),
              "[OPTION]\r\nLastOpenFileName=/home/\x97\x98\x97\x70\x8E\xD2/\x96\xBE\x8D\xD7.csv"
              "\r\n\r\n");
}

TEST_F(SettingsFileTest, AnAnsiValueKeepsItsBytesFromOneSaveToTheNext) {
    // Bytes outside Shift_JIS that the code page still maps, in a name from another system.
    const std::string name = "/tmp/\x80\xA0\xFD\xFE\xFF\x96\xBE\x8D\xD7.csv";
    put(path("a.ini"), "[OPTION]\r\nLastOpenFileName=" + name + "\r\n\r\n");
    // Two rounds of read and save, each checked against the original bytes, so a change made by
    // the first save and carried through the second would show.
    for (int save = 0; save < 2; ++save) {
        const shell::StoredIni stored = shell::readIniFile(path("a.ini"));
        ASSERT_TRUE(shell::saveIniFile(path("a.ini"), stored.ini, stored.encoding));
        EXPECT_EQ(bytesOf(path("a.ini")), "[OPTION]\r\nLastOpenFileName=" + name + "\r\n\r\n");
    }
}

TEST_F(SettingsFileTest, AUtf8ValueWithInvalidBytesIsStableFromTheFirstSave) {
    // Found by fuzz/ini_fuzz: an encoded surrogate in a UTF-8 file changed at every save.
    put(path("a.ini"), "\xEF\xBB\xBF[OPTION]\r\nLastOpenFileName=/tmp/\xED\xA0\x80\xC0\xAF.csv\r\n");
    std::u16string first;
    // Every read is compared with the first read rather than with the bytes on disk. The first
    // read already turns the invalid sequences into replacement characters, so only the value from
    // then on must stay put.
    for (int save = 0; save < 3; ++save) {
        const shell::StoredIni stored = shell::readIniFile(path("a.ini"));
        const std::u16string value = stored.ini.readString(u"OPTION", u"LastOpenFileName", u"");
        if (save == 0)
            first = value;
        EXPECT_EQ(value, first) << "save " << save;
        ASSERT_TRUE(shell::saveIniFile(path("a.ini"), stored.ini, stored.encoding));
    }
    EXPECT_EQ(first, u"/tmp/\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD.csv");
}

TEST_F(SettingsFileTest, AnExistingFileKeepsItsEncoding) {
    // Each row is a file name, its starting bytes and the encoding the read must report. The
    // UTF-16 row gives its length, 12, because otherwise the first embedded zero byte would end
    // the literal.
    for (const auto& [name, bytes, encoding] :
         {std::tuple{"utf8.ini", std::string("\xEF\xBB\xBF[OPTION]\r\nCaption1=0\r\n"),
                     settings::IniEncoding::Utf8},
          std::tuple{"utf16.ini", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0", 12),
                     settings::IniEncoding::Utf16LE},
          std::tuple{"ansi.ini", std::string("[OPTION]\r\nCaption1=0\r\n"),
                     settings::IniEncoding::Ansi}}) {
        SCOPED_TRACE(name);
        put(path(name), bytes);
        shell::StoredIni stored = shell::readIniFile(path(name));
        EXPECT_TRUE(stored.existed);
        EXPECT_EQ(stored.encoding, encoding);
        // Clearing before writing means that a saved file still holding OPTION would show the save
        // merged into the old text instead of replacing it; the loop's last check rules that out.
        stored.ini.clear();
        stored.ini.writeString(u"PROGRAM", u"Name", u"明細");
        ASSERT_TRUE(shell::saveIniFile(path(name), stored.ini, stored.encoding));
        const shell::StoredIni again = shell::readIniFile(path(name));
        EXPECT_EQ(again.encoding, encoding);
        EXPECT_EQ(again.ini.readString(u"PROGRAM", u"Name", u""), u"明細");
        EXPECT_FALSE(again.ini.hasSection(u"OPTION"));
    }
}

TEST_F(SettingsFileTest, UnicodeFileIsReadWithItsOwnEncoding) {
    put(path("u.ini"), "\xEF\xBB\xBF[OPTION]\r\nLastOpenFileName=/tmp/\xE6\x98\x8E\xE7\xB4\xB0.csv\r\n");
    // The lookup uses lower-case section and key names against an upper-case file, so the match
    // ignores case.
    EXPECT_EQ(shell::readIniFile(path("u.ini")).ini.readString(u"option", u"lastopenfilename", u""),
              u"/tmp/明細.csv");
}

TEST_F(SettingsFileTest, AMissingFileReadsAsEmpty) {
    // A missing file is not an error: it reports existed as false, the Ansi encoding a new file
    // gets, and no sections.
    const shell::StoredIni stored = shell::readIniFile(path("none.ini"));
    EXPECT_FALSE(stored.existed);
    EXPECT_EQ(stored.encoding, settings::IniEncoding::Ansi);
    EXPECT_TRUE(stored.ini.sectionNames().empty());
}

#ifndef _WIN32
TEST_F(SettingsFileTest, ASaveKilledBeforeTheRenameLeavesTheOldFileWhole) {
    const shell::NativePath target = path("s.ini");
    put(target, "[OPTION]\r\nCaption1=1\r\n\r\n");
    // One mebibyte, far longer than the old file, so a save that had started writing over the file
    // in place would leave it changed.
    const std::string bigger(1 << 20, 'x');
    // The save runs in a forked child whose callback ends it with status 3 before the rename. The
    // parent then sees the file as a killed save would leave it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit ends the child at once, without exit handlers or a return into the test framework.
        // A status of 0 would mean the callback never ran.
        shell::writeFileAtomically(target, bigger, [] { ::_exit(3); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the save did not stop where the test stopped it";
    EXPECT_EQ(bytesOf(target), "[OPTION]\r\nCaption1=1\r\n\r\n");

    // A later save in the parent must still succeed over whatever the killed child left behind.
    ASSERT_TRUE(shell::writeFileAtomically(target, "new"));
    EXPECT_EQ(bytesOf(target), "new");
}
#endif

// The file systems in use take names of up to 255 bytes (UTF-16 units on Windows); the new file
// made on the way must not need more than the name being written.
TEST_F(SettingsFileTest, ANameNearTheLengthLimitIsWrittenAndReplaced) {
    for (const std::size_t length : {250u, 255u}) {
        SCOPED_TRACE(length);
        // With the four-byte extension, the whole name is exactly length bytes: 255 gives 251 'n'
        // followed by ".csv".
        const shell::NativePath target = path((std::string(length - 4, 'n') + ".csv").c_str());
        ASSERT_TRUE(shell::writeFileAtomically(target, "first"));
        ASSERT_TRUE(shell::writeFileAtomically(target, "second"));
        EXPECT_EQ(bytesOf(target), "second");
        // Nothing else is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
        // Removing the target empties the folder again, so the count of one holds for the next
        // length too.
        fs::remove(target.filesystem());
    }
}

TEST_F(SettingsFileTest, ASaveIntoAMissingFolderFailsAndCreatesNothing) {
    const shell::NativePath target = path("missing/s.ini");
    // The save fails without making the missing parent folder.
    EXPECT_FALSE(shell::writeFileAtomically(target, "x"));
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
    // createFolderOf makes every missing folder above the file, two levels here.
    ASSERT_TRUE(shell::createFolderOf(path("deep/er/s.ini")));
    EXPECT_TRUE(fs::is_directory(m_dir / "deep/er"));
}

#ifdef _WIN32
// The roaming application-data folder, which Windows also names in %APPDATA%.
TEST_F(SettingsFileTest, SettingsPathLiesInTheRoamingApplicationDataFolder) {
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    // The settings path is built from the executable's base name. That name is checked first, so a
    // wrong name fails here rather than in the path comparison.
    EXPECT_EQ(shell::baseNameWithoutExtension(shell::executablePath()), u"settings_tests");
    EXPECT_EQ(shell::SettingsFilePath(u"Velmora"),
              shell::NativePath::fromFilesystem(fs::path(appData) / "Velmora\\settings_tests\\settings_tests.ini"));
    const std::u16string exe = shell::executablePath().text();
    ASSERT_EQ(exe.substr(exe.size() - 4), u".exe");
    // The fallback swaps the .exe extension for .ini, beside the executable.
    EXPECT_EQ(shell::fallbackSettingsFilePath().text(), exe.substr(0, exe.size() - 4) + u".ini");
}
#else
TEST_F(SettingsFileTest, SettingsPathFollowsTheConfigurationFolderAndTheExecutableName) {
    // Points the configuration folder at the scratch folder so the expected path is known.
    const testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", m_dir.string());
    const std::u16string base = shell::baseNameWithoutExtension(shell::executablePath());
    EXPECT_EQ(base, u"settings_tests");
    EXPECT_EQ(shell::SettingsFilePath(u"Velmora"),
              shell::NativePath::fromFilesystem(m_dir / "Velmora/settings_tests/settings_tests.ini"));
    // Away from Windows, the fallback appends .ini to the whole executable path, with no extension
    // removed.
    EXPECT_EQ(shell::fallbackSettingsFilePath().text(), shell::executablePath().text() + u".ini");
}
#endif


TEST(PathPieces, JoinAndBaseName) {
    const auto joined = [](std::u16string_view folder, std::u16string_view name) {
        // Joins through NativePath's operator/ and returns the text, so each check sees the exact
        // separators.
        return (shell::NativePath::fromText(folder) / name).text();
    };
#ifdef _WIN32
    EXPECT_EQ(joined(u"C:\\a", u"b"), u"C:\\a\\b");
    // A folder already ending in a separator gets no second one, and on Windows a forward slash is
    // kept as given.
    EXPECT_EQ(joined(u"C:\\a\\", u"b"), u"C:\\a\\b");
    EXPECT_EQ(joined(u"C:/a/", u"b"), u"C:/a/b");
#else
    EXPECT_EQ(joined(u"/a", u"b"), u"/a/b");
    EXPECT_EQ(joined(u"/a/", u"b"), u"/a/b");
#endif
    EXPECT_EQ(shell::baseNameWithoutExtension(shell::NativePath::fromText(u"/x/Hoshizora.exe")), u"Hoshizora");
    EXPECT_EQ(shell::baseNameWithoutExtension(shell::NativePath::fromText(u"/x/hoshizora")), u"hoshizora");
    // Only the last extension is removed, and a name without one comes back whole.
    EXPECT_EQ(shell::baseNameWithoutExtension(shell::NativePath::fromText(u"/x/my.app.exe")), u"my.app");
}

TEST_F(SettingsFileTest, AFileTooLargeToBeOursIsSetAsideUnread) {
    const std::string keys = "[OPTION]\r\nCaption1=0\r\n";
    struct Case {
        const char* what;
        std::size_t size;
        bool oversized;
    } cases[] = {
        {"at the limit", std::size_t(shell::SettingsFileLimit), false},
        {"one byte more", std::size_t(shell::SettingsFileLimit) + 1, true},
        {"junk of ten times the limit", std::size_t(shell::SettingsFileLimit) * 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys first, then comment lines up to the size.
        std::string bytes = keys;
        // Appends comment lines of up to 80 semicolons plus CR LF. The last line can pass the size
        // by its line end, which resize then cuts: with 5 bytes left, 7 are added and 2 cut.
        while (bytes.size() < c.size)
            bytes += std::string(std::min<std::size_t>(c.size - bytes.size(), 80), ';') + "\r\n";
        bytes.resize(c.size);
        put(path("s.ini"), bytes);
        // An older set-aside file is there beforehand. Checking it shows that an oversized file
        // replaces it and any other file leaves it alone.
        put(path("s.ini.bad"), "an older one");
        const shell::StoredIni stored = shell::readIniFile(path("s.ini"));
        EXPECT_TRUE(stored.existed);
        // At exactly SettingsFileLimit the file is read. One byte more and it is moved aside
        // unread: s.ini is gone, its bytes are in s.ini.bad and OPTION is not read.
        EXPECT_EQ(stored.oversized, c.oversized);
        EXPECT_EQ(stored.setAside, c.oversized);
        EXPECT_EQ(stored.ini.hasSection(u"OPTION"), !c.oversized);
        EXPECT_EQ(fs::exists(m_dir / "s.ini"), !c.oversized);
        EXPECT_EQ(bytesOf(path("s.ini.bad")), c.oversized ? bytes : "an older one");
        // The set-aside name is the settings name with .bad appended.
        EXPECT_EQ(shell::setAsidePath(path("s.ini")), path("s.ini.bad"));
        fs::remove(m_dir / "s.ini");
        fs::remove(m_dir / "s.ini.bad");
    }
}

TEST_F(SettingsFileTest, TheEncodingAloneIsReadFromTheByteOrderMark) {
    // The encoding comes from the first bytes alone. FE FF with nothing after it still reads as
    // UTF-16 big-endian, and a file without a mark, whether 3 MiB or empty, reads as Ansi.
    for (const auto& [bytes, encoding] :
         {std::pair{std::string("\xEF\xBB\xBF[A]\r\n"), settings::IniEncoding::Utf8},
          std::pair{std::string("\xFF\xFE[\0", 4), settings::IniEncoding::Utf16LE},
          std::pair{std::string("\xFE\xFF"), settings::IniEncoding::Utf16BE},
          std::pair{std::string("[A]\r\n") + std::string(3 * 1024 * 1024, ';'),
                    settings::IniEncoding::Ansi},
          std::pair{std::string(), settings::IniEncoding::Ansi}}) {
        put(path("e.ini"), bytes);
        EXPECT_EQ(shell::readIniEncoding(path("e.ini")), encoding) << bytes.substr(0, 8);
        // The file must come back byte for byte after the encoding is checked.
        EXPECT_EQ(bytesOf(path("e.ini")), bytes) << "only read";
    }
    // A missing file gives Ansi too, the encoding a new file would be written in.
    EXPECT_EQ(shell::readIniEncoding(path("none.ini")), settings::IniEncoding::Ansi);
}
