#include "ui/prompter.h"

#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace ui {

namespace {

DialogPrompter g_dialogs;

// Some desktops' styles put a picture on every standard button; the program's dialogs have
// words only.
void removeButtonPictures(QWidget* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (qobject_cast<QDialogButtonBox*>(button->parentWidget()))
            button->setIcon(QIcon());
}

// Removes the pictures of a dialog's buttons when it is shown.
class WordsOnlyButtons : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            removeButtonPictures(static_cast<QWidget*>(watched));
        return false;
    }
};
Prompter* g_current = nullptr;

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   const QString& details = QString()) {
    QMessageBox box(icon, ProductTitle, text, buttons, parent);
    removeButtonPictures(&box);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The open dialog, which also takes a file whose name it can only show with replacement
// characters (Qt checks that such a name exists and finds nothing).
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QStringList chosen() const { return m_chosen.isEmpty() ? selectedFiles() : m_chosen; }

    void accept() override {
        QStringList behind;
        bool found = false;
        for (const QString& file : selectedFiles()) {
            behind.append(fileBehindShownName(file));
            found = found || behind.back() != file;
        }
        // Taken as they are only when every file is there; otherwise the dialog says which is not.
        std::error_code ec;
        if (found && std::all_of(behind.cbegin(), behind.cend(), [&](const QString& file) {
                return std::filesystem::is_regular_file(toNativePath(file).filesystem(), ec);
            })) {
            m_chosen = behind;
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QStringList m_chosen;
};

} // namespace

QString fileBehindShownName(const QString& shown) {
#ifdef Q_OS_WIN
    return shown;
#else
    if (!shown.contains(QChar::ReplacementCharacter))
        return shown;
    std::error_code ec;
    if (std::filesystem::exists(toNativePath(shown).filesystem(), ec))
        return shown;
    const QFileInfo info(shown);
    const QString folder = fileBehindShownName(info.path());
    QString found;
    int matches = 0;
    namespace fs = std::filesystem;
    for (fs::directory_iterator it(toNativePath(folder).filesystem(), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string bytes = it->path().filename().native();
        if (QFile::decodeName(QByteArray::fromStdString(bytes)) == info.fileName()) {
            ++matches;
            found = QDir(folder).filePath(toQString(shell::NativePath(bytes)));
        }
    }
    return matches == 1 ? found : shown;
#endif
}

void DialogPrompter::showMessage(QWidget* parent, const QString& text) {
    runBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void DialogPrompter::showDetailedMessage(QWidget* parent, const QString& text,
                                         const QString& details) {
    runBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok, details);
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
    // A folder that is not there would be taken for a file name to propose; the dialog opens
    // in the nearest folder that is.
    QString start = folder;
    while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).path() != start)
        start = QFileInfo(start).path();
    OpenFileDialog dialog(parent, QString(), start, filter);
    // The dialog makes its buttons as it is shown.
    WordsOnlyButtons wordsOnly;
    dialog.installEventFilter(&wordsOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.chosen().constFirst());
}

QStringList DialogPrompter::getOpenFileNames(QWidget* parent, const QString& folder, const QString& filter) {
    OpenFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths;
    for (const QString& path : dialog.chosen())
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
