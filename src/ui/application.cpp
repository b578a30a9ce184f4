#include "ui/application.h"

#include "ui/prompter.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

#include <exception>

namespace ui {

namespace {

// Light colours close to the Windows 11 light look; the themes of the style list come later.
QPalette lightPalette() {
    QPalette p;
    const QColor face(0xF0, 0xF0, 0xF0);
    const QColor text(0x1A, 0x1A, 0x1A);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    const QColor disabled(0xA0, 0xA0, 0xA0);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xCC, 0xE4, 0xF7));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    return p;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("hoshizora"));
    setOrganizationName(QStringLiteral("Velmora"));
    setApplicationVersion(QStringLiteral(HOSHIZORA_VERSION));

    // Qt's own dialogs (the open dialog, the buttons of message boxes) speak Japanese too.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(lightPalette());
    setFont(windowFont());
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
