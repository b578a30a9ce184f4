#include "ui/shell_open_ui.h"

#include "ui/prompter.h"

namespace ui {

QString openFailedText(const shell::OpenResult& result, const QString& target) {
    return QStringLiteral("Open Failed ") + QString::number(result.code) + u'\n' +
           QString::fromStdU16String(result.text) + u'\n' + target;
}

void ShellOpen(QWidget* parent, const QString& target) {
    const shell::OpenResult result = shell::ShellOpen(target.toStdU16String());
    if (!result.ok)
        prompter().showMessage(parent, openFailedText(result, target));
}

} // namespace ui
