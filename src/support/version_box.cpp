/*
 * Builds the text of the version box from program constants and the facts gathered about the
 * running program, its screen and the Ukraine time.
 */
#include "support/version_box.h"

#include "printview/program_info.h"

#include <string>

namespace support {

namespace {

// std::to_string yields only ASCII digits and a minus sign, so each char widens to the same
// char16_t.
std::u16string decimal(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string versionLine(const std::u16string& fileVersion) {
    // An empty fileVersion still leaves the parentheses, giving " () Release Build".
    return std::u16string(printview::ProductTitle) + u' ' + printview::VersionText + u" (" +
           fileVersion + u") Release Build";
}

int dpiScalePercent(int dpi) {
    // Adds 0.5 before truncating, so the result rounds half up: 120 dpi gives 125.
    return int(dpi / 96.0 * 100.0 + 0.5);
}

std::u16string screenLine(int width, int height, int dpi) {
    return u"CurrentScreen " + decimal(width) + u" x " + decimal(height) + u" / " + decimal(dpi) +
           u"dpi x " + decimal(dpiScalePercent(dpi)) + u"%";
}

std::u16string versionBoxText(const VersionFacts& facts) {
    std::u16string text;
    // The Ukraine time carries its own inner '\n', so the nine entries fill ten lines on screen.
    for (const std::u16string& line :
         {versionLine(facts.fileVersion), facts.executablePath,
          screenLine(facts.screenWidth, facts.screenHeight, facts.systemDpi), std::u16string(),
          std::u16string(printview::CopyrightLine), std::u16string(printview::SupportMailAddress),
          std::u16string(printview::HomePageAddress), std::u16string(), facts.ukraineTime})
        text += line + u'\n';
    return text;
}

} // namespace support
