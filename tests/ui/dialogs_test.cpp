// The program's real message boxes and open dialog, as the user meets them: Japanese buttons
// and labels whatever the system's language, no pictures on the buttons, and the details area
// of a message that has one.
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/prompter.h"
#include "ui/translation.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QFile>

#include <algorithm>
#include <functional>

using namespace testing_ui;

namespace {

// What the user saw of a message box.
struct SeenBox {
    // Set only when the open modal widget was a QMessageBox, so each test checks it before the
    // other fields.
    bool opened = false;
    QString title;
    QString text;
    // Only buttons that are visible are listed.
    QStringList buttons; // captions without their mnemonic marks
    // True if any visible button carries an icon.
    bool anyButtonIcon = false;
    // Empty when the box has no details.
    QString details;
};

// A caption as it reads without its access key: "はい(&Y)" reads はい, "&Open" Open.
QString withoutMnemonic(QString text) {
    // Built once. The pattern removes a trailing "(&X)", where X is a single word character, and
    // any other '&' is then dropped.
    static const QRegularExpression key(QStringLiteral("\\(&\\w\\)$"));
    return text.remove(key).remove(u'&');
}

// Runs `open`, which shows a modal dialog, and `inspect` on that dialog once it is up; then
// closes it. A dialog that never opens leaves `inspect` unrun.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    // The timer is queued before open() because open() blocks while the dialog runs. The timer
    // fires from the dialog's own event loop, so the dialog is already the active modal widget by
    // then.
    QTimer::singleShot(0, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        inspect(modal);
        // done(Rejected) ends the dialog's event loop, so open() returns. A modal widget that is
        // not a QDialog is inspected but not closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
    });
    open();
}

// Only a QMessageBox is read. For any other dialog, `opened` stays false.
SeenBox seeBox(const std::function<void()>& open) {
    SeenBox seen;
    whileModal(open, [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        seen.opened = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        // findChildren also finds buttons the box keeps hidden; those are skipped so that the list
        // matches what is on screen.
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            seen.buttons.append(withoutMnemonic(b->text()));
            seen.anyButtonIcon = seen.anyButtonIcon || !b->icon().isNull();
        }
        seen.details = box->detailedText();
    });
    return seen;
}

bool hasJapanese(const QString& text) {
    // Any UTF-16 unit from U+3000 up counts, the range where CJK punctuation, kana and kanji lie.
    // An English label left untranslated therefore fails.
    for (const QChar c : text)
        if (c.unicode() >= 0x3000)
            return true;
    return false;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void qtsOwnTranslationIsFound() {
        // Found whatever the system's language (the test runs as the system is set up).
        QVERIFY(ui::installJapaneseTranslation(*QCoreApplication::instance()));
        // Once the translation is installed, the default locale must be Japanese.
        QCOMPARE(QLocale().language(), QLocale::Japanese);
    }

    void questionButtonsAreJapanese_data() {
        // The button flags are stored as an int column and turned back into StandardButtons in the
        // test.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("yes/no") << int(QMessageBox::Yes | QMessageBox::No)
                                << QStringList{QStringLiteral("はい"), QStringLiteral("いいえ")};
        QTest::newRow("yes/no/cancel")
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            << QStringList{QStringLiteral("はい"), QStringLiteral("いいえ"),
                           QStringLiteral("キャンセル")};
    }
    void questionButtonsAreJapanese() {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        ui::DialogPrompter dialogs;
        const SeenBox seen = seeBox([&] {
            dialogs.ask(nullptr, QStringLiteral("終了してよいですか？"),
                        QMessageBox::StandardButtons(buttons));
        });
        QVERIFY(seen.opened);
        QCOMPARE(seen.title, ui::ProductTitle);
        QCOMPARE(seen.text, QStringLiteral("終了してよいですか？"));
        // Both lists are sorted, so the check ignores the order in which the buttons are found.
        QStringList sorted = seen.buttons;
        sorted.sort();
        captions.sort();
        QCOMPARE(sorted, captions);
        QVERIFY(!seen.anyButtonIcon);
    }

    void theExitQuestionOfTheWindowIsJapanese() {
        Window w = makeWindow();
        w->findChild<QCheckBox*>(QStringLiteral("cbCloseQuery1"))->setChecked(true);
        // Closing the box answers neither Yes nor No: the window stays.
        const SeenBox seen = seeBox([&] { QVERIFY(!w->close()); });
        QVERIFY(seen.opened);
        QCOMPARE(seen.text, QStringLiteral("終了してよいですか？"));
        QStringList sorted = seen.buttons;
        sorted.sort();
        QCOMPARE(sorted, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
        QVERIFY(w->isVisible());
        // Unchecked again, so a later close of this window does not ask the question.
        w->findChild<QCheckBox*>(QStringLiteral("cbCloseQuery1"))->setChecked(false);
    }

    void aPlainMessageHasOneOkButtonWithoutPicture() {
        ui::DialogPrompter dialogs;
        const SeenBox seen = seeBox(
            [&] { dialogs.showMessage(nullptr, QStringLiteral("CSVファイルではありません")); });
        QVERIFY(seen.opened);
        // Exactly one visible button, "OK".
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!seen.anyButtonIcon);
        QVERIFY(seen.details.isEmpty());
    }

    void aMessageWithDetailsShowsThemBehindItsDetailsButton() {
        ui::DialogPrompter dialogs;
        const SeenBox seen = seeBox([&] {
            dialogs.showDetailedMessage(
                nullptr, QStringLiteral("CSVファイルの形式・内容が違います\nbad.csv"),
                QStringLiteral("9行目: 02.レコード行の取引日付が違います"));
        });
        QVERIFY(seen.opened);
        QCOMPARE(seen.text, QStringLiteral("CSVファイルの形式・内容が違います\nbad.csv"));
        QCOMPARE(seen.details, QStringLiteral("9行目: 02.レコード行の取引日付が違います"));
        QVERIFY(seen.buttons.contains(QStringLiteral("OK")));
        bool detailsButton = false;
        for (const QString& caption : seen.buttons)
            detailsButton = detailsButton || caption.startsWith(QStringLiteral("詳細を表示"));
        // On failure, every caption seen is printed, separated by '|'.
        QVERIFY2(detailsButton, qPrintable(seen.buttons.join(u'|')));
        QVERIFY(!seen.anyButtonIcon);
    }

    void aRefusedFileOffersOtherProgramsBehindASecondButton_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("taken"); // the menu entry taken; -1: the button itself, -2: OK
        // The value showDetailedMessageOffering returns: the menu entry's index, -1 after OK, and
        // 0 from the button itself when there are no choices.
        QTest::addColumn<int>("result");
        const QStringList programs{QStringLiteral("LibreOffice Calc"), QStringLiteral("Gnumeric")};
        QTest::newRow("the second program") << programs << 1 << 1;
        QTest::newRow("the first program") << programs << 0 << 0;
        QTest::newRow("OK") << programs << -2 << -1;
        QTest::newRow("the system's chooser") << QStringList() << -1 << 0;
        QTest::newRow("OK, no choices") << QStringList() << -2 << -1;
    }

    void aRefusedFileOffersOtherProgramsBehindASecondButton() {
        QFETCH(QStringList, choices);
        QFETCH(int, taken);
        QFETCH(int, result);
        ui::DialogPrompter dialogs;
        QStringList buttons;
        QStringList menu;
        // The box runs modally inside showDetailedMessageOffering, so the answer is given from a
        // timer queued before the call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QPushButton* other = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                // Captions are kept as written, access keys included, and compared whole below.
                buttons.append(b->text());
                if (b->text() == QStringLiteral("ほかのアプリで開く…"))
                    other = qobject_cast<QPushButton*>(b);
            }
            if (other && other->menu())
                for (QAction* a : other->menu()->actions())
                    menu.append(a->text());
            // An entry is triggered only for rows that offer programs. With taken == -1 the button
            // is clicked directly, and every other case presses OK.
            if (taken >= 0 && other && other->menu())
                other->menu()->actions().at(taken)->trigger();
            else if (taken == -1 && other)
                other->click();
            else
                box->button(QMessageBox::Ok)->click();
        });
        const int chosen = dialogs.showDetailedMessageOffering(
            nullptr, QStringLiteral("CSVファイルの形式・内容が違います\nexport.csv"),
            QStringLiteral("1行目: ..."), QStringLiteral("ほかのアプリで開く…"), choices);
        QVERIFY2(buttons.contains(QStringLiteral("ほかのアプリで開く…")),
                 qPrintable(buttons.join(u'|')));
        // The menu lists the choices in the order given. With no choices, nothing is listed.
        QCOMPARE(menu, choices);
        QCOMPARE(chosen, result);
    }

    void theOpenDialogIsJapanese() {
#ifdef _WIN32
        QSKIP("Windows shows its own open dialog, in the system's language");
#endif
        QTemporaryDir dir;
        ui::DialogPrompter dialogs;
        QStringList labels;
        QString title;
        bool anyButtonIcon = false;
        whileModal(
            [&] {
                dialogs.getOpenFileName(nullptr, dir.path(), QString(),
                                        QStringLiteral("CSVファイル (*.csv)"));
            },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog)
                    return;
                title = dialog->windowTitle();
                // Only buttons inside a QDialogButtonBox are checked for pictures. The dialog's
                // other tool buttons are left out.
                for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                    if (qobject_cast<QDialogButtonBox*>(b->parentWidget()))
                        anyButtonIcon = anyButtonIcon || !b->icon().isNull();
                for (const auto label :
                     {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                      QFileDialog::Accept, QFileDialog::Reject})
                    labels.append(withoutMnemonic(dialog->labelText(label)));
            });
        // Five labels must have been read. Fewer means the dialog was not a QFileDialog.
        QCOMPARE(labels.size(), 5);
        for (const QString& label : labels)
            QVERIFY2(hasJapanese(label), qPrintable(label));
        QCOMPARE(title, QStringLiteral("CSV読込み"));
        QVERIFY(!anyButtonIcon);
    }

    // Every file dialog has a title of its own (a system dialog shows none unless given one),
    // and the export's type box shows its longest type whole.
    void saveDialogsAreTitledAndShowTheirTypesWhole() {
#ifdef _WIN32
        QSKIP("Windows shows its own save dialog");
#endif
        QTemporaryDir dir;
        ui::DialogPrompter dialogs;
        QString joinTitle, exportTitle;
        // Both stay 0 if the type box is not found. Then 0 > 0 fails the check, rather than the
        // test passing without measuring.
        int typeBoxWidth = 0, typeBoxNeeds = 0;
        whileModal(
            [&] {
                dialogs.getSaveFileName(nullptr, dir.path(), QStringLiteral("a.csv"),
                                        QStringLiteral("CSVファイル (*.csv)"));
            },
            [&](QWidget* modal) { joinTitle = modal->windowTitle(); });
        const QStringList types{QStringLiteral("会計ソフト用CSV・シフトJIS (*.csv)"),
                                QStringLiteral("会計ソフト用CSV・UTF-8 (*.csv)"),
                                QStringLiteral("OFX (*.ofx)")};
        int type = 0;
        whileModal(
            [&] {
                dialogs.getSaveFileNameOfType(nullptr, dir.path(), types,
                                              {QStringLiteral("a.csv"), QStringLiteral("a.csv"),
                                               QStringLiteral("a.ofx")},
                                              type);
            },
            [&](QWidget* modal) {
                exportTitle = modal->windowTitle();
                // Found by the object name that Qt's widget-based file dialog gives its type box.
                auto* box = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                if (!box)
                    return;
                // A short wait lets the dialog lay itself out before the box's width is read.
                QTest::qWait(20);
                typeBoxWidth = box->width();
                for (const QString& t : types)
                    typeBoxNeeds = std::max(typeBoxNeeds, box->fontMetrics().horizontalAdvance(t));
            });
        QCOMPARE(joinTitle, QStringLiteral("つないだ明細を保存"));
        QCOMPARE(exportTitle, QStringLiteral("書き出し"));
        QVERIFY2(typeBoxWidth > typeBoxNeeds,
                 qPrintable(QStringLiteral("%1 <= %2").arg(typeBoxWidth).arg(typeBoxNeeds)));
    }

    // The join's dialog says what it is for, and its list shows each column's texts whole.
    void theJoinsOpenDialogIsCaptionedAndItsColumnsFit() {
#ifdef _WIN32
        QSKIP("Windows shows its own open dialog and sizes its columns");
#endif
        QTemporaryDir dir;
        // Each file gets 16,900 bytes, so that the size column has a longer text to fit. The long
        // first name tests the name column.
        for (const char* name : {"ゆうちょ入出金明細_2024年1月から6月まで.csv", "b.csv"}) {
            QFile file(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(16900, 'x'));
        }
        ui::DialogPrompter dialogs;
        QString title;
        QStringList cut;
        int rows = 0;
        whileModal(
            [&] {
                dialogs.getOpenFileNames(nullptr, QStringLiteral("つなぐ明細を選ぶ"), dir.path(),
                                         QStringLiteral("CSVファイル (*.csv)"));
            },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog)
                    return;
                title = dialog->windowTitle();
                auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                if (!list)
                    return;
                // The folder is read in the background.
                if (!QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 5000))
                    return;
                // A moment more, so the columns can resize after the rows arrive.
                QTest::qWait(50);
                rows = list->model()->rowCount(list->rootIndex());
                for (int c = 0; c < list->model()->columnCount(); ++c) {
                    if (list->isColumnHidden(c))
                        continue;
                    // What the list itself would give the column to show its texts whole.
                    const int needed = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c),
                                                list->header()->sectionSizeHint(c));
                    if (list->columnWidth(c) < needed)
                        cut.append(QStringLiteral("%1: %2 < %3").arg(c).arg(list->columnWidth(c)).arg(needed));
                }
            });
        QCOMPARE(title, QStringLiteral("つなぐ明細を選ぶ"));
        QCOMPARE(rows, 2);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void dialogCaptionsAreNotDecoratedWithTheProgramsName() {
        // Qt appends the application's display name to the caption of every window it has;
        // the dialogs' captions are the file name alone.
        Window w = makeWindow();
        // The display name differs from the product title, so an equal window title shows that
        // nothing was appended to it.
        QVERIFY(QGuiApplication::applicationDisplayName() != ui::ProductTitle);
        QCOMPARE(w->windowTitle(), ui::ProductTitle);
    }
};

int main(int argc, char** argv) {
    // Called before the application object is made.
    testing_ui::isolateUserFolders();
    ui::Application app(argc, argv);
    DialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialogs_test.moc"
