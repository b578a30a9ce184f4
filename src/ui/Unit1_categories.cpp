// 費目 in the main window: the rules read at start, the notice when they cannot be used, and the
// two commands of the tables' menu.
#include "ui/Unit1.h"

#include "shell/category_file.h"
#include "ui/category_editor.h"
#include "ui/qt_text.h"
#include "ui/report_view.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

void TCsvViewerForm::createCategoryEditor() {
    m_categoryEditor = new ui::CategoryEditor(m_document, this, shell::categoryRulesPath());
    m_rulesNotice = new QLabel(TabSheet1);
    m_rulesNotice->setObjectName(QStringLiteral("rulesNotice"));
    m_rulesNotice->setWordWrap(true);
    m_rulesNotice->setVisible(false);
    auto* layout = qobject_cast<QBoxLayout*>(TabSheet1->layout());
    layout->insertWidget(layout->indexOf(ListView1), m_rulesNotice);
    // The notice offers the file, so that the faulty line can be mended where it is.
    m_rulesNotice->setTextFormat(Qt::RichText);
    connect(m_rulesNotice, &QLabel::linkActivated, m_categoryEditor,
            &ui::CategoryEditor::openRulesFile);
    connect(m_categoryEditor, &ui::CategoryEditor::errorChanged, this,
            [this](const QString& error) {
                m_rulesNotice->setText(
                    error.isEmpty() ? QString()
                                    : error.toHtmlEscaped() +
                                          QStringLiteral("　<a href=\"open\">ファイルを開く</a>"));
                m_rulesNotice->setVisible(!error.isEmpty());
            });
    // The 費目 column comes with the first rule, wide enough for the longest 費目, and the
    // columns are fitted again so that it is in view, not past the table's right edge. A
    // longer 費目 added later widens it.
    const auto categoryWidth = [this] {
        int width = ListView1->fontMetrics().horizontalAdvance(QStringLiteral("未分類"));
        for (const statement::CategoryRule& rule : m_document->categories().rules().rules)
            width = std::max(
                width, ListView1->fontMetrics().horizontalAdvance(ui::toQString(rule.category)));
        return width + 3 * ListView1->fontMetrics().averageCharWidth();
    };
    connect(m_document->detailModel(), &QAbstractItemModel::columnsInserted, this,
            [this, categoryWidth](const QModelIndex&, int first) {
                ListView1->setColumnWidthNow(first, categoryWidth());
                ListView1->fitColumnsToClientOnce();
                ListView1->viewport()->update();
            });
    connect(m_document, &ui::StatementDocument::categoriesChanged, this, [this, categoryWidth] {
        const ui::StatementModel* model = m_document->detailModel();
        if (!model->extraColumn())
            return;
        const int column = model->columnCount() - 1;
        if (ListView1->columnWidth(column) < categoryWidth())
            ListView1->setColumnWidthNow(column, categoryWidth());
    });
    m_categoryEditor->load();
}

void TCsvViewerForm::categorizeCurrentRow() {
    const int row = m_popupDetailRow >= 0 ? m_popupDetailRow : ListView1->currentIndex().row();
    if (row < 0 || row >= m_document->detailModel()->rowCount())
        return;
    m_categoryEditor->categorizeRow(m_document->detailModel()->tablePosition(row));
}
