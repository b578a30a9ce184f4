/*
 * Makes Japanese the default locale and installs Qt's own Japanese translation. It looks in the
 * folders in the order translationFolders gives and stops at the first one that loads.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

QStringList translationFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool installJapaneseTranslation(QCoreApplication& app) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Dates and sizes in the open dialog follow the language of its words.
    QLocale::setDefault(japanese);
    for (const QString& folder : translationFolders()) {
        // Parented to the application, so it lives as long as the application. A translator that
        // fails to load or install is deleted, so failed attempts do not pile up.
        auto* translator = new QTranslator(&app);
        if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

} // namespace ui
