// The export without the window: the header facts the OFX states (the account, 現在高 and the
// time it was output) come from the statement document, whichever way the bank wrote the time.
#include "ui/export_feature.h"
#include "ui/filter_bar.h"
#include "ui/qt_path.h"
#include "ui/statement_document.h"
#include "ui_test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace testing_ui;

class ExportFeatureTest : public QObject {
    Q_OBJECT

private slots:
    void theOfxStatesTheHeaderFacts_data() {
        QTest::addColumn<QByteArray>("outputLine");
        // Each row gives the 出力日時 line put into the statement and the DTASOF expected in the OFX.
        QTest::addColumn<QByteArray>("asOf");
        QTest::newRow("western") << QByteArray("出力日時：2024年06月01日 10時00分")
                                 << QByteArray("20240601100000[+9:JST]");
        // 令和 6 年 is 2024. The spaces between the numbers and their units must be read as well.
        QTest::newRow("era") << QByteArray("出力日時：令和 6 年 06 月 01 日 10 時 00 分")
                             << QByteArray("20240601100000[+9:JST]");
        // 元年 is the era's first year, which is 2019 for 令和.
        QTest::newRow("first year of the era") << QByteArray("出力日時：令和元年05月01日 09時30分")
                                               << QByteArray("20190501093000[+9:JST]");
        // The seconds written with slashes and colons are kept: 10:00:30 gives 100030.
        QTest::newRow("slashes") << QByteArray("出力日時：2024/06/01 10:00:30")
                                 << QByteArray("20240601100030[+9:JST]");
        // A time that does not read: the OFX is as of the last row's day.
        QTest::newRow("unreadable") << QByteArray("出力日時：そのうち") << QByteArray("20240515");
    }
    void theOfxStatesTheHeaderFacts() {
        QFETCH(QByteArray, outputLine);
        QFETCH(QByteArray, asOf);
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        std::string text = fiveRecordStatement();
        const std::string western = "出力日時：2024年06月01日 10時00分";
        // The statement's own 出力日時 line is swapped for the row's line, leaving the rest of the
        // statement as it was.
        text.replace(text.find(western), western.size(), outputLine.toStdString());
        const QString path = writeStatement(dir, QStringLiteral("明細.csv"), text);

        // The window and the filter bar are what ExportFeature is built with. The filter bar works
        // on the same document.
        QWidget window;
        ui::StatementDocument document;
        ui::FilterBar filterBar(&document);
        QVERIFY(document.load(ui::toNativePath(path), QStringLiteral("明細.csv")).ok());
        ui::ExportFeature exportFeature(&document, &filterBar, &window);
        QSignalSpy written(&exportFeature, &ui::ExportFeature::written);
        prompter.saveAnswer = dir.filePath(QStringLiteral("a.ofx"));
        // The scripted prompter answers the save dialog with this path and type index.
        prompter.saveTypeAnswer = 4; // OFX
        exportFeature.run();

        // One export, so `written` is emitted exactly once.
        QCOMPARE(written.count(), 1);
        QFile file(dir.filePath(QStringLiteral("a.ofx")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ofx = file.readAll();
        // The '<' right after the number makes sure the account ID ends there.
        QVERIFY2(ofx.contains("<ACCTID>12345-67890123<"), ofx.constData());
        // DTASOF must be followed directly by </LEDGERBAL>, so nothing may trail the expected
        // time. On failure the whole file is printed.
        QVERIFY2(ofx.contains("<LEDGERBAL><BALAMT>123456<DTASOF>" + asOf + "</LEDGERBAL>"),
                 ofx.constData());
    }
};

// QTEST_MAIN makes the application object the QWidget in this test needs before it runs the slots.
QTEST_MAIN(ExportFeatureTest)
#include "export_feature_test.moc"
