#include "settings/window_settings.h"

#include "statement/text.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace settings {

namespace {

constexpr char16_t Program[] = u"PROGRAM";
constexpr char16_t Position[] = u"POSITION";
constexpr char16_t Option[] = u"OPTION";

std::u16string tableSection(int table) { return u"LISTVIEW" + statement::toDecimal(table); }
std::u16string widthKey(int column) { return u"Width" + statement::toDecimal(column); }

// Four times a stored coordinate, held within the integers the file can carry: the stored
// value may be anything a hand could write.
int fourTimes(int value) {
    return static_cast<int>(std::clamp<std::int64_t>(4 * std::int64_t(value), INT32_MIN, INT32_MAX));
}

} // namespace

Placement readPlacement(const IniFile& ini, const Placement& current, int workAreaWidth,
                        int workAreaHeight) {
    Placement p = current;
    p.flags = ini.readInteger(Position, u"Flags", current.flags);
    p.showCmd = ini.readInteger(Position, u"ShowCmd", current.showCmd);
    p.maxX = ini.readInteger(Position, u"MaxX", current.maxX);
    p.maxY = ini.readInteger(Position, u"MaxY", current.maxY);
    p.top = ini.readInteger(Position, u"Top", workAreaHeight / 5);
    p.left = ini.readInteger(Position, u"Left", workAreaWidth / 5);
    p.right = ini.readInteger(Position, u"Right", fourTimes(p.left));
    p.bottom = ini.readInteger(Position, u"Bottom", fourTimes(p.top));
    return p;
}

int readWindowState(const IniFile& ini, int current) {
    return ini.readInteger(Position, u"State", current);
}

std::optional<int> readPixelDpi(const IniFile& ini) {
    // 50 % to 1000 %: anything else was not written by a display.
    const int dpi = ini.readInteger(Position, u"Dpi", 0);
    if (dpi < StandardDpi / 2 || dpi > StandardDpi * 10)
        return std::nullopt;
    return dpi;
}

Placement scalePlacement(const Placement& placement, int fromDpi, int toDpi, int workAreaWidth,
                         int workAreaHeight) {
    if (fromDpi <= 0 || toDpi <= 0)
        return placement;
    // One side of the rectangle: its length and its middle scaled; then within the work area,
    // a window larger than it as large as it.
    auto side = [&](int low, int high, int room) {
        std::int64_t length = (std::int64_t(high) - low) * toDpi / fromDpi;
        const std::int64_t middle = (std::int64_t(low) + high) / 2 * toDpi / fromDpi;
        if (room > 0)
            length = std::min<std::int64_t>(length, room);
        std::int64_t start = middle - length / 2;
        if (room > 0)
            start = std::clamp<std::int64_t>(start, 0, room - length);
        // Values written by hand may be anything.
        auto toInt = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
        return std::pair<int, int>(toInt(start), toInt(start + length));
    };
    Placement p = placement;
    std::tie(p.left, p.right) = side(placement.left, placement.right, workAreaWidth);
    std::tie(p.top, p.bottom) = side(placement.top, placement.bottom, workAreaHeight);
    return p;
}

Options readOptions(const IniFile& ini) {
    Options o;
    o.caption1 = ini.readBool(Option, u"Caption1", true);
    o.leftJustify1 = ini.readBool(Option, u"LeftJustify1", true);
    o.zenToHan1 = ini.readBool(Option, u"ZenToHan1", false);
    o.colorAlterItem = ini.readBool(Option, u"ColorAlterItem", false);
    o.colorAlterColumn = ini.readBool(Option, u"ColorAlterColumn", false);
    o.colorOutInItem = ini.readBool(Option, u"ColorOutInItem", false);
    o.colorGridLine = ini.readBool(Option, u"ColorGridLine", false);
    o.showTop = ini.readBool(Option, u"ShowTop", true);
    o.closeQuery = ini.readBool(Option, u"CloseQuery", false);
    o.saveStatus = ini.readBool(Option, u"SaveStatus", true);
    o.styleIndex = ini.readInteger(Option, u"StyleIndex", 0);
    o.lastOpenFileName = ini.readString(Option, u"LastOpenFileName", u"");
    o.exportType = ini.readString(Option, u"ExportType", u"");
    return o;
}

int readColumnWidth(const IniFile& ini, int table, int column, int fallback) {
    return ini.readInteger(tableSection(table), widthKey(column), fallback);
}

void writeSettings(IniFile& ini, const ProgramInfo& program, const SavedState* state) {
    ini.clear();
    ini.writeString(Program, u"Name", program.name);
    ini.writeString(Program, u"Path", program.path);
    ini.writeString(Program, u"Version", program.version);
    ini.writeString(Program, u"IniFile", program.iniFile);
    ini.writeString(Program, u"LastClose", program.lastClose);
    if (!state)
        return;

    const Placement& p = state->placement;
    ini.writeInteger(Position, u"Flags", p.flags);
    ini.writeInteger(Position, u"ShowCmd", p.showCmd);
    ini.writeInteger(Position, u"MaxX", p.maxX);
    ini.writeInteger(Position, u"MaxY", p.maxY);
    ini.writeInteger(Position, u"Left", p.left);
    ini.writeInteger(Position, u"Top", p.top);
    ini.writeInteger(Position, u"Right", p.right);
    ini.writeInteger(Position, u"Bottom", p.bottom);
    ini.writeInteger(Position, u"State", state->windowState);
    ini.writeInteger(Position, u"Dpi", state->dpi);

    const Options& o = state->options;
    ini.writeBool(Option, u"Caption1", o.caption1);
    ini.writeBool(Option, u"LeftJustify1", o.leftJustify1);
    ini.writeBool(Option, u"ZenToHan1", o.zenToHan1);
    ini.writeBool(Option, u"ColorAlterItem", o.colorAlterItem);
    ini.writeBool(Option, u"ColorAlterColumn", o.colorAlterColumn);
    ini.writeBool(Option, u"ColorOutInItem", o.colorOutInItem);
    ini.writeBool(Option, u"ColorGridLine", o.colorGridLine);
    ini.writeBool(Option, u"ShowTop", o.showTop);
    ini.writeBool(Option, u"CloseQuery", o.closeQuery);
    ini.writeBool(Option, u"SaveStatus", o.saveStatus);
    ini.writeInteger(Option, u"StyleIndex", o.styleIndex);
    ini.writeString(Option, u"LastOpenFileName", o.lastOpenFileName);
    ini.writeString(Option, u"ExportType", o.exportType);

    for (int t = 0; t < TableCount; ++t) {
        const auto& widths = state->columnWidths[std::size_t(t)];
        for (std::size_t c = 0; c < widths.size(); ++c)
            ini.writeInteger(tableSection(t), widthKey(int(c)), widths[c]);
    }
}

} // namespace settings
