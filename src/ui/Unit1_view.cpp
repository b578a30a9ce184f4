// The main window's display options (row colouring, grid lines, the style) and the commands of
// the tables' context menu.
#include "ui/Unit1.h"
#include "ui/category_editor.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include "shell/native_path.h"
#include "shell/special_folders.h"
#include "shell/statement_file.h"
#include "statement/text.h"
#include "statement/text_lines.h"
#include "ui/Unit2.h"
#include "ui/breakdown_page.h"
#include "ui/image_list.h"
#include "ui/prompter.h"
#include "ui/report_view.h"
#include "ui/shell_open_ui.h"
#include "ui/statement_model.h"
#include "ui/theme.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

#include <functional>

using ui::toQString;
using ui::toU16;

namespace {

// Opens the window's context menu where the user asked for it on the widgets it watches. A
// table is watched on its viewport (its rows) and on itself (its header and its keyboard menu
// key); an inner page also catches the requests its bars and buttons leave unanswered.
class PopupTrigger : public QObject {
public:
    // The trigger is a child of the form, so it is deleted with it, and m_form stays valid for the
    // trigger's whole life.
    explicit PopupTrigger(TCsvViewerForm* form) : QObject(form), m_form(form) {}

    // receiver is the widget whose events are filtered, and component is what the form is told the
    // menu was opened on. A table's viewport is registered with the table itself as its component.
    void watch(QWidget* receiver, QWidget* component) {
        m_components.insert(receiver, component);
        receiver->installEventFilter(this);
    }

protected:
    // Only context-menu requests on a registered widget are taken; every other event passes on.
    // Accepting the request and returning true stops it there, so a table watched on both its
    // viewport and itself opens the menu only once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu)
            return false;
        const auto it = m_components.constFind(watched);
        if (it == m_components.constEnd())
            return false;
        auto* request = static_cast<QContextMenuEvent*>(event);
        m_form->popUpMenu1(*it, request->globalPos());
        request->accept();
        return true;
    }

private:
    TCsvViewerForm* m_form;
    QHash<QObject*, QWidget*> m_components;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Display options

void TCsvViewerForm::connectDisplayOptions() {
    // On toggled, not clicked: a box the program sets (the settings at start-up) runs its
    // handler just as a user's click does.
    connect(cbAlterItem1, &QCheckBox::toggled, this, &TCsvViewerForm::cbAlterItem1Click);
    connect(cbAlterColumn1, &QCheckBox::toggled, this, &TCsvViewerForm::cbAlterColumn1Click);
    connect(cbInOutItem1, &QCheckBox::toggled, this, &TCsvViewerForm::cbInOutItem1Click);
    connect(cbGridLine1, &QCheckBox::toggled, this, &TCsvViewerForm::cbGridLine1Click);
    // itemSelectionChanged also fires when the program sets the selection, so a style selected at
    // start-up is applied just as a user's choice is.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TCsvViewerForm::ListBox1Click);
}

void TCsvViewerForm::cbAlterItem1Click() {
    colouringOptionClicked(cbAlterItem1);
}

void TCsvViewerForm::cbAlterColumn1Click() {
    colouringOptionClicked(cbAlterColumn1);
}

void TCsvViewerForm::cbInOutItem1Click() {
    colouringOptionClicked(cbInOutItem1);
}

// The grid setting goes to all four tables. Turning it on unchecks the three colourings, and each
// of their handlers then runs colouringOptionClicked with an unchecked box, which only reapplies
// the shading. Turning it off leaves the colourings as they are.
void TCsvViewerForm::cbGridLine1Click() {
    const bool on = cbGridLine1->isChecked();
    for (ui::ReportView* view : {ListView0, static_cast<ui::ReportView*>(ListView1), ListView2,
                                 m_breakdownPage->view()})
        view->setShowGrid(on);
    if (on)
        for (QCheckBox* other : {cbAlterItem1, cbAlterColumn1, cbInOutItem1})
            other->setChecked(false);
    applyShading();
}

// The recursion stops after one level. Unchecking a colouring re-enters here with an unchecked
// box, which unchecks nothing more. Unchecking the grid runs cbGridLine1Click with the grid off,
// which only hides the lines. applyShading runs several times, and the last run sees the final
// state.
void TCsvViewerForm::colouringOptionClicked(QCheckBox* box) {
    // Unchecking another box runs its handler too, so checking a colouring removes the grid.
    if (box->isChecked())
        for (QCheckBox* other : {cbAlterItem1, cbAlterColumn1, cbInOutItem1, cbGridLine1})
            if (other != box)
                other->setChecked(false);
    applyShading();
}

// The shading is read from all the boxes, not from the box that was clicked. For example, with
// both Columns and Rows checked, Columns wins.
void TCsvViewerForm::applyShading() {
    using statement::Shading;
    // In the order the rules are tried, should two boxes ever be on at once.
    const Shading shading = cbAlterColumn1->isChecked() ? Shading::Columns
                            : cbAlterItem1->isChecked() ? Shading::Rows
                            : cbInOutItem1->isChecked() ? Shading::ReceiptsPayments
                                                        : Shading::None;
    // The detail, monthly and breakdown models all receive the same shading, so switching pages
    // never shows a mixed look.
    m_document->detailModel()->setShading(shading);
    m_document->monthlyModel()->setShading(shading);
    m_breakdownPage->model()->setShading(shading);
}

// A cleared selection changes nothing. Otherwise the first selected item's text is the style name,
// and a false result from applyTheme is reported with that name.
void TCsvViewerForm::ListBox1Click() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.front()->text();
    if (!ui::applyTheme(name))
        ui::prompter().showError(
            this, ui::exceptionBoxText(QStringLiteral("スタイル '%1' が見つかりません").arg(name)));
}

// ---------------------------------------------------------------------------------------------
// The context menu

void TCsvViewerForm::createPopupMenu1() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // An image of -1 means no icon. setIconVisibleInMenu(true) shows the icon even where the
    // application hides menu icons by default.
    auto entry = [this](const char* name, const QString& caption, int image,
                        const std::function<void()>& handler) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (image >= 0) {
            action->setIcon(ui::imageListIcon(image));
            action->setIconVisibleInMenu(true);
        }
        // The handler is copied into the slot, so it outlives the temporary std::function passed
        // to entry.
        connect(action, &QAction::triggered, this, [handler] { handler(); });
        return action;
    };
    auto separator = [this](const char* name) {
        PopupMenu1->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    pmLoadCsv1 =
        entry("pmLoadCsv1", QStringLiteral("CSV読込み"), -1, [this] { btnOpenFile1Click(); });
    pmJoinCsv1 = entry("pmJoinCsv1", QStringLiteral("明細をつなぐ…"), -1, [this] { btnJoinCsv1Click(); });
    pmExport1 = entry("pmExport1", QStringLiteral("書き出し…"), -1, [this] { btnExport1Click(); });
    // The width adjustment acts on the table of the current page at the time of the click.
    // Print-column selection, by contrast, uses the widget the menu was opened on.
    pmWidthAdjust1 = entry("pmWidthAdjust1", QStringLiteral("⇔列幅調整"), ui::ImageWidthAdjust,
                           [this] { pmWidthAdjust1Click(currentTable()); });
    separator("N2");
    pmToTop1 = entry("pmToTop1", QStringLiteral("↑ 先頭へ"), -1, [this] { pmToTop1Click(); });
    pmToBottom1 =
        entry("pmToBottom1", QStringLiteral("↓ 末尾へ"), -1, [this] { pmToBottom1Click(); });
    separator("N1");
    pmPrintView1 =
        entry("pmPrintView1", QStringLiteral("印刷用表示"), -1, [this] { btnPrintView1Click(); });
    pmSelectColumn1 = entry("pmSelectColumn1", QStringLiteral("印刷列選択"), ui::ImageSelectColumn,
                            [this] { pmSelectColumn1Click(m_popupComponent); });
    separator("N3");
    pmCalc1 = entry("pmCalc1", QStringLiteral("電卓を起動"), -1, [this] { pmCalc1Click(); });
    pmCsv1 = entry("pmCsv1", QStringLiteral("元CSV表示"), -1, [this] { pmCsv1Click(); });
    separator("N4");
    pmCategorize1 = entry("pmCategorize1", QStringLiteral("費目を付ける…"), -1, [this] { categorizeCurrentRow(); });
    pmCategoryRules1 =
        entry("pmCategoryRules1", QStringLiteral("費目ルール…"), -1, [this] { m_categoryEditor->editRules(); });
    // The enabling is recomputed every time the menu opens, after popUpMenu1 has recorded where it
    // was asked for.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TCsvViewerForm::PopupMenu1Popup);

    auto* trigger = new PopupTrigger(this);
    // Each table is watched on its viewport (rows) and on itself (header and menu key). Both map
    // to the table.
    for (ui::ReportView* view : {ListView0, static_cast<ui::ReportView*>(ListView1), ListView2,
                                 m_breakdownPage->view()}) {
        trigger->watch(view->viewport(), view);
        trigger->watch(view, view);
    }
    // The tab sheets map to themselves, and PopupMenu1Popup translates each one to its table.
    trigger->watch(TabSheet1, TabSheet1);
    trigger->watch(TabSheet2, TabSheet2);
}

// The component and the detail row are recorded before the menu appears, because both the
// aboutToShow handler and the commands read them. Outside the rows, for example a right-click
// below the last row, the current row is used instead, which is -1 when there is none.
void TCsvViewerForm::popUpMenu1(QWidget* component, const QPoint& globalPos) {
    m_popupComponent = component;
    m_popupDetailRow = -1;
    if (component == ListView1) {
        const QModelIndex under = ListView1->indexAt(ListView1->viewport()->mapFromGlobal(globalPos));
        m_popupDetailRow = under.isValid() ? under.row() : ListView1->currentIndex().row();
    }
    PopupMenu1->popup(globalPos);
}

// The breakdown page is checked first. Otherwise page index 1 is the monthly table, and every
// other index is the detail table.
ui::ReportView* TCsvViewerForm::currentTable() const {
    if (PageControl1->currentWidget() == m_breakdownPage)
        return m_breakdownPage->view();
    return PageControl1->currentIndex() == 1 ? ListView2 : ListView1;
}

void TCsvViewerForm::PopupMenu1Popup() {
    ui::ReportView* about = m_popupComponent == TabSheet1   ? ListView1
                            : m_popupComponent == TabSheet2 ? ListView2
                                                            : currentTable();
    // The commands never meet an empty table; a statement can always be opened.
    const bool rows = about->model()->rowCount() > 0;
    // Every action, separators included, first follows whether there are rows. The lines below
    // then set the exceptions.
    for (QAction* action : PopupMenu1->actions())
        action->setEnabled(rows);
    pmLoadCsv1->setEnabled(true);
    pmJoinCsv1->setEnabled(true);
    // Export depends only on the document being printable, whatever the table under the pointer
    // holds.
    pmExport1->setEnabled(m_document->printable());
    // What is shown can be printed, also the months a failed file left in place.
    const bool printable = about == ListView2   ? m_document->monthlyPrintable()
                           : about == ListView1 ? m_document->detailPrintable()
                                                : m_document->printable();
    pmPrintView1->setEnabled(rows && printable);
    pmSelectColumn1->setEnabled(rows && printable);
    // Categorising needs the detail table and a row recorded by popUpMenu1. A request on the tab
    // sheet leaves the row at -1.
    pmCategorize1->setEnabled(about == ListView1 && m_popupDetailRow >= 0);
    pmCategoryRules1->setEnabled(true);
}

QString TCsvViewerForm::desktopFolder() {
    return QDir::toNativeSeparators(QDir::cleanPath(ui::GetSpecialFolder(shell::FolderDesktop)));
}

// ---------------------------------------------------------------------------------------------
// View commands

void TCsvViewerForm::pmToTop1Click() {
    goToRow(false);
}

void TCsvViewerForm::pmToBottom1Click() {
    goToRow(true);
}

// An empty table is left alone. With 120 rows, going to the bottom selects row 119.
void TCsvViewerForm::goToRow(bool last) {
    ui::ReportView* view = currentTable();
    const int rows = view->model()->rowCount();
    if (rows == 0)
        return;
    const int row = last ? rows - 1 : 0;
    // A new current row scrolls the view sideways to its first cell; the user's place stays.
    const int x = view->horizontalScrollBar()->value();
    if (view == ListView1) {
        // The detail table's selection is its ticks: the row gets the focus frame, and the
        // ticks, the selection and the totals stay as they are.
        view->setFocusedRow(row);
    } else {
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    }
    // The sideways position is restored before the row is scrolled into view vertically.
    view->horizontalScrollBar()->setValue(x);
    view->scrollRowIntoView(row);
    view->setFocus(Qt::OtherFocusReason);
}

void TCsvViewerForm::pmCalc1Click() {
    ui::ShellOpen(this, QStringLiteral("Calc.exe"));
}

void TCsvViewerForm::pmCsv1Click() {
    // Without the dialog, the command does nothing.
    if (!Form2)
        return;
    // The old text and caption are cleared first, so a failed read shows an empty dialog, not the
    // previous file.
    Form2->clearText();
    Form2->setPanelCaption(QString());

    std::u16string text;
    std::u16string error;
    const bool read = shell::readAnsiTextFile(CsvFileName1, text, error);
    if (read) {
        // splitLines decides where the lines break, and the dialog receives them joined by single
        // line feeds. The caption shows the count, for example 1,234 lines.
        const std::vector<std::u16string_view> lines = statement::splitLines(text);
        QString shown;
        shown.reserve(qsizetype(text.size()));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                shown += u'\n';
            shown += toQString(lines[i]);
        }
        text = {};
        Form2->setText(shown);
        Form2->setWindowTitle(ui::oneLine(ui::displayText(CsvFileName1.fileName())));
        Form2->setPanelCaption(
            toQString(statement::formatNumber(std::int64_t(lines.size())) + u" 行"));
    }
    // The dialog opens either way; a read error is reported once it is closed.
    Form2->exec();
    if (!read)
        ui::prompter().showError(
            this, ui::exceptionBoxText(QStringLiteral("ファイル \"%1\" を開けません。%2")
                                           .arg(ui::oneLine(ui::displayText(CsvFileName1)),
                                                toQString(error))));
}
