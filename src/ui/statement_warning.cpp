/*
 * Shows the document's warning text beside the style's warning icon and hides itself when the text
 * is empty. It reads the warning once on construction and again each time the document emits
 * tablesChanged.
 */
#include "ui/statement_warning.h"

#include "ui/statement_document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace ui {

StatementWarning::StatementWarning(StatementDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_icon(new QLabel(this)), m_text(new QLabel(this)) {
    setObjectName(QStringLiteral("StatementWarning"));
    m_text->setObjectName(QStringLiteral("StatementWarningText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps the warning from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    connect(document, &StatementDocument::tablesChanged, this, &StatementWarning::follow);
    follow();
}

QString StatementWarning::text() const {
    return m_text->text();
}

void StatementWarning::follow() {
    const QString& warning = m_document->warning();
    // Text and icon are set only on a change. The icon is sized to one text line: a 16-pixel line
    // height gives a 16 by 16 pixmap.
    if (warning != m_text->text()) {
        m_text->setText(warning);
        const int size = m_text->fontMetrics().height();
        m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    }
    setVisible(!warning.isEmpty());
}

} // namespace ui
