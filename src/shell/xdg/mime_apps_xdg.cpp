/*
 * Finds the program that opens a MIME type in the order GIO uses, and can write the current
 * default into the user's mimeapps.list. The shared MIME database's aliases and parents are read
 * first, so that every list read later files its types under canonical names. readMimeFolders then
 * orders the configuration folders before the applications folders, the user's own before the
 * system ones. defaultHandler walks the type and its parents, taking each type's defaults and then
 * its added and cached associations, until installedHandler accepts an ID; handlersOf builds on
 * it. Every call reads the files again, so no state is kept between calls.
 */
#include "shell/xdg/mime_apps.h"

#include "shell/desktop_entry.h"
#include "shell/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

namespace fs = std::filesystem;

// Lists and entries are small; a larger file is not read.
constexpr std::uintmax_t MaxFileBytes = 1 << 20;
constexpr char DefaultGroup[] = "Default Applications";

// A read error, a missing or non-regular file, or a file above MaxFileBytes gives an empty string,
// which every caller treats as a file with no lines.
std::string readSmallFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > MaxFileBytes || ec)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty parts are dropped, and a trailing separator adds nothing: "a;;b;" split on ';' gives {"a",
// "b"}, and an empty value gives no parts at all.
std::vector<std::string> splitList(std::string_view value, char separator) {
    std::vector<std::string> parts;
    while (!value.empty()) {
        const std::size_t end = value.find(separator);
        if (end != 0)
            parts.emplace_back(value.substr(0, end));
        if (end == std::string_view::npos)
            break;
        value.remove_prefix(end + 1);
    }
    return parts;
}

// Blanks and tabs are stripped at both ends, and a carriage return at the end as well, so lists
// with CRLF line ends read the same.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// The groups of a key file: group -> key -> the value's list.
using KeyLists = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

// Keys before any group and lines without '=' are skipped, and so are the keys under a header that
// lacks its closing ']', because the group becomes empty. A key met twice in one group gets both
// lines' IDs appended in order, with empty IDs dropped.
KeyLists readKeyLists(std::string_view text) {
    KeyLists groups;
    std::string group;
    for (const std::string& raw : splitList(text, '\n')) {
        const std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            group = line.back() == ']' ? line.substr(1, line.size() - 2) : std::string();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (group.empty() || equals == std::string::npos)
            continue;
        std::vector<std::string>& ids = groups[group][trimmed(line.substr(0, equals))];
        for (const std::string& id : splitList(line.substr(equals + 1), ';'))
            if (const std::string t = trimmed(id); !t.empty())
                ids.push_back(t);
    }
    return groups;
}

// The shared MIME database's aliases and parents, from every data folder.
struct MimeDatabase {
    std::map<std::string, std::string> aliases;
    std::map<std::string, std::vector<std::string>> parents;

    // An unknown type comes back unchanged, and an alias is resolved by one step only.
    std::string unalias(const std::string& type) const {
        const auto it = aliases.find(type);
        return it == aliases.end() ? type : it->second;
    }

    // The type and its parents, nearest first; "text/plain" for every text type. The
    // catch-all application/octet-stream opens nothing by default.
    std::vector<std::string> withParents(const std::string& type) const {
        // The walk is breadth-first: the list grows while i walks it, so the parents of parents
        // are reached, and the find check keeps each type once even when the parent lines form a
        // cycle.
        std::vector<std::string> types{unalias(type)};
        for (std::size_t i = 0; i < types.size(); ++i) {
            const auto it = parents.find(types[i]);
            if (it == parents.end())
                continue;
            for (const std::string& p : it->second)
                if (std::find(types.begin(), types.end(), unalias(p)) == types.end())
                    types.push_back(unalias(p));
        }
        // text/plain goes after all declared parents: "text/csv" with no parents gives
        // {"text/csv", "text/plain"}.
        if (types.front().rfind("text/", 0) == 0 &&
            std::find(types.begin(), types.end(), "text/plain") == types.end())
            types.push_back("text/plain");
        // When the asked type is application/octet-stream itself, the list ends up empty, and the
        // callers then find no handler.
        std::erase(types, "application/octet-stream");
        return types;
    }
};

std::vector<std::string> dataFolders(const XdgFolders& folders) {
    // The user's data home comes before the system data folders, which fixes precedence wherever
    // this order is used.
    std::vector<std::string> all{folders.dataHome};
    all.insert(all.end(), folders.dataDirs.begin(), folders.dataDirs.end());
    return all;
}

MimeDatabase readMimeDatabase(const XdgFolders& folders) {
    MimeDatabase db;
    // The first folder that names an alias or a type's parents has the say.
    std::set<std::string> parentsSeen;
    for (const std::string& data : dataFolders(folders)) {
        for (const std::string& line : splitList(readSmallFile(data + "/mime/aliases"), '\n')) {
            const auto words = splitList(line, ' ');
            if (words.size() == 2)
                db.aliases.emplace(words[0], words[1]);
        }
        std::map<std::string, std::vector<std::string>> here;
        for (const std::string& line : splitList(readSmallFile(data + "/mime/subclasses"), '\n')) {
            const auto words = splitList(line, ' ');
            if (words.size() == 2 && !parentsSeen.count(words[0]))
                here[words[0]].push_back(words[1]);
        }
        for (auto& [type, list] : here) {
            parentsSeen.insert(type);
            db.parents[type] = std::move(list);
        }
    }
    return db;
}

// One folder of GIO's search: a configuration folder (lists only) or an applications folder
// (lists, the cache and the entries). Its lists' groups merged, the desktop's own first.
struct MimeFolder {
    std::string path;
    bool applications = false;
    // Each map goes from a canonical type to its desktop IDs, in the order the lists were read.
    std::map<std::string, std::vector<std::string>> defaults, added, removed, cached;
};

// An alias and its canonical type end up in one list, with the IDs appended in the order they are
// met.
void appendAll(std::map<std::string, std::vector<std::string>>& to,
               const std::map<std::string, std::vector<std::string>>& from,
               const MimeDatabase& db) {
    for (const auto& [type, ids] : from) {
        auto& list = to[db.unalias(type)];
        list.insert(list.end(), ids.begin(), ids.end());
    }
}

// Lists are read in this order: the desktop-specific ones first, named after the lowercased
// desktops ("gnome" gives gnome-mimeapps.list), then mimeapps.list, then defaults.list in
// applications folders only. The IDs of earlier lists therefore come first in `defaults`.
MimeFolder readMimeFolder(const std::string& path, bool applications, const XdgFolders& folders,
                          const MimeDatabase& db) {
    MimeFolder folder{path, applications, {}, {}, {}, {}};
    std::vector<std::string> lists;
    for (const std::string& desktop : folders.desktops)
        lists.push_back(desktop + "-mimeapps.list");
    lists.push_back("mimeapps.list");
    if (applications)
        lists.push_back("defaults.list");
    for (const std::string& name : lists) {
        // Indexing a missing group inserts an empty one, so an absent file or group adds nothing.
        KeyLists groups = readKeyLists(readSmallFile(path + '/' + name));
        appendAll(folder.defaults, groups[DefaultGroup], db);
        // The old defaults.list holds defaults only; the desktop's own lists hold no
        // associations.
        if (name == "mimeapps.list") {
            appendAll(folder.added, groups["Added Associations"], db);
            appendAll(folder.removed, groups["Removed Associations"], db);
        }
    }
    if (applications)
        appendAll(folder.cached,
                  readKeyLists(readSmallFile(path + "/mimeinfo.cache"))["MIME Cache"], db);
    return folder;
}

std::vector<MimeFolder> readMimeFolders(const XdgFolders& folders, const MimeDatabase& db) {
    std::vector<MimeFolder> all;
    // This order sets precedence everywhere: configHome, then configDirs, then the applications
    // folder of each data folder, the user's own first.
    all.push_back(readMimeFolder(folders.configHome, false, folders, db));
    for (const std::string& dir : folders.configDirs)
        all.push_back(readMimeFolder(dir, false, folders, db));
    for (const std::string& data : dataFolders(folders))
        all.push_back(readMimeFolder(data + "/applications", true, folders, db));
    return all;
}

const std::vector<std::string>& idsOf(const std::map<std::string, std::vector<std::string>>& map,
                                      const std::string& type) {
    // A static empty vector lets a missing type return a reference.
    static const std::vector<std::string> none;
    const auto it = map.find(type);
    return it == map.end() ? none : it->second;
}

bool onPath(const std::string& program) {
    // A name with '/' is checked as a path itself; otherwise each PATH entry is tried in turn, and
    // an unset PATH finds nothing.
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    for (const std::string& dir : splitList(path ? path : "", ':'))
        if (::access((dir + '/' + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The file of desktop ID `id` below `folder`: "a-b.desktop" is a-b.desktop or a/b.desktop.
std::optional<std::string> entryFileBelow(const std::string& folder, const std::string& id) {
    std::error_code ec;
    if (fs::exists(folder + '/' + id, ec))
        return folder + '/' + id;
    // Each dash is tried as a folder boundary, from left to right, recursing into the rest. For
    // "a-b-c.desktop": a-b-c.desktop, then below a/ the ID "b-c.desktop" (a/b-c.desktop, then
    // a/b/c.desktop), then a-b/c.desktop. The first file that exists wins.
    for (std::size_t dash = id.find('-'); dash != std::string::npos; dash = id.find('-', dash + 1))
        if (fs::is_directory(folder + '/' + id.substr(0, dash), ec))
            if (auto found = entryFileBelow(folder + '/' + id.substr(0, dash), id.substr(dash + 1)))
                return found;
    return std::nullopt;
}

// The installed program of desktop ID `id`: the first applications folder that has the ID
// decides; a hidden entry, or one whose TryExec or Exec program is missing, counts as not
// installed.
std::optional<MimeHandler> installedHandler(const XdgFolders& folders, const std::string& id) {
    // The ID must end in ".desktop" with at least one character before it (9 characters or more),
    // and must hold no '/'.
    if (id.find('/') != std::string::npos || id.size() < 9 ||
        id.compare(id.size() - 8, 8, ".desktop") != 0)
        return std::nullopt;
    for (const std::string& data : dataFolders(folders)) {
        const auto file = entryFileBelow(data + "/applications", id);
        if (!file)
            continue;
        const auto keys = readDesktopEntry(readSmallFile(*file));
        if (!keys || keys->hidden || keys->type != "Application" ||
            (!keys->tryExec.empty() && !onPath(keys->tryExec)))
            return std::nullopt;
        // The Exec line must split into at least one argument, and its program must be found as
        // well.
        const auto args = splitExecLine(keys->exec);
        if (!args || args->empty() || !onPath(args->front()))
            return std::nullopt;
        // An empty Name falls back to the ID as the display name.
        return MimeHandler{id, *file, keys->name.empty() ? id : keys->name, keys->icon, keys->exec};
    }
    return std::nullopt;
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The associations of `type` folder after folder: each folder's added ones, then its cache's,
// less what this folder or one before it removed. `blocked` keeps the removed ones.
void appendAssociations(const std::vector<MimeFolder>& mimeFolders, const std::string& type,
                        std::vector<std::string>& hits, std::vector<std::string>& blocked) {
    // `blocked` outlives one call: both callers pass the same one for every type of withParents,
    // so an ID removed for a type also stays out for its parents. A folder's own added IDs are
    // taken before its removals are applied, while its cache is filtered by them.
    for (const MimeFolder& folder : mimeFolders) {
        for (const std::string& id : idsOf(folder.added, type))
            if (!contains(blocked, id) && !contains(hits, id))
                hits.push_back(id);
        for (const std::string& id : idsOf(folder.removed, type))
            if (!contains(blocked, id))
                blocked.push_back(id);
        for (const std::string& id : idsOf(folder.cached, type))
            if (!contains(blocked, id) && !contains(hits, id))
                hits.push_back(id);
    }
}

std::string environmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // Relative folders are not to be used, as the base directory specification says.
    return value && value[0] == '/' ? std::string(value) : fallback;
}

std::vector<std::string> absoluteFolders(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::vector<std::string> dirs;
    // An unset or empty variable gives the fallback, and relative entries are dropped. splitList
    // yields no empty parts, so dir.front() always exists.
    for (const std::string& dir : splitList(value && *value ? value : fallback, ':'))
        if (dir.front() == '/')
            dirs.push_back(dir);
    return dirs;
}

std::string fileAddress(const std::string& path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("/-._~").find(char(c)) != std::string_view::npos)
            url += char(c);
        else
            url += {'%', Hex[c >> 4], Hex[c & 15]};
    }
    return url;
}

} // namespace

XdgFolders XdgFolders::fromEnvironment() {
    // An unset or relative HOME leaves home empty, so the fallbacks become "/.config" and
    // "/.local/share".
    const std::string home = environmentOr("HOME", "");
    XdgFolders f;
    f.configHome = environmentOr("XDG_CONFIG_HOME", home + "/.config");
    f.configDirs = absoluteFolders("XDG_CONFIG_DIRS", "/etc/xdg");
    f.dataHome = environmentOr("XDG_DATA_HOME", home + "/.local/share");
    f.dataDirs = absoluteFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    for (std::string name : splitList(desktops ? desktops : "", ':')) {
        // Only ASCII letters are lowercased: "GNOME:Unity" gives {"gnome", "unity"}.
        for (char& c : name)
            c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        f.desktops.push_back(std::move(name));
    }
    return f;
}

MimeHandler defaultHandler(const XdgFolders& folders, const std::string& type) {
    const MimeDatabase db = readMimeDatabase(folders);
    const std::vector<MimeFolder> mimeFolders = readMimeFolders(folders, db);
    std::vector<std::string> blocked;
    // For each type in withParents order, the defaults of all folders come before any association,
    // and the first installed ID wins. A nearer type's associations therefore beat a parent's
    // defaults. An empty MimeHandler means no handler was found.
    for (const std::string& t : db.withParents(type)) {
        std::vector<std::string> hits;
        for (const MimeFolder& folder : mimeFolders)
            for (const std::string& id : idsOf(folder.defaults, t))
                if (!contains(hits, id))
                    hits.push_back(id);
        appendAssociations(mimeFolders, t, hits, blocked);
        for (const std::string& id : hits)
            if (auto handler = installedHandler(folders, id))
                return *handler;
    }
    return {};
}

std::vector<MimeHandler> handlersOf(const XdgFolders& folders, const std::string& type) {
    const MimeDatabase db = readMimeDatabase(folders);
    const std::vector<MimeFolder> mimeFolders = readMimeFolders(folders, db);
    std::vector<std::string> ids;
    // The default comes first. The associations of the type and its parents follow, and the
    // contains check in appendAssociations keeps the default from being listed twice. Only
    // installed IDs become handlers.
    if (MimeHandler first = defaultHandler(folders, type); !first.desktopId.empty())
        ids.push_back(first.desktopId);
    std::vector<std::string> blocked;
    for (const std::string& t : db.withParents(type))
        appendAssociations(mimeFolders, t, ids, blocked);
    std::vector<MimeHandler> handlers;
    for (const std::string& id : ids)
        if (auto handler = installedHandler(folders, id))
            handlers.push_back(std::move(*handler));
    return handlers;
}

// Returns the list text with desktopId first in the type's line of [Default Applications], keeping
// other groups, comments and blank lines as they are. For example, "text/csv=b.desktop;a.desktop;"
// with "a.desktop" becomes "text/csv=a.desktop;a.desktop;" is avoided: the result is
// "text/csv=a.desktop;b.desktop;".
std::string withDefaultApplication(std::string_view listText, const std::string& type,
                                   const std::string& desktopId) {
    // Every line as it is, blank ones too.
    std::vector<std::string> lines;
    // The `<=` bound lets an empty text give one empty line, and a text ending in '\n' a final
    // empty line, which is dropped just below.
    for (std::size_t start = 0; start <= listText.size();) {
        const std::size_t end = listText.find('\n', start);
        lines.emplace_back(listText.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back(); // the final line break
    const std::string header = std::string("[") + DefaultGroup + "]";
    bool inGroup = false;
    // groupEnd follows the group's header and its last non-comment line, so a new entry goes right
    // after the group's content and before any trailing blank or comment lines.
    std::size_t groupEnd = std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        if (!line.empty() && line.front() == '[') {
            // Meeting the next header ends the search with the group found but the type absent.
            if (inGroup)
                break;
            inGroup = line == header;
            if (inGroup)
                groupEnd = i + 1;
            continue;
        }
        if (!inGroup)
            continue;
        if (!line.empty() && line.front() != '#')
            groupEnd = i + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)) != type)
            continue;
        std::string value = desktopId + ';';
        for (const std::string& id : splitList(line.substr(equals + 1), ';'))
            if (const std::string t = trimmed(id); !t.empty() && t != desktopId)
                value += t + ';';
        // The line is rebuilt with the canonical type as key and without its original spacing.
        lines[i] = type + '=' + value;
        // groupEnd set to npos while inGroup stays true means that nothing is inserted below.
        groupEnd = std::string::npos;
        break;
    }
    const std::string entry = type + '=' + desktopId + ';';
    // There are three outcomes: the line was rewritten and nothing is inserted; the group exists
    // without the type and the entry goes in at groupEnd; or no group was found and a new one is
    // appended after a blank separator line.
    if (inGroup && groupEnd != std::string::npos)
        lines.insert(lines.begin() + std::ptrdiff_t(groupEnd), entry);
    else if (!inGroup) {
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back(header);
        lines.push_back(entry);
    }
    std::string text;
    // Every line gets a '\n', so the result always ends with a line break.
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

bool keepDefaultHandler(const XdgFolders& folders, const std::string& type,
                        const std::string& ownPrefix) {
    // Returns true without writing when the user's list already names an installed handler for the
    // type under any alias, or when there is no default, or when the default's ID starts with
    // ownPrefix. Otherwise it writes the current default into the user's list, where defaults are
    // read before any association, and returns the result of that write.
    const std::string listPath = folders.configHome + "/mimeapps.list";
    const std::string listText = readSmallFile(listPath);
    const MimeDatabase db = readMimeDatabase(folders);
    const std::string canonical = db.unalias(type);
    KeyLists userLists = readKeyLists(listText);
    for (const auto& [key, ids] : userLists[DefaultGroup])
        if (db.unalias(key) == canonical)
            for (const std::string& id : ids)
                if (installedHandler(folders, id))
                    return true; // the user's own choice stands
    const MimeHandler current = defaultHandler(folders, type);
    if (current.desktopId.empty() || current.desktopId.rfind(ownPrefix, 0) == 0)
        return true;
    std::error_code ec;
    // An error here is not checked; it shows up as a failure of the write that follows.
    fs::create_directories(folders.configHome, ec);
    return writeFileAtomically(NativePath(listPath),
                               withDefaultApplication(listText, canonical, current.desktopId));
}

std::vector<std::string> handlerArguments(const MimeHandler& handler, const std::string& path) {
    const auto args = splitExecLine(handler.exec);
    if (!args || args->empty())
        return {};
    std::vector<std::string> result;
    for (const std::string& a : *args) {
        if (a.size() != 2 || a.front() != '%') {
            result.push_back(a);
            continue;
        }
        switch (a[1]) {
        case 'f':
        case 'F':
            result.push_back(path);
            break;
        case 'u':
        case 'U':
            result.push_back(fileAddress(path));
            break;
        case 'i':
            if (!handler.icon.empty()) {
                result.push_back("--icon");
                result.push_back(handler.icon);
            }
            break;
        case 'c':
            result.push_back(handler.name);
            break;
        case 'k':
            result.push_back(handler.entryPath);
            break;
        default:
            break; // deprecated codes are removed
        }
    }
    return result;
}

} // namespace shell
