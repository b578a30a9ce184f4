// 費目 in the window: the column that appears with the first rule, a rule made from a row's
// menu that takes effect at once and is in the file for the next start, the rules table, and a
// broken rules file that leaves the window usable.
#include "ui/Unit1.h"
#include "ui/category_editor.h"
#include "ui/chart_page.h"
#include "ui/chart_plot.h"
#include "ui/filter_bar.h"
#include "ui/statement_document.h"
#include "ui_test_support.h"

#include "shell/category_file.h"
#include "ui/qt_path.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_ui;

namespace {

QString rulesFile() {
    return ui::toQString(shell::categoryRulesPath());
}

void writeRules(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(rulesFile()).path());
    QFile file(rulesFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The 費目 column's texts, top to bottom.
QStringList categories(TCsvViewerForm& form) {
    QTableView* view = table(form, 1);
    const int column = view->model()->columnCount() - 1;
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << cellText(view, r, column);
    return texts;
}

} // namespace

class CategoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateUserFolders(); }
    void init() {
        QFile::remove(rulesFile());
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup() {
        m_window = {};
        m_prompter.reset();
        QFile::remove(rulesFile());
    }

    // No rules, no column; a rule made from the menu of a row shows at once, goes before the
    // rule that claimed the row until then, and is read again at the next start.
    void aRuleMadeFromARowTakesEffectAndStays() {
        writeRules("\xEF\xBB\xBF費目,語句\r\n収入,振込\r\n");
        m_window = makeWindow();
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));
        QTableView* detail = table(*m_window.form, 1);
        QCOMPARE(headerCaption(detail, 7), QStringLiteral("費目"));
        QCOMPARE(categories(*m_window.form),
                 (QStringList{"収入", "未分類", "未分類", "収入", "未分類"}));

        // The row of ミナモリ (振込): its 詳細２ is the words proposed.
        ui::CategoryEditor* editor = m_window->categoryEditor();
        int count = -1;
        QString place;
        editor->setDialogRunner([&](QDialog& dialog) {
            auto& d = static_cast<ui::CategorizeDialog&>(dialog);
            if (d.wordsEdit()->text() != QStringLiteral("ミナモリ"))
                return int(QDialog::Rejected);
            d.categoryBox()->setCurrentText(QStringLiteral("給与"));
            // Typed in half-width: folded as the filter folds.
            d.wordsEdit()->setText(QStringLiteral("ﾐﾅﾓﾘ"));
            d.sideBox()->setCurrentIndex(1); // 入金
            count = int(d.matchCount());
            place = d.findChild<QLabel*>("placeLabel")->text();
            return int(QDialog::Accepted);
        });
        editor->categorizeRow(0);
        QCOMPARE(count, 2);
        QVERIFY2(place.contains(QStringLiteral("ルール 1（収入）の前")), qPrintable(place));
        QCOMPARE(categories(*m_window.form),
                 (QStringList{"給与", "未分類", "未分類", "給与", "未分類"}));

        QFile file(rulesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF費目,語句,項目,入出金,勘定科目\r\n給与,"
                                            "ﾐﾅﾓﾘ,,入金,\r\n収入,振込,,,\r\n"));

        m_window = {};
        m_window = makeWindow();
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));
        QCOMPARE(categories(*m_window.form),
                 (QStringList{"給与", "未分類", "未分類", "給与", "未分類"}));
    }

    void theFirstRuleBringsTheColumnAndSortingByItWorks() {
        m_window = makeWindow();
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));
        QTableView* detail = table(*m_window.form, 1);
        QCOMPARE(detail->model()->columnCount(), 7);
        m_window->categoryEditor()->setDialogRunner([](QDialog& dialog) {
            static_cast<ui::CategorizeDialog&>(dialog).categoryBox()->setCurrentText(
                QStringLiteral("光熱費"));
            return int(QDialog::Accepted);
        });
        m_window->categoryEditor()->categorizeRow(2); // 振替 デンキ
        QCOMPARE(detail->model()->columnCount(), 8);
        QCOMPARE(categories(*m_window.form),
                 (QStringList{"未分類", "未分類", "光熱費", "未分類", "未分類"}));
        clickHeader(detail, 7);
        QCOMPARE(categories(*m_window.form).first(), QStringLiteral("光熱費"));
        QCOMPARE(cellText(detail, 0, 5), QStringLiteral("デンキ"));
        clickHeader(detail, 7);
        QCOMPARE(categories(*m_window.form).last(), QStringLiteral("光熱費"));
    }

    // The rules table: a faulty edit is named and not saved; moving a rule changes which
    // rule claims a row, with the counts beside each rule.
    void theRulesTableEditsAndReorders() {
        writeRules("費目,語句\r\nお金,ミナモリ\r\n給与,ミナモリ\r\n");
        m_window = makeWindow();
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));
        const QByteArray before = [] {
            QFile f(rulesFile());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QStringList seen;
        m_window->categoryEditor()->setDialogRunner([&](QDialog& dialog) {
            auto& d = static_cast<ui::CategoryRulesDialog&>(dialog);
            QTableWidget* t = d.table();
            seen << t->item(0, 5)->text() << t->item(1, 5)->text() << d.statusLabel()->text();
            t->item(1, 2)->setText(QStringLiteral("詳細３"));
            seen << d.statusLabel()->text();
            t->item(1, 2)->setText(QString());
            t->setCurrentCell(1, 0);
            d.moveCurrent(-1);
            seen << t->item(0, 5)->text() << t->item(1, 5)->text() << d.statusLabel()->text();
            return int(QDialog::Accepted);
        });
        m_window->categoryEditor()->editRules();
        QCOMPARE(seen, (QStringList{"2", "0", "未分類：3 件",
                                    "ルール 2: 項目が「詳細３」です（詳細１・詳細２か空欄）", "2",
                                    "0", "未分類：3 件"}));
        QCOMPARE(categories(*m_window.form),
                 (QStringList{"給与", "未分類", "未分類", "給与", "未分類"}));
        QFile file(rulesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QVERIFY(after != before);
        QVERIFY(after.contains("給与,ミナモリ,,,\r\nお金,ミナモリ,,,\r\n"));
    }

    void aBrokenRulesFileLeavesEveryRowUncategorizedAndSaysWhy() {
        writeRules("費目,語句,入出金\r\n食費,スーパー,両替\r\n");
        m_window = makeWindow();
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));
        QLabel* notice = m_window->findChild<QLabel*>("rulesNotice");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(QStringLiteral("2行目: 入出金が「両替」です")),
                 qPrintable(notice->text()));
        QCOMPARE(table(*m_window.form, 1)->model()->rowCount(), 5);
        QCOMPARE(table(*m_window.form, 1)->model()->columnCount(), 7);
    }

    // The 費目 reach the conditions' choice, the print page (with the rows the choice shows) and
    // the chart of payments stacked by 費目.
    void theCategoriesReachTheFilterThePrintPageAndTheChart() {
        writeRules("費目,語句\r\n収入,振込\r\n光熱費,デンキ\r\nカード,カード\r\n");
        m_window = makeWindow();
        QStringList opened;
        m_window->setPageOpener([&](const std::u16string& target) {
            opened << QString::fromStdU16String(target);
            return shell::OpenResult{};
        });
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));

        ui::FilterBar* filter = m_window->findChild<ui::FilterBar*>();
        QComboBox* box = filter->categoryBox();
        QStringList choices;
        for (int i = 0; i < box->count(); ++i)
            choices << box->itemText(i);
        QCOMPARE(choices, (QStringList{"費目：すべて", "収入", "光熱費", "カード", "未分類"}));
        box->setCurrentText(QStringLiteral("収入"));
        QTableView* detail = table(*m_window.form, 1);
        QCOMPARE(detail->model()->rowCount(), 2);
        QVERIFY2(filter->resultLine()->text().contains(QStringLiteral("絞込み 2 件")),
                 qPrintable(filter->resultLine()->text()));
        QCOMPARE(filter->conditionsText(), QStringLiteral("費目：収入"));

        m_window->btnPrintView1Click();
        QCOMPARE(opened.size(), 1);
        QFile page(m_window->tempHtmlFileName1());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral(">費目<")));
        QCOMPARE(html.count(QStringLiteral(">収入<")), 2);
        QVERIFY(!html.contains(QStringLiteral(">光熱費<")));

        // A rule that no longer exists leaves the choice; every row comes back.
        m_window->categoryEditor()->apply(
            statement::parseCategoryRules(u"費目,語句\n光熱費,デンキ\n").rules);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(detail->model()->rowCount(), 5);

        clickTab(*m_window.form, "PageControl1", 3);
        ui::ChartPage* charts = m_window->findChild<ui::ChartPage*>();
        QVERIFY(charts->categoryChart()->isVisible());
        const ui::CategoryChart::Stacks& stacks = charts->categoryChart()->stacks();
        QCOMPARE(stacks.months, (QStringList{"2024/04", "2024/05"}));
        QCOMPARE(stacks.names, (QStringList{"光熱費", "未分類"}));
        QCOMPARE(stacks.amounts, (std::vector<std::vector<std::int64_t>>{{2300, 0}, {1500, 0}}));
        QTRY_VERIFY(charts->categoryChart()->plotArea().height() > 20);
        const QRectF bar = charts->categoryChart()->segmentRect(0, 1);
        const QString tip = charts->categoryChart()->tipAt(bar.center());
        QCOMPARE(tip, QStringLiteral("2024/04\n光熱費　2,300円\n未分類　1,500円\n合計　3,800円"));

        m_window->categoryEditor()->apply({});
        QVERIFY(!charts->categoryChart()->isVisible());
    }

    // The rules file saved by another program (a spreadsheet) is read again and applied.
    void aRulesFileChangedOutsideIsReadAgain() {
        writeRules("費目,語句\r\n収入,振込\r\n");
        m_window = makeWindow();
        m_window->LoadCsvFile(writeStatement(*m_dir, "明細.csv", fiveRecordStatement()));
        QSignalSpy changed(m_window->document(), &ui::StatementDocument::categoriesChanged);
        // As an editor saves: a new file put in the old one's place.
        const QString replacement = rulesFile() + QStringLiteral(".new");
        {
            QFile file(replacement);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("費目,語句\r\n給料,カイシャ\r\n");
        }
        QFile::remove(rulesFile());
        QVERIFY(QFile::rename(replacement, rulesFile()));
        QTRY_COMPARE(categories(*m_window.form),
                     (QStringList{"未分類", "未分類", "未分類", "未分類", "給料"}));
        // Saving from the window is not taken for an outside change a second time.
        const int seen = changed.count();
        m_window->categoryEditor()->apply(
            statement::parseCategoryRules(u"費目,語句\n光熱費,デンキ\n").rules);
        QTest::qWait(600);
        QCOMPARE(changed.count(), seen + 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
};

QTEST_MAIN(CategoryWindowTest)
#include "category_window_test.moc"
