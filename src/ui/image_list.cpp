/*
 * Draws the five 16-by-16 list pictures in code the first time any is asked for, and keeps them in
 * a function-local static array. Icons are made once from those pixmaps in a second static array.
 * Both lookups return a null value for an index outside 0 to 4.
 */
#include "ui/image_list.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace ui {

namespace {

// Shared by both sort markers so they match.
const QColor MarkerGrey(0x80, 0x80, 0x80);

QPixmap blank() {
    QPixmap pixmap(ImageSize, ImageSize);
    // Transparent, so each picture draws over whatever background the view has.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap triangle(bool up) {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(MarkerGrey);
    // Up in the upper half, down in the lower half, as the header shows them next to the text.
    const QPolygonF shape = up ? QPolygonF({{3.5, 7.5}, {12.5, 7.5}, {8.0, 2.5}})
                               : QPolygonF({{3.5, 8.5}, {12.5, 8.5}, {8.0, 13.5}});
    // Antialiased, with no pen, so the triangle's edges blend instead of being outlined.
    p.drawPolygon(shape);
    return pixmap;
}

QPixmap widthAdjust() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    const QColor arrow(0x20, 0x50, 0xA0);
    p.setPen(QPen(arrow, 1));
    // The shaft is drawn before antialiasing is turned on, so this one-pixel line stays crisp. The
    // arrowheads at both ends are drawn smooth over it.
    p.drawLine(2, 3, 13, 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPolygon(QPolygonF({{0.5, 3.5}, {4.0, 0.5}, {4.0, 6.5}}));
    p.drawPolygon(QPolygonF({{15.5, 3.5}, {12.0, 0.5}, {12.0, 6.5}}));
    // The grid is drawn without antialiasing so its lines fall on whole pixels. The box spans x 1
    // to 14 and y 8 to 15, split by the line at y 11 and the lines at x 6 and 10 into three cells
    // across and two down.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::white);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawRect(1, 8, 13, 7);
    p.drawLine(1, 11, 14, 11);
    p.drawLine(6, 8, 6, 15);
    p.drawLine(10, 8, 10, 15);
    return pixmap;
}

QPixmap selectColumn() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    const QColor frame(0x70, 0x70, 0x70);
    for (int i = 0; i < 3; ++i) {
        // Columns start at x 1, 6 and 11. Each frame covers five pixels with the pen, so the
        // frames touch without overlapping and the last ends at x 15.
        const QRect column(1 + i * 5, 1, 4, 13);
        p.fillRect(column, i == 1 ? QColor(0x3C, 0xB3, 0x4A) : QColor(Qt::white));
        p.setPen(frame);
        p.drawRect(column);
        // A 3-by-2 strip inside the top of each column, darker green for the middle one, stands
        // for its header cell.
        p.fillRect(QRect(column.left() + 1, column.top() + 1, 3, 2),
                   i == 1 ? QColor(0x1E, 0x80, 0x2C) : QColor(0xC8, 0xC8, 0xC8));
    }
    return pixmap;
}

const std::array<QPixmap, ImageCount>& pixmaps() {
    // Built once on the first call, in index order; the order must match the constants in the
    // header.
    static const std::array<QPixmap, ImageCount> list = {blank(), triangle(true), triangle(false),
                                                         widthAdjust(), selectColumn()};
    return list;
}

} // namespace

QPixmap imageListPixmap(int index) {
    if (index < 0 || index >= ImageCount)
        return {};
    return pixmaps()[std::size_t(index)];
}

QIcon imageListIcon(int index) {
    // Made once from the cached pixmaps, so every call hands out the same icons.
    static const std::array<QIcon, ImageCount> icons = [] {
        std::array<QIcon, ImageCount> list;
        for (int i = 0; i < ImageCount; ++i)
            list[std::size_t(i)] = QIcon(imageListPixmap(i));
        return list;
    }();
    if (index < 0 || index >= ImageCount)
        return {};
    return icons[std::size_t(index)];
}

} // namespace ui
