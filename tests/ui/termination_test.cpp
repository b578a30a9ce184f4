// The window program itself, ended by the signals a logout, Ctrl+C or a closed terminal send:
// it closes as an ordinary close does, without the exit question, so that its settings are
// written and the print page (statement data) leaves the temporary folder.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The process is sleeping in its event loop: asleep, and no processor time spent, over a few
// looks in a row.
bool waitUntilIdle(qint64 pid, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QByteArray last;
    int quiet = 0;
    while (timer.elapsed() < timeoutMs) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // After "pid (name) ": state, then fields up to utime and stime (14th and 15th).
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const QByteArray times = fields.size() > 12 ? fields[11] + ' ' + fields[12] : QByteArray();
        quiet = fields.value(0) == "S" && times == last ? quiet + 1 : 0;
        last = times;
        if (quiet >= 5)
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void aSignalClosesTheWindowAsACloseDoes_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aSignalClosesTheWindowAsACloseDoes() {
        QFETCH(int, signalNumber);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString temp = root.filePath(QStringLiteral("tmp"));
        const QString config = root.filePath(QStringLiteral("config"));
        const QString settings = config + QStringLiteral("/Velmora/hoshizora/hoshizora.ini");
        QVERIFY(QDir().mkpath(temp));
        QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        {
            // The exit question switched on: were it asked, no one would answer.
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[OPTION]\r\nCloseQuery=1\r\n");
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(HOSHIZORA_PROGRAM),
                      {QStringLiteral(HOSHIZORA_SOURCE_DIR "/samples/sample.csv")});
        QVERIFY(program.waitForStarted());

        const QStringList pages{QStringLiteral("*.html"), QStringLiteral("*.ico")};
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(temp).entryList(pages, QDir::Files).isEmpty(), 20000);
        QVERIFY(waitUntilIdle(program.processId(), 20000));
        const QFileInfo before(settings);

        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end on the signal");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QDir(temp).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        // Written by the close: the window's placement joined the option.
        QFile written(settings);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY2(text.contains("CloseQuery=1") && text.contains("[POSITION]"), text.constData());
    }
};

QTEST_GUILESS_MAIN(TerminationTest)
#include "termination_test.moc"
