// The launch shortcuts of the settings page: the program's own shortcut in the user's Send To,
// desktop, programs menu and startup folders, created, updated or deleted on request.
#include "ui/Unit1.h"

#include "ui/qt_path.h"
#include "printview/program_info.h"
#include "ui/application.h"
#include "shell/files.h"
#include "shell/shell_link.h"
#include "shell/special_folders.h"
#include "shell/temp_files.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"
#include "ui/shell_open_ui.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using ui::toQString;
using ui::toU16;

namespace {

// Never returns: every failure in this file leaves through a shell::ShellError carrying the
// message, and it travels up to the runGuarded wrapper that connectShortcutButtons puts around
// each button's click.
[[noreturn]] void raiseError(const QString& message) {
    throw shell::ShellError(message.toStdString());
}

// "2025/03/01 09:15:07 Created by Hoshizora V1.7": when and by which program the link was made.
QString linkDescription(const QString& target) {
    // The stamp is local time, zero-padded and on a 24-hour clock, and it is followed by the
    // target's base name without its extension, one space, and the version text.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
           QStringLiteral(" Created by ") +
           toQString(shell::baseNameWithoutExtension(ui::toNativePath(target))) + u' ' +
           toQString(printview::VersionText);
}

// A file of that name exists: a folder does not count, a link only when its target exists.
bool fileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// A separator is appended only when it is missing, so "C:\Temp" and "C:\Temp\" both become
// "C:\Temp\". An empty folder stays empty instead of turning into a bare root.
QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

QString TCsvViewerForm::desktopFolder() {
    return QDir::toNativeSeparators(QDir::cleanPath(ui::GetSpecialFolder(shell::FolderDesktop)));
}

// Buttons and handlers are paired by their position in the group's list, and the loop stops at the
// shorter of the two. The group's button order therefore decides which folder each button serves,
// and a fifth button would get no handler.
void TCsvViewerForm::connectShortcutButtons() {
    const auto& buttons = ButtonGroup1->buttons();
    using Handler = void (TCsvViewerForm::*)();
    const Handler handlers[] = {
        &TCsvViewerForm::ButtonGroup1Items0Click, &TCsvViewerForm::ButtonGroup1Items1Click,
        &TCsvViewerForm::ButtonGroup1Items2Click, &TCsvViewerForm::ButtonGroup1Items3Click};
    for (std::size_t i = 0; i < buttons.size() && i < std::size(handlers); ++i) {
        QPushButton* button = buttons[i];
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // A link that cannot be written ends in the error box, raised from deep in the handler.
        connect(button, &QPushButton::clicked, this,
                [this, handler = handlers[i]] { ui::runGuarded([&] { (this->*handler)(); }); });
    }
}

// All four handlers link the running executable with no arguments. Only the special folder and the
// label used in the messages differ between them.
void TCsvViewerForm::ButtonGroup1Items0Click() {
    RegisterShortcut(shell::FolderSendTo, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("「送る」"));
}

void TCsvViewerForm::ButtonGroup1Items1Click() {
    RegisterShortcut(shell::FolderDesktop, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("デスクトップ"));
}

void TCsvViewerForm::ButtonGroup1Items2Click() {
    RegisterShortcut(shell::FolderPrograms, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("スタートメニュー"));
}

void TCsvViewerForm::ButtonGroup1Items3Click() {
    RegisterShortcut(shell::FolderStartup, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("スタートアップ"));
}

void TCsvViewerForm::RegisterShortcut(int folder, const QString& target, const QString& arguments,
                                      const QString& label) {
    const QString folderPath = QDir::toNativeSeparators(ui::GetSpecialFolder(folder));
    // A folder that cannot be known must not turn into a path relative to the current folder.
    if (folderPath.isEmpty())
        raiseError(QStringLiteral("フォルダ ") + label + QStringLiteral(" の場所がわかりません"));
    // Every folder gets the same link name, the product title plus the platform's shortcut
    // extension, so a second click on a button finds the link the first click made.
    const QString name = ui::ProductTitle + toQString(shell::shortcutExtension());
    // ShortCut1 is a member, so the path outlives this call. The closing "open the folder" step
    // selects it when it still exists.
    ShortCut1 = folderPath + name;
    const QString nativeTarget = QDir::toNativeSeparators(target);

    // Writes the link; on failure the error box shows what was being written and why.
    auto writeLink = [&](const QString& place, const QString& failed) {
        // Each write builds a fresh link with the target, the arguments, the temp folder with a
        // trailing separator as its working folder, and a new time-stamped description, so an
        // update replaces the old description as well.
        shell::ShellLink link;
        shell::SetupShellLink(link, toU16(nativeTarget), toU16(arguments),
                              toU16(withSeparator(ui::toQString(shell::tempFolder()))),
                              toU16(linkDescription(nativeTarget)));
        // Any nonzero result counts as a failure. The message then lists the folder label, the
        // target, the arguments, the link name, the failed action, the HRESULT in decimal and the
        // system's text for it.
        if (const long hr = link.Save(ui::toNativePath(ShortCut1)); hr != 0)
            raiseError(QStringLiteral("フォルダ ") + label + place + u'\n' + nativeTarget + u'\n' +
                       arguments + u'\n' + name + u'\n' + failed + QStringLiteral(" HRESULT=") +
                       toQString(shell::hresultDecimal(hr)) + u'\n' +
                       toQString(shell::systemErrorText(hr)));
    };
    // The file managers' "Open With" lists follow the entries of the applications folders.
    auto refreshOpenWith = [&] {
        // A failed refresh only shows a message and is not raised, because the link has already
        // been written or deleted by then.
        if (!shell::shortcutFolderChanged(toU16(folderPath)))
            showMessage(QStringLiteral("フォルダ ") + label +
                        QStringLiteral(" の\n「このアプリケーションで開く」の一覧を更新できませんでした"));
    };
    // The same words appear twice: in the message box, and on one line in the status panel with
    // spaces where the box has line breaks.
    auto report = [&](const QString& place, const QString& done) {
        showMessage(QStringLiteral("フォルダ ") + label + place + u'\n' + name + u'\n' + done);
        m_statusPanel1->setText(label + place + u' ' + name + u' ' + done);
    };

    // A folder of that name counts as absent, so this case takes the create branch below.
    if (fileExists(ShortCut1)) {
        const QMessageBox::StandardButton answer = ui::prompter().ask(
            this,
            QStringLiteral("フォルダ ") + label + QStringLiteral(" に\n") + name +
                QStringLiteral("\nは既に存在します。更新しますか？\n\n"
                               "[はい]: 更新する, [いいえ]: 削除する, [キャンセル]: 取消し\n"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel returns before the closing question, so the folder is not offered for opening.
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            writeLink(QStringLiteral(" の"), QStringLiteral("を更新できませんでした"));
            refreshOpenWith();
            report(QStringLiteral(" の"), QStringLiteral("を更新しました"));
        } else if (answer == QMessageBox::No) {
            // The link goes to the recycle bin. The list is refreshed only after a deletion that
            // succeeded, and a failed one is reported as a message, not raised.
            if (ui::DeleteFileToRecycleBin(this, ShortCut1)) {
                refreshOpenWith();
                report(QStringLiteral(" から"), QStringLiteral("を削除しました"));
            } else {
                report(QStringLiteral(" から"), QStringLiteral("を削除できませんでした"));
            }
        }
    } else {
        writeLink(QStringLiteral(" に"), QStringLiteral("を作成できませんでした"));
        refreshOpenWith();
        report(QStringLiteral(" に"), QStringLiteral("を作成しました"));
    }

    // This question is asked after every outcome except Cancel, including a deletion that failed.
    if (ui::prompter().ask(this,
                           QStringLiteral("フォルダ ") + label + QStringLiteral(" を開きますか？"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // While the link exists, Explorer opens the folder with the link selected, and the quotes keep
    // a path with spaces as one argument. After a deletion, the folder itself is opened.
    if (fileExists(ShortCut1))
        ui::ShellOpenBy(this, QStringLiteral("explorer.exe"),
                        QStringLiteral("/select,\"") + ShortCut1 + u'"');
    else
        ui::ShellOpen(this, folderPath);
}
