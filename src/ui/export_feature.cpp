// The export: the rows to write, the file type and name, and a line saying what was written.
#include "ui/export_feature.h"

#include "shell/book_file.h"
#include "statement/book_export.h"
#include "statement/text.h"
#include "ui/filter_bar.h"
#include "ui/prompter.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/statement_document.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

using ui::toQString;
using ui::toU16;

namespace {

struct ExportType {
    const char16_t* key;    // its name in the settings file
    const char16_t* filter; // what it is for, and its files
    const char16_t* label;  // for the status bar
    statement::BookFormat format;
    shell::TextEncoding encoding;
};

// The UTF-8 CSV first: spreadsheets' import dialogs take UTF-8 unless told otherwise.
const ExportType ExportTypes[] = {
    {u"csv-utf8", u"会計ソフト用 CSV（UTF-8） (*.csv)", u"CSV・UTF-8",
     statement::BookFormat::Accounting, shell::TextEncoding::Utf8},
    {u"csv-sjis", u"同（シフトJIS） (*.csv)", u"CSV・シフトJIS", statement::BookFormat::Accounting,
     shell::TextEncoding::Ansi},
    {u"yayoi", u"弥生会計（仕訳） (*.txt)", u"弥生会計", statement::BookFormat::Yayoi,
     shell::TextEncoding::Ansi},
    {u"homebank", u"HomeBank (*.csv)", u"HomeBank", statement::BookFormat::HomeBank,
     shell::TextEncoding::Utf8},
    {u"ofx", u"OFX (*.ofx)", u"OFX", statement::BookFormat::Ofx, shell::TextEncoding::Utf8},
};

// The type of a settings name; the first for a name no type has.
int exportTypeIndex(const QString& key) {
    for (std::size_t i = 0; i < std::size(ExportTypes); ++i)
        if (key == toQString(ExportTypes[i].key))
            return int(i);
    return 0;
}

QString count(std::size_t n) {
    return toQString(statement::formatNumber(std::int64_t(n)));
}

} // namespace

namespace ui {

ExportFeature::ExportFeature(const StatementDocument* document, const FilterBar* filterBar,
                             QWidget* window)
    : QObject(window), m_document(document), m_filterBar(filterBar), m_window(window) {}

void ExportFeature::run() {
    if (!m_document->printable())
        return;
    const statement::Table& detail = m_document->detail();

    // With a filter on, the user may mean the rows in view or the whole statement.
    std::vector<bool> included;
    if (m_filterBar && m_filterBar->active()) {
        const std::vector<std::uint32_t>* shown = m_filterBar->matchingPositions();
        const std::size_t shownCount = shown ? shown->size() : detail.rowCount();
        const QMessageBox::StandardButton answer =
            ui::prompter().ask(m_window,
                               QStringLiteral("絞込みで表示中の明細 %1 件だけを書き出しますか？\n"
                                              "「いいえ」で全明細 %2 件を書き出します。")
                                   .arg(count(shownCount), count(detail.rowCount())),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        if (answer == QMessageBox::Yes && shown) {
            included.assign(detail.rowCount(), false);
            for (const std::uint32_t position : *shown)
                included[detail.rowId(position)] = true;
        }
    }

    QStringList filters;
    QStringList names;
    const std::u16string statementName = toU16(m_document->name());
    for (const ExportType& type : ExportTypes) {
        filters << toQString(type.filter);
        names << toQString(statement::bookFileName(statementName, type.format));
    }
    int chosen = exportTypeIndex(m_typeKey);
    const QString target = ui::prompter().getSaveFileNameOfType(
        m_window, ui::absoluteFolderOf(m_document->path()), filters, names, chosen);
    if (target.isEmpty())
        return;
    const ExportType& type =
        ExportTypes[std::size_t(std::clamp(chosen, 0, int(std::size(ExportTypes)) - 1))];
    m_typeKey = toQString(type.key);

    // 弥生's entries book the statement's side to the account the user keeps it under.
    statement::JournalOptions journal;
    if (type.format == statement::BookFormat::Yayoi) {
        const QString proposed =
            m_yayoiAccount.isEmpty() ? toQString(statement::DefaultBankAccount) : m_yayoiAccount;
        const QString account = ui::prompter().getText(
            m_window, QStringLiteral("この口座の勘定科目（弥生会計での名前）:"), proposed);
        if (account.trimmed().isEmpty())
            return;
        m_yayoiAccount = account.trimmed();
        journal.bankAccount = toU16(m_yayoiAccount);
    }
    // The user's 費目 go with the rows, but not into the OFX: that is the bank's own account.
    if (m_document->categories().active() && type.format != statement::BookFormat::Ofx)
        journal.booking = statement::bookingOf(m_document->categories());

    const statement::BookHeader header = m_document->bookHeader();

    std::size_t rows = 0;
    std::u16string error;
    bool ok = false;
    {
        const ui::BusyCursor busy(m_window);
        ok = shell::writeBookFile(ui::toNativePath(target), m_document->path(), detail, included,
                                  type.format, type.encoding, header, rows, error, journal);
    }
    const QString fileName = QFileInfo(target).fileName();
    if (!ok) {
        ui::prompter().showMessage(m_window, QStringLiteral("書き出せません\n") + fileName + u'\n' +
                                                 toQString(error));
        return;
    }
    emit written(QStringLiteral("%1 件を書き出しました: %2 (%3)")
                     .arg(count(rows), fileName, toQString(type.label)),
                 QDir::toNativeSeparators(target));
}

} // namespace ui
