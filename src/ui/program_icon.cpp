/*
 * Draws the program's icon with QPainter at any pixel size. The drawing is laid out on a 256-unit
 * grid that is scaled to the size, and the size picks one of three levels of detail. The tile,
 * page and star are painted in that order, so each later layer covers the earlier ones.
 * programIcon gathers every size in ProgramIconSizes into one QIcon. programIconIcoBytes packs 16,
 * 32 and 48 as raw ARGB rows and 256 as PNG into .ico bytes.
 */
#include "ui/program_icon.h"

#include "printview/ico_writer.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace ui {

namespace {

constexpr double Units = 256.0; // the drawing is laid out on a 256 × 256 grid

// Ten points at 36° steps, alternating the outer and inner radius. The first is at -90°, which
// with Qt's downward y is straight above the centre. For centre (188, 76) with outer 52, the first
// point is (188, 24).
QPainterPath starPath(QPointF centre, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF p(centre.x() + radius * std::cos(angle),
                        centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// Small sizes lose the details that would only blur: the waves and sparkles go, rows get
// fewer and thicker, the star grows.
enum class Detail { Tiny, Small, Full };

// Of ProgramIconSizes, 16 is Tiny, 24 and 32 are Small, and 48 and up are Full.
Detail detailFor(int size) {
    if (size <= 16)
        return Detail::Tiny;
    if (size <= 32)
        return Detail::Small;
    return Detail::Full;
}

void drawTile(QPainter& p, Detail detail) {
    // The tile is inset 12 units on each side (12 + 232 = 244), and the gradient runs from its top
    // edge to its bottom edge.
    const QRectF tile(12, 12, 232, 232);
    QPainterPath shape;
    shape.addRoundedRect(tile, 52, 52);
    QLinearGradient sky(0, 12, 0, 244);
    sky.setColorAt(0.0, QColor(0x1E, 0x2F, 0x6E));
    sky.setColorAt(0.65, QColor(0x1F, 0x5F, 0x94));
    sky.setColorAt(1.0, QColor(0x1C, 0x8C, 0x9E));
    p.fillPath(shape, sky);
    if (detail == Detail::Tiny)
        return;

    // The water's surface along the bottom.
    p.save();
    // The wave's square bottom corners are clipped to the rounded tile. save/restore keeps the
    // clip from reaching the page and star.
    p.setClipPath(shape);
    QPainterPath wave;
    wave.moveTo(12, 214);
    wave.cubicTo(60, 196, 100, 232, 140, 214);
    wave.cubicTo(180, 196, 214, 226, 244, 208);
    wave.lineTo(244, 244);
    wave.lineTo(12, 244);
    wave.closeSubpath();
    p.fillPath(wave, QColor(255, 255, 255, 46));
    p.restore();

    if (detail == Detail::Full) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawEllipse(QPointF(46, 58), 6, 6);
        p.drawEllipse(QPointF(88, 34), 4.5, 4.5);
        p.drawEllipse(QPointF(34, 112), 4, 4);
    }
}

void drawPage(QPainter& p, Detail detail) {
    const QRectF page(56, 74, 132, 146);
    if (detail != Detail::Tiny) {
        QPainterPath shadow;
        // The shadow is offset down and right and drawn before the sheet, so only its edge shows.
        shadow.addRoundedRect(page.translated(5, 7), 14, 14);
        p.fillPath(shadow, QColor(0, 0, 0, 70));
    }
    QPainterPath sheet;
    sheet.addRoundedRect(page, 14, 14);
    p.fillPath(sheet, QColor(0xFB, 0xF8, 0xF0));

    // The bank's green band at the head of the page.
    p.save();
    p.setClipPath(sheet);
    // The band is clipped to the sheet so its top corners stay rounded. Tiny gets a 40-unit band
    // where the others get 30.
    p.fillRect(QRectF(page.left(), page.top(), page.width(), detail == Detail::Tiny ? 40 : 30),
               QColor(0x2F, 0xA3, 0x6B));
    p.restore();

    // Rows of the statement: a date on the left, an amount on the right.
    struct Rows {
        int count;
        double first;
        double step;
        double thickness;
    };
    // Row centres are first + step × i. Full gives 124, 148, 172 and 196, and the last row ends at
    // 201, inside the page's bottom at 220 (74 + 146). Tiny gives 140 and 184, which end at 194.
    const Rows rows = detail == Detail::Tiny    ? Rows{2, 140, 44, 20}
                      : detail == Detail::Small ? Rows{3, 128, 30, 13}
                                                : Rows{4, 124, 24, 10};
    for (int i = 0; i < rows.count; ++i) {
        const double y = rows.first + rows.step * i;
        const double h = rows.thickness;
        // A short grey bar spans x 72–110 and a longer dark bar spans 124–172, both inside the
        // page's 56–188.
        p.fillRect(QRectF(72, y - h / 2, 38, h), QColor(0x9A, 0xA5, 0xB8));
        p.fillRect(QRectF(124, y - h / 2, 48, h), QColor(0x2B, 0x3A, 0x5A));
    }
}

void drawStar(QPainter& p, Detail detail) {
    const bool tiny = detail == Detail::Tiny;
    // At Tiny the star is larger and has no glow or outline, so it still reads at 16 pixels.
    const QPainterPath star = tiny ? starPath({190, 74}, 66, 28) : starPath({188, 76}, 52, 22);
    if (!tiny) {
        // A soft glow makes the star read as light on the night tile.
        p.fillPath(starPath({188, 76}, 64, 30), QColor(0xFF, 0xE0, 0x70, 60));
    }
    p.fillPath(star, QColor(0xFF, 0xCC, 0x33));
    if (!tiny) {
        QPen edge(QColor(0xD9, 0x8E, 0x00), 5);
        edge.setJoinStyle(Qt::RoundJoin);
        // The edge is stroked after the fill, so half of the 5-unit pen lies outside the fill.
        p.strokePath(star, edge);
    }
}

} // namespace

QImage programIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The fill starts transparent so the area outside the rounded tile stays see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Size 48 scales by 48/256 = 0.1875, so the tile's 12-unit inset becomes 2.25 pixels.
    p.scale(size / Units, size / Units);
    const Detail detail = detailFor(size);
    drawTile(p, detail);
    drawPage(p, detail);
    drawStar(p, detail);
    // The painter is ended before the image is converted, so every stroke is in the pixels being
    // copied.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon programIcon() {
    QIcon icon;
    for (int size : ProgramIconSizes)
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

std::string programIconIcoBytes() {
    std::vector<printview::IconImage> images;
    // These three sizes go into the .ico as ARGB bitmaps, in that order, ahead of the PNG.
    for (int size : {16, 32, 48}) {
        const QImage picture = programIconImage(size);
        printview::IconImage image;
        image.width = size;
        image.height = size;
        image.argb.reserve(std::size_t(size) * std::size_t(size));
        for (int y = 0; y < size; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            // Each row copies exactly `size` pixels from its scan line, so `argb` holds size ×
            // size values from top to bottom.
            image.argb.insert(image.argb.end(), line, line + size);
        }
        images.push_back(std::move(image));
    }
    QByteArray png;
    QBuffer buffer(&png);
    // If the 256 picture cannot be saved as PNG, nothing is returned, not even the smaller sizes.
    if (!buffer.open(QIODevice::WriteOnly) || !programIconImage(256).save(&buffer, "PNG"))
        return {};
    printview::IconImage large;
    large.width = 256;
    large.height = 256;
    large.png.assign(png.constData(), std::size_t(png.size()));
    images.push_back(std::move(large));
    return printview::icoBytes(images);
}

} // namespace ui
