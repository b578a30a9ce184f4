#include "ui/Unit3.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TForm3::TForm3(QWidget* mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setModal(true);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckListBox1->installEventFilter(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(32);
    Panel1Caption = new QLabel(Panel1);
    Panel1Caption->setObjectName(QStringLiteral("Panel1Caption"));
    Panel1Caption->setAlignment(Qt::AlignCenter);
    CheckBox1 = new QCheckBox(QStringLiteral("全項目 (0)"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button1 = new QPushButton(QStringLiteral("次へ"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    for (QPushButton* b : {Button1, Button2})
        b->setFixedSize(84, 26);

    auto* buttons = new QWidget(Panel1);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->addWidget(Button1);
    buttonsLayout->addWidget(Button2);
    // One cell for all three, so that the caption stays centred in the whole bar.
    auto* barLayout = new QGridLayout(Panel1);
    barLayout->setContentsMargins(6, 0, 2, 0);
    barLayout->addWidget(Panel1Caption, 0, 0, Qt::AlignCenter);
    barLayout->addWidget(CheckBox1, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    barLayout->addWidget(buttons, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(CheckListBox1, 1);
    layout->addWidget(Panel1);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    // A click on an entry's box leaves the current entry where it was; the clicked one
    // becomes current, as it does on a click on its text.
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        CheckListBox1->setCurrentItem(item);
        CheckListBox1Click();
    });
    // Only the list's own toggles arrive here: every change the program makes is silent.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm3::CheckListBox1ClickCheck);

    FormCreate();
}

void TForm3::FormCreate() {
    resize(m_mainWindow->width() * 3 / 4, m_mainWindow->height() * 3 / 4);
    // A sizeable tool window with a close box and no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Panel1Caption->clear();
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QRect owner = m_mainWindow->frameGeometry();
    move(owner.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    FormShow();
}

void TForm3::FormShow() {
    showCheckedCount();
}

void TForm3::clearEntries() {
    const QSignalBlocker silent(CheckListBox1);
    CheckListBox1->clear();
    showEntryCount();
}

void TForm3::addEntry(const QString& caption, bool ticked) {
    auto* item = new QListWidgetItem(caption);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    const QSignalBlocker silent(CheckListBox1);
    CheckListBox1->addItem(item);
    showEntryCount();
}

void TForm3::showEntryCount() {
    CheckBox1->setText(QStringLiteral("全項目 (%1)").arg(CheckListBox1->count()));
}

bool TForm3::isTicked(int entry) const {
    const QListWidgetItem* item = CheckListBox1->item(entry);
    return item && item->checkState() == Qt::Checked;
}

int TForm3::CheckedCount() const {
    int count = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (isTicked(i))
            ++count;
    return count;
}

void TForm3::CheckBox1Click() {
    const bool ticked = CheckBox1->isChecked();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        setTick(CheckListBox1->item(i), ticked);
    showCheckedCount();
}

void TForm3::CheckListBox1Click() {
    if (QListWidgetItem* current = CheckListBox1->currentItem())
        invertTick(current);
    showCheckedCount();
}

void TForm3::CheckListBox1ClickCheck(QListWidgetItem* item) {
    // The list has just inverted the box itself; the click that follows inverts it once for
    // every click, wherever on the entry it landed, so this one is taken back.
    invertTick(item ? item : CheckListBox1->currentItem());
}

void TForm3::setTick(QListWidgetItem* item, bool ticked) {
    if (!item)
        return;
    const QSignalBlocker silent(CheckListBox1);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TForm3::invertTick(QListWidgetItem* item) {
    if (item)
        setTick(item, item->checkState() != Qt::Checked);
}

void TForm3::showCheckedCount() {
    Panel1Caption->setText(QString::number(CheckedCount()) + QStringLiteral(" 列"));
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    // The space bar toggles the box of the current entry by itself but makes no click; it is
    // given the click's effect so that the keyboard inverts a tick once as the mouse does.
    if (watched == CheckListBox1 && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && CheckListBox1->currentItem())
            CheckListBox1Click();
    }
    return QDialog::eventFilter(watched, event);
}
