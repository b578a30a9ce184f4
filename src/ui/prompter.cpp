#include "ui/prompter.h"

#include <QDir>
#include <QFileDialog>

namespace ui {

namespace {

DialogPrompter g_dialogs;
Prompter* g_current = nullptr;

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ProductTitle, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void DialogPrompter::showMessage(QWidget* parent, const QString& text) {
    runBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

QMessageBox::StandardButton DialogPrompter::ask(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    return runBox(parent, QMessageBox::Question, text, buttons);
}

void DialogPrompter::showError(QWidget* parent, const QString& text) {
    runBox(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

QString DialogPrompter::getOpenFileName(QWidget* parent, const QString& folder,
                                        const QString& fileName, const QString& filter) {
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QStringList DialogPrompter::getOpenFileNames(QWidget* parent, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths;
    for (const QString& path : dialog.selectedFiles())
        paths.append(QDir::toNativeSeparators(path));
    return paths;
}

QString DialogPrompter::getSaveFileName(QWidget* parent, const QString& folder, const QString& fileName,
                                        const QString& filter) {
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

Prompter& prompter() {
    return g_current ? *g_current : g_dialogs;
}

Prompter* setPrompter(Prompter* p) {
    Prompter* previous = g_current ? g_current : &g_dialogs;
    g_current = p == &g_dialogs ? nullptr : p;
    return previous;
}

QString exceptionBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace ui
