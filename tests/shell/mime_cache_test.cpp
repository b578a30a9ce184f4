// The MIME cache of an applications folder: its text, the entries read from a folder tree, and
// the update that writes it or, with nothing to list, takes it away.
#include "shell/xdg/mime_cache.h"

#include "../common/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The result is empty text, not even a header, when there are no entries. Otherwise types are
// sorted in byte order, each type's IDs are sorted and deduplicated, and every ID is followed by
// ';'.
TEST(MimeCache, TextListsEachTypeWithItsEntriesSorted) {
    struct Case {
        const char* name;
        std::vector<shell::MimeCacheEntry> entries;
        std::string text;
    };
    const Case cases[] = {
        {"nothing", {}, ""},
        {"one", {{"hoshizora.desktop", {"text/csv"}}}, "[MIME Cache]\ntext/csv=hoshizora.desktop;\n"},
        {"types and ids in byte order, an id once per type",
         {{"z.desktop", {"text/plain", "text/csv"}},
          {"a.desktop", {"text/csv", "text/csv"}}},
         "[MIME Cache]\ntext/csv=a.desktop;z.desktop;\ntext/plain=z.desktop;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::mimeCacheText(c.entries), c.text) << c.name;
}

// Pieces are trimmed of spaces, and empty pieces, including the one after a final ';', are
// dropped.
TEST(MimeCache, MimeTypeValuesSplitAtSemicolons) {
    EXPECT_EQ(shell::splitMimeTypes("text/csv;"), (std::vector<std::string>{"text/csv"}));
    EXPECT_EQ(shell::splitMimeTypes(" text/csv ; ;text/plain"),
              (std::vector<std::string>{"text/csv", "text/plain"}));
    EXPECT_TRUE(shell::splitMimeTypes("").empty());
}

// The bin folder becomes the whole PATH in withoutTheTool. The PATH is saved here and restored in
// TearDown because setenv changes it for the rest of the test process.
class MimeCacheFolder : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-mime");
        ASSERT_FALSE(m_dir.empty());
        m_apps = m_dir / "applications";
        fs::create_directories(m_apps / "hoshizora-sendto");
        fs::create_directories(m_dir / "bin");
        // getenv returns null when PATH is unset, which is saved as an empty string.
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", m_savedPath.c_str(), 1);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A tree as a user's folder holds it: the program's entry, the Send To entry in its
    // subfolder, another program's, one hidden, one without types, and a file that is no entry.
    void fillTree() {
        write(m_apps / "hoshizora.desktop",
              "[Desktop Entry]\nType=Application\nName=ミナモリ\nMimeType=text/csv;\n");
        write(m_apps / "hoshizora-sendto" / "ミナモリ.desktop",
              "[Desktop Entry]\nType=Application\nName=ミナモリ\nMimeType=text/csv;\n"
              "NoDisplay=true\n");
        write(m_apps / "calc.desktop",
              "[Desktop Entry]\nType=Application\nName=Calc\n"
              "MimeType=text/csv;application/vnd.oasis.opendocument.spreadsheet;\n");
        write(m_apps / "gone.desktop",
              "[Desktop Entry]\nType=Application\nName=Gone\nMimeType=text/csv;\nHidden=true\n");
        write(m_apps / "plain.desktop", "[Desktop Entry]\nType=Application\nName=Plain\n");
        write(m_apps / "notes.txt", "MimeType=text/csv;\n");
        // Types outside the entry's own group do not count.
        write(m_apps / "action.desktop", "[Desktop Entry]\nType=Application\nName=A\n"
                                         "[Desktop Action x]\nMimeType=text/csv;\n");
    }
    // Only the fakes on the PATH: the cache is then written by the program itself.
    void withoutTheTool() { setenv("PATH", (m_dir / "bin").c_str(), 1); }

    fs::path m_dir;
    fs::path m_apps;
    std::string m_savedPath;
};

// Only entries that declare types in their own [Desktop Entry] group and are not Hidden appear
// here. Non-.desktop files are ignored. An entry in a subfolder gets the folder name and a dash as
// a prefix, and types keep the order in which the file lists them.
TEST_F(MimeCacheFolder, EntriesOfTheTreeWithTheirDesktopIds) {
    fillTree();
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& e : shell::readMimeCacheEntries(m_apps.string()))
        found[e.desktopId] = e.mimeTypes;
    EXPECT_EQ(found, (std::map<std::string, std::vector<std::string>>{
                         {"calc.desktop", {"text/csv", "application/vnd.oasis.opendocument.spreadsheet"}},
                         {"hoshizora-sendto-ミナモリ.desktop", {"text/csv"}},
                         {"hoshizora.desktop", {"text/csv"}}}));
}

// With update-desktop-database off the PATH, updateMimeCache writes the cache itself. The cache
// lists types and IDs in byte order and gets mode 0644; the & with perms::all masks off any other
// bits.
TEST_F(MimeCacheFolder, WrittenWithoutTheToolAndRemovedWhenNothingIsLeft) {
    withoutTheTool();
    fillTree();
    ASSERT_TRUE(shell::updateMimeCache(m_apps.string()));
    EXPECT_EQ(read(m_apps / "mimeinfo.cache"),
              "[MIME Cache]\n"
              "application/vnd.oasis.opendocument.spreadsheet=calc.desktop;\n"
              "text/csv=calc.desktop;hoshizora-sendto-ミナモリ.desktop;hoshizora.desktop;\n");
    EXPECT_EQ(fs::status(m_apps / "mimeinfo.cache").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);

    // The entries go one by one; the last one takes the cache with it, and no temporary file
    // stays behind.
    fs::remove(m_apps / "calc.desktop");
    fs::remove(m_apps / "hoshizora.desktop");
    ASSERT_TRUE(shell::updateMimeCache(m_apps.string()));
    // After removing two entries, the rewritten cache lists only the Send To entry.
    EXPECT_EQ(read(m_apps / "mimeinfo.cache"),
              "[MIME Cache]\ntext/csv=hoshizora-sendto-ミナモリ.desktop;\n");
    fs::remove(m_apps / "hoshizora-sendto" / "ミナモリ.desktop");
    ASSERT_TRUE(shell::updateMimeCache(m_apps.string()));
    // With no entry left to list, the cache file is deleted rather than written empty.
    EXPECT_FALSE(fs::exists(m_apps / "mimeinfo.cache"));
    // Only the tree's own files remain, which shows no temporary file was left behind by the three
    // updates.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(m_apps))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"action.desktop", "gone.desktop", "hoshizora-sendto",
                                           "notes.txt", "plain.desktop"}));
}

// A folder that does not exist counts as success with nothing to write, but a regular file where
// the folder should be is a failure.
TEST_F(MimeCacheFolder, AMissingFolderHasNothingToListAndAFileInItsPlaceFails) {
    withoutTheTool();
    EXPECT_TRUE(shell::updateMimeCache((m_dir / "none" / "applications").string()));
    write(m_dir / "file", "x");
    EXPECT_FALSE(shell::updateMimeCache((m_dir / "file").string()));
}

TEST_F(MimeCacheFolder, AFolderThatCannotBeWrittenFails) {
    // Permission bits do not stop root, so the failure could not occur and the test is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    withoutTheTool();
    fillTree();
    // Read and execute leave the folder listable but block creating files in it. The next line
    // restores full owner rights so that TearDown can remove the folder.
    fs::permissions(m_apps, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(shell::updateMimeCache(m_apps.string()));
    fs::permissions(m_apps, fs::perms::owner_all);
}

// Where update-desktop-database is installed, the cache written here lists what it lists.
TEST_F(MimeCacheFolder, OwnCacheListsWhatTheToolLists) {
    // Without setting the PATH, updateMimeCache goes through the installed tool, and its output is
    // compared with the library's own text for the same tree.
    if (std::system("command -v update-desktop-database >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "update-desktop-database is not installed";
    fillTree();
    ASSERT_TRUE(shell::updateMimeCache(m_apps.string())); // through the tool
    // The cache text is reduced to a set of IDs per type, so the comparison ignores order. Lines
    // without '=', such as the group header, are skipped, and a final ';' yields no empty ID.
    auto parse = [](const std::string& text) {
        std::map<std::string, std::set<std::string>> byType;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            std::istringstream ids(line.substr(eq + 1));
            std::string id;
            while (std::getline(ids, id, ';'))
                byType[line.substr(0, eq)].insert(id);
        }
        return byType;
    };
    const auto tools = parse(read(m_apps / "mimeinfo.cache"));
    const auto own = parse(shell::mimeCacheText(shell::readMimeCacheEntries(m_apps.string())));
    EXPECT_EQ(own, tools);
}

} // namespace
