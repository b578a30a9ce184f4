#include "ui/shell_open_ui.h"
#include "ui/qt_path.h"

#include "shell/desktop_services.h"
#include "shell/special_folders.h"
#include "ui/file_properties_dialog.h"
#include "ui/prompter.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ui {

QString openFailedText(const shell::OpenResult& result, const QString& target) {
    return QStringLiteral("Open Failed ") + QString::number(result.code) + u'\n' +
           QString::fromStdU16String(result.text) + u'\n' + target;
}

void ShellOpen(QWidget* parent, const QString& target) {
    const shell::OpenResult result = shell::ShellOpen(target.toStdU16String());
    if (!result.ok)
        prompter().showMessage(parent, openFailedText(result, target));
}

void ShellOpenBy(QWidget* parent, const QString& program, const QString& parameters) {
    const shell::OpenResult result =
        shell::ShellOpenBy(program.toStdU16String(), parameters.toStdU16String());
    if (!result.ok)
        prompter().showMessage(parent, QStringLiteral("OpenBy Failed ") +
                                           QString::number(result.code) + u'\n' +
                                           QString::fromStdU16String(result.text) + u'\n' +
                                           program + u'\n' + parameters);
}

void ShowFileProperties(QWidget* parent, const QString& fileName) {
    switch (shell::showFileProperties(toNativePath(fileName))) {
    case shell::PropertiesResult::Shown:
        return;
    case shell::PropertiesResult::NotOffered:
        showOwnFileProperties(parent, fileName);
        return;
    case shell::PropertiesResult::Failed:
        prompter().showMessage(parent,
                               QStringLiteral("プロパティを表示できませんでした\n") + displayText(toNativePath(fileName)));
        return;
    }
}

bool DeleteFileToRecycleBin(QWidget* parent, const QString& fileName) {
    switch (shell::moveToRecycleBin(toNativePath(fileName))) {
    case shell::DeleteResult::Deleted:
        return true;
    case shell::DeleteResult::Failed:
        prompter().showMessage(parent, QStringLiteral("Delete \"") +
                                           displayText(toNativePath(fileName).fileName()) +
                                           QStringLiteral("\" Failed."));
        break;
    case shell::DeleteResult::Aborted:
        prompter().showMessage(parent, QStringLiteral("Operations Aborted."));
        break;
    }
    QCoreApplication::processEvents();
    return false;
}

QString GetSpecialFolder(int csidl) {
    return QString::fromStdU16String(shell::GetSpecialFolder(csidl));
}

} // namespace ui
