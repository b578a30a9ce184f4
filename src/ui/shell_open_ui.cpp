#include "ui/shell_open_ui.h"
#include "ui/qt_path.h"

#include "shell/desktop_services.h"
#include "shell/special_folders.h"
#include "ui/file_properties_dialog.h"
#include "ui/prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <functional>

namespace ui {

QString openFailedText(const shell::OpenResult& result, const QString& target) {
    return QStringLiteral("Open Failed ") + QString::number(result.code) + u'\n' +
           QString::fromStdU16String(result.text) + u'\n' + target;
}

namespace {

// Opens with `open`; a failure, at once or learnt later from the opener's thread, is shown in
// the words `describe` gives it, on the GUI thread.
void openReporting(QWidget* parent, const std::function<shell::OpenResult()>& open,
                   const std::function<QString(const shell::OpenResult&)>& describe) {
    shell::setLateOpenFailureHandler(
        [guard = QPointer<QWidget>(parent), hadParent = parent != nullptr,
         describe](const shell::OpenResult& late) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [guard, hadParent, describe, late] {
                    // A window closed meanwhile: the message stands on its own.
                    prompter().showMessage(hadParent ? guard.data() : nullptr, describe(late));
                },
                Qt::QueuedConnection);
        });
    const shell::OpenResult result = open();
    shell::setLateOpenFailureHandler({});
    if (!result.ok)
        prompter().showMessage(parent, describe(result));
}

} // namespace

void ShellOpen(QWidget* parent, const QString& target) {
    openReporting(
        parent, [&] { return shell::ShellOpen(target.toStdU16String()); },
        [target](const shell::OpenResult& result) { return openFailedText(result, target); });
}

void ShellOpenBy(QWidget* parent, const QString& program, const QString& parameters) {
    openReporting(
        parent,
        [&] { return shell::ShellOpenBy(program.toStdU16String(), parameters.toStdU16String()); },
        [program, parameters](const shell::OpenResult& result) {
            return QStringLiteral("OpenBy Failed ") + QString::number(result.code) + u'\n' +
                   QString::fromStdU16String(result.text) + u'\n' + program + u'\n' +
                   parameters;
        });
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
