// The .ico bytes: directory, entries, bitmaps with their mask, PNG pictures kept whole, and
// the inputs that give no icon.
#include "printview/ico_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using printview::icoBytes;
using printview::IconImage;

// Reads two bytes little-endian; each char passes through uint8_t so that a byte such as 0x80 is
// not sign-extended.
std::uint32_t u16At(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
// Low half first, so the bytes 0x28 0 0 0 give 40.
std::uint32_t u32At(const std::string& b, std::size_t at) {
    return u16At(b, at) | u16At(b, at + 2) << 16;
}

// All width × height pixels get fill; the product is taken in size_t.
IconImage pixels(int width, int height, std::uint32_t fill) {
    IconImage image;
    image.width = width;
    image.height = height;
    image.argb.assign(std::size_t(width) * std::size_t(height), fill);
    return image;
}

TEST(IcoBytes, DirectoryAndEntriesDescribeEveryPicture) {
    IconImage small = pixels(16, 16, 0xFF102030);
    IconImage large;
    large.width = 256;
    large.height = 256;
    large.png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a png";

    const std::string b = icoBytes({small, large});
    // Room for the 6-byte directory and a 16-byte entry per image must exist before any entry
    // field is read.
    ASSERT_GE(b.size(), 6u + 2 * 16);
    EXPECT_EQ(b.substr(0, 4), std::string("\0\0\1\0", 4));
    EXPECT_EQ(u16At(b, 4), 2u);

    // 16 × 16: 40 header bytes, 16 rows of 64 colour bytes, 16 mask rows of 4 bytes.
    EXPECT_EQ(std::uint8_t(b[6]), 16);
    EXPECT_EQ(std::uint8_t(b[7]), 16);
    // The entry fields at +4 and +6 are the plane count and the bits per pixel.
    EXPECT_EQ(u16At(b, 6 + 4), 1u);
    EXPECT_EQ(u16At(b, 6 + 6), 32u);
    // Bitmap size: 40 + 16 × 64 + 16 × 4 = 1128 bytes.
    EXPECT_EQ(u32At(b, 6 + 8), 40u + 16 * 64 + 16 * 4);
    // The first picture starts right after the directory, at 6 + 2 × 16 = 38.
    EXPECT_EQ(u32At(b, 6 + 12), 6u + 2 * 16);

    // 256 is written as 0; the PNG follows the bitmap unchanged.
    EXPECT_EQ(std::uint8_t(b[22]), 0);
    EXPECT_EQ(std::uint8_t(b[23]), 0);
    const std::uint32_t pngSize = u32At(b, 22 + 8);
    const std::uint32_t pngOffset = u32At(b, 22 + 12);
    EXPECT_EQ(pngSize, large.png.size());
    // Pictures follow each other without gaps, so the PNG begins at 38 + 1128 = 1166.
    EXPECT_EQ(pngOffset, u32At(b, 6 + 12) + u32At(b, 6 + 8));
    EXPECT_EQ(b.substr(pngOffset), large.png);
    EXPECT_EQ(b.size(), pngOffset + pngSize);
}

TEST(IcoBytes, BitmapRowsRunBottomUpWithTheMaskOfTransparentPixels) {
    // 3 × 2: top row opaque red, clear, opaque green; bottom row blue, half-transparent white,
    // clear.
    IconImage image;
    image.width = 3;
    image.height = 2;
    image.argb = {0xFFFF0000, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0x00123456};

    const std::string b = icoBytes({image});
    const std::size_t at = u32At(b, 6 + 12);
    EXPECT_EQ(u32At(b, at), 40u);
    EXPECT_EQ(u32At(b, at + 4), 3u);
    EXPECT_EQ(u32At(b, at + 8), 4u); // colour and mask halves
    EXPECT_EQ(u16At(b, at + 12), 1u);
    EXPECT_EQ(u16At(b, at + 14), 32u);
    EXPECT_EQ(u32At(b, at + 16), 0u);

    // A row of 3 pixels at 4 bytes each is 12 bytes, so no padding follows it.
    const std::size_t colour = at + 40;
    // The bottom row comes first, each pixel as B, G, R, A.
    EXPECT_EQ(b.substr(colour, 12), std::string("\xFF\0\0\xFF"
                                                "\xFF\xFF\xFF\x80"
                                                "\x56\x34\x12\0",
                                                12));
    // The top row comes second; the bottom row's clear pixel above kept its colour bytes, so alpha
    // 0 does not clear the colour.
    EXPECT_EQ(b.substr(colour + 12, 12), std::string("\0\0\xFF\xFF"
                                                     "\0\0\0\0"
                                                     "\0\xFF\0\xFF",
                                                     12));

    // One mask row is 32 bits; a set bit marks a fully transparent pixel.
    const std::size_t mask = colour + 24;
    // The first pixel takes the highest bit: only the third bottom pixel has alpha 0, giving 0x20,
    // while alpha 0x80 leaves its bit clear.
    EXPECT_EQ(b.substr(mask, 4), std::string("\x20\0\0\0", 4));
    // In the top row the second pixel is the clear one, giving 0x40.
    EXPECT_EQ(b.substr(mask + 4, 4), std::string("\x40\0\0\0", 4));
    EXPECT_EQ(b.size(), mask + 8);
}

struct Unusable {
    const char* name;
    std::vector<IconImage> images;
};

class IcoBytesRefuses : public testing::TestWithParam<Unusable> {};

// An empty result is how icoBytes refuses an input.
TEST_P(IcoBytesRefuses, GivesNoBytes) {
    EXPECT_TRUE(icoBytes(GetParam().images).empty());
}

IconImage sized(int width, int height) {
    return pixels(width, height, 0xFF000000);
}

// A valid 16 × 16 beside a 300 × 300 picture refuses the whole set rather than dropping one entry;
// 257 is one above the 256 that the first test writes as 0.
INSTANTIATE_TEST_SUITE_P(
    Inputs, IcoBytesRefuses,
    testing::Values(Unusable{"NoPicture", {}}, Unusable{"ZeroWide", {sized(0, 16)}},
                    Unusable{"TooTall", {sized(16, 257)}}, Unusable{"PixelsMissing", {[] {
                                                                        IconImage i = sized(4, 4);
                                                                        // This leaves one pixel short of the 16 that 4 × 4
                                                                        // needs.
                                                                        i.argb.pop_back();
                                                                        return i;
                                                                    }()}},
                    Unusable{"OneBadAmongGood", {sized(16, 16), sized(300, 300)}}),
    [](const testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

} // namespace
