#include "ui/application.h"

#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "ui/theme.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("hoshizora"));
    setOrganizationName(QStringLiteral("Velmora"));
    setApplicationVersion(QStringLiteral(HOSHIZORA_VERSION));
    // Every window and the task bar show the program's icon.
    setWindowIcon(programIcon());

    // Qt's own dialogs (the open dialog, the buttons of message boxes) speak Japanese too.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    setFont(windowFont());
    // The program starts in its own light style; the style list may change it later.
    if (!applyTheme(StartupTheme))
        showExceptionBox(QStringLiteral("スタイル '%1' を適用できません").arg(StartupTheme));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showExceptionBox(QStringLiteral("不明なエラーが発生しました"));
    }
    return false;
}

void showExceptionBox(const QString& message) {
    prompter().showError(QApplication::activeWindow(), exceptionBoxText(message));
}

QFont windowFont() {
    const QStringList families = QFontDatabase::families();
    QFont font(families.contains(QStringLiteral("Meiryo UI")) ? QStringLiteral("Meiryo UI")
                                                              : QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(9);
    return font;
}

} // namespace ui
