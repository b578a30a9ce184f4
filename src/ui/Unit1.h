// The main window: three tab pages (設定, 表示, ヘルプ), the statement's three tables and the
// handlers that load a statement, tick its rows, summarise and sort it.
#pragma once

#include "settings/ini_file.h"
#include "settings/window_settings.h"
#include "shell/shell_open.h"
#include "statement/table.h"
#include "ui/print_view_feature.h"
#include "ui/shortcut_feature.h"
#include "ui/qt_path.h"
#include "ui/statement_document.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TForm2;
class TForm3;
class QAction;
class QMenu;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ui {
class BreakdownPage;
class ButtonGroup;
class CategoryEditor;
class ChartPage;
class ExportFeature;
class FilterBar;
class DetailView;
class JoinFeature;
class ReportView;
class StatementModel;
class TabControl;
class WindowPlacement;
} // namespace ui

class TCsvViewerForm : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window and runs FormCreate with the program's arguments (after the program
    // name), as the command line gave them.
    explicit TCsvViewerForm(std::vector<std::u16string> arguments, QWidget* parent = nullptr);
    ~TCsvViewerForm() override;

    // A start-up file was not a statement file: the program ends without showing the window.
    bool startupAborted() const { return m_startupAborted; }
    // Two or more arguments: the program ends as soon as the window has been shown.
    bool terminateRequested() const { return m_terminateRequested; }

    QString csvFileName1() const { return ui::toQString(CsvFileName1); }
    const QString& captionIn1() const { return CaptionIn1; }
    const QString& captionOut1() const { return CaptionOut1; }
    // The statement on screen: its tables, file and sort states.
    ui::StatementDocument* document() const { return m_document; }
    ui::CategoryEditor* categoryEditor() const { return m_categoryEditor; }
    int listViewSortCol1() const;
    int listViewSortCol2() const;
    const statement::Table& headerTable() const;
    const statement::Table& detailTable() const;
    const statement::Table& monthlyTable() const;
    // Where the open dialog opens next, and the name it proposes.
    const QString& openDialogFolder() const { return m_openDialogFolder; }

    // The statement loader: reads `path` into the header and detail tables and, when the file
    // has the bank's layout, rebuilds the summary. Reports its failures itself. Dropped while
    // another statement is coming in.
    void LoadCsvFile(const shell::NativePath& path);
    // The same for a name held as text (NativePath::text()).
    void LoadCsvFile(const QString& path) { LoadCsvFile(ui::toNativePath(path)); }

    // File intake.
    void btnOpenFile1Click();
    // Several exports of one account joined into one statement, saved, then loaded
    // (ui::JoinFeature).
    void btnJoinCsv1Click();
    // The statement on screen written for a bookkeeping program (ui::ExportFeature).
    void btnExport1Click();
    void WMDropFiles(const QStringList& paths);

    // Ticks, totals and the summary.
    void ListView1ItemChecked();
    void cbAllItems1Click(bool checked);
    void ListView1Click(const QModelIndex& index);
    void ListView2DblClick();
    // Finding rows (Unit1_find.cpp): 「絞込み結果をチェック」 ticks exactly the rows the filter
    // shows; a double-click on a breakdown row ticks its group's rows (all rows for the total);
    // a click on a month's bars acts as a double-click on that month.
    void checkFilterResult();
    void breakdownGroupActivated(const std::u16string& key, bool total);
    void chartMonthClicked(const QString& month);
    void BuildMonthlySummary();

    // Sorting by a header click; `column` counts from 0.
    void ListView1ColumnClick(int column);
    void ListView2ColumnClick(int column);

    // Display options that the loader applies.
    void rbCaption1Click();
    void rbalLeft1Click();
    void ListBox1Click();

    // Row colouring and grid lines (Unit1_view.cpp); they run whenever a box changes, by the
    // user or the program.
    void cbAlterItem1Click();
    void cbAlterColumn1Click();
    void cbInOutItem1Click();
    void cbGridLine1Click();

    // The tables' context menu (Unit1_view.cpp): opened on `component` (a table or an inner
    // page) at `globalPos`; PopupMenu1Popup enables its entries before it shows.
    void popUpMenu1(QWidget* component, const QPoint& globalPos);
    void PopupMenu1Popup();
    void pmToTop1Click();
    void pmToBottom1Click();
    void pmCalc1Click();
    void pmCsv1Click();
    // The text viewer that pmCsv1Click fills, made at start-up next to the window.
    void setForm2(TForm2* form) { Form2 = form; }

    // Fits the column widths of `sender`'s table to its texts.
    void pmWidthAdjust1Click(ui::ReportView* sender);

    // Print view (ui::PrintViewFeature): the page of the table in front, and the column
    // chooser opened over `sender` (a table or an inner page).
    void btnPrintView1Click();
    void pmSelectColumn1Click(QWidget* sender);
    // The column chooser, made at start-up next to the window (none: the command does nothing).
    void setForm3(TForm3* form) { m_printView->setColumnChooser(form); }
    // How the print view hands its page to the browser; shell::ShellOpen unless replaced.
    using PageOpener = ui::PrintViewFeature::PageOpener;
    void setPageOpener(PageOpener opener) { m_printView->setPageOpener(std::move(opener)); }
    const QString& tempHtmlFileName1() const { return m_printView->pageFileName(); }
    const QString& tempIconFileName1() const { return m_printView->iconFileName(); }

    // The help tab (Unit1_support.cpp): help file, version box, property sheet, the support
    // page and the home page.
    void ButtonGroup2Items0Click();
    void ButtonGroup2Items1Click();
    void ButtonGroup2Items2Click();
    void ButtonGroup2Items3Click();
    void ButtonGroup2Items4Click();
    // The program file the help tab searches from and reports on; the running executable
    // unless replaced.
    void setProgramPath(const QString& path) { m_programPath = path; }
    QString programPath() const;
    // How the help tab opens the help file and the web pages; ui::ShellOpen unless replaced.
    using DocumentOpener = std::function<void(const QString&)>;
    void setDocumentOpener(DocumentOpener opener) { m_documentOpener = std::move(opener); }

    void Timer1Timer();

    // Launch shortcuts (ui::ShortcutFeature): the four buttons of 起動ショートカットを, and the
    // operation behind them. `folder` is a shell folder number (shell::FolderSendTo, ...).
    void ButtonGroup1Items0Click();
    void ButtonGroup1Items1Click();
    void ButtonGroup1Items2Click();
    void ButtonGroup1Items3Click();
    void RegisterShortcut(int folder, const QString& target, const QString& arguments,
                          const QString& label);
    const QString& shortCut1() const { return m_shortcuts->shortcutPath(); }

    // Window and page handlers.
    void FormResize();
    void PageControl0Change();
    void PageControl1Change();
    void PageControl1Resize();
    void tsFile1Resize();
    void tsHelp1Resize();
    void GridPanel2Resize(QGroupBox* box);

    // The session manager asks whether the session may end (logout, shutdown): the close query
    // runs without the exit question; false when the window may not close. The session may
    // still not end (the user cancels the logout): the next ordinary close asks again.
    bool WMQueryEndSession();
    // The system ends the program (the session's end, a termination signal): the window closes
    // as an ordinary close does, settings written and temporary files removed, but asks nothing
    // and shows nothing.
    void closeForSystemEnd();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const std::vector<std::u16string>& arguments);
    void createControls();
    QWidget* createSettingsPage();
    QWidget* createViewPage();
    QWidget* createHelpPage();
    void buildTableColumns();
    void growFirstWindow();
    void handleCommandLine(const std::vector<std::u16string>& arguments);

    // Settings file and temporary files (Unit1_settings.cpp).
    void readSettingsStep(); // window placement, options, last file, dialog folder
    void applyStoredOptions(const settings::Options& options);
    int storedColumnWidth(int table, int column) const; // -1: nothing stored
    void FormCloseQuery(bool& CanClose);
    bool writeSettingsFile(); // false after the error box
    settings::Options currentOptions() const;

    // The loader's work, for callers that already hold the document's intake.
    void loadStatement(const shell::NativePath& path);
    // What a new statement brings to the window: options, captions, the first or last row.
    void statementLoaded();
    // Shows the first row of each table, or the last with 最新行↓を表示.
    void showFirstOrLastRows();
    void showLoadFailure(const shell::StatementOutcome& outcome, const QString& name,
                         const shell::NativePath& path);

    bool detailOnScreen() const;
    void applyTickSelection();
    void showTickedDetail(std::optional<std::size_t> first);
    void createFindPages(); // the filter bar and the 内訳 and グラフ pages (Unit1_find.cpp)
    void createCategoryEditor(); // 費目 (Unit1_categories.cpp)
    void categorizeCurrentRow();
    void setStatusFileName(const QString& name);
    // "file.csv — ミナモリ" while a statement is shown, the product title alone otherwise.
    void updateWindowTitle();
    void showOuterPage(int index);
    void showMessage(const QString& text);
    static shell::NativePath resolveIfShortcut(const shell::NativePath& path);

    // Fields of the window.
    QString CaptionIn1;
    QString CaptionOut1;
    shell::NativePath CsvFileName1;
    bool FQueryEndSession = false;
    bool m_closingForSystemEnd = false; // no question or message may wait for a person

    ui::StatementDocument* m_document = nullptr;

    // Controls.
    ui::TabControl* PageControl0 = nullptr;
    QWidget* tsFile1 = nullptr;
    QWidget* tsListView1 = nullptr;
    QWidget* tsHelp1 = nullptr;
    QLabel* m_statusPanel0 = nullptr;
    QLabel* m_statusPanel1 = nullptr;

    QWidget* GridPanel2 = nullptr;
    std::vector<QGroupBox*> m_optionBoxes;
    ui::ButtonGroup* ButtonGroup1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QRadioButton* rbCaption1 = nullptr;
    QRadioButton* rbCaption2 = nullptr;
    QRadioButton* rbalLeft1 = nullptr;
    QRadioButton* rbalCenter1 = nullptr;
    QCheckBox* cbZenToHan1 = nullptr;
    QCheckBox* cbAlterItem1 = nullptr;
    QCheckBox* cbAlterColumn1 = nullptr;
    QCheckBox* cbInOutItem1 = nullptr;
    QCheckBox* cbGridLine1 = nullptr;
    QRadioButton* rbShowTop1 = nullptr;
    QRadioButton* rbShowBottom1 = nullptr;
    QCheckBox* cbCloseQuery1 = nullptr;
    QCheckBox* cbSaveStatus1 = nullptr;

    QWidget* Panel1 = nullptr;
    ui::ReportView* ListView0 = nullptr;
    QPushButton* btnOpenFile1 = nullptr;
    QPushButton* btnJoinCsv1 = nullptr;
    QPushButton* btnExport1 = nullptr;
    ui::TabControl* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    ui::DetailView* ListView1 = nullptr;
    QWidget* Panel2 = nullptr;
    QCheckBox* cbAllItems1 = nullptr;
    QLabel* m_totalsLine = nullptr; // Panel2's caption
    QPushButton* btnPrintView1 = nullptr;
    ui::ReportView* ListView2 = nullptr;
    QWidget* Panel3 = nullptr;
    QPushButton* btnPrintView2 = nullptr;
    ui::FilterBar* m_filterBar = nullptr;
    ui::BreakdownPage* m_breakdownPage = nullptr;
    ui::ChartPage* m_chartPage = nullptr;
    ui::CategoryEditor* m_categoryEditor = nullptr;
    int m_popupDetailRow = -1; // the detail row the menu was opened over, or -1
    QLabel* m_rulesNotice = nullptr; // why the 費目 rules are not in force

    QGroupBox* GroupBox3 = nullptr;
    ui::ButtonGroup* ButtonGroup2 = nullptr;
    QTimer* Timer1 = nullptr;

    // The open dialog's memory within a run.
    QString m_openDialogFolder;
    QString m_openDialogFileName;

    QString m_settingsSaveError; // why the last close could not write the settings file
    bool m_startupAborted = false;
    bool m_growOnFirstShow = false; // no stored placement: the first window fits its tables
    bool m_terminateRequested = false;
    bool m_settingOuterPage = false;

    // Settings: the file as read at start-up (for the column widths), and the window's placement.
    settings::IniFile m_startupSettings;
    // The file's encoding as read then: the close keeps it without reading the file again.
    settings::IniEncoding m_settingsEncoding = settings::IniEncoding::Ansi;
    // The display scaling the stored placement and widths were written at, and now (dpi).
    int m_storedDpi = settings::StandardDpi;
    int currentDpi() const;
    ui::WindowPlacement* m_windowPlacement = nullptr;

    // The features behind the buttons and the menu, made with the controls.
    void createFeatures();
    ui::ExportFeature* m_export = nullptr;
    ui::JoinFeature* m_join = nullptr;
    ui::PrintViewFeature* m_printView = nullptr;
    ui::ShortcutFeature* m_shortcuts = nullptr;

    // Help tab.
    QString m_programPath;
    DocumentOpener m_documentOpener;
    void openDocument(const QString& target);

    // Display options and view commands (Unit1_view.cpp).
    void connectShortcutButtons();
    // The user's desktop folder without a trailing separator, the open dialog's first folder.
    static QString desktopFolder();
    void createPopupMenu1();
    void connectDisplayOptions();
    void colouringOptionClicked(QCheckBox* box);
    void applyShading();
    ui::ReportView* currentTable() const; // the table of the inner page in front
    void goToRow(bool last);
    TForm2* Form2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmLoadCsv1 = nullptr;
    QAction* pmJoinCsv1 = nullptr;
    QAction* pmExport1 = nullptr;
    QAction* pmWidthAdjust1 = nullptr;
    QAction* pmToTop1 = nullptr;
    QAction* pmToBottom1 = nullptr;
    QAction* pmPrintView1 = nullptr;
    QAction* pmSelectColumn1 = nullptr;
    QAction* pmCalc1 = nullptr;
    QAction* pmCsv1 = nullptr;
    QAction* pmCategorize1 = nullptr;
    QAction* pmCategoryRules1 = nullptr;
    QWidget* m_popupComponent = nullptr; // what the menu was last opened on
};
