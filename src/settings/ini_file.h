// An INI document held in memory: sections and keys in the order written, names matched
// without regard to letter case, written back whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace settings {

// How a settings file is stored. A file the program creates uses the ANSI code page; an
// existing file keeps the encoding its byte-order mark shows.
enum class IniEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding shown by the byte-order mark at the start of `bytes` (none: Ansi), and the
// length of that mark.
IniEncoding detectEncoding(std::string_view bytes, std::size_t* bomLength = nullptr);

class IniFile {
public:
    IniFile() = default;
    // Reads INI text: "[name]" opens a section, "key=value" lines follow; blank lines and
    // lines starting with ";" are skipped; lines before the first section are ignored. A name
    // given again (in any letter case) continues its section, or replaces its key's value.
    // Time in proportion to the text's length, however many keys it holds.
    static IniFile parse(std::u16string_view text);

    // Discards every section.
    void clear() {
        m_sections.clear();
        m_sectionIndex.clear();
    }
    bool hasSection(std::u16string_view section) const;
    std::vector<std::u16string> sectionNames() const;

    std::optional<std::u16string> value(std::u16string_view section, std::u16string_view key) const;
    std::u16string readString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view fallback) const;
    // Decimal, or hexadecimal after "0x"; a missing key or a non-number gives `fallback`.
    std::int32_t readInteger(std::u16string_view section, std::u16string_view key,
                             std::int32_t fallback) const;
    // Read as an integer; any value other than 0 is true.
    bool readBool(std::u16string_view section, std::u16string_view key, bool fallback) const;

    // A new key goes to the end of its section (a new section to the end of the file); an
    // existing key keeps its place. A value holding CR or LF is written empty.
    void writeString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void writeInteger(std::u16string_view section, std::u16string_view key, std::int64_t value);
    void writeBool(std::u16string_view section, std::u16string_view key, bool value);

    // "[section]", "key=value" lines, one empty line after every section; CR LF line ends.
    std::u16string toText() const;

private:
    struct Entry {
        std::u16string key, value;
    };
    // Names are looked up by their case-folded form: a file edited by hand may hold any number
    // of keys, and a search through all of them for each would take time in their square.
    using NameIndex = std::unordered_map<std::u16string, std::size_t>;
    struct Section {
        std::u16string name;
        std::vector<Entry> entries;
        NameIndex keyIndex;
    };
    const Section* findSection(std::u16string_view name) const;
    Section& sectionFor(std::u16string_view name);
    static void setEntry(Section& section, std::u16string_view key, std::u16string_view value);

    std::vector<Section> m_sections;
    NameIndex m_sectionIndex;
};

// Parses a decimal or "0x" hexadecimal integer as the settings file writes and reads them.
std::optional<std::int32_t> parseIniInteger(std::u16string_view text);

// Encodes text in a Unicode encoding with its byte-order mark (not for Ansi).
std::string encodeUnicode(std::u16string_view text, IniEncoding encoding);
// Decodes the bytes after the byte-order mark of a Unicode encoding (not for Ansi).
std::u16string decodeUnicode(std::string_view bytes, IniEncoding encoding);

} // namespace settings
