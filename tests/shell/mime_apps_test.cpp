// Which program opens a CSV file: the default as GIO picks it from the lists, the caches and
// the MIME database (checked against the real `gio mime` where it is installed), the user's
// default kept before a program of our own is added, and the programs offered instead.
#include "shell/xdg/mime_apps.h"

#include "../common/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Builds the text of an application entry that opens files of the given types; whatever is passed
// as extra follows the MimeType line, so keys such as NoDisplay, Hidden or TryExec land in the
// same [Desktop Entry] group.
std::string entry(const std::string& name, const std::string& types,
                  const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true %f\nMimeType=" + types +
           "\n" + extra;
}

// A system folder with a spreadsheet for CSV files and an editor for plain text, the MIME
// database's alias and parent of text/csv, and the system's cache as update-desktop-database
// writes it (IDs in byte order).
const Files SystemBase = {
    {"sys/mime/aliases", "text/x-csv text/csv\n"},
    {"sys/mime/subclasses", "text/csv text/plain\n"},
    {"sys/applications/calc.desktop", entry("Calc", "text/csv;")},
    {"sys/applications/vim.desktop", entry("Vim", "text/plain;")},
    {"sys/applications/mimeinfo.cache",
     "[MIME Cache]\ntext/csv=calc.desktop;\ntext/plain=vim.desktop;\n"},
};

// Each test gets its own scratch folder, with config, etc, data and sys below it as the user's
// config folder, the config folders, the user's data folder and the data folders. The library
// under test and gio are both pointed at these same folders.
class MimeApps : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-mimeapps");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Keys are paths relative to the scratch folder, and parent folders are made first. A path
    // that is already there is truncated and rewritten, so a case's files replace the base's files
    // of the same name, such as the system cache or calc.desktop.
    void write(const Files& files) {
        for (const auto& [path, text] : files) {
            fs::create_directories((m_dir / path).parent_path());
            std::ofstream(m_dir / path, std::ios::binary) << text;
        }
    }
    // A file that does not exist reads as an empty string. The keep-default cases compare against
    // that when nothing is written.
    std::string read(const std::string& path) const {
        std::ifstream in(m_dir / path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The fields go in the order config home, config folders, data home, data folders, current
    // desktops. The desktops decide which desktop-specific list such as gnome-mimeapps.list is
    // consulted.
    shell::XdgFolders folders(std::vector<std::string> desktops = {}) const {
        return {(m_dir / "config").string(),
                {(m_dir / "etc").string()},
                (m_dir / "data").string(),
                {(m_dir / "sys").string()},
                std::move(desktops)};
    }
    // What `gio mime text/csv` names the default, with the same folders; nothing when gio is
    // not installed.
    std::optional<std::string> gioDefault(const std::vector<std::string>& desktops) const {
        // When gio cannot be found, nullopt is returned and the callers skip the comparison.
        if (std::system("command -v gio >/dev/null 2>&1") != 0)
            return std::nullopt;
        const shell::XdgFolders f = folders();
        // env -i starts gio from an empty environment, so only these variables reach it. HOME is
        // the scratch folder, and each XDG list variable gets the one folder that folders() puts
        // in its list.
        std::string command = "env -i LANG=C.UTF-8 PATH=/usr/bin:/bin HOME='" + m_dir.string() +
                              "' XDG_CONFIG_HOME='" + f.configHome + "' XDG_CONFIG_DIRS='" +
                              f.configDirs.front() + "' XDG_DATA_HOME='" + f.dataHome +
                              "' XDG_DATA_DIRS='" + f.dataDirs.front() + "'";
        // Only the first desktop is passed, which is enough because every case names at most one.
        if (!desktops.empty())
            command += " XDG_CURRENT_DESKTOP=" + desktops.front();
        // Error output is dropped, and only the first line of standard output is read below.
        command += " gio mime text/csv 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return std::nullopt;
        std::string first;
        char buffer[512];
        if (std::fgets(buffer, sizeof buffer, pipe))
            first = buffer;
        ::pclose(pipe);
        // rfind starting at position 0 only tests whether the line starts with the text. Any other
        // first line counts as no default, and an empty string is returned; this is distinct from
        // nullopt, which means gio could not be run.
        if (first.rfind("Default application", 0) != 0)
            return std::string();
        // The ID is whatever follows the last ": ", with the trailing newline and spaces removed.
        // For example, a line ending in ": calc.desktop\n" yields calc.desktop.
        const std::size_t colon = first.rfind(": ");
        std::string id = first.substr(colon + 2);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        return id;
    }

    fs::path m_dir;
};

// Each case lays its files over SystemBase and expects defaultHandler's desktop ID to match, and
// to match gio's choice when gio is installed. An empty expected ID means no program is found.
TEST_F(MimeApps, DefaultIsWhatGioPicks) {
    struct Case {
        const char* name;
        Files files;
        std::vector<std::string> desktops;
        std::string expected;
    };
    // The Send To entry has NoDisplay=true, yet the cases below still expect it to be chosen as
    // the default. Stored in the hoshizora-sendto subfolder, its ID becomes
    // hoshizora-sendto-ミナモリ.desktop.
    const std::string sendTo = entry("ミナモリ", "text/csv;", "NoDisplay=true\n");
    // The order being checked: user defaults, then admin and desktop-specific lists, then added
    // associations, then caches with the user's data folder first. Aliases from sys/mime/aliases
    // count as the type itself. Parent types from sys/mime/subclasses are used only when the type
    // has nothing left. Entries that are missing, hidden, shadowed by a Hidden entry in the user's
    // folder, or whose TryExec program is absent are skipped.
    const Case cases[] = {
        {"the type's association before its parent's", {}, {}, "calc.desktop"},
        {"the first of the cache, in byte order",
         {{"sys/applications/a-viewer.desktop", entry("Viewer", "text/csv;")},
          {"sys/applications/mimeinfo.cache",
           "[MIME Cache]\ntext/csv=a-viewer.desktop;calc.desktop;\n"}},
         {},
         "a-viewer.desktop"},
        {"the user's folder comes before the system's: Send To takes over",
         {{"data/applications/hoshizora-sendto/ミナモリ.desktop", sendTo},
          {"data/applications/mimeinfo.cache",
           "[MIME Cache]\ntext/csv=hoshizora-sendto-ミナモリ.desktop;\n"}},
         {},
         "hoshizora-sendto-ミナモリ.desktop"},
        {"a default recorded by the user wins over that",
         {{"data/applications/hoshizora-sendto/ミナモリ.desktop", sendTo},
          {"data/applications/mimeinfo.cache",
           "[MIME Cache]\ntext/csv=hoshizora-sendto-ミナモリ.desktop;\n"},
          {"config/mimeapps.list", "[Default Applications]\ntext/csv=calc.desktop;\n"}},
         {},
         "calc.desktop"},
        {"only a parent's program: the editor",
         {{"sys/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=vim.desktop;\n"}},
         {},
         "vim.desktop"},
        {"a parent's default does not beat the type's association",
         {{"config/mimeapps.list", "[Default Applications]\ntext/plain=vim.desktop;\n"}},
         {},
         "calc.desktop"},
        {"a removed association falls back to the parent",
         {{"config/mimeapps.list", "[Removed Associations]\ntext/csv=calc.desktop;\n"}},
         {},
         "vim.desktop"},
        {"a default that is not installed is passed over",
         {{"config/mimeapps.list", "[Default Applications]\ntext/csv=gone.desktop;vim.desktop;\n"}},
         {},
         "vim.desktop"},
        {"nothing installed among the defaults: the associations",
         {{"config/mimeapps.list", "[Default Applications]\ntext/csv=gone.desktop;\n"}},
         {},
         "calc.desktop"},
        {"a default under an alias of the type",
         {{"config/mimeapps.list", "[Default Applications]\ntext/x-csv=vim.desktop;\n"}},
         {},
         "vim.desktop"},
        {"an added association before the cache's",
         {{"config/mimeapps.list", "[Added Associations]\ntext/csv=vim.desktop;\n"}},
         {},
         "vim.desktop"},
        {"the old place of the user's list",
         {{"data/applications/mimeapps.list", "[Default Applications]\ntext/csv=vim.desktop;\n"}},
         {},
         "vim.desktop"},
        {"the system administrator's list",
         {{"etc/mimeapps.list", "[Default Applications]\ntext/csv=vim.desktop;\n"}},
         {},
         "vim.desktop"},
        {"the desktop's own list, on that desktop",
         {{"sys/applications/gnome-mimeapps.list",
           "[Default Applications]\ntext/csv=vim.desktop;\n"}},
         {"gnome"},
         "vim.desktop"},
        {"the desktop's own list, on another desktop",
         {{"sys/applications/gnome-mimeapps.list",
           "[Default Applications]\ntext/csv=vim.desktop;\n"}},
         {"kde"},
         "calc.desktop"},
        {"a hidden entry of the user hides the system's",
         {{"data/applications/calc.desktop", "[Desktop Entry]\nHidden=true\n"}},
         {},
         "vim.desktop"},
        {"an entry whose TryExec program is missing",
         {{"sys/applications/calc.desktop",
           entry("Calc", "text/csv;", "TryExec=/nonexistent/calc\n")}},
         {},
         "vim.desktop"},
        {"an entry in a subfolder: its ID joins the folder with a dash",
         {{"sys/applications/kde/sheets.desktop", entry("Sheets", "text/csv;")},
          {"config/mimeapps.list", "[Default Applications]\ntext/csv=kde-sheets.desktop;\n"}},
         {},
         "kde-sheets.desktop"},
        {"no program at all", {{"sys/applications/mimeinfo.cache", "[MIME Cache]\n"}}, {}, ""},
    };
    // TearDown and SetUp give every case an empty scratch folder. SystemBase is written before the
    // case's files so that the case can replace base files.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        write(SystemBase);
        write(c.files);
        EXPECT_EQ(shell::defaultHandler(folders(c.desktops), "text/csv").desktopId, c.expected)
            << c.name;
        if (const auto gio = gioDefault(c.desktops)) {
            EXPECT_EQ(*gio, c.expected) << c.name << " (gio)";
        }
    }
}

// calc.desktop comes first as the recorded default, then a-viewer.desktop from the text/csv cache,
// then vim.desktop through the parent text/plain. calc.desktop is also listed under text/plain,
// but it appears only once. Each name comes from the entry's Name key.
TEST_F(MimeApps, HandlersListTheDefaultFirstThenTheOthersOnce) {
    write(SystemBase);
    write({{"sys/applications/a-viewer.desktop", entry("ビューアー", "text/csv;")},
           {"sys/applications/mimeinfo.cache",
            "[MIME Cache]\ntext/csv=a-viewer.desktop;calc.desktop;\ntext/plain=vim.desktop;"
            "calc.desktop;\n"},
           {"config/mimeapps.list", "[Default Applications]\ntext/csv=calc.desktop;\n"}});
    std::vector<std::string> ids;
    for (const shell::MimeHandler& h : shell::handlersOf(folders(), "text/csv"))
        ids.push_back(h.desktopId + "=" + h.name);
    EXPECT_EQ(ids, (std::vector<std::string>{"calc.desktop=Calc", "a-viewer.desktop=ビューアー",
                                             "vim.desktop=Vim"}));
}

// A pure text transform of a mimeapps.list. A missing group is appended after a blank line. A new
// key goes at the end of the existing group, before the next group. The chosen ID moves to the
// front, other IDs stay behind it, and a trailing ';' is added. For example,
// "gone.desktop;calc.desktop" becomes "calc.desktop;gone.desktop;". Comments are kept, and a
// missing final newline is supplied.
TEST(MimeAppsList, DefaultPutFirstAndTheRestKept) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"no file", "", "[Default Applications]\ntext/csv=calc.desktop;\n"},
        {"another group only", "[Added Associations]\ntext/csv=vim.desktop;\n",
         "[Added Associations]\ntext/csv=vim.desktop;\n\n[Default Applications]\n"
         "text/csv=calc.desktop;\n"},
        {"the group, other types",
         "[Default Applications]\ntext/html=firefox.desktop\n\n[Added "
         "Associations]\nimage/png=eog.desktop;\n",
         "[Default Applications]\ntext/html=firefox.desktop\ntext/csv=calc.desktop;\n\n[Added "
         "Associations]\nimage/png=eog.desktop;\n"},
        {"the type's dead default kept behind",
         "# mine\n[Default Applications]\ntext/csv=gone.desktop;calc.desktop\n",
         "# mine\n[Default Applications]\ntext/csv=calc.desktop;gone.desktop;\n"},
        {"no final line break", "[Default Applications]\ntext/html=firefox.desktop;",
         "[Default Applications]\ntext/html=firefox.desktop;\ntext/csv=calc.desktop;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::withDefaultApplication(c.before, "text/csv", "calc.desktop"), c.after)
            << c.name;
}

// keepDefaultHandler returns true in every case here, including those where it writes nothing. An
// installed default in the user's list, even one under the alias text/x-csv, is left alone. An
// uninstalled one is treated as absent. The admin's choice is copied into the user's list. An ID
// starting with the given prefix is never recorded, and with no handler at all no file is created.
TEST_F(MimeApps, KeepingTheDefaultRecordsWhatOpensNowOnlyWhenTheUserChoseNothing) {
    struct Case {
        const char* name;
        Files files;
        std::string list; // the user's mimeapps.list afterwards
    };
    const Case cases[] = {
        {"nothing chosen: the spreadsheet is recorded",
         {},
         "[Default Applications]\ntext/csv=calc.desktop;\n"},
        {"the user's choice stands",
         {{"config/mimeapps.list", "[Default Applications]\ntext/x-csv=vim.desktop;\n"}},
         "[Default Applications]\ntext/x-csv=vim.desktop;\n"},
        {"a choice that is not installed is no choice",
         {{"config/mimeapps.list", "[Default Applications]\ntext/csv=gone.desktop;\n"}},
         "[Default Applications]\ntext/csv=calc.desktop;gone.desktop;\n"},
        {"what the system administrator chose is recorded",
         {{"etc/mimeapps.list", "[Default Applications]\ntext/csv=vim.desktop;\n"}},
         "[Default Applications]\ntext/csv=vim.desktop;\n"},
        {"our own entry is never recorded",
         {{"data/applications/hoshizora-sendto/ミナモリ.desktop", entry("ミナモリ", "text/csv;")},
          {"data/applications/mimeinfo.cache",
           "[MIME Cache]\ntext/csv=hoshizora-sendto-ミナモリ.desktop;\n"}},
         ""},
        {"no program opens CSV files: nothing to record",
         {{"sys/applications/mimeinfo.cache", "[MIME Cache]\n"}},
         ""},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        write(SystemBase);
        write(c.files);
        EXPECT_TRUE(shell::keepDefaultHandler(folders(), "text/csv", "hoshizora-sendto-"))
            << c.name;
        EXPECT_EQ(read("config/mimeapps.list"), c.list) << c.name;
    }
}

// Recording calc.desktop before Send To's entry and cache exist in the user's folder keeps
// calc.desktop as the default afterwards. Without it, the user's cache would make Send To the
// default, as in DefaultIsWhatGioPicks.
TEST_F(MimeApps, KeptDefaultStaysTheDefaultAfterSendToIsAdded) {
    write(SystemBase);
    ASSERT_TRUE(shell::keepDefaultHandler(folders(), "text/csv", "hoshizora-sendto-"));
    write({{"data/applications/hoshizora-sendto/ミナモリ.desktop", entry("ミナモリ", "text/csv;")},
           {"data/applications/mimeinfo.cache",
            "[MIME Cache]\ntext/csv=hoshizora-sendto-ミナモリ.desktop;\n"}});
    EXPECT_EQ(shell::defaultHandler(folders(), "text/csv").desktopId, "calc.desktop");
    if (const auto gio = gioDefault({})) {
        EXPECT_EQ(*gio, "calc.desktop");
    }
}

// With a regular file named config, config/mimeapps.list cannot be created, so keeping the default
// must report failure.
TEST_F(MimeApps, KeepingFailsWhenTheListCannotBeWritten) {
    write(SystemBase);
    write({{"config", "a file where the folder should be"}});
    EXPECT_FALSE(shell::keepDefaultHandler(folders(), "text/csv", "hoshizora-sendto-"));
}

// The handler's fields are ID, entry file path, name, icon and command line. %f and %F give the
// path as it is, and %U gives a file URI with space as %20 and % as %25. %i gives "--icon"
// followed by the icon, %c the name, %k the entry's path, and %d nothing. A quoted program path
// stays one argument. A command line without a field code gets no file appended, and an unmatched
// quote yields no arguments.
TEST(MimeHandlerArguments, FieldCodesReplaced) {
    struct Case {
        const char* exec;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"calc %f", {"calc", "/tmp/a b%.csv"}},
        {"calc --view %U", {"calc", "--view", "file:///tmp/a%20b%25.csv"}},
        {"\"/opt/my app/run\" %i %c %k %d %F",
         {"/opt/my app/run", "--icon", "sheet", "Sheet", "/usr/share/applications/s.desktop",
          "/tmp/a b%.csv"}},
        {"calc", {"calc"}},
        {"\"broken", {}},
    };
    for (const Case& c : cases) {
        const shell::MimeHandler h{"s.desktop", "/usr/share/applications/s.desktop", "Sheet",
                                   "sheet", c.exec};
        EXPECT_EQ(shell::handlerArguments(h, "/tmp/a b%.csv"), c.args) << c.exec;
    }
}

} // namespace
