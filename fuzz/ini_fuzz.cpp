// Bytes as a settings file: read in its encoding, every key read, written back with the
// program's writer in the same encoding, and read again: every value must come back the same.
// Inputs whose first byte is odd are instead a value (UTF-16 units) for LastOpenFileName,
// which must never add or change a key or section.
#include "fuzz_check.h"

#include "settings/ini_file.h"
#include "settings/window_settings.h"
#include "shell/codec.h"
#include "statement/text.h"

#include <array>
#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

namespace {

using namespace settings;

// The number of column widths read per table; valueStaysInItsKey writes exactly this many per
// table.
constexpr int ColumnsRead = 8;

// Everything read back from a settings file, compared as a whole with the defaulted equality.
struct Values {
    Placement placement;
    int state = 0;
    Options options;
    std::array<std::vector<int>, TableCount> widths;
    bool operator==(const Values&) const = default;
};

// Detects the encoding and the length of any byte order mark, skips the mark, and decodes the rest
// as ANSI or as the detected Unicode form; encoding is set for the caller.
IniFile decode(std::string_view bytes, IniEncoding& encoding) {
    std::size_t bom = 0;
    encoding = detectEncoding(bytes, &bom);
    const std::string_view body = bytes.substr(bom);
    return IniFile::parse(encoding == IniEncoding::Ansi ? shell::decodeAnsi(body)
                                                        : decodeUnicode(body, encoding));
}

std::string encode(const IniFile& ini, IniEncoding encoding) {
    return encoding == IniEncoding::Ansi ? shell::encodeAnsi(ini.toText())
                                         : encodeUnicode(ini.toText(), encoding);
}

Values readAll(const IniFile& ini) {
    Values v;
    // Fixed defaults make a missing key read the same on both passes, because the writer then
    // stores the default as a value.
    v.placement = readPlacement(ini, Placement{1, 2, 3, 4, 5, 6, 7, 8}, 1920, 1040);
    v.state = readWindowState(ini, StateNormal);
    v.options = readOptions(ini);
    for (int t = 0; t < TableCount; ++t)
        for (int c = 0; c < ColumnsRead; ++c)
            v.widths[std::size_t(t)].push_back(readColumnWidth(ini, t, c, -7));
    return v;
}

const ProgramInfo Program{u"hoshizora", u"/opt/hoshizora", u"V1.7", u"/tmp/hoshizora.ini",
                          u"2026/12/13 2:00:00"};

IniFile write(const Values& v) {
    SavedState state;
    state.placement = v.placement;
    state.windowState = v.state;
    state.options = v.options;
    state.columnWidths = v.widths;
    IniFile ini;
    writeSettings(ini, Program, &state);
    return ini;
}

// Reads, writes in the detected encoding and reads again; the values from both reads must match.
void fileRoundTrip(std::string_view bytes) {
    IniEncoding encoding;
    const Values first = readAll(decode(bytes, encoding));
    const std::string written = encode(write(first), encoding);
    IniEncoding again;
    const Values second = readAll(decode(written, again));
    // The encoding must survive the write, except that an ANSI write producing no bytes need not
    // be detected as ANSI again.
    FUZZ_CHECK(again == encoding || (encoding == IniEncoding::Ansi && written.empty()));
    FUZZ_CHECK(first == second);
}

void valueStaysInItsKey(std::string_view bytes) {
    std::u16string value;
    // Bytes are paired little-endian into UTF-16 units; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        value.push_back(char16_t(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    Values v;
    v.options.lastOpenFileName = value;
    v.options.saveStatus = true;
    for (auto& w : v.widths)
        w.assign(ColumnsRead, 100);
    const IniFile read = IniFile::parse(write(v).toText());
    // The written file must hold exactly these six sections in this order, whatever the value
    // contains.
    FUZZ_CHECK((read.sectionNames() ==
                std::vector<std::u16string>{u"PROGRAM", u"POSITION", u"OPTION", u"LISTVIEW0",
                                            u"LISTVIEW1", u"LISTVIEW2"}));
    Values back = readAll(read);
    // A value containing CR or LF must read back empty; any other value comes back trimmed by
    // statement::trim.
    const bool broken = value.find_first_of(u"\r\n") != std::u16string::npos;
    FUZZ_CHECK(back.options.lastOpenFileName ==
               (broken ? std::u16string() : std::u16string(statement::trim(value))));
    // With the file name put back, every other value must equal what was written.
    back.options.lastOpenFileName = value;
    FUZZ_CHECK(back == v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the test and is not part of its input; an empty input tests nothing.
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        valueStaysInItsKey(bytes);
    else
        fileRoundTrip(bytes);
    return 0;
}
