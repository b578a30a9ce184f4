// Writes the program icon for installing: hicolor/<n>x<n>/apps/hoshizora.png for every size the
// icon is drawn at, under the folder given.
#include "ui/program_icon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: hoshizora-icons FOLDER\n");
        return 2;
    }
    for (int size : ui::ProgramIconSizes) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(args[1]).arg(size);
        if (!QDir().mkpath(folder) ||
            !ui::programIconImage(size).save(folder + QStringLiteral("/hoshizora.png")))
            return 1;
    }
    return 0;
}
