// The main window's settings file: read once while the window is made, written once when it
// closes, with the exit question and the removal of the print view's temporary files.
#include "ui/Unit1.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include "printview/program_info.h"
#include "settings/window_settings.h"
#include "shell/files.h"
#include "shell/settings_file.h"
#include "statement/text.h"
#include "ui/export_feature.h"
#include "ui/prompter.h"
#include "ui/report_view.h"
#include "ui/widgets.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QSessionManager>
#include <QSignalBlocker>

#include <cmath>

using ui::toQString;
using ui::toU16;

namespace {

// Longest path, in bytes of the file system's encoding, that the system takes.
constexpr qsizetype PathLimit = 4096;

// Whether the path routines take `path`: no control character, and within the system's limit.
bool isUsablePath(const QString& path) {
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return QFile::encodeName(path).size() < PathLimit;
}

// The folder part of a path, without a trailing separator except for a root; empty when the
// path names no folder.
QString folderOf(const QString& path) {
    const QString p = QDir::fromNativeSeparators(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    QString folder = p.left(slash);
    if (folder.isEmpty() || folder.endsWith(u':'))
        folder += u'/';
    return QDir::toNativeSeparators(folder);
}

std::u16string folderOf(const shell::NativePath& path) {
    return folderOf(ui::toQString(path)).toStdU16String();
}

// The local date and time as a Japanese system shows them: short date, a blank, long time.
QString lastCloseText(const QDateTime& now) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Qt's long time format for Japanese carries kanji and the time zone; Windows' is H:mm:ss.
    return japanese.toString(now, japanese.dateFormat(QLocale::ShortFormat) +
                                      QStringLiteral(" H:mm:ss"));
}

QString oversizedSettingsText(const shell::NativePath& path, bool setAside) {
    const QString text = QStringLiteral("設定ファイルが大きすぎるので読み込みませんでした（%1 MiB "
                                        "まで）。設定は初期値で始めます。\n")
                             .arg(shell::SettingsFileLimit / (1024 * 1024));
    return setAside ? text + QStringLiteral("元のファイルは次の名前で残しました\n") +
                          toQString(shell::setAsidePath(path))
                    : text + toQString(path);
}

std::vector<int> columnWidths(const ui::ReportView* view, int hiddenClientWidth) {
    std::vector<int> widths;
    const int count = view->model() ? view->model()->columnCount() : 0;
    // A table that has never been on screen has not yet shared out its width; it gets the
    // widths it would have.
    const bool pending = view->hasPendingColumnWidths() && !view->isVisible();
    const std::vector<int> shares =
        pending ? view->defaultColumnWidths(hiddenClientWidth) : std::vector<int>();
    for (int c = 0; c < count; ++c)
        widths.push_back(pending && view->columnWidthPending(c) ? shares[std::size_t(c)]
                                                                : view->columnWidth(c));
    return widths;
}

// The application asked to quit: the session's end once the session manager has been answered
// (X11), or the system's own end of the program (Windows). The program itself never asks.
class SystemEndWatch : public QObject {
public:
    explicit SystemEndWatch(TCsvViewerForm& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit &&
            m_form.isVisible())
            m_form.closeForSystemEnd();
        return false;
    }

private:
    TCsvViewerForm& m_form;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void TCsvViewerForm::readSettingsStep() {
    m_windowPlacement = ui::attachWindowPlacement(*this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!WMQueryEndSession())
            manager.cancel();
    });
    qApp->installEventFilter(new SystemEndWatch(*this));

    const QRect workArea = m_windowPlacement->workArea();
    const settings::Placement current = m_windowPlacement->placement();
    const shell::NativePath path = shell::SettingsFilePath(settings::SettingsFolderName);
    shell::StoredIni stored = shell::readIniFile(path);
    if (stored.oversized)
        showMessage(oversizedSettingsText(path, stored.setAside));
    m_startupSettings = std::move(stored.ini);
    m_settingsEncoding = stored.encoding;
    const settings::IniFile& ini = m_startupSettings;

    // A file written at another display scaling: the rectangle keeps its share of the screen.
    m_storedDpi = settings::readPixelDpi(ini).value_or(currentDpi());
    settings::Placement placement =
        settings::readPlacement(ini, current, workArea.width(), workArea.height());
    placement = settings::rescalePlacement(placement, m_storedDpi, currentDpi(),
                                           m_windowPlacement->pixelKind());
    // Whatever the file says (a hand's edit, another screen), the window opens on the screen
    // and no larger than it: a huge one would take the display server's memory with it.
    placement = m_windowPlacement->fitted(placement);
    const int state = settings::readWindowState(ini, m_windowPlacement->state());
    // Qt takes the window's geometry at the moment its state is set as the geometry that
    // un-maximising returns to, so the rectangle comes first.
    m_windowPlacement->setPlacement(placement);
    m_windowPlacement->setState(state);

    applyStoredOptions(settings::readOptions(ini));
}

void TCsvViewerForm::applyStoredOptions(const settings::Options& options) {
    // In the order of the file: setting a control runs its handler, so of the colouring
    // options, which exclude each other, the last one stored as on wins.
    (options.caption1 ? rbCaption1 : rbCaption2)->setChecked(true);
    (options.leftJustify1 ? rbalLeft1 : rbalCenter1)->setChecked(true);
    cbZenToHan1->setChecked(options.zenToHan1);
    cbAlterItem1->setChecked(options.colorAlterItem);
    cbAlterColumn1->setChecked(options.colorAlterColumn);
    cbInOutItem1->setChecked(options.colorOutInItem);
    cbGridLine1->setChecked(options.colorGridLine);
    (options.showTop ? rbShowTop1 : rbShowBottom1)->setChecked(true);
    cbCloseQuery1->setChecked(options.closeQuery);
    cbSaveStatus1->setChecked(options.saveStatus);
    {
        // The style is applied later in start-up, with the other display options.
        const QSignalBlocker list(ListBox1);
        const QSignalBlocker selection(ListBox1->selectionModel());
        const bool listed = options.styleIndex >= 0 && options.styleIndex < ListBox1->count();
        ListBox1->setCurrentRow(listed ? options.styleIndex : -1);
        if (!listed)
            ListBox1->clearSelection();
    }

    CsvFileName1 = shell::NativePath::fromText(options.lastOpenFileName);
    m_export->setTypeKey(toQString(options.exportType));
    // A stored name that is no usable path (edited by hand, or from another system) leaves the
    // dialog at the desktop rather than stopping the start.
    const QString lastFile = ui::toQString(CsvFileName1);
    m_openDialogFolder = isUsablePath(lastFile) ? folderOf(lastFile) : QString();
    if (m_openDialogFolder.isEmpty())
        m_openDialogFolder = desktopFolder();
}

int TCsvViewerForm::currentDpi() const {
    return int(std::lround(settings::StandardDpi * devicePixelRatioF()));
}

int TCsvViewerForm::storedColumnWidth(int table, int column) const {
    const int stored = settings::readColumnWidth(m_startupSettings, table, column, -1);
    // Device pixels in the file; Qt's scaled ones on screen. No column wider than the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() : 0;
    return settings::columnWidthAt(stored, currentDpi(), widest).value_or(-1);
}

// ---------------------------------------------------------------------------------------------
// Closing

void TCsvViewerForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

bool TCsvViewerForm::WMQueryEndSession() {
    FQueryEndSession = true;
    bool canClose = true;
    // Clears the flag: whether the session then ends or not, nothing is left to skip the
    // question of a later close. The close that the session's end brings is closeForSystemEnd.
    FormCloseQuery(canClose);
    return canClose;
}

void TCsvViewerForm::closeForSystemEnd() {
    m_closingForSystemEnd = true;
    FQueryEndSession = true;
    close();
    m_closingForSystemEnd = false;
}

void TCsvViewerForm::FormCloseQuery(bool& CanClose) {
    if (FQueryEndSession) {
        FQueryEndSession = false;
    } else if (cbCloseQuery1->isChecked() &&
               ui::prompter().ask(this, QStringLiteral("終了してよいですか？"),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        CanClose = false;
        return;
    }

    // A settings file that cannot be written must not keep the window open for good: the user
    // chooses between closing without it and staying to fix the cause.
    if (!writeSettingsFile() && !m_closingForSystemEnd &&
        ui::prompter().ask(this, m_settingsSaveError + QStringLiteral("\n設定を保存せずに終了しますか？"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        CanClose = false;
        return;
    }
    // A page that could not be wiped is not worth keeping the window open for (nothing in it
    // can be fixed from here), but the user hears of it once, as the window closes.
    m_printView->removePageFiles(m_closingForSystemEnd);
}

bool TCsvViewerForm::writeSettingsFile() {
    const settings::Placement placement = m_windowPlacement->placement();

    shell::NativePath path = shell::SettingsFilePath(settings::SettingsFolderName);
    if (!shell::createFolderOf(path))
        path = shell::fallbackSettingsFilePath();
    // An existing file keeps its encoding: the one read at start-up, or the byte-order mark of
    // the file beside the program, which start-up does not read.
    shell::StoredIni file;
    file.encoding = path == shell::SettingsFilePath(settings::SettingsFolderName)
                        ? m_settingsEncoding
                        : shell::readIniEncoding(path);

    const shell::NativePath executable = shell::executablePath();
    const settings::ProgramInfo program{
        executable.fileName().display(), folderOf(executable),
        printview::VersionText, path.display(), lastCloseText(QDateTime::currentDateTime()).toStdU16String()};

    if (cbSaveStatus1->isChecked()) {
        settings::SavedState state;
        state.placement = placement;
        state.windowState = m_windowPlacement->state();
        state.dpi = currentDpi();
        state.options = currentOptions();
        // Both inner pages fill the same area: a table on the page not in front would be as
        // wide as the page in front, less its frame.
        const ui::ReportView* views[settings::TableCount] = {ListView0, ListView1, ListView2};
        for (int t = 0; t < settings::TableCount; ++t) {
            const ui::ReportView* view = views[t];
            const int hiddenClientWidth =
                view == ListView0 ? view->viewport()->width()
                                  : PageControl1->currentWidget()->width() - 2 * view->frameWidth();
            state.columnWidths[std::size_t(t)] = columnWidths(view, hiddenClientWidth);
            // Stored in device pixels, as the window's placement is: at another display
            // scaling the columns keep their share of the window.
            for (int& width : state.columnWidths[std::size_t(t)])
                width = int(std::lround(width * devicePixelRatioF()));
        }
        settings::writeSettings(file.ini, program, &state);
    } else {
        settings::writeSettings(file.ini, program, nullptr);
    }

    shell::WriteFailure failure{};
    if (shell::saveIniFile(path, file.ini, file.encoding, &failure))
        return true;
    const std::u16string reason = shell::writeFailureText(failure);
    m_settingsSaveError =
        ui::exceptionBoxText(QStringLiteral("ファイル %1 を作成できません").arg(toQString(path)) +
                             (reason.empty() ? QString() : u'\n' + toQString(reason)));
    return false;
}

settings::Options TCsvViewerForm::currentOptions() const {
    settings::Options o;
    o.caption1 = rbCaption1->isChecked();
    o.leftJustify1 = rbalLeft1->isChecked();
    o.zenToHan1 = cbZenToHan1->isChecked();
    o.colorAlterItem = cbAlterItem1->isChecked();
    o.colorAlterColumn = cbAlterColumn1->isChecked();
    o.colorOutInItem = cbInOutItem1->isChecked();
    o.colorGridLine = cbGridLine1->isChecked();
    o.showTop = rbShowTop1->isChecked();
    o.closeQuery = cbCloseQuery1->isChecked();
    o.saveStatus = cbSaveStatus1->isChecked();
    const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
    o.styleIndex = selected.isEmpty() ? -1 : selected.front().row();
    o.lastOpenFileName = CsvFileName1.text();
    o.exportType = m_export->typeKey().toStdU16String();
    return o;
}
