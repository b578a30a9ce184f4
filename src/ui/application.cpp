#include "ui/application.h"

#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "ui/theme.h"
#include "ui/translation.h"

#include <QFontDatabase>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("hoshizora"));
    setOrganizationName(QStringLiteral("Velmora"));
    setApplicationVersion(QStringLiteral(HOSHIZORA_VERSION));
    // Every window and the task bar show the program's icon.
    setWindowIcon(programIcon());

    installJapaneseTranslation(*this);

    applyWindowFont();
    // The program starts in its own light style; the style list may change it later.
    if (!applyTheme(StartupTheme))
        showExceptionBox(QStringLiteral("スタイル '%1' を適用できません").arg(StartupTheme));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void applyWindowFont() {
    const QFont font = windowFont();
    QApplication::setFont(font);
    // Windows gives these their own fonts from the system's settings (under Wine item views got
    // a serif face); the window uses one font throughout.
    for (const char* className : {"QAbstractItemView", "QHeaderView", "QMenu", "QMenuBar",
                                  "QMessageBox", "QTipLabel", "QStatusBar"})
        QApplication::setFont(font, className);
}

void showExceptionBox(const QString& message) {
    prompter().showError(QApplication::activeWindow(), exceptionBoxText(message));
}

QFont windowFont() {
    // The first of these that is installed; characters it lacks come from the next ones, and
    // never from a serif face.
    const QStringList wanted = {QStringLiteral("Meiryo UI"), QStringLiteral("Yu Gothic UI"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("MS UI Gothic"),
                                QStringLiteral("Segoe UI")};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& family : wanted)
        if (installed.contains(family))
            families.append(family);
    QFont font(families.isEmpty() ? wanted.at(2) : families.front());
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    return font;
}

} // namespace ui
