#include "ui/prompter.h"

#include "shell/native_path.h"
#include "ui/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>

namespace ui {

namespace {

DialogPrompter g_dialogs;
Prompter* g_current = nullptr;

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ProductTitle, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The open dialog, which also takes a file whose name it can only show with replacement
// characters (Qt checks that such a name exists and finds nothing).
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QString chosen() const { return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen; }

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const QString behind = fileBehindShownName(files.front());
            if (behind != files.front()) {
                m_chosen = behind;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString m_chosen;
};

} // namespace

QString fileBehindShownName(const QString& shown) {
#ifdef Q_OS_WIN
    return shown;
#else
    if (!shown.contains(QChar::ReplacementCharacter))
        return shown;
    std::error_code ec;
    if (std::filesystem::exists(shell::nativePath(toU16(shown)), ec))
        return shown;
    const QFileInfo info(shown);
    const QString folder = fileBehindShownName(info.path());
    QString found;
    int matches = 0;
    namespace fs = std::filesystem;
    for (fs::directory_iterator it(shell::nativePath(toU16(folder)), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string bytes = it->path().filename().native();
        if (QFile::decodeName(QByteArray::fromStdString(bytes)) == info.fileName()) {
            ++matches;
            found = QDir(folder).filePath(toQString(shell::pathFromBytes(bytes)));
        }
    }
    return matches == 1 ? found : shown;
#endif
}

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
    OpenFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.chosen());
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
