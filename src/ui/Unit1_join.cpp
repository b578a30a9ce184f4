// Joining several exports of one account from the window: pick the files, read the report,
// save the joined statement and open it like any other.
#include "ui/Unit1.h"

#include "ui/qt_path.h"
#include "shell/join_files.h"
#include "ui/Unit2.h"
#include "ui/prompter.h"
#include "statement/text.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using ui::toQString;
using ui::toU16;

void TCsvViewerForm::btnJoinCsv1Click() {
    const ui::StatementDocument::Intake intake(*m_document);
    if (!intake)
        return;
    if (m_openDialogFolder.isEmpty())
        m_openDialogFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QStringList paths = ui::prompter().getOpenFileNames(this, m_openDialogFolder,
                                                              QStringLiteral("CSVファイル (*.csv)"));
    if (paths.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(paths.front()).absolutePath());
    m_openDialogFolder = folder;

    std::vector<shell::NativePath> inputs;
    std::vector<statement::JoinSource> sources;
    {
        const ui::BusyCursor busy(this);
        for (const QString& path : paths)
            inputs.push_back(ui::toNativePath(path));
        sources = shell::readJoinSources(inputs);
    }
    const statement::JoinResult result = statement::joinStatements(std::move(sources));
    if (!result.joined()) {
        showMessage(QStringLiteral("明細をつなげません\n") + toQString(result.message));
        return;
    }

    if (Form2) {
        QString report;
        for (const std::u16string& line : result.reportLines()) {
            if (!report.isEmpty())
                report += u'\n';
            report += toQString(line);
        }
        Form2->clearText();
        Form2->setText(report);
        Form2->setWindowTitle(QStringLiteral("明細をつなぐ"));
        Form2->setPanelCaption(QStringLiteral("%1 ファイル → %2 件")
                                   .arg(paths.size())
                                   .arg(toQString(statement::formatNumber(std::int64_t(result.rowCount())))));
        Form2->exec();
    }

    const QString target = ui::prompter().getSaveFileName(
        this, folder, toQString(statement::joinedFileName(result)), QStringLiteral("CSVファイル (*.csv)"));
    if (target.isEmpty())
        return;
    std::u16string error;
    bool written = false;
    {
        const ui::BusyCursor busy(this);
        written = shell::writeJoinedStatementFile(result, ui::toNativePath(target), inputs, error);
    }
    if (!written) {
        showMessage(QStringLiteral("つないだ明細を保存できません\n") + toQString(error));
        return;
    }
    m_openDialogFileName = target;
    loadStatement(target);
}
