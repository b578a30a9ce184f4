/*
 * Tests the window settings layer over IniFile. writeSettings lays out the PROGRAM, POSITION,
 * OPTION and LISTVIEW sections, and the read functions take placement, window state, options,
 * column widths and display scaling back, each with a default for a missing or unusable value.
 * rescalePlacement converts a stored rectangle from the scaling it was written at to the current
 * one, fitPlacement then moves and sizes it into the screens' work areas, and columnWidthAt does
 * the like for one column width. The start-up test chains readPlacement, rescalePlacement and
 * fitPlacement in that order, so fitting works on pixels already converted.
 */
#include "settings/window_settings.h"
#include "statement/text.h"

#include <climits>

#include <gtest/gtest.h>

using namespace settings;

namespace {

SavedState defaultState() {
    SavedState s;
    // Placement fields run flags, show command, maximized x and y, then left, top, right and
    // bottom. 384, 216, 1536 and 864 are the fifths of a 1920 x 1080 area.
    s.placement = {0, 1, -1, -1, 384, 216, 1536, 864};
    // The three lists have 6, 7 and 7 columns, matching the Width keys in the expected LISTVIEW
    // sections.
    s.columnWidths = {std::vector<int>(6, 133), std::vector<int>(7, 114), std::vector<int>(7, 114)};
    return s;
}

ProgramInfo program() {
    // Name, path, version, settings file and last close time, in the order the PROGRAM section
    // writes them.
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
    // The file starts with an OLD section that the expected text lacks, so writing drops sections
    // outside the key table. The full-text comparison also fixes section order, key order and
    // defaults.
    IniFile ini = IniFile::parse(u"[OLD]\r\nStale=1\r\n");
    const SavedState state = defaultState();
    writeSettings(ini, program(), &state);
    EXPECT_EQ(ini.toText(), expected);
}

TEST(WindowSettings, WithoutSavingTheStateOnlyProgramRemains) {
    IniFile ini;
    const SavedState state = defaultState();
    writeSettings(ini, program(), &state);
    // Writing again without a state removes every section except PROGRAM.
    writeSettings(ini, program(), nullptr);
    EXPECT_EQ(ini.sectionNames(), std::vector<std::u16string>{u"PROGRAM"});
    // The next start then reads every option at its default, saving included.
    EXPECT_EQ(readOptions(ini), Options{});
}

TEST(WindowSettings, EveryOptionSurvivesARoundTrip) {
    SavedState state = defaultState();
    // Every field differs from the defaults, so a key read into the wrong field would show.
    state.placement = {2, 3, -8, -9, 10, 20, 830, 620};
    state.windowState = StateMaximized;
    state.options = {false, false, true, false, true, false, false, false, true, true, 3,
                     u"/home/u/明細 2024.csv", u"yayoi"};
    state.columnWidths[1][3] = 80;
    state.dpi = 144;
    IniFile ini;
    writeSettings(ini, program(), &state);
    const IniFile again = IniFile::parse(ini.toText());
    // The 1920 x 1080 area supplies only defaults, which go unused when all four edges are stored.
    EXPECT_EQ(readPlacement(again, Placement{}, 1920, 1080), state.placement);
    EXPECT_EQ(readWindowState(again, StateNormal), StateMaximized);
    EXPECT_EQ(readOptions(again), state.options);
    // The last argument is the default, so the 80 must come from the file.
    EXPECT_EQ(readColumnWidth(again, 1, 3, 5), 80);
    EXPECT_EQ(readPixelDpi(again), 144);
}

TEST(WindowSettings, PlacementDefaults) {
    // Flags 7 and show command 1 come from current. Without a stored edge, left and top are a
    // fifth of the area, 1920 / 5 = 384 and 1040 / 5 = 208, and right and bottom are four times
    // those, 1536 and 832.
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
    // Four times 536870912 is 2147483648, one past INT32_MAX, so Right saturates, and four times
    // -536870913 falls below INT32_MIN. 536870911 gives 2147483644 and -536870912 gives exactly
    // INT32_MIN, values that still fit.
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
    // The lower-case section still matches. 0x50 is read as hexadecimal 80, while a non-number or
    // a missing key gives the default passed in.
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
    // A Dpi of 0, 47, 961, a negative value or text is refused, while 192 is taken.
    for (const char16_t* value : {u"0", u"47", u"961", u"-96", u"wide"})
        EXPECT_EQ(readPixelDpi(IniFile::parse(u"[POSITION]\r\nDpi=" + std::u16string(value))), std::nullopt)
            << statement::toUtf8(value);
    EXPECT_EQ(readPixelDpi(IniFile::parse(u"[POSITION]\r\nDpi=192")), 192);
}

TEST(WindowSettings, APlacementKeepsItsShareOfTheScreenAtAnotherScaling) {
    // Logical pixels scale by written over current dpi: 192 to 96 doubles 800 x 500 to 1600 x
    // 1000, and 144 to 96 takes 100 to 150 and 900 to 1350. Device pixels stay as stored, and the
    // first four fields pass through unchanged.
    const struct {
        PixelKind kind;
        int writtenDpi, dpi;
        Placement stored, expected;
    } cases[] = {
        // Qt's pixels: 800 x 500 at 200 % are 1600 x 1000 at 100 %, the middle as far out.
        {PixelKind::Logical, 192, 96, {2, 3, 5, 6, 0, 0, 800, 500}, {2, 3, 5, 6, 0, 0, 1600, 1000}},
        {PixelKind::Logical,
         96,
         192,
         {0, 1, -1, -1, 320, 200, 1280, 800},
         {0, 1, -1, -1, 160, 100, 640, 400}},
        {PixelKind::Logical,
         144,
         96,
         {0, 1, -1, -1, 100, 100, 900, 700},
         {0, 1, -1, -1, 150, 150, 1350, 1050}},
        {PixelKind::Logical,
         96,
         96,
         {0, 1, -1, -1, -50, 10, 900, 700},
         {0, 1, -1, -1, -50, 10, 900, 700}},
        // The display's pixels are its share already.
        {PixelKind::Device,
         96,
         192,
         {0, 1, -1, -1, 320, 200, 1280, 800},
         {0, 1, -1, -1, 320, 200, 1280, 800}},
        {PixelKind::Device,
         192,
         144,
         {0, 1, -1, -1, 0, 0, 1600, 952},
         {0, 1, -1, -1, 0, 0, 1600, 952}},
        // Values no display wrote stay within the integers.
        {PixelKind::Logical,
         960,
         48,
         {0, 1, -1, -1, INT32_MIN, 0, INT32_MAX, 1},
         {0, 1, -1, -1, INT32_MIN, 0, INT32_MAX, 20}},
    };
    // In the last case, 960 to 48 is a factor of 20: bottom 1 becomes 20, while INT32_MIN and
    // INT32_MAX stay at the integer limits.
    for (const auto& c : cases)
        EXPECT_EQ(rescalePlacement(c.stored, c.writtenDpi, c.dpi, c.kind), c.expected)
            << c.writtenDpi << " to " << c.dpi
            << (c.kind == PixelKind::Device ? " device" : " logical");
}

// What a start makes of the file, screen by screen and scaling by scaling: the restored
// rectangle, frame included, lies within a work area, no smaller than the window can be.
TEST(WindowSettings, TheStartPlacementFitsTheWorkArea) {
    const Area full{0, 0, 1600, 1000};
    const Area taskbar{0, 0, 1600, 952};     // 1600 x 1000 less a task bar
    // Area takes left, top, right and bottom. The second screen starts where the primary ends,
    // with its top 100 higher.
    const Area right{1600, -100, 3520, 980}; // a second screen to the right, higher
    const struct {
        const char* what;
        std::vector<Area> areas; // the primary's first, in the placement's pixels
        PixelKind kind;
        int dpi;
        std::u16string file; // [POSITION] keys
        int minimumWidth, minimumHeight;
        Area expected;
    } cases[] = {
        {"first start at 100 %",
         {taskbar},
         PixelKind::Device,
         96,
         u"",
         640,
         400,
         {320, 190, 1280, 760}},
        // The window's contents at 150 % ask for more than three fifths: it grows within the area.
        {"first start at 150 %",
         {taskbar},
         PixelKind::Device,
         144,
         u"",
         1442,
         902,
         {158, 50, 1600, 952}},
        // At 200 % they ask for more than the screen: the work area, not beyond it.
        {"first start at 200 %",
         {taskbar},
         PixelKind::Device,
         192,
         u"",
         1922,
         1202,
         {0, 0, 1600, 952}},
        {"Linux, 200 % back to 100 %",
         {full},
         PixelKind::Logical,
         96,
         u"Left=0\r\nTop=0\r\nRight=800\r\nBottom=500\r\nDpi=192",
         500,
         300,
         {0, 0, 1600, 1000}},
        {"Linux, 100 % to 200 %",
         {{0, 0, 800, 500}},
         PixelKind::Logical,
         192,
         u"Left=0\r\nTop=0\r\nRight=1600\r\nBottom=1000\r\nDpi=96",
         500,
         300,
         {0, 0, 800, 500}},
        {"Linux, 100 % to 150 %, in the middle",
         {{0, 0, 1067, 667}},
         PixelKind::Logical,
         144,
         u"Left=320\r\nTop=200\r\nRight=1280\r\nBottom=800\r\nDpi=96",
         500,
         300,
         {213, 133, 853, 533}},
        {"Windows, 100 % to 200 %: the same pixels",
         {taskbar},
         PixelKind::Device,
         192,
         u"Left=320\r\nTop=190\r\nRight=1280\r\nBottom=760\r\nDpi=96",
         400,
         300,
         {320, 190, 1280, 760}},
        {"Windows, 200 % to 100 %, across the task bar",
         {taskbar},
         PixelKind::Device,
         96,
         u"Left=100\r\nTop=100\r\nRight=1500\r\nBottom=1000\r\nDpi=192",
         400,
         300,
         {100, 52, 1500, 952}},
        {"a huge window",
         {full},
         PixelKind::Logical,
         96,
         u"Left=0\r\nTop=0\r\nRight=1000000000\r\nBottom=1000000000",
         500,
         300,
         {0, 0, 1600, 1000}},
        {"20000 x 12000",
         {full},
         PixelKind::Logical,
         96,
         u"Left=10\r\nTop=20\r\nRight=20010\r\nBottom=12020",
         500,
         300,
         {0, 0, 1600, 1000}},
        {"a huge window at 200 %, written at 100 %",
         {{0, 0, 800, 500}},
         PixelKind::Logical,
         192,
         u"Left=0\r\nTop=0\r\nRight=2147483647\r\nBottom=2147483647\r\nDpi=96",
         500,
         300,
         {0, 0, 800, 500}},
        {"the extremes",
         {full},
         PixelKind::Logical,
         96,
         u"Left=-2147483648\r\nTop=2147483647\r\nRight=2147483647\r\nBottom=-2147483648",
         500,
         300,
         {0, 200, 1600, 500}},
        {"smaller than the window can be",
         {full},
         PixelKind::Logical,
         96,
         u"Left=1500\r\nTop=900\r\nRight=1510\r\nBottom=905",
         500,
         300,
         {1100, 700, 1600, 1000}},
        {"half off the right edge",
         {full},
         PixelKind::Logical,
         96,
         u"Left=1200\r\nTop=100\r\nRight=2000\r\nBottom=600",
         500,
         300,
         {800, 100, 1600, 600}},
        {"above the top",
         {taskbar},
         PixelKind::Device,
         96,
         u"Left=100\r\nTop=-40\r\nRight=900\r\nBottom=560",
         500,
         300,
         {100, 0, 900, 600}},
        {"off every screen: the size kept, at the first window's place",
         {taskbar, right},
         PixelKind::Device,
         96,
         u"Left=-30000\r\nTop=-20000\r\nRight=-29400\r\nBottom=-19600",
         500,
         300,
         {320, 190, 920, 590}},
        {"on the second screen, it stays there",
         {taskbar, right},
         PixelKind::Device,
         96,
         u"Left=1700\r\nTop=0\r\nRight=2700\r\nBottom=700",
         500,
         300,
         {1700, 0, 2700, 700}},
        {"mostly on the second screen, into it",
         {taskbar, right},
         PixelKind::Device,
         96,
         u"Left=1400\r\nTop=-200\r\nRight=2400\r\nBottom=500",
         500,
         300,
         {1600, -100, 2600, 600}},
        {"larger than the second screen",
         {taskbar, right},
         PixelKind::Device,
         96,
         u"Left=1700\r\nTop=0\r\nRight=5000\r\nBottom=3000",
         500,
         300,
         {1600, -100, 3520, 980}},
    };
    const Placement current{0, 1, -1, -1, 0, 0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const IniFile ini = IniFile::parse(u"[POSITION]\r\n" + c.file);
        const Area& primary = c.areas.front();
        // Defaults come from the primary work area. On the 1600 x 952 one, left is 1600 / 5 = 320
        // and top is 952 / 5 = 190, with right and bottom four times those, 1280 and 760: the
        // first case's result.
        Placement p = readPlacement(ini, current, primary.width(), primary.height());
        // A file without Dpi counts as written at the current scaling, so nothing is rescaled. At
        // 144 from 96, 320 x 96 / 144 = 213.3 rounds to 213, and 800 becomes 533.3, so 533.
        p = rescalePlacement(p, readPixelDpi(ini).value_or(c.dpi), c.dpi, c.kind);
        // A rectangle below the minimum grows from its left and top and is then moved back inside:
        // 1500 + 500 ends at 2000, 400 past the edge, so it starts at 1100. Larger than the area,
        // it shrinks to the area; off every screen, it keeps its size at the first area's default
        // position; lying mostly on the second screen, it moves into that one.
        p = fitPlacement(p, c.areas, c.minimumWidth, c.minimumHeight);
        EXPECT_EQ((Area{p.left, p.top, p.right, p.bottom}), c.expected)
            << p.left << ',' << p.top << ',' << p.right << ',' << p.bottom;
        // The other fields are the file's or the window's, untouched.
        EXPECT_EQ(p.showCmd, 1);
        EXPECT_EQ(p.maxX, -1);
    }
}

TEST(WindowSettings, WithoutAWorkAreaThePlacementIsKept) {
    const Placement p{0, 1, -1, -1, 10, 20, 30, 40};
    // With no areas, or with an area of zero size, the placement comes back as passed.
    EXPECT_EQ(fitPlacement(p, {}, 500, 300), p);
    EXPECT_EQ(fitPlacement(p, {Area{0, 0, 0, 0}}, 500, 300), p) << "a screen without room";
}

TEST(WindowSettings, AColumnWidthKeepsItsShareWithinTheScreen) {
    const struct {
        int stored, dpi, widest;
        std::optional<int> expected;
    } cases[] = {
        {-1, 96, 1600, std::nullopt}, // nothing stored
        {-5, 96, 1600, std::nullopt},
        {120, 96, 1600, 120},
        {240, 192, 800, 120},         // device pixels as Qt's at 200 %
        {181, 144, 1067, 121},        // rounded
        {0, 96, 1600, 0},             // a column the user closed up stays closed
        {1000000000, 96, 1600, 1600}, // no wider than the screen
        {2147483647, 192, 800, 800},
    };
    // A negative width means none is stored, while 0 stays 0. Other widths scale from the written
    // dpi to 96 and round, so 181 x 96 / 144 = 120.7 becomes 121, and they are capped at the
    // widest: 2147483647 at 192 halves to 1073741823, then the cap gives 800.
    for (const auto& c : cases)
        EXPECT_EQ(columnWidthAt(c.stored, c.dpi, c.widest), c.expected)
            << c.stored << " at " << c.dpi;
}
