// The help search: the executable's folder first, then each folder above it up to the root.
#include "support/help_search.h"

#include "statement/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;

// findHelpFile asks the given predicate about the program's stem with each extension, first in the
// program's folder and then in each parent up to the root; with no match it returns an empty
// optional, here after four tries.
TEST(HelpSearch, TriesEveryFolderUpToTheRootInOrder) {
    std::vector<std::string> tried;
    const auto found = support::findHelpFile(fs::path("/opt/tools/app/hoshizora"), {u".chm"},
                                             [&](const fs::path& p) {
                                                 tried.push_back(p.generic_string());
                                                 return false;
                                             });
    EXPECT_FALSE(found);
    EXPECT_EQ(tried,
              (std::vector<std::string>{"/opt/tools/app/hoshizora.chm", "/opt/tools/hoshizora.chm",
                                        "/opt/hoshizora.chm", "/hoshizora.chm"}));
}

TEST(HelpSearch, ExtensionsInTheirOrderWithinEachFolder) {
    std::vector<std::string> tried;
    // Within one folder the extensions are tried in the order given before moving up; the
    // program's own .exe does not stay in the name.
    support::findHelpFile(fs::path("/a/hoshizora.exe"), {u".html", u".chm"},
                          [&](const fs::path& p) {
                              tried.push_back(p.generic_string());
                              return false;
                          });
    EXPECT_EQ(tried, (std::vector<std::string>{"/a/hoshizora.html", "/a/hoshizora.chm",
                                               "/hoshizora.html", "/hoshizora.chm"}));
}

TEST(HelpSearch, AnInstalledProgramFindsItsPrefixsDocumentsFolder) {
    std::vector<std::string> tried;
    // The optional last argument is a relative documents folder, tried under each folder right
    // after the folder itself, so a search from lib reaches the documents folder of the prefix
    // above; the search stops at the first path the predicate accepts.
    const auto found = support::findHelpFile(
        fs::path("/usr/lib/hoshizora/hoshizora"), {u".chm", u".html"},
        [&](const fs::path& p) {
            tried.push_back(p.generic_string());
            return p.generic_string() == "/usr/share/doc/hoshizora/hoshizora.html";
        },
        fs::path("share/doc/hoshizora"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->generic_string(), "/usr/share/doc/hoshizora/hoshizora.html");
    // Each folder first, then its documents folder; the nearest wins.
    EXPECT_EQ(tried, (std::vector<std::string>{
                         "/usr/lib/hoshizora/hoshizora.chm",
                         "/usr/lib/hoshizora/hoshizora.html",
                         "/usr/lib/hoshizora/share/doc/hoshizora/hoshizora.chm",
                         "/usr/lib/hoshizora/share/doc/hoshizora/hoshizora.html",
                         "/usr/lib/hoshizora.chm",
                         "/usr/lib/hoshizora.html",
                         "/usr/lib/share/doc/hoshizora/hoshizora.chm",
                         "/usr/lib/share/doc/hoshizora/hoshizora.html",
                         "/usr/hoshizora.chm",
                         "/usr/hoshizora.html",
                         "/usr/share/doc/hoshizora/hoshizora.chm",
                         "/usr/share/doc/hoshizora/hoshizora.html",
                     }));
}

TEST(HelpSearch, NameAndNotFoundMessage) {
    // helpFileName keeps the stem's case and gives it .chm, in place of .exe when there is one.
    EXPECT_EQ(support::helpFileName(fs::path("/x/Hoshizora.exe")), fs::path("Hoshizora.chm"));
    EXPECT_EQ(support::helpFileName(fs::path("/x/hoshizora")), fs::path("hoshizora.chm"));
    EXPECT_EQ(statement::toUtf8(support::helpFileNotFoundText(u"hoshizora.chm")),
              "HelpFile Not Found.\n\nhoshizora.chm");
}

TEST(HelpSearch, DoubleQuotedDoublesInnerQuotes) {
    // doubleQuoted wraps the text in quotes and doubles each quote inside it; backslashes and
    // spaces pass unchanged.
    EXPECT_EQ(support::doubleQuoted(u"C:\\Program Files\\hoshizora.chm"),
              u"\"C:\\Program Files\\hoshizora.chm\"");
    EXPECT_EQ(support::doubleQuoted(u"a\"b"), u"\"a\"\"b\"");
}

// On the real file system: a folder tree a/b/c with the program in c.
class HelpSearchOnDisk : public testing::Test {
protected:
    // A random number in the folder name keeps separate runs from sharing one tree, and TearDown
    // removes the whole tree.
    void SetUp() override {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("help_search_" + std::to_string(random()));
        fs::create_directories(m_root / "a" / "b" / "c");
        m_program = m_root / "a" / "b" / "c" / "hoshizora";
        touch(m_program);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Writing one byte makes a regular, non-empty file.
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
    std::optional<fs::path> search(const std::vector<std::u16string>& extensions) const {
        return support::findHelpFile(m_program, extensions, [](const fs::path& p) {
            std::error_code ec;
            // The error_code overload makes a path that cannot be checked count as absent, instead
            // of throwing out of the search.
            return fs::is_regular_file(p, ec);
        });
    }

    fs::path m_root;
    fs::path m_program;
};

TEST_F(HelpSearchOnDisk, FindsTheFileTwoFoldersUp) {
    touch(m_root / "a" / "hoshizora.chm");
    EXPECT_EQ(search({u".chm"}), m_root / "a" / "hoshizora.chm");
}

TEST_F(HelpSearchOnDisk, NearestFolderWins) {
    touch(m_root / "a" / "hoshizora.chm");
    touch(m_root / "a" / "b" / "hoshizora.chm");
    EXPECT_EQ(search({u".chm"}), m_root / "a" / "b" / "hoshizora.chm");
}

TEST_F(HelpSearchOnDisk, FolderOfThatNameDoesNotCount) {
    // A folder with the help file's name fails is_regular_file, so the search goes past it to the
    // top of the tree.
    fs::create_directories(m_root / "a" / "b" / "hoshizora.chm");
    touch(m_root / "hoshizora.chm");
    EXPECT_EQ(search({u".chm"}), m_root / "hoshizora.chm");
}

TEST_F(HelpSearchOnDisk, HtmlGuideWhenAskedFor) {
    touch(m_root / "a" / "b" / "c" / "hoshizora.html");
    touch(m_root / "a" / "hoshizora.chm");
    EXPECT_EQ(search({u".chm"}), m_root / "a" / "hoshizora.chm");
    // With .chm alone, the .html in the program's folder is never asked about; listing .html first
    // finds it there, before the .chm two folders up.
    EXPECT_EQ(search({u".html", u".chm"}), m_root / "a" / "b" / "c" / "hoshizora.html");
}

TEST_F(HelpSearchOnDisk, NowhereFindsNothing) {
    // Up to the file system's root: a help file there would be found, and no test puts one.
    ASSERT_FALSE(fs::exists("/hoshizora.chm"));
    EXPECT_FALSE(search({u".chm"}));
}

} // namespace
