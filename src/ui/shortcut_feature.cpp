// The launch shortcuts: the link written through the platform's shell links, the questions
// about one that exists, and the folder opened afterwards.
#include "ui/shortcut_feature.h"

#include "printview/program_info.h"
#include "shell/files.h"
#include "shell/shell_link.h"
#include "shell/special_folders.h"
#include "shell/temp_files.h"
#include "ui/prompter.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/shell_open_ui.h"
#include "ui/widgets.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

using ui::toQString;
using ui::toU16;

namespace {

[[noreturn]] void raiseError(const QString& message) {
    throw shell::ShellError(message.toStdString());
}

// "2025/03/01 09:15:07 Created by Hoshizora V1.7": when and by which program the link was made.
QString linkDescription(const QString& target) {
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

QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

namespace ui {

ShortcutFeature::ShortcutFeature(QWidget* window) : QObject(window), m_window(window) {}

void ShortcutFeature::registerShortcut(int folder, const QString& target, const QString& arguments,
                                       const QString& label) {
    const QString folderPath = QDir::toNativeSeparators(ui::GetSpecialFolder(folder));
    // A folder that cannot be known must not turn into a path relative to the current folder.
    if (folderPath.isEmpty())
        raiseError(QStringLiteral("フォルダ ") + label + QStringLiteral(" の場所がわかりません"));
    const QString name = ui::ProductTitle + toQString(shell::shortcutExtension());
    m_shortcutPath = folderPath + name;
    const QString nativeTarget = QDir::toNativeSeparators(target);

    // Writes the link; on failure the error box shows what was being written and why.
    auto writeLink = [&](const QString& place, const QString& failed) {
        shell::ShellLink link;
        shell::SetupShellLink(link, toU16(nativeTarget), toU16(arguments),
                              toU16(withSeparator(ui::toQString(shell::tempFolder()))),
                              toU16(linkDescription(nativeTarget)));
        if (const long hr = link.Save(ui::toNativePath(m_shortcutPath)); hr != 0)
            raiseError(QStringLiteral("フォルダ ") + label + place + u'\n' + nativeTarget + u'\n' +
                       arguments + u'\n' + name + u'\n' + failed + QStringLiteral(" HRESULT=") +
                       toQString(shell::hresultDecimal(hr)) + u'\n' +
                       toQString(shell::systemErrorText(hr)));
    };
    // The file managers' "Open With" lists follow the entries of the applications folders.
    auto refreshOpenWith = [&] {
        if (!shell::shortcutFolderChanged(toU16(folderPath)))
            ui::prompter().showMessage(
                m_window,
                QStringLiteral("フォルダ ") + label +
                    QStringLiteral(
                        " の\n「このアプリケーションで開く」の一覧を更新できませんでした"));
    };
    auto report = [&](const QString& place, const QString& done) {
        ui::prompter().showMessage(m_window, QStringLiteral("フォルダ ") + label + place + u'\n' +
                                                 name + u'\n' + done);
        emit reported(label + place + u' ' + name + u' ' + done);
    };

    if (fileExists(m_shortcutPath)) {
        const QMessageBox::StandardButton answer = ui::prompter().ask(
            m_window,
            QStringLiteral("フォルダ ") + label + QStringLiteral(" に\n") + name +
                QStringLiteral("\nは既に存在します。更新しますか？\n\n"
                               "[はい]: 更新する, [いいえ]: 削除する, [キャンセル]: 取消し\n"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            writeLink(QStringLiteral(" の"), QStringLiteral("を更新できませんでした"));
            refreshOpenWith();
            report(QStringLiteral(" の"), QStringLiteral("を更新しました"));
        } else if (answer == QMessageBox::No) {
            if (ui::DeleteFileToRecycleBin(m_window, m_shortcutPath)) {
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

    if (ui::prompter().ask(m_window,
                           QStringLiteral("フォルダ ") + label + QStringLiteral(" を開きますか？"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (fileExists(m_shortcutPath))
        ui::ShellOpenBy(m_window, QStringLiteral("explorer.exe"),
                        QStringLiteral("/select,\"") + m_shortcutPath + u'"');
    else
        ui::ShellOpen(m_window, folderPath);
}

} // namespace ui
