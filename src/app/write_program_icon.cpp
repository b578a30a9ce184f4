// write-program-icon FILE.ico [WELCOME.bmp HEADER.bmp]: writes the program icon in the Windows
// .ico format, for the resources of the Windows build, and, when asked, the installer's two
// pictures made from it: the band of its welcome and finish pages and its pages' header.
#include "ui/program_icon.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <fstream>

namespace {

// Twice the size the installer shows them at 100 % (164 × 314 and 150 × 57), so that they stay
// sharp at 200 %; the installer scales them to its controls.
constexpr int Scale = 2;

// The welcome band: the icon's night sky from top to bottom, the icon in its upper part.
QImage welcomePicture() {
    QImage image(164 * Scale, 314 * Scale, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0.0, QColor(0x1E, 0x2F, 0x6E));
    sky.setColorAt(0.65, QColor(0x1F, 0x5F, 0x94));
    sky.setColorAt(1.0, QColor(0x1C, 0x8C, 0x9E));
    p.fillRect(image.rect(), sky);
    const int size = 96 * Scale;
    p.drawImage(QPoint((image.width() - size) / 2, 40 * Scale), ui::programIconImage(size));
    return image;
}

// The header: white as the page under it, the icon at its right end.
QImage headerPicture() {
    QImage image(150 * Scale, 57 * Scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const int size = 48 * Scale;
    p.drawImage(QPoint(image.width() - size - 6 * Scale, (image.height() - size) / 2),
                ui::programIconImage(size));
    return image;
}

bool writeBitmap(const QImage& image, const char* path) {
    // 24 bits without alpha: the installer's picture controls draw that as it is.
    return image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(path), "BMP");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: write-program-icon FILE.ico [WELCOME.bmp HEADER.bmp]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string bytes = ui::programIconIcoBytes();
    std::ofstream out(argv[1], std::ios::binary);
    if (bytes.empty() || !(out << bytes) || !out.flush()) {
        std::fprintf(stderr, "write-program-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 4 &&
        (!writeBitmap(welcomePicture(), argv[2]) || !writeBitmap(headerPicture(), argv[3]))) {
        std::fprintf(stderr, "write-program-icon: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    return 0;
}
