// The keys of the settings file: what the main window keeps from one run to the next.
#pragma once

#include "settings/ini_file.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace settings {

inline constexpr char16_t SettingsFolderName[] = u"Velmora";
inline constexpr int TableCount = 3; // LISTVIEW0 (header), LISTVIEW1 (detail), LISTVIEW2 (monthly)

// The window placement under the names Windows gives it: restored rectangle, maximised
// position, flags, show command; State is the window state (0 normal, 1 minimised, 2 maximised).
struct Placement {
    int flags = 0;
    int showCmd = 1;
    int maxX = -1;
    int maxY = -1;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Placement&) const = default;
};

enum WindowState { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

struct Options {
    bool caption1 = true;     // 受入・払出 (else 入金・出金)
    bool leftJustify1 = true; // 左寄せ (else 中央合わせ)
    bool zenToHan1 = false;
    bool colorAlterItem = false;
    bool colorAlterColumn = false;
    bool colorOutInItem = false;
    bool colorGridLine = false;
    bool showTop = true; // 先頭行↑を表示 (else 最新行↓を表示)
    bool closeQuery = false;
    bool saveStatus = true;
    int styleIndex = 0; // -1: no style selected
    std::u16string lastOpenFileName;
    std::u16string exportType; // the export's file type chosen last; empty: the first
    bool operator==(const Options&) const = default;
};

// Reads POSITION: the keys missing from the file keep `current`'s values, except the restored
// rectangle, which defaults to the middle three fifths of the work area (Right = 4 × Left,
// Bottom = 4 × Top, with the Left and Top just read).
Placement readPlacement(const IniFile& ini, const Placement& current, int workAreaWidth,
                        int workAreaHeight);
int readWindowState(const IniFile& ini, int current);

// The dots per inch of the display scaling the pixel values (placement, column widths) were
// written at: 96 at 100 %. Nothing when the file does not say (a file of an older version) or
// says what no display has.
inline constexpr int StandardDpi = 96;
std::optional<int> readPixelDpi(const IniFile& ini);

// How the placement's pixels relate to the display scaling: the display's own (Windows), the
// same share of the screen at every scaling, or Qt's logical ones, which grow with it.
enum class PixelKind { Device, Logical };

// A placement written at `writtenDpi`, for a display at `dpi`: the restored rectangle keeps
// its share of the screen. Device pixels are that share already; logical ones are scaled from
// the workspace's origin (800 wide at 200 % are 1600 at 100 %).
Placement rescalePlacement(const Placement& placement, int writtenDpi, int dpi, PixelKind kind);

// A rectangle in the placement's workspace coordinates: left and top inside, right and bottom
// just outside, as the restored rectangle is kept.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Area&) const = default;
};

// The restored rectangle, frame included, moved and sized into the work area it lies most on
// (of `workAreas`, the primary screen's first; onto the primary's middle three fifths when it
// lies on none): at least `minimumWidth` × `minimumHeight` (the smallest window the system
// lets it be) where the area is as large, never larger than the area. Without a work area the
// placement is kept.
Placement fitPlacement(const Placement& placement, const std::vector<Area>& workAreas,
                       int minimumWidth, int minimumHeight);

// A column width from the file, in device pixels, as Qt's pixels at `dpi` (the column keeps
// its share of the screen, as the window does, whatever scaling wrote it), at most `maximum`
// (the work area's width): nothing when none is stored (negative). Zero stays zero: a column
// the user closed up.
std::optional<int> columnWidthAt(int stored, int dpi, int maximum);

Options readOptions(const IniFile& ini);
// A column's stored width, or `fallback`.
int readColumnWidth(const IniFile& ini, int table, int column, int fallback);

struct ProgramInfo {
    std::u16string name;      // the executable's file name
    std::u16string path;      // its folder, no trailing separator
    std::u16string version;   // "V1.7"
    std::u16string iniFile;   // the file being written
    std::u16string lastClose; // the moment of writing, local short date + long time
};

struct SavedState {
    Placement placement;
    int windowState = StateNormal;
    int dpi = StandardDpi; // the scaling the pixel values are in
    Options options;
    std::array<std::vector<int>, TableCount> columnWidths;
};

// Discards everything and writes PROGRAM, then, when `state` is given (状態を保存する on),
// POSITION, OPTION and the three LISTVIEW sections.
void writeSettings(IniFile& ini, const ProgramInfo& program, const SavedState* state);

} // namespace settings
