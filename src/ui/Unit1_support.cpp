// The help tab's five buttons.
#include "ui/Unit1.h"

#include "ui/qt_path.h"
#include "printview/program_info.h"
#include "shell/files.h"
#include "shell/help_file.h"
#include "support/help_search.h"
#include "support/version_box.h"
#include "ui/qt_text.h"
#include "ui/shell_open_ui.h"
#include "ui/support_tab.h"
#include "ui/theme.h"

#include <filesystem>

// An empty m_programPath stands for the running executable, so every help button works without a
// path being set.
QString TCsvViewerForm::programPath() const {
    return m_programPath.isEmpty() ? ui::toQString(shell::executablePath()) : m_programPath;
}

// When set, m_documentOpener receives every document this tab opens (the help file and both web
// pages) in place of the shell.
void TCsvViewerForm::openDocument(const QString& target) {
    if (m_documentOpener)
        m_documentOpener(target);
    else
        ui::ShellOpen(this, target);
}

void TCsvViewerForm::ButtonGroup2Items0Click() {
    const std::filesystem::path program = ui::toNativePath(programPath()).filesystem();
    // The candidate test uses the error_code overload, so a path that cannot be examined counts as
    // missing instead of throwing out of the click.
    const auto found =
        support::findHelpFile(
            program, shell::helpFileExtensions(),
            [](const auto& candidate) {
                std::error_code ec;
                return std::filesystem::is_regular_file(candidate, ec);
            },
            std::filesystem::path(shell::helpDocumentsFolder()));
    // When no help file is found, the message names the help file derived from the program path
    // and nothing is opened.
    if (!found) {
        showMessage(ui::toQString(support::helpFileNotFoundText(
            shell::NativePath::fromFilesystem(support::helpFileName(program)).display())));
        return;
    }
    // The folder comes from Qt with forward slashes; the shell gets the system's own form.
    std::filesystem::path helpFile = *found;
    // make_preferred turns the forward slashes into the system's separator before
    // helpFileOpenArgument builds the string handed to openDocument.
    openDocument(ui::toQString(shell::helpFileOpenArgument(
        shell::NativePath::fromFilesystem(helpFile.make_preferred()).text())));
}

void TCsvViewerForm::ButtonGroup2Items1Click() {
    const QString text =
        ui::toQString(support::versionBoxText(ui::currentVersionFacts(programPath())));
    ui::VersionDialog dialog(text, this);
    // The plain system look gets a coloured background; the other styles keep their own.
    if (ui::currentTheme() == QLatin1String("Windows"))
        dialog.setPaintHandler(ui::VersionDialogPaint);
    dialog.exec();
}

void TCsvViewerForm::ButtonGroup2Items2Click() {
    ui::ShowFileProperties(this, programPath());
}

void TCsvViewerForm::ButtonGroup2Items3Click() {
    openDocument(ui::toQString(printview::SupportPageAddress));
}

void TCsvViewerForm::ButtonGroup2Items4Click() {
    openDocument(ui::toQString(printview::HomePageAddress));
}
