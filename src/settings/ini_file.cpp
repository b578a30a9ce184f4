/*
 * Keeps an INI document as lists of sections and of their entries, in the order first met, beside
 * hash maps from each case-folded name to its position in those lists. sectionFor and setEntry are
 * the only places that add to the lists, and each adds the index entry in the same step, so
 * lookups through findSection and the key indexes land on the matching element. parse and the
 * write methods build the document through them, and toText walks the lists back out.
 */
#include "settings/ini_file.h"

#include "statement/text.h"

namespace settings {

namespace {

// Folds only ASCII A–Z and fullwidth Ａ–Ｚ; accented and other letters keep their case and match
// only themselves.
char16_t foldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + (u'a' - u'A'));
    if (c >= u'Ａ' && c <= u'Ｚ')
        return static_cast<char16_t>(c + (u'ａ' - u'Ａ'));
    return c;
}

// The form under which a name is indexed: names that differ only in letter case share it.
std::u16string folded(std::u16string_view name) {
    std::u16string f(name);
    for (char16_t& c : f)
        c = foldCase(c);
    return f;
}

} // namespace

IniEncoding detectEncoding(std::string_view bytes, std::size_t* bomLength) {
    // A prefix shorter than a mark compares unequal, so empty or one-byte input reads as Ansi with
    // a mark length of 0.
    auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    IniEncoding encoding = IniEncoding::Ansi;
    std::size_t length = 0;
    if (starts("\xEF\xBB\xBF")) {
        encoding = IniEncoding::Utf8;
        length = 3;
    } else if (starts("\xFF\xFE")) {
        encoding = IniEncoding::Utf16LE;
        length = 2;
    } else if (starts("\xFE\xFF")) {
        encoding = IniEncoding::Utf16BE;
        length = 2;
    }
    if (bomLength)
        *bomLength = length;
    return encoding;
}

std::optional<std::int32_t> parseIniInteger(std::u16string_view text) {
    text = statement::trim(text);
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        std::uint64_t value = 0;
        for (char16_t c : text.substr(2)) {
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + std::uint64_t(digit);
            // value is at most 0xFFFFFFFF before each step, so the 64-bit sum cannot overflow;
            // 0x100000000 gives nothing, while leading zeros, as in 0x000000001, are harmless.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // Eight hex digits cover the whole 32-bit pattern: 0xFFFFFFFF reads as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    return statement::parseInt32(text);
}

IniFile IniFile::parse(std::u16string_view text) {
    IniFile ini;
    Section* current = nullptr;
    std::size_t pos = 0;
    // The <= lets a last line without a line break be read; the empty line this can yield at the
    // very end is skipped like any blank line.
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", pos);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view line = statement::trim(text.substr(pos, end - pos));
        // CR, LF and CR LF each end a line, and the pair is stepped over as one, so "a\r\nb"
        // yields "a" and "b" with no empty line between.
        pos = end + 1;
        if (end < text.size() && text[end] == u'\r' && pos < text.size() && text[pos] == u'\n')
            ++pos;
        if (line.empty() || line[0] == u';')
            continue;
        if (line.front() == u'[' && line.back() == u']') {
            // current points into m_sections, which sectionFor may reallocate, so it is set from
            // the reference each call returns and never kept across one.
            current = &ini.sectionFor(statement::trim(line.substr(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue;
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c"; a line with none is a
        // key with an empty value, and "=x" has an empty key and is skipped.
        const std::size_t eq = line.find(u'=');
        const std::u16string_view key = statement::trim(line.substr(0, eq));
        const std::u16string_view value =
            eq == std::u16string_view::npos ? std::u16string_view()
                                            : statement::trim(line.substr(eq + 1));
        if (key.empty())
            continue;
        setEntry(*current, key, value);
    }
    return ini;
}

const IniFile::Section* IniFile::findSection(std::u16string_view name) const {
    const auto found = m_sectionIndex.find(folded(name));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

IniFile::Section& IniFile::sectionFor(std::u16string_view name) {
    // The index stored is the position the section is about to take; for a name met again the
    // first spelling stays, so "[Main]" then "[MAIN]" both fill the section written back as
    // "Main".
    const auto [found, added] = m_sectionIndex.try_emplace(folded(name), m_sections.size());
    if (added)
        m_sections.push_back({std::u16string(name), {}, {}});
    return m_sections[found->second];
}

void IniFile::setEntry(Section& section, std::u16string_view key, std::u16string_view value) {
    // Same scheme within a section: a repeated key keeps its first spelling and its place, and
    // only its value is replaced.
    const auto [found, added] = section.keyIndex.try_emplace(folded(key), section.entries.size());
    if (added)
        section.entries.push_back({std::u16string(key), std::u16string(value)});
    else
        section.entries[found->second].value = value;
}

bool IniFile::hasSection(std::u16string_view section) const { return findSection(section); }

std::vector<std::u16string> IniFile::sectionNames() const {
    std::vector<std::u16string> names;
    for (const Section& s : m_sections)
        names.push_back(s.name);
    return names;
}

std::optional<std::u16string> IniFile::value(std::u16string_view section,
                                             std::u16string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto found = s->keyIndex.find(folded(key));
    if (found == s->keyIndex.end())
        return std::nullopt;
    return s->entries[found->second].value;
}

std::u16string IniFile::readString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view fallback) const {
    auto v = value(section, key);
    return v ? *v : std::u16string(fallback);
}

std::int32_t IniFile::readInteger(std::u16string_view section, std::u16string_view key,
                                  std::int32_t fallback) const {
    const auto v = value(section, key);
    if (!v)
        return fallback;
    return parseIniInteger(*v).value_or(fallback);
}

bool IniFile::readBool(std::u16string_view section, std::u16string_view key, bool fallback) const {
    // fallback passes as 1 or 0, so a missing or unreadable value returns it unchanged, and a
    // stored "0xFFFFFFFF" reads as -1 and so as true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(std::u16string_view section, std::u16string_view key,
                          std::u16string_view value) {
    // A line break in a value would end its line and let the rest read as other keys and
    // sections; such a value is not kept, and the reader's default applies to its key.
    if (value.find_first_of(u"\r\n") != std::u16string_view::npos)
        value = {};
    setEntry(sectionFor(section), key, value);
}

void IniFile::writeInteger(std::u16string_view section, std::u16string_view key,
                           std::int64_t value) {
    writeString(section, key, statement::toDecimal(value));
}

void IniFile::writeBool(std::u16string_view section, std::u16string_view key, bool value) {
    writeString(section, key, value ? u"1" : u"0");
}

// Sections and entries come out in list order, each section, even one without keys, followed by an
// empty line; a document with no sections gives empty text.
std::u16string IniFile::toText() const {
    std::u16string text;
    for (const Section& s : m_sections) {
        text += u'[';
        text += s.name;
        text += u"]\r\n";
        for (const Entry& e : s.entries) {
            text += e.key;
            text += u'=';
            text += e.value;
            text += u"\r\n";
        }
        text += u"\r\n";
    }
    return text;
}

std::string encodeUnicode(std::u16string_view text, IniEncoding encoding) {
    if (encoding == IniEncoding::Utf8)
        return "\xEF\xBB\xBF" + statement::toUtf8(text);
    std::string out = encoding == IniEncoding::Utf16LE ? "\xFF\xFE" : "\xFE\xFF";
    out.reserve(2 + text.size() * 2);
    // Each UTF-16 unit becomes two bytes, a surrogate pair as its two units: U+3042 is 42 30 in
    // little-endian order and 30 42 in big-endian.
    for (char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        if (encoding == IniEncoding::Utf16LE) {
            out.push_back(lo);
            out.push_back(hi);
        } else {
            out.push_back(hi);
            out.push_back(lo);
        }
    }
    return out;
}

std::u16string decodeUnicode(std::string_view bytes, IniEncoding encoding) {
    if (encoding == IniEncoding::Utf8)
        return statement::fromUtf8(bytes);
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // Bytes are taken in pairs and a trailing odd byte is dropped: five bytes give two units.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(encoding == IniEncoding::Utf16LE ? char16_t(a | (b << 8))
                                                       : char16_t((a << 8) | b));
    }
    return out;
}

} // namespace settings
