#include "ui/Unit2.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TForm2::TForm2(QWidget* mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setModal(true);
    if (QFontDatabase::families().contains(QStringLiteral("Segoe UI"))) {
        QFont segoe(QStringLiteral("Segoe UI"));
        segoe.setPointSize(9);
        setFont(segoe);
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Selectable with the mouse, but never the focus: Enter always reaches the close button.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without the focus the memo hears no keys; the dialog copies its selection instead.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, Memo1,
            &QPlainTextEdit::copy);
    connect(new QShortcut(QKeySequence::SelectAll, this), &QShortcut::activated, Memo1,
            &QPlainTextEdit::selectAll);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(24);
    Panel1Caption = new QLabel(Panel1);
    Panel1Caption->setObjectName(QStringLiteral("Panel1Caption"));
    Panel1Caption->setAlignment(Qt::AlignCenter);
    Button1 = new QPushButton(QStringLiteral("閉じる"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(75, 24);
    Button1->setDefault(true);
    Button1->setCursor(Qt::PointingHandCursor);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // One cell for both: the caption is centred in the whole bar, the button on its right.
    auto* barLayout = new QGridLayout(Panel1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(Panel1Caption, 0, 0);
    barLayout->addWidget(Button1, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);

    Memo1->setPlainText(QStringLiteral("Memo1"));
    Panel1Caption->setText(QStringLiteral("Panel1"));
    FormCreate();
}

void TForm2::FormCreate() {
    resize(m_mainWindow->width() * 3 / 4, m_mainWindow->height() * 3 / 4);
    // A sizeable tool window with a close box and no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
}

void TForm2::clearText() {
    Memo1->clear();
}

void TForm2::setText(const QString& text) {
    Memo1->setPlainText(text);
}

void TForm2::setPanelCaption(const QString& caption) {
    Panel1Caption->setText(caption);
    Panel1Caption->show();
}

void TForm2::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Centred over the main window each time, wherever it was moved to before.
        const QRect frame = frameGeometry();
        move(m_mainWindow->frameGeometry().center() -
             QPoint(frame.width() / 2, frame.height() / 2));
    }
    QDialog::setVisible(visible);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A tool window is not always given the keyboard by itself; Enter must reach the button.
    activateWindow();
    Button1->setFocus(Qt::OtherFocusReason);
}
