#include "ui/prompter.h"

#include "ui/join_report_dialog.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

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

// Removes the pictures of a dialog's buttons when it is shown (a file dialog makes its buttons
// as it is shown).
class WordsOnlyButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            removeButtonPictures(static_cast<QWidget*>(watched));
        return false;
    }
};
Prompter* g_current = nullptr;

// Widens the columns of a file dialog's detail list to their texts whenever a folder has been
// read (sizes such as "16.5 KiB" and types such as "CSV ドキュメント" are cut otherwise), and
// the dialog with them as far as the screen allows. A native dialog sizes its own.
class FitFileColumns : public QObject {
public:
    explicit FitFileColumns(QFileDialog& dialog) : QObject(&dialog), m_dialog(dialog) {
        dialog.installEventFilter(this);
    }

    void fit() {
        auto* list = m_dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!list || !list->model())
            return;
        int wanted = 0;
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            if (list->isColumnHidden(c))
                continue;
            list->resizeColumnToContents(c);
            wanted += list->columnWidth(c);
        }
        const int extra = wanted - list->viewport()->width();
        if (extra <= 0)
            return;
        int width = m_dialog.width() + extra;
        if (const QScreen* screen = m_dialog.screen())
            width = std::min(width, screen->availableGeometry().width());
        m_dialog.resize(width, m_dialog.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == &m_dialog && !m_connected) {
            m_connected = true;
            if (auto* files = m_dialog.findChild<QFileSystemModel*>())
                connect(files, &QFileSystemModel::directoryLoaded, this, [this] { fit(); });
            QTimer::singleShot(0, this, [this] { fit(); });
        }
        return false;
    }

private:
    QFileDialog& m_dialog;
    bool m_connected = false;
};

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

int DialogPrompter::showDetailedMessageOffering(QWidget* parent, const QString& text,
                                                const QString& details, const QString& other,
                                                const QStringList& choices) {
    QMessageBox box(QMessageBox::NoIcon, ProductTitle, text, QMessageBox::Ok, parent);
    QPushButton* button = box.addButton(other, QMessageBox::ActionRole);
    int chosen = -1;
    if (!choices.isEmpty()) {
        // The button opens the menu instead of closing the box; a choice closes it.
        auto* menu = new QMenu(button);
        for (int i = 0; i < choices.size(); ++i)
            QObject::connect(menu->addAction(choices[i]), &QAction::triggered, &box, [&, i] {
                chosen = i;
                box.done(QMessageBox::Ok);
            });
        button->setMenu(menu);
    }
    box.setDefaultButton(QMessageBox::Ok);
    removeButtonPictures(&box);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
    if (choices.isEmpty() && box.clickedButton() == button)
        return 0;
    return chosen;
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
    // Every dialog of the program has a title, also where the system would show none.
    OpenFileDialog dialog(parent, QStringLiteral("CSV読込み"), start, filter);
    useWordsOnlyButtons(&dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.chosen().constFirst());
}

QStringList DialogPrompter::getOpenFileNames(QWidget* parent, const QString& caption,
                                            const QString& folder, const QString& filter) {
    OpenFileDialog dialog(parent, caption, folder, filter);
    new FitFileColumns(dialog);
    useWordsOnlyButtons(&dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths;
    for (const QString& path : dialog.chosen())
        paths.append(QDir::toNativeSeparators(path));
    return paths;
}

bool DialogPrompter::confirmJoinReport(QWidget* parent, const QString& report,
                                       const QString& summary) {
    JoinReportDialog dialog(parent, report, summary);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// A save dialog that stays open until the name chosen has its one extension: a statement saved
// as "x.txt" would not open again.
class CsvSaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !files.constFirst().endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
            // A plain message, as every message of the program is.
            QMessageBox box(QMessageBox::NoIcon, ProductTitle,
                            QStringLiteral("名前の拡張子を .csv にしてください\n") + QFileInfo(files.constFirst()).fileName(),
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

QString DialogPrompter::getSaveFileName(QWidget* parent, const QString& folder,
                                        const QString& fileName, const QString& filter) {
    CsvSaveDialog dialog(parent, QStringLiteral("つないだ明細を保存"), folder, filter);
    useWordsOnlyButtons(&dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString DialogPrompter::getSaveFileNameOfType(QWidget* parent, const QString& folder,
                                              const QStringList& filters, const QStringList& names,
                                              int& type) {
    QFileDialog dialog(parent, QStringLiteral("書き出し"), folder);
    useWordsOnlyButtons(&dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The type box as wide as its longest type, which names the file's encoding at its end.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        types->setMinimumWidth(types->sizeHint().width());
    }
    // The ending of a type's file name: "csv" of "会計ソフト用CSV (*.csv)".
    auto suffixOf = [&](int k) {
        const QString& filter = filters.value(k);
        const qsizetype dot = filter.lastIndexOf(QStringLiteral("*."));
        return dot < 0 ? QString() : filter.mid(dot + 2).section(u')', 0, 0);
    };
    int shown = type >= 0 && type < filters.size() ? type : 0;
    dialog.selectNameFilter(filters.value(shown));
    dialog.setDefaultSuffix(suffixOf(shown));
    dialog.selectFile(names.value(shown));
    // A name without the ending of any of the types (the dialog itself may already have
    // given the typed name the new type's ending).
    auto withoutSuffix = [&](QString name) {
        for (int k = 0; k < filters.size(); ++k) {
            const QString suffix = u'.' + suffixOf(k);
            if (suffix.size() > 1 && name.endsWith(suffix, Qt::CaseInsensitive))
                return name.chopped(suffix.size());
        }
        return name;
    };
    // Another type: its proposed name while the user kept the proposal, otherwise the user's
    // name with the type's ending.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const int chosen = int(filters.indexOf(filter));
        if (chosen < 0 || chosen == shown)
            return;
        const QString typed = withoutSuffix(QFileInfo(dialog.selectedFiles().value(0)).fileName());
        const QString next = typed.isEmpty() || typed == withoutSuffix(names.value(shown))
                                 ? names.value(chosen)
                                 : typed + u'.' + suffixOf(chosen);
        shown = chosen;
        dialog.setDefaultSuffix(suffixOf(chosen));
        dialog.selectFile(next);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    type = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString DialogPrompter::getText(QWidget* parent, const QString& label, const QString& text) {
    QInputDialog dialog(parent);
    useWordsOnlyButtons(&dialog);
    dialog.setWindowTitle(ProductTitle);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().trimmed();
}

Prompter& prompter() {
    return g_current ? *g_current : g_dialogs;
}

Prompter* setPrompter(Prompter* p) {
    Prompter* previous = g_current ? g_current : &g_dialogs;
    g_current = p == &g_dialogs ? nullptr : p;
    return previous;
}

void useWordsOnlyButtons(QWidget* dialog) {
    removeButtonPictures(dialog);
    // Once per dialog (the filter has no meta-object of its own to be found by).
    static const char* const Watched = "hoshizoraWordsOnlyButtons";
    if (!dialog->property(Watched).toBool()) {
        dialog->setProperty(Watched, true);
        dialog->installEventFilter(new WordsOnlyButtons(dialog));
    }
}

QString exceptionBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace ui
