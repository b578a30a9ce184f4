#include "ui/join_report_dialog.h"

#include "ui/prompter.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

JoinReportDialog::JoinReportDialog(QWidget* parent, const QString& report, const QString& summary)
    : QDialog(parent) {
    setObjectName(QStringLiteral("JoinReport1"));
    setWindowTitle(QStringLiteral("明細をつなぐ"));
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("JoinReportText1"));
    m_report->setReadOnly(true);
    // One report line, one line on screen: a gap or a file name is not broken in two.
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setPlainText(report);
    m_summary = new QLabel(summary, this);
    m_summary->setObjectName(QStringLiteral("JoinReportSummary1"));
    m_summary->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(this);
    m_proceed = buttons->addButton(QStringLiteral("保存へ進む"), QDialogButtonBox::AcceptRole);
    m_proceed->setObjectName(QStringLiteral("btnJoinProceed1"));
    m_proceed->setDefault(true);
    m_stop = buttons->addButton(QStringLiteral("中止"), QDialogButtonBox::RejectRole);
    m_stop->setObjectName(QStringLiteral("btnJoinStop1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    useWordsOnlyButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_report, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    fitToText();
}

void JoinReportDialog::fitToText() {
    const QFontMetrics metrics(m_report->font());
    int widest = 0, lines = 0;
    for (const QString& line : m_report->toPlainText().split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
        ++lines;
    }
    const int frame = 2 * m_report->frameWidth();
    const int margin = 2 * int(m_report->document()->documentMargin());
    // A character's room to spare each way, so that no scroll bar comes for a rounding.
    QSize text(widest + frame + margin + 2 * metrics.averageCharWidth(),
               (lines + 1) * metrics.lineSpacing() + frame + margin);
    // Within four fifths of the screen; past that a scroll bar, and room for it.
    QSize room(800, 600);
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen())
        room = screen->availableGeometry().size() * 4 / 5;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_report);
    const QSize chrome = sizeHint() - m_report->sizeHint();
    const QSize limit = room - chrome;
    if (text.height() > limit.height())
        text.rwidth() += bar;
    if (text.width() > limit.width())
        text.rheight() += bar;
    m_report->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_report->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_report->setMinimumSize(
        text.boundedTo(limit).expandedTo(QSize(200, metrics.lineSpacing() * 2)));
    // No taller than the lines: the box's own size hint would add empty lines below them.
    resize(minimumSizeHint());
}

} // namespace ui
