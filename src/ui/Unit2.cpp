#include "ui/Unit2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm2::TForm2(QWidget* mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setModal(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Selectable and copyable with the mouse, but never the focus: Enter always closes.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(24);
    Panel1 = new QLabel(bar);
    Panel1->setObjectName(QStringLiteral("Panel1Caption"));
    Panel1->setAlignment(Qt::AlignCenter);
    Button1 = new QPushButton(QStringLiteral("閉じる"), bar);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(75, 24);
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button1->setCursor(Qt::PointingHandCursor);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addSpacing(75); // keeps the caption centred in the whole bar
    barLayout->addWidget(Panel1, 1);
    barLayout->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(Memo1, 1);
    layout->addWidget(bar);

    Memo1->setPlainText(QStringLiteral("Memo1"));
    Panel1->setText(QStringLiteral("Panel1"));
    FormCreate();
}

void TForm2::FormCreate() {
    resize(m_mainWindow->width() * 3 / 4, m_mainWindow->height() * 3 / 4);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TForm2::clearText() {
    Memo1->clear();
}

void TForm2::setText(const QString& text) {
    Memo1->setPlainText(text);
}

void TForm2::setPanelCaption(const QString& caption) {
    Panel1->setText(caption);
    Panel1->show();
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QRect owner = m_mainWindow->frameGeometry();
    move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    Button1->setFocus();
}
