// The start shared by the window program and the tools that drive its window.
#pragma once

#include "ui/Unit1.h"
#include "ui/prompter.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// With no one at the screen, messages go to the error stream and the open dialog is cancelled.
class ConsolePrompter : public ui::Prompter {
public:
    void showMessage(QWidget*, const QString& text) override;
    QMessageBox::StandardButton ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    void showError(QWidget*, const QString& text) override;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override;
};

// The main window on the command line's `arguments`, with its text viewer and print-column
// chooser, not yet shown; nullptr when it could not be made (the user has been told). A window
// whose start-up was aborted comes without the two.
std::unique_ptr<TCsvViewerForm> makeMainWindow(std::vector<std::u16string> arguments);

} // namespace app
