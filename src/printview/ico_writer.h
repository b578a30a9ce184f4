// The Windows icon (.ico) format: the file the print page names as its icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printview {

// One picture of an icon. Either `argb` (row by row from the top, 0xAARRGGBB, not
// premultiplied) or `png` (a whole PNG file, as Windows stores its large sizes) is given.
struct IconImage {
    int width = 0;  // 1 to 256
    int height = 0; // 1 to 256
    std::vector<std::uint32_t> argb;
    std::string png;
};

// The bytes of an .ico file holding `images` in their order: pixel pictures as 32-bit device
// independent bitmaps with an AND mask, PNG pictures as they are. Empty when there is no
// picture or one has a size out of range or pixels that do not match its size.
std::string icoBytes(const std::vector<IconImage>& images);

} // namespace printview
