// The main window's features: export, join, print view and launch shortcuts, each an object of
// its own over the statement document; the handlers here pass the window's part to them (which
// table is in front, the open dialog's memory, the status bar).
#include "ui/Unit1.h"

#include "shell/special_folders.h"
#include "ui/application.h"
#include "ui/breakdown_page.h"
#include "ui/export_feature.h"
#include "ui/filter_bar.h"
#include "ui/join_feature.h"
#include "ui/report_view.h"
#include "ui/statement_model.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

void TCsvViewerForm::createFeatures() {
    m_export = new ui::ExportFeature(m_document, m_filterBar, this);
    connect(m_export, &ui::ExportFeature::written, this,
            [this](const QString& text, const QString& file) {
                m_statusPanel1->setText(text);
                m_statusPanel1->setToolTip(file);
            });
    m_join = new ui::JoinFeature(m_document, this);
    m_printView = new ui::PrintViewFeature(m_document, m_filterBar, m_breakdownPage, this);
    m_shortcuts = new ui::ShortcutFeature(this);
    connect(m_shortcuts, &ui::ShortcutFeature::reported, m_statusPanel1, &QLabel::setText);
}

// ---------------------------------------------------------------------------------------------
// Export and join

void TCsvViewerForm::btnExport1Click() {
    m_export->run();
}

void TCsvViewerForm::btnJoinCsv1Click() {
    const ui::StatementDocument::Intake intake(*m_document);
    if (!intake)
        return;
    const ui::JoinFeature::Outcome joined = m_join->run(m_openDialogFolder);
    if (!joined.folder.isEmpty())
        m_openDialogFolder = joined.folder;
    if (joined.saved.isEmpty())
        return;
    // The joined statement opens like any other.
    m_openDialogFileName = joined.saved;
    loadStatement(ui::toNativePath(joined.saved));
}

// ---------------------------------------------------------------------------------------------
// Print view

void TCsvViewerForm::btnPrintView1Click() {
    using Page = ui::PrintViewFeature::Page;
    const QWidget* front = PageControl1->currentWidget();
    m_printView->show(front == TabSheet2         ? Page::Monthly
                      : front == m_breakdownPage ? Page::Breakdown
                                                 : Page::Detail,
                      cbZenToHan1->isChecked());
}

void TCsvViewerForm::pmSelectColumn1Click(QWidget* sender) {
    // The table under the menu; over the header table the table in front, since the page
    // always shows the header block whole and prints the table in front.
    ui::ReportView* view = nullptr;
    for (QWidget* w = sender; w && !view; w = w->parentWidget()) {
        if (w == ListView1 || w == TabSheet1)
            view = ListView1;
        else if (w == m_breakdownPage)
            view = m_breakdownPage->view();
        else if (w == ListView2 || w == TabSheet2)
            view = ListView2;
        else if (w == ListView0)
            break;
    }
    if (!view)
        view = currentTable();
    if (m_printView->chooseColumns(view->statementModel()))
        btnPrintView1Click();
}

// ---------------------------------------------------------------------------------------------
// Launch shortcuts

void TCsvViewerForm::connectShortcutButtons() {
    const auto& buttons = ButtonGroup1->buttons();
    using Handler = void (TCsvViewerForm::*)();
    const Handler handlers[] = {
        &TCsvViewerForm::ButtonGroup1Items0Click, &TCsvViewerForm::ButtonGroup1Items1Click,
        &TCsvViewerForm::ButtonGroup1Items2Click, &TCsvViewerForm::ButtonGroup1Items3Click};
    for (std::size_t i = 0; i < buttons.size() && i < std::size(handlers); ++i) {
        QPushButton* button = buttons[i];
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // A link that cannot be written ends in the error box, raised from deep in the handler.
        connect(button, &QPushButton::clicked, this,
                [this, handler = handlers[i]] { ui::runGuarded([&] { (this->*handler)(); }); });
    }
}

void TCsvViewerForm::ButtonGroup1Items0Click() {
    RegisterShortcut(shell::FolderSendTo, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("「送る」"));
}

void TCsvViewerForm::ButtonGroup1Items1Click() {
    RegisterShortcut(shell::FolderDesktop, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("デスクトップ"));
}

void TCsvViewerForm::ButtonGroup1Items2Click() {
    RegisterShortcut(shell::FolderPrograms, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("スタートメニュー"));
}

void TCsvViewerForm::ButtonGroup1Items3Click() {
    RegisterShortcut(shell::FolderStartup, QCoreApplication::applicationFilePath(), {},
                     QStringLiteral("スタートアップ"));
}

void TCsvViewerForm::RegisterShortcut(int folder, const QString& target, const QString& arguments,
                                      const QString& label) {
    m_shortcuts->registerShortcut(folder, target, arguments, label);
}
