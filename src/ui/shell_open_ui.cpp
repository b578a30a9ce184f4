/*
 * Wraps the shell helpers so that each reports its own failure as a message over the given window.
 * ShellOpen and ShellOpenBy both go through openReporting, which installs a late-failure handler
 * only for the length of the open call; a late failure is queued onto the GUI thread, while an
 * immediate one is shown at once. OfferOtherPrograms, ShowFileProperties and
 * DeleteFileToRecycleBin each pick a message or a fallback (the system chooser, the program's own
 * properties dialog) from the shell's result.
 */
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
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ui {

// With code 5, for example, the first line reads "Open Failed 5"; the second is the system's text
// and the third is the target as given.
QString openFailedText(const shell::OpenResult& result, const QString& target) {
    return QStringLiteral("Open Failed ") + QString::number(result.code) + u'\n' +
           QString::fromStdU16String(result.text) + u'\n' + target;
}

namespace {

// Opens with `open`; a failure, at once or learnt later from the opener's thread, is shown in
// the words `describe` gives it, on the GUI thread.
void openReporting(QWidget* parent, const std::function<shell::OpenResult()>& open,
                   const std::function<QString(const shell::OpenResult&)>& describe) {
    // The handler is installed before open() runs so that a failure reported during the call is
    // caught. It only queues work onto the application object, so the message is shown on the GUI
    // thread whatever thread reports it.
    shell::setLateOpenFailureHandler(
        [guard = QPointer<QWidget>(parent), hadParent = parent != nullptr,
         describe](const shell::OpenResult& late) {
            QCoreApplication* app = QCoreApplication::instance();
            // Without an application object there is no event loop to deliver the message, so the
            // late failure is dropped.
            if (!app)
                return;
            // If the window is gone by the time this runs, the guard yields null and the message
            // has no parent; a call made without a parent stays parentless either way.
            QMetaObject::invokeMethod(
                app,
                [guard, hadParent, describe, late] {
                    // A window closed meanwhile: the message stands on its own.
                    prompter().showMessage(hadParent ? guard.data() : nullptr, describe(late));
                },
                Qt::QueuedConnection);
        });
    const shell::OpenResult result = open();
    // Cleared as soon as open() returns, so the captured window and describe serve this open only.
    shell::setLateOpenFailureHandler({});
    if (!result.ok)
        prompter().showMessage(parent, describe(result));
}

} // namespace

void ShellOpen(QWidget* parent, const QString& target) {
    ShellOpen(parent, target, {});
}

void ShellOpen(QWidget* parent, const QString& target,
               const std::function<shell::OpenResult(const std::u16string&)>& opener) {
    openReporting(
        parent,
        [&] {
            // The lambda captures by reference because openReporting calls it before it returns.
            // An empty opener falls back to shell::ShellOpen.
            return opener ? opener(target.toStdU16String())
                          : shell::ShellOpen(target.toStdU16String());
        },
        [target](const shell::OpenResult& result) { return openFailedText(result, target); });
}

void OfferOtherPrograms(QWidget* parent, const QString& text, const QString& details,
                        const QString& path) {
    const std::vector<shell::OtherProgram> programs = shell::otherProgramsForCsv();
#ifdef _WIN32
    // On Windows the offer is made even when no program is listed, because the system's chooser
    // stands in for the list.
    const bool chooser = true; // the system's own list of programs
#else
    const bool chooser = false;
#endif
    if (programs.empty() && !chooser) {
        prompter().showDetailedMessage(parent, text, details);
        return;
    }
    QStringList names;
    for (const shell::OtherProgram& p : programs)
        names.append(QString::fromStdU16String(p.name));
    // The result is the index into names, or negative when the offer is declined.
    const int chosen = prompter().showDetailedMessageOffering(
        parent, text, details, QStringLiteral("ほかのアプリで開く…"), names);
    if (chosen < 0)
        return;
    // With no listed programs, any accepted answer means the system's chooser, owned by the native
    // handle of the parent's top-level window.
    if (programs.empty()) {
        void* owner = parent ? reinterpret_cast<void*>(parent->window()->winId()) : nullptr;
        if (!shell::showOpenWithChooser(toNativePath(path), owner))
            prompter().showMessage(parent, QStringLiteral("ほかのアプリを選べませんでした\n") +
                                               displayText(toNativePath(path)));
        return;
    }
    // An index beyond the list does nothing.
    if (chosen >= int(programs.size()))
        return;
    const shell::OpenResult result =
        shell::openWithProgram(programs[std::size_t(chosen)].id, toNativePath(path));
    if (!result.ok)
        prompter().showMessage(parent, openFailedText(result, path));
}

void ShellOpenBy(QWidget* parent, const QString& program, const QString& parameters) {
    openReporting(
        parent,
        [&] { return shell::ShellOpenBy(program.toStdU16String(), parameters.toStdU16String()); },
        [program, parameters](const shell::OpenResult& result) {
            return QStringLiteral("OpenBy Failed ") + QString::number(result.code) + u'\n' +
                   QString::fromStdU16String(result.text) + u'\n' + program + u'\n' + parameters;
        });
}

void ShowFileProperties(QWidget* parent, const QString& fileName) {
    switch (shell::showFileProperties(toNativePath(fileName))) {
    case shell::PropertiesResult::Shown:
        return;
    case shell::PropertiesResult::NotOffered:
        // When the shell offers no property sheet, the program's own read-only dialog is shown
        // instead.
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

// The shell's ShellError propagates unchanged to the caller.
QString GetSpecialFolder(int csidl) {
    return QString::fromStdU16String(shell::GetSpecialFolder(csidl));
}

} // namespace ui
