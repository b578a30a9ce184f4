/*
 * Builds a read-only properties dialog for one file and shows it without waiting. Each value
 * becomes a selectable label in a form layout: name, folder, size, created/modified/accessed
 * times, owner and group, and a permission string. A version row is added only when the file
 * resolves to the running executable. That row takes the version stamped into the file and falls
 * back to the application's own version string. The dialog deletes itself when closed, so the
 * caller keeps no pointer to it.
 */
#include "ui/file_properties_dialog.h"

#include "shell/file_version.h"
#include "ui/prompter.h"
#include "ui/qt_path.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Walks the nine permission flags in owner, group, other order, giving the letter when the flag is
// set and '-' when not. For example, owner read and write with group and others read-only gives
// "rw-r--r--".
QString permissionsText(QFile::Permissions p) {
    const struct {
        QFile::Permission flag;
        char letter;
    } bits[] = {{QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
                {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
                {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
    QString text;
    for (const auto& b : bits)
        text += p.testFlag(b.flag) ? QChar::fromLatin1(b.letter) : u'-';
    return text;
}

// An invalid time becomes an empty string, so the row is shown blank rather than with a
// placeholder date. QFileInfo gives an invalid birth time where the file system does not record
// one.
QString timeText(const QDateTime& t) {
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                       : QString();
}

} // namespace

QString ownVersionText(const QString& fileName) {
    // An empty result from the shell call means the file carries no stamped version, and the
    // application version is used instead.
    const std::u16string stamped = shell::GetFileVersionText(ui::toNativePath(fileName));
    return stamped.empty() ? QCoreApplication::applicationVersion()
                           : QString::fromStdU16String(stamped);
}

void showOwnFileProperties(QWidget* parent, const QString& fileName) {
    const QFileInfo info(fileName);
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("FileProperties"));
    // Combined with show() below, nothing waits for the dialog or owns it afterwards; closing it
    // frees every child widget.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(info.fileName() + QStringLiteral("のプロパティ"));
    auto* layout = new QVBoxLayout(sheet);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Each label is parented to the sheet and selectable by mouse, so values such as the folder
    // can be copied.
    auto row = [&](const QString& caption, const QString& value) {
        auto* label = new QLabel(value, sheet);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, label);
    };
    // The Japanese locale groups the byte count with commas; for example, 1234567 shows as
    // "1,234,567 バイト".
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    row(QStringLiteral("名前:"), info.fileName());
    row(QStringLiteral("場所:"), QDir::toNativeSeparators(info.absolutePath()));
    row(QStringLiteral("サイズ:"), locale.toString(info.size()) + QStringLiteral(" バイト"));
    row(QStringLiteral("作成日時:"), timeText(info.birthTime()));
    row(QStringLiteral("更新日時:"), timeText(info.lastModified()));
    row(QStringLiteral("アクセス日時:"), timeText(info.lastRead()));
    row(QStringLiteral("所有者:"), info.owner() + u':' + info.group());
    row(QStringLiteral("アクセス許可:"), permissionsText(info.permissions()));
    // Canonical paths are compared so that a link or relative path to the running program still
    // gets its version row.
    if (info.canonicalFilePath() ==
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        row(QStringLiteral("バージョン:"), ownVersionText(fileName));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, sheet);
    QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    layout->addWidget(buttons);
    useWordsOnlyButtons(sheet);
    // Wide enough for its title, which names the file, beside the title bar's buttons (the
    // window manager's title font is often larger than the dialog's own).
    sheet->setMinimumWidth(
        std::max(sheet->sizeHint().width(),
                 sheet->fontMetrics().horizontalAdvance(sheet->windowTitle()) * 5 / 4 + 160));
    // For a title 400 pixels wide, the minimum width is 400 * 5 / 4 + 160 = 660 pixels, unless the
    // laid-out sheet already asks for more.
    sheet->show();
}

} // namespace ui
