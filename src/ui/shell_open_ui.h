// The shell helpers as the window uses them: each reports its own trouble in a plain message
// (GetSpecialFolder by an exception, which the error box shows).
#pragma once

#include "shell/shell_open.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace ui {

// The text of the message that reports a failed open: "Open Failed " with the code, the
// system's text and the target, each on a line of its own.
QString openFailedText(const shell::OpenResult& result, const QString& target);

// Opens `target` with shell::ShellOpen; a failure, at once or learnt a little later (a
// browser that cannot start), is shown as a plain message over `parent`.
void ShellOpen(QWidget* parent, const QString& target);
// The same through `opener` (shell::ShellOpen when empty).
void ShellOpen(QWidget* parent, const QString& target,
               const std::function<shell::OpenResult(const std::u16string&)>& opener);

// Tells that the CSV file `path` is no statement (`text`, with `details` behind the details
// button) and offers 「ほかのアプリで開く…」: on Linux a choice of the desktop's other
// programs for CSV files, on Windows the system's chooser. Without any other program, only the
// message.
void OfferOtherPrograms(QWidget* parent, const QString& text, const QString& details,
                        const QString& path);

// Starts `program` with `parameters`; a failure shows "OpenBy Failed " with the code, the
// system's text, the program and the parameters, each on a line of its own.
void ShellOpenBy(QWidget* parent, const QString& program, const QString& parameters);

// Shows the property sheet of `fileName` (the file manager's, or a read-only dialog of the
// program's own where none is offered); when it cannot, the message
// "プロパティを表示できませんでした" and the file name.
void ShowFileProperties(QWidget* parent, const QString& fileName);

// Moves `fileName` into the recycle bin. False after the message "Delete \"name\" Failed." or
// "Operations Aborted."; true when deleted or when there was nothing to delete.
bool DeleteFileToRecycleBin(QWidget* parent, const QString& fileName);

// The folder's path ending in a separator, or empty; throws shell::ShellError.
QString GetSpecialFolder(int csidl);

} // namespace ui
