// The text of the version and system information box.
#pragma once

#include <string>

namespace support {

// What the box reports about the program and the machine.
struct VersionFacts {
    std::u16string fileVersion;    // "1.7.9179.13034"; empty when the file has none
    std::u16string executablePath; // the running program's full path
    int screenWidth = 0;           // the primary screen in device pixels
    int screenHeight = 0;
    int systemDpi = 96;
    std::u16string ukraineTime; // two lines, from GetUkraineTimeText
};

// "ミナモリ V1.7 (1.7.9179.13034) Release Build"
std::u16string versionLine(const std::u16string& fileVersion);

// The display scale in percent for a DPI: 96 gives 100, 144 gives 150.
int dpiScalePercent(int dpi);

// "CurrentScreen 1920 x 1080 / 96dpi x 100%"
std::u16string screenLine(int width, int height, int dpi);

// The box's nine lines, each ended by '\n': the version line, the program's path, the screen
// line, an empty line, the copyright line, the e-mail address, the home page, an empty line and
// the Ukraine time.
std::u16string versionBoxText(const VersionFacts& facts);

} // namespace support
