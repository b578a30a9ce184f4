/*
 * Builds or refreshes the mimeinfo.cache of an applications folder. updateMimeCache first tries
 * the external update-desktop-database and then removes a cache that lists nothing. When the tool
 * is missing or fails, readMimeCacheEntries collects desktop IDs and their types, mimeCacheText
 * renders them sorted, and writeCache replaces or removes the file. No state is kept between
 * calls.
 */
#include "shell/xdg/mime_cache.h"

#include "shell/desktop_entry.h"
#include "shell/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace shell {

namespace {

namespace fs = std::filesystem;

constexpr char CacheName[] = "mimeinfo.cache";
// Desktop entries are small; a larger file is not read as one.
constexpr std::uintmax_t MaxEntryBytes = 1 << 20;

// Runs update-desktop-database on the folder and waits for it. False when it is not installed
// or did not succeed.
bool runUpdateDesktopDatabase(const std::string& folder) {
    std::string program = "update-desktop-database";
    std::string quiet = "--quiet";
    std::string target = folder;
    // posix_spawnp takes non-const char* arguments, hence the local strings.
    char* argv[] = {program.data(), quiet.data(), target.data(), nullptr};
    pid_t pid = -1;
    // A program missing from PATH makes posix_spawnp itself fail here, which leads to the fallback
    // writer.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // The wait is retried only after an interruption by a signal. Any other error counts as
    // failure, and so do death by a signal and a non-zero exit.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True when the cache file names at least one type.
bool cacheListsSomething(const fs::path& cache) {
    // A file that cannot be opened reads as listing nothing.
    std::ifstream in(cache);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line.front() != '[' && line.front() != '#' &&
            line.find('=') != std::string::npos)
            return true;
    return false;
}

bool removeIfEmpty(const fs::path& cache) {
    std::error_code ec;
    // The result is true when the file is absent, lists something, or was removed; an error from
    // exists or remove makes it false.
    if (fs::exists(cache, ec) && !cacheListsSomething(cache))
        fs::remove(cache, ec);
    return !ec;
}

bool writeCache(const fs::path& folder, const std::string& text) {
    const fs::path cache = folder / CacheName;
    // Empty text means no entry declared a type, so no cache is kept. Removing a file that is
    // already absent is not an error.
    if (text.empty()) {
        std::error_code ec;
        fs::remove(cache, ec);
        return !ec;
    }
    if (!writeFileAtomically(NativePath::fromFilesystem(cache), text))
        return false;
    // Every user's file manager reads it, whoever wrote it.
    std::error_code ec;
    // Sets mode 0644 explicitly, whatever the umask or the mode the atomic write left behind.
    fs::permissions(cache, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read, ec);
    return !ec;
}

} // namespace

std::vector<std::string> splitMimeTypes(const std::string& value) {
    std::vector<std::string> types;
    std::string current;
    // The appended ';' flushes the last part. Leading blanks are skipped and trailing ones
    // trimmed, spaces only: " text/csv ; text/plain" gives {"text/csv", "text/plain"}.
    for (const char c : value + ';') {
        if (c == ';') {
            while (!current.empty() && current.back() == ' ')
                current.pop_back();
            if (!current.empty())
                types.push_back(std::move(current));
            current.clear();
        } else if (c != ' ' || !current.empty()) {
            current += c;
        }
    }
    return types;
}

std::string mimeCacheText(std::vector<MimeCacheEntry> entries) {
    std::map<std::string, std::vector<std::string>> byType;
    // A std::map orders the types by bytes. IDs are kept once per type and then sorted, so the
    // input order of entries does not change the text.
    for (MimeCacheEntry& entry : entries)
        for (const std::string& type : entry.mimeTypes) {
            std::vector<std::string>& ids = byType[type];
            if (std::find(ids.begin(), ids.end(), entry.desktopId) == ids.end())
                ids.push_back(entry.desktopId);
        }
    if (byType.empty())
        return {};
    std::string text = "[MIME Cache]\n";
    for (auto& [type, ids] : byType) {
        std::sort(ids.begin(), ids.end());
        text += type + '=';
        for (const std::string& id : ids)
            text += id + ';';
        text += '\n';
    }
    return text;
}

std::vector<MimeCacheEntry> readMimeCacheEntries(const std::string& applicationsFolder) {
    std::vector<MimeCacheEntry> entries;
    const fs::path root(applicationsFolder);
    std::error_code ec;
    // An iteration error ends the walk and keeps the entries found so far, while a file error only
    // skips that one file.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code fileError;
        if (path.extension() != ".desktop" || !fs::is_regular_file(path, fileError) ||
            fs::file_size(path, fileError) > MaxEntryBytes || fileError)
            continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto keys = readDesktopEntry(text.str());
        if (!keys || keys->hidden)
            continue;
        std::vector<std::string> types = splitMimeTypes(keys->mimeType);
        if (types.empty())
            continue;
        // The desktop ID: the path below the folder with "/" turned into "-".
        std::string id = path.lexically_relative(root).generic_string();
        std::replace(id.begin(), id.end(), '/', '-');
        entries.push_back({std::move(id), std::move(types)});
    }
    return entries;
}

bool updateMimeCache(const std::string& applicationsFolder) {
    struct stat st {};
    // A missing folder counts as up to date; any other stat error is a failure.
    if (::stat(applicationsFolder.c_str(), &st) != 0)
        return errno == ENOENT; // no folder, nothing to list
    if (!S_ISDIR(st.st_mode))
        return false;
    const fs::path folder(applicationsFolder);
    if (runUpdateDesktopDatabase(applicationsFolder))
        return removeIfEmpty(folder / CacheName);
    return writeCache(folder, mimeCacheText(readMimeCacheEntries(applicationsFolder)));
}

} // namespace shell
