/*
 * Moves the main window's state and options to and from IniFile keys, and adapts stored pixel
 * values to the display in use. The readers fall back to defaults for missing or unreadable keys;
 * a placement read this way can then go through rescalePlacement and fitPlacement, and each column
 * width through columnWidthAt. writeSettings rebuilds the file from nothing. Sums are taken in 64
 * bits and clamped to 32, since a hand-edited file may hold any number.
 */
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
    // A Left of 700000000 would give 2800000000, beyond 32 bits, and is held at INT32_MAX.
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
    // Top and Left come first, as Right and Bottom default to four times them: on a 1920 × 1080
    // work area with no keys these are 384, 216, 1536 and 864.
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
    // That is 48 to 960; a missing Dpi reads as 0 and so gives nothing.
    if (dpi < StandardDpi / 2 || dpi > StandardDpi * 10)
        return std::nullopt;
    return dpi;
}

namespace {

// Values written by hand may be anything: kept within the integers the record holds.
int toInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::int64_t overlap(std::int64_t low1, std::int64_t high1, std::int64_t low2, std::int64_t high2) {
    // The shared length of two half-open spans, 0 when they are apart: [0, 10) and [5, 20) share
    // 5.
    return std::max<std::int64_t>(0, std::min(high1, high2) - std::max(low1, low2));
}

// One side of the rectangle within [low, high): its length between the minimum (as far as the
// room allows) and the room, then moved in as far as needed.
std::pair<int, int> fitSide(std::int64_t start, std::int64_t end, int low, int high, int minimum) {
    const std::int64_t room = std::int64_t(high) - low;
    // length never exceeds room, so high - length is at least low and the clamp's bounds stay
    // ordered. With low 0, high 1920 and minimum 200, the span 1800–2300 keeps its 500 and moves
    // to 1420–1920, and a span 100 long grows to 200.
    const std::int64_t length =
        std::min(room, std::max(end - start, std::min<std::int64_t>(minimum, room)));
    start = std::clamp<std::int64_t>(start, low, high - length);
    return {toInt(start), toInt(start + length)};
}

} // namespace

Placement rescalePlacement(const Placement& placement, int writtenDpi, int dpi, PixelKind kind) {
    if (kind == PixelKind::Device || writtenDpi <= 0 || dpi <= 0 || writtenDpi == dpi)
        return placement;
    // Only the rectangle is scaled, truncating toward zero: written at 192 and read at 96, a left
    // of 800 becomes 1600.
    auto scaled = [&](int v) { return toInt(std::int64_t(v) * writtenDpi / dpi); };
    Placement p = placement;
    p.left = scaled(placement.left);
    p.top = scaled(placement.top);
    p.right = scaled(placement.right);
    p.bottom = scaled(placement.bottom);
    return p;
}

Placement fitPlacement(const Placement& placement, const std::vector<Area>& workAreas,
                       int minimumWidth, int minimumHeight) {
    std::vector<const Area*> areas;
    // Areas without width or height are left out, as one of them would give fitSide a room of zero
    // or less.
    for (const Area& area : workAreas)
        if (area.width() > 0 && area.height() > 0)
            areas.push_back(&area);
    if (areas.empty())
        return placement;
    std::int64_t left = placement.left, top = placement.top;
    std::int64_t right = std::max<std::int64_t>(left, placement.right);
    std::int64_t bottom = std::max<std::int64_t>(top, placement.bottom);
    // The area holding most of the rectangle; an empty rectangle counts as the point it is.
    const Area* best = nullptr;
    std::int64_t bestShare = 0;
    for (const Area* area : areas) {
        // A point is widened to one pixel so it still overlaps its area; with the strict > an
        // earlier area wins a tie.
        const std::int64_t share =
            overlap(left, std::max(right, left + 1), area->left, area->right) *
            overlap(top, std::max(bottom, top + 1), area->top, area->bottom);
        if (share > bestShare) {
            best = area;
            bestShare = share;
        }
    }
    if (!best) {
        // Out of reach: the size kept as far as it fits, at the first window's place.
        best = areas.front();
        // An 800 × 600 rectangle against the area 0, 0, 1920, 1080 lands at 384, 216 to 1184, 816;
        // fitSide below shrinks it if it is larger than the area.
        const std::int64_t width = right - left, height = bottom - top;
        left = best->left + best->width() / 5;
        top = best->top + best->height() / 5;
        right = left + width;
        bottom = top + height;
    }
    Placement p = placement;
    std::tie(p.left, p.right) = fitSide(left, right, best->left, best->right, minimumWidth);
    std::tie(p.top, p.bottom) = fitSide(top, bottom, best->top, best->bottom, minimumHeight);
    return p;
}

std::optional<int> columnWidthAt(int stored, int dpi, int maximum) {
    if (stored < 0)
        return std::nullopt;
    // Rounds to nearest: 301 stored at 144 dpi is (28896 + 72) / 144, which is 201; max(dpi, 1)
    // keeps a dpi of 0 from dividing by zero.
    const std::int64_t width = (std::int64_t(stored) * StandardDpi + dpi / 2) / std::max(dpi, 1);
    return int(std::clamp<std::int64_t>(width, 0, std::max(maximum, 0)));
}

Options readOptions(const IniFile& ini) {
    Options o;
    // Each default matches Options' own initial value, so a file without OPTION reads as a
    // default-constructed Options.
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
    // Clearing drops every key the file held before, hand-added ones and widths of columns the
    // state no longer has included, and fixes the section order to the order written below.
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
        // A table with no widths writes no keys and so no LISTVIEW section at all.
        const auto& widths = state->columnWidths[std::size_t(t)];
        for (std::size_t c = 0; c < widths.size(); ++c)
            ini.writeInteger(tableSection(t), widthKey(int(c)), widths[c]);
    }
}

} // namespace settings
