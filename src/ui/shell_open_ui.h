// Opening a document, web address or program from the window, with the failure message.
#pragma once

#include "shell/shell_open.h"

#include <QString>

class QWidget;

namespace ui {

// The text of the message that reports a failed open: "Open Failed " with the code, the
// system's text and the target, each on a line of its own.
QString openFailedText(const shell::OpenResult& result, const QString& target);

// Opens `target` with shell::ShellOpen; a failure is shown as a plain message over `parent`.
void ShellOpen(QWidget* parent, const QString& target);

} // namespace ui
