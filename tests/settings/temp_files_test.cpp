/*
 * Checks the temporary-file helpers: createTempFile makes empty, owner-only, uniquely named files
 * in the system temporary folder; renameNoReplace moves a file only onto a free name; and the wipe
 * functions overwrite a page's lines with question marks before removing it. The fixture points
 * the temporary-folder variable at a scratch folder, so every file made lands where the test can
 * see and remove it. Hard links act as witnesses: a second name keeps the file's content readable
 * after the wiped name is gone.
 */
#include "shell/file_reader.h"
#include "shell/files.h"
#include "shell/temp_files.h"

#include "../common/scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#ifndef _WIN32
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#endif

namespace fs = std::filesystem;

namespace {

class TempFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-temp");
        ASSERT_FALSE(m_dir.empty());
        // The variable the system's temporary folder comes from.
#ifdef _WIN32
        m_tmp = std::make_unique<testsupport::ScopedEnvironment>("TMP", m_dir.string());
#else
        m_tmp = std::make_unique<testsupport::ScopedEnvironment>("TMPDIR", m_dir.string());
#endif
    }
    // The environment override is dropped before the folder it names is removed.
    void TearDown() override {
        m_tmp.reset();
        fs::remove_all(m_dir);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_dir;
    std::unique_ptr<testsupport::ScopedEnvironment> m_tmp;
};

} // namespace

TEST_F(TempFilesTest, ANewTemporaryFileIsPrivateEmptyAndUnique) {
    const auto a = shell::createTempFile();
    const auto b = shell::createTempFile();
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    const fs::path pa = a->filesystem();
    EXPECT_EQ(pa.parent_path(), m_dir);
    // Names start with tmp and end in .tmp. The mode check masks the permission bits and expects
    // read and write for the owner only.
    EXPECT_EQ(pa.filename().string().substr(0, 3), "tmp");
    EXPECT_EQ(pa.extension(), ".tmp");
    EXPECT_EQ(fs::file_size(pa), 0u);
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(pa.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
}

TEST_F(TempFilesTest, RenamingNeverReplacesAnExistingFile) {
    const auto made = shell::createTempFile();
    ASSERT_TRUE(made);
    const shell::NativePath html = made->withExtension(u".html");
    EXPECT_EQ(html.filesystem().extension(), ".html");
    std::ofstream(html.filesystem()) << "someone else's";
    // The move must fail while the target exists, leaving its content. Once the target is removed,
    // the same move succeeds and the source name is gone.
    EXPECT_FALSE(shell::renameNoReplace(*made, html));
    EXPECT_EQ(read(html.filesystem()), "someone else's");
    fs::remove(html.filesystem());
    EXPECT_TRUE(shell::renameNoReplace(*made, html));
    EXPECT_FALSE(fs::exists(made->filesystem()));
    EXPECT_TRUE(fs::exists(html.filesystem()));
}

TEST(WipedLines, EveryLineBecomesQuestionMarksOfItsLength) {
    struct Case {
        std::u16string in, out;
    };
    // Each line becomes one question mark per UTF-16 code unit. Any line end, whether CR, LF or CR
    // LF, becomes CR LF, and a last line without one gains it.
    const Case cases[] = {
        {u"ab\r\n漢字\r\n\r\n", u"??\r\n??\r\n\r\n"},
        {u"a\nbc\rdef", u"?\r\n??\r\n???\r\n"},
        {u"𠮷x\r\n", u"???\r\n"}, // a surrogate pair is two code units
        {u"", u""},
        {u"\r\n\n", u"\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::wipedLines(c.in), c.out);
}

TEST_F(TempFilesTest, WipingOverwritesInTheFilesOwnEncodingThenDeletes) {
    const fs::path page = m_dir / "page.html";
    std::ofstream(page, std::ios::binary)
        << "\xEF\xBB\xBF<td>\xE6\x98\x8E\xE7\xB4\xB0</td>\r\n\r\nab\r\n";
    // A second name for the same file shows what the wipe left in it.
    const fs::path witness = m_dir / "witness";
    // The wipe must keep the byte order mark and write each line's question marks in UTF-8, one
    // per UTF-16 unit of the line rather than one per byte.
    fs::create_hard_link(page, witness);
    EXPECT_TRUE(shell::wipeAndDeleteFile(shell::NativePath::fromFilesystem(page)));
    EXPECT_FALSE(fs::exists(page));
    EXPECT_EQ(read(witness), "\xEF\xBB\xBF???????????\r\n\r\n??\r\n");
    // A file that is already gone counts as wiped and deleted.
    EXPECT_TRUE(shell::wipeAndDeleteFile(shell::NativePath::fromFilesystem(m_dir / "gone.html")));
}

#ifndef _WIN32
// A page whose lines cannot be overwritten (here: no room to write) is still deleted, and the
// caller learns that it was not wiped.
TEST_F(TempFilesTest, APageThatCannotBeOverwrittenIsDeletedAndSaysSo) {
    const fs::path page = m_dir / "page.html";
    std::ofstream(page, std::ios::binary) << "\xEF\xBB\xBF<td>secret</td>\r\n";
    const fs::path witness = m_dir / "witness";
    fs::create_hard_link(page, witness);

    rlimit old{};
    // A file-size limit of one byte makes every overwrite fail. SIGXFSZ is ignored so the write
    // returns an error instead of the signal ending the process. Both are restored before any
    // check.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 1;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const shell::WipeOutcome outcome = shell::wipeAndDelete(shell::NativePath::fromFilesystem(page));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(outcome.wiped);
    EXPECT_TRUE(outcome.removed);
    EXPECT_FALSE(fs::exists(page));
    // The witness still holds the original text, so the page was removed without being wiped.
    EXPECT_NE(read(witness).find("secret"), std::string::npos);
}
#endif

TEST_F(TempFilesTest, WipeOutcomes) {
    const fs::path page = m_dir / "page.html";
    std::ofstream(page, std::ios::binary) << "ab\r\n";
    const shell::WipeOutcome done = shell::wipeAndDelete(shell::NativePath::fromFilesystem(page));
    EXPECT_TRUE(done.wiped && done.removed);
    // A missing page reports both wiped and removed, while a folder in its place reports neither.
    const shell::WipeOutcome none = shell::wipeAndDelete(shell::NativePath::fromFilesystem(m_dir / "gone.html"));
    EXPECT_TRUE(none.wiped && none.removed);
    fs::create_directory(page);
    const shell::WipeOutcome folder = shell::wipeAndDelete(shell::NativePath::fromFilesystem(page));
    EXPECT_FALSE(folder.wiped || folder.removed);
}


TEST_F(TempFilesTest, WipingLeavesAFolderOrALinkInThePagesPlaceAlone) {
    const fs::path folder = m_dir / "page.html";
    fs::create_directory(folder);
    // A folder under the page's name is refused and left standing, and readFileBytes refuses it as
    // well.
    EXPECT_FALSE(shell::wipeAndDeleteFile(shell::NativePath::fromFilesystem(folder)));
    EXPECT_TRUE(fs::is_directory(folder));
    std::string bytes;
    EXPECT_FALSE(shell::readFileBytes(shell::NativePath::fromFilesystem(folder), bytes, 1024).ok());

#ifndef _WIN32 // symbolic links need a privilege on Windows
    const fs::path target = m_dir / "precious.txt";
    std::ofstream(target) << "keep me\r\n";
    const fs::path link = m_dir / "link.html";
    fs::create_symlink(target, link);
    // Wiping through a symbolic link must fail and leave the file it points at unchanged.
    EXPECT_FALSE(shell::wipeAndDeleteFile(shell::NativePath::fromFilesystem(link)));
    EXPECT_EQ(read(target), "keep me\r\n");
#endif
}
