// Which help file the Linux build looks for first: the CHM file where a desktop entry opens
// CHM files, otherwise the HTML guide.
#include "shell/help_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Points the XDG data folders at a private tree for the test and restores them afterwards.
class HelpFileViewer : public testing::Test {
protected:
    // Each test gets a fresh tree under the temp folder, with a user applications folder and a
    // system one holding a kde subfolder, so entries can be placed at either level.
    void SetUp() override {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("help_file_" + std::to_string(random()));
        fs::create_directories(m_root / "home" / "applications");
        fs::create_directories(m_root / "system" / "applications" / "kde");
        // The old values are taken before setenv overwrites them.
        remember("XDG_DATA_HOME", m_oldHome);
        remember("XDG_DATA_DIRS", m_oldDirs);
        setenv("XDG_DATA_HOME", (m_root / "home").c_str(), 1);
        // The first data folder does not exist, so a viewer in the private system tree is found
        // only if the search goes past a missing folder.
        setenv("XDG_DATA_DIRS", ("/nonexistent:" + (m_root / "system").string()).c_str(), 1);
        // A desktop entry that does not open CHM files is always present, so an entry alone is not
        // enough; its MimeType must name a CHM type.
        entry(m_root / "home" / "applications" / "editor.desktop", "text/plain;");
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", m_oldHome);
        restore("XDG_DATA_DIRS", m_oldDirs);
        fs::remove_all(m_root);
    }

    static void entry(const fs::path& path, const std::string& mimeTypes) {
        std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
                            << "MimeType=" << mimeTypes << "\n";
    }

    fs::path m_root;

private:
    // Stores the value only when the variable is set, so restore can unset a variable that was
    // unset before instead of leaving it empty.
    static void remember(const char* name, std::optional<std::string>& old) {
        if (const char* value = std::getenv(name))
            old = value;
    }
    static void restore(const char* name, const std::optional<std::string>& old) {
        if (old)
            setenv(name, old->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_oldHome, m_oldDirs;
};

TEST_F(HelpFileViewer, WithoutAViewerTheHtmlGuideComesFirst) {
    EXPECT_FALSE(shell::chmViewerInstalled());
    // With no viewer the HTML guide comes first, and the CHM file stays in the list as the second
    // choice.
    EXPECT_EQ(shell::helpFileExtensions(), (std::vector<std::u16string>{u".html", u".chm"}));
}

TEST_F(HelpFileViewer, ASystemViewerInASubfolderPutsTheChmFirst) {
    // The entry lies one folder below applications, so the search has to look into subfolders.
    entry(m_root / "system" / "applications" / "kde" / "kchmviewer.desktop",
          "application/x-chm;application/vnd.ms-htmlhelp;");
    EXPECT_TRUE(shell::chmViewerInstalled());
    EXPECT_EQ(shell::helpFileExtensions(), (std::vector<std::u16string>{u".chm", u".html"}));
}

TEST_F(HelpFileViewer, AUserViewerCounts) {
    // A single CHM type is enough to count.
    entry(m_root / "home" / "applications" / "xchm.desktop", "application/vnd.ms-htmlhelp;");
    EXPECT_TRUE(shell::chmViewerInstalled());
}

TEST_F(HelpFileViewer, TheHelpPathIsHandedOverUnquoted) {
    // The blank in the path gets no quotes or escapes; the returned argument is the path exactly.
    EXPECT_EQ(shell::helpFileOpenArgument(u"/opt/my tools/hoshizora.html"),
              u"/opt/my tools/hoshizora.html");
}

} // namespace
