#include "settings/window_settings.h"
#include "statement/text.h"

#include <climits>

#include <gtest/gtest.h>

using namespace settings;

namespace {

SavedState defaultState() {
    SavedState s;
    s.placement = {0, 1, -1, -1, 384, 216, 1536, 864};
    s.columnWidths = {std::vector<int>(6, 133), std::vector<int>(7, 114), std::vector<int>(7, 114)};
    return s;
}

ProgramInfo program() {
    return {u"hoshizora", u"/opt/hoshizora/bin", u"V1.7",
            u"/home/u/.config/Velmora/hoshizora/hoshizora.ini", u"2026/12/12 9:05:07"};
}

} // namespace

TEST(WindowSettings, AFirstCloseWritesEveryKeyInOrder) {
    // Derived by hand from the key table: sections, key order, defaults, CR LF, blank lines.
    const std::u16string expected =
        u"[PROGRAM]\r\n"
        u"Name=hoshizora\r\n"
        u"Path=/opt/hoshizora/bin\r\n"
        u"Version=V1.7\r\n"
        u"IniFile=/home/u/.config/Velmora/hoshizora/hoshizora.ini\r\n"
        u"LastClose=2026/12/12 9:05:07\r\n"
        u"\r\n"
        u"[POSITION]\r\n"
        u"Flags=0\r\nShowCmd=1\r\nMaxX=-1\r\nMaxY=-1\r\n"
        u"Left=384\r\nTop=216\r\nRight=1536\r\nBottom=864\r\nState=0\r\n"
        u"Dpi=96\r\n" // the display scaling the pixel values are in
        u"\r\n"
        u"[OPTION]\r\n"
        u"Caption1=1\r\nLeftJustify1=1\r\nZenToHan1=0\r\nColorAlterItem=0\r\n"
        u"ColorAlterColumn=0\r\nColorOutInItem=0\r\nColorGridLine=0\r\nShowTop=1\r\n"
        u"CloseQuery=0\r\nSaveStatus=1\r\nStyleIndex=0\r\nLastOpenFileName=\r\nExportType=\r\n"
        u"\r\n"
        u"[LISTVIEW0]\r\n"
        u"Width0=133\r\nWidth1=133\r\nWidth2=133\r\nWidth3=133\r\nWidth4=133\r\nWidth5=133\r\n"
        u"\r\n"
        u"[LISTVIEW1]\r\n"
        u"Width0=114\r\nWidth1=114\r\nWidth2=114\r\nWidth3=114\r\nWidth4=114\r\nWidth5=114\r\n"
        u"Width6=114\r\n"
        u"\r\n"
        u"[LISTVIEW2]\r\n"
        u"Width0=114\r\nWidth1=114\r\nWidth2=114\r\nWidth3=114\r\nWidth4=114\r\nWidth5=114\r\n"
        u"Width6=114\r\n"
        u"\r\n";
    IniFile ini = IniFile::parse(u"[OLD]\r\nStale=1\r\n");
    const SavedState state = defaultState();
    writeSettings(ini, program(), &state);
    EXPECT_EQ(ini.toText(), expected);
}

TEST(WindowSettings, WithoutSavingTheStateOnlyProgramRemains) {
    IniFile ini;
    const SavedState state = defaultState();
    writeSettings(ini, program(), &state);
    writeSettings(ini, program(), nullptr);
    EXPECT_EQ(ini.sectionNames(), std::vector<std::u16string>{u"PROGRAM"});
    // The next start then reads every option at its default, saving included.
    EXPECT_EQ(readOptions(ini), Options{});
}

TEST(WindowSettings, EveryOptionSurvivesARoundTrip) {
    SavedState state = defaultState();
    state.placement = {2, 3, -8, -9, 10, 20, 830, 620};
    state.windowState = StateMaximized;
    state.options = {false, false, true, false, true, false, false, false, true, true, 3,
                     u"/home/u/明細 2024.csv", u"yayoi"};
    state.columnWidths[1][3] = 80;
    state.dpi = 144;
    IniFile ini;
    writeSettings(ini, program(), &state);
    const IniFile again = IniFile::parse(ini.toText());
    EXPECT_EQ(readPlacement(again, Placement{}, 1920, 1080), state.placement);
    EXPECT_EQ(readWindowState(again, StateNormal), StateMaximized);
    EXPECT_EQ(readOptions(again), state.options);
    EXPECT_EQ(readColumnWidth(again, 1, 3, 5), 80);
    EXPECT_EQ(readPixelDpi(again), 144);
}

TEST(WindowSettings, PlacementDefaults) {
    const Placement current{7, 1, -1, -1, 1, 2, 3, 4};
    // No file: one fifth to four fifths of the work area; flags and show command as found.
    EXPECT_EQ(readPlacement(IniFile{}, current, 1920, 1040),
              (Placement{7, 1, -1, -1, 384, 208, 1536, 832}));
    // Left without Right: Right is four times the Left read.
    EXPECT_EQ(readPlacement(IniFile::parse(u"[POSITION]\r\nLeft=100\r\nBottom=700\r\n"), current,
                            1920, 1040),
              (Placement{7, 1, -1, -1, 100, 208, 400, 700}));
    // Four times a far Left or Top stays within the integers instead of overflowing.
    struct Far {
        const char16_t* text;
        int right, bottom;
    };
    for (const Far& far : {Far{u"Left=536870912\r\nTop=-536870913", INT32_MAX, INT32_MIN},
                           Far{u"Left=-2147483648\r\nTop=2147483647", INT32_MIN, INT32_MAX},
                           Far{u"Left=536870911\r\nTop=-536870912", 2147483644, INT32_MIN}}) {
        const Placement p = readPlacement(
            IniFile::parse(u"[POSITION]\r\n" + std::u16string(far.text)), current, 1920, 1040);
        EXPECT_EQ(p.right, far.right) << statement::toUtf8(far.text);
        EXPECT_EQ(p.bottom, far.bottom) << statement::toUtf8(far.text);
    }
}

TEST(WindowSettings, StoredValuesAsTheUserMayHaveEditedThem) {
    const IniFile ini = IniFile::parse(u"[option]\r\nStyleIndex=9\r\nColorAlterItem=1\r\n"
                                       u"ColorGridLine=1\r\nSaveStatus=0\r\n"
                                       u"[LISTVIEW2]\r\nWidth0=0x50\r\nWidth1=wide\r\n");
    const Options o = readOptions(ini);
    EXPECT_EQ(o.styleIndex, 9); // the window turns an index without an entry into -1
    EXPECT_TRUE(o.colorAlterItem);
    EXPECT_TRUE(o.colorGridLine); // the window's handlers let the later key win
    EXPECT_FALSE(o.saveStatus);
    EXPECT_EQ(readColumnWidth(ini, 2, 0, 100), 80);
    EXPECT_EQ(readColumnWidth(ini, 2, 1, 100), 100);
    EXPECT_EQ(readColumnWidth(ini, 2, 6, 100), 100);
}

TEST(WindowSettings, PixelDpiOnlyWhenADisplayCouldHaveWrittenIt) {
    EXPECT_EQ(readPixelDpi(IniFile{}), std::nullopt) << "a file of an older version";
    for (const char16_t* value : {u"0", u"47", u"961", u"-96", u"wide"})
        EXPECT_EQ(readPixelDpi(IniFile::parse(u"[POSITION]\r\nDpi=" + std::u16string(value))), std::nullopt)
            << statement::toUtf8(value);
    EXPECT_EQ(readPixelDpi(IniFile::parse(u"[POSITION]\r\nDpi=192")), 192);
}

TEST(WindowSettings, PlacementFromAnotherDisplayScaling) {
    // Work area 1920 x 1040; the rectangle keeps its size against the text, its middle in
    // proportion, and stays within the work area.
    const struct {
        int fromDpi, toDpi;
        Placement stored, expected;
    } cases[] = {
        // Pixels that do not change with the scaling: the size kept, within the work area.
        {96, 96, {0, 1, -1, -1, -50, 10, 900, 700}, {0, 1, -1, -1, 0, 10, 950, 700}},
        {96, 96, {0, 1, -1, -1, 0, 0, 2400, 1300}, {0, 1, -1, -1, 0, 0, 1920, 1040}},
        // 100 % to 200 %: twice the size is more than the work area, which it then fills.
        {96, 192, {0, 1, -1, -1, 384, 208, 1536, 832}, {0, 1, -1, -1, 0, 0, 1920, 1040}},
        // And back: half the size, its middle at half the distance.
        {192, 96, {0, 1, -1, -1, 0, 0, 1920, 1040}, {0, 1, -1, -1, 0, 0, 960, 520}},
        // 100 % to 150 %: 1200 x 900 around (750, 600), moved up to end at the work area's foot.
        {96, 144, {2, 3, 5, 6, 100, 100, 900, 700}, {2, 3, 5, 6, 150, 140, 1350, 1040}},
        // 200 % to 125 %: a window at the work area's right edge keeps its middle in proportion.
        {192, 120, {0, 1, -1, -1, 1120, 240, 1920, 1040}, {0, 1, -1, -1, 700, 150, 1200, 650}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalePlacement(c.stored, c.fromDpi, c.toDpi, 1920, 1040), c.expected)
            << c.fromDpi << " to " << c.toDpi;
}
