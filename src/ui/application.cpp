#include "ui/application.h"

#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "ui/theme.h"
#include "ui/translation.h"

#include <QFontDatabase>

#include <exception>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("hoshizora"));
    setOrganizationName(QStringLiteral("Velmora"));
    setApplicationVersion(QStringLiteral(HOSHIZORA_VERSION));
    // Every window and the task bar show the program's icon.
    setWindowIcon(programIcon());

    installJapaneseTranslation(*this);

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
