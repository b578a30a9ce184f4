#include "printview/ico_writer.h"

namespace printview {

namespace {

constexpr std::size_t DirectorySize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::size_t BitmapHeaderSize = 40;

void put16(std::string& out, std::uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

bool valid(const IconImage& image) {
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256)
        return false;
    if (!image.png.empty())
        return true;
    return image.argb.size() == std::size_t(image.width) * std::size_t(image.height);
}

// BITMAPINFOHEADER, the colour rows bottom-up, then the AND mask: the height in the header
// counts both halves, as icon bitmaps do.
std::string bitmap(const IconImage& image) {
    const auto w = std::uint32_t(image.width);
    const auto h = std::uint32_t(image.height);
    const std::uint32_t maskStride = ((w + 31) / 32) * 4;
    const std::uint32_t imageSize = w * h * 4 + maskStride * h;

    std::string out;
    out.reserve(BitmapHeaderSize + imageSize);
    put32(out, BitmapHeaderSize);
    put32(out, w);
    put32(out, h * 2);
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, 0);  // BI_RGB
    put32(out, imageSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);

    for (std::uint32_t y = h; y-- > 0;)
        for (std::uint32_t x = 0; x < w; ++x)
            put32(out, image.argb[y * w + x]); // little-endian 0xAARRGGBB is B, G, R, A
    // Programs that ignore the alpha channel still see the fully transparent pixels as such.
    for (std::uint32_t y = h; y-- > 0;) {
        std::string row(maskStride, '\0');
        for (std::uint32_t x = 0; x < w; ++x)
            if ((image.argb[y * w + x] >> 24) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

} // namespace

std::string icoBytes(const std::vector<IconImage>& images) {
    if (images.empty() || images.size() > 0xFFFF)
        return {};
    for (const IconImage& image : images)
        if (!valid(image))
            return {};

    std::vector<std::string> payloads;
    payloads.reserve(images.size());
    for (const IconImage& image : images)
        payloads.push_back(image.png.empty() ? bitmap(image) : image.png);

    std::string out;
    put16(out, 0); // reserved
    put16(out, 1); // icon, not cursor
    put16(out, std::uint32_t(images.size()));
    std::size_t offset = DirectorySize + EntrySize * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        out.push_back(char(image.width == 256 ? 0 : image.width)); // 0 stands for 256
        out.push_back(char(image.height == 256 ? 0 : image.height));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits per pixel
        put32(out, std::uint32_t(payloads[i].size()));
        put32(out, std::uint32_t(offset));
        offset += payloads[i].size();
    }
    for (const std::string& payload : payloads)
        out += payload;
    return out;
}

} // namespace printview
