// The lines of the version and system information box.
#include "support/version_box.h"

#include "statement/text.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int dpi;
    int percent;
};

class DpiScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(DpiScale, RoundsHalfUp) {
    EXPECT_EQ(support::dpiScalePercent(GetParam().dpi), GetParam().percent);
}

// Each expected percent is the dpi times 100 over 96, rounded to the nearest whole number: 97
// gives 101.04, so 101, and 100 gives 104.17, so 104.
INSTANTIATE_TEST_SUITE_P(Dpis, DpiScale,
                         testing::Values(ScaleCase{96, 100}, ScaleCase{120, 125},
                                         ScaleCase{144, 150}, ScaleCase{192, 200},
                                         ScaleCase{168, 175}, ScaleCase{97, 101}, ScaleCase{72, 75},
                                         ScaleCase{100, 104}));

TEST(VersionBox, ScreenLine) {
    // The trailing percent is the same scaling as dpiScalePercent for the given dpi, so 144 dpi
    // shows 150%.
    EXPECT_EQ(statement::toUtf8(support::screenLine(1920, 1080, 96)),
              "CurrentScreen 1920 x 1080 / 96dpi x 100%");
    EXPECT_EQ(statement::toUtf8(support::screenLine(2880, 1620, 144)),
              "CurrentScreen 2880 x 1620 / 144dpi x 150%");
}

TEST(VersionBox, VersionLineWithAndWithoutAVersion) {
    EXPECT_EQ(statement::toUtf8(support::versionLine(u"1.7.9179.13034")),
              "ミナモリ V1.7 (1.7.9179.13034) Release Build");
    // An empty version still keeps its parentheses, with nothing between them.
    EXPECT_EQ(statement::toUtf8(support::versionLine(u"")), "ミナモリ V1.7 () Release Build");
}

TEST(VersionBox, NineLinesInOrder) {
    support::VersionFacts facts;
    facts.fileVersion = u"1.7.9843.100";
    facts.executablePath = u"/opt/hoshizora/hoshizora";
    facts.screenWidth = 1280;
    facts.screenHeight = 1024;
    facts.systemDpi = 120;
    // The last fact is passed through as it stands, with its inner newline kept.
    facts.ukraineTime = u"Peace For Ukraine\n1 січень 2027 пʼятниця 00:05, Ukraine Standard Time";
    // The facts fill the first three lines and the last; the lines between them and the two blank
    // lines are fixed text, and the result ends with a newline.
    EXPECT_EQ(statement::toUtf8(support::versionBoxText(facts)),
              "ミナモリ V1.7 (1.7.9843.100) Release Build\n"
              "/opt/hoshizora/hoshizora\n"
              "CurrentScreen 1280 x 1024 / 120dpi x 125%\n"
              "\n"
              "Copyright (C) 2026 Velmora\n"
              "support@velmora.example\n"
              "https://velmora.example/hoshizora/\n"
              "\n"
              "Peace For Ukraine\n1 січень 2027 пʼятниця 00:05, Ukraine Standard Time\n");
}

} // namespace
