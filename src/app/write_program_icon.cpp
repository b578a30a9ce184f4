// write-program-icon FILE: writes the program icon in the Windows .ico format, for the
// resources of the Windows build.
#include "ui/program_icon.h"

#include <QGuiApplication>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-program-icon FILE.ico\n");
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
    return 0;
}
