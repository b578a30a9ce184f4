// The window program itself, ended by the signals a logout, Ctrl+C or a closed terminal send:
// it closes as an ordinary close does, without the exit question, so that its settings are
// written and the print page (statement data) leaves the temporary folder.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <climits>
#include <csignal>
#include <cstring>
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

// The most memory the process has held so far, in KiB (VmHWM); -1 when unknown.
qint64 peakMemoryKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+) kB"))
                                          .match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// An X server of this test's own, on a free display: the window under X, where a window's size
// is the server's memory and the program's.
class XServer {
public:
    static constexpr int Width = 1600, Height = 1000;
    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        // The server writes the display it took to the given descriptor, here its output.
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                 QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("%1x%2x24").arg(Width).arg(Height)});
        if (!m_server.waitForStarted())
            return false;
        while (!m_server.canReadLine())
            if (!m_server.waitForReadyRead(20000))
                return false;
        m_display = u':' + QString::fromLatin1(m_server.readLine().trimmed());
        return true;
    }
    ~XServer() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// One run of the window program with a settings file of the test's, in folders of its own.
struct Run {
    QTemporaryDir root;
    QString temp = root.filePath(QStringLiteral("tmp"));
    QString config = root.filePath(QStringLiteral("config"));
    QString settings = config + QStringLiteral("/Velmora/hoshizora/hoshizora.ini");
    QProcess program;

    bool start(const QByteArray& settingsBytes, const QString& display = {}) {
        if (!root.isValid() || !QDir().mkpath(temp) ||
            !QDir().mkpath(QFileInfo(settings).absolutePath()))
            return false;
        QFile file(settings);
        if (!file.open(QIODevice::WriteOnly) || file.write(settingsBytes) != settingsBytes.size())
            return false;
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("TMPDIR"), temp);
        if (display.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), display);
        }
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(HOSHIZORA_PROGRAM),
                      {QStringLiteral(HOSHIZORA_SOURCE_DIR "/samples/sample.csv")});
        return program.waitForStarted();
    }

    // Sends the signal; true when the program then ended as a close ends it.
    bool endWith(int signalNumber) {
        if (::kill(pid_t(program.processId()), signalNumber) != 0)
            return false;
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            return false;
        }
        return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

    QByteArray writtenSettings() const {
        QFile written(settings);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
};

// A number of the written file, by section and key; INT_MIN when it is missing.
int storedValue(const QByteArray& text, const char* section, const char* key) {
    const QByteArray head = QByteArray("[") + section + "]\r\n";
    const qsizetype start = text.indexOf(head);
    if (start < 0)
        return INT_MIN;
    const qsizetype end = text.indexOf("\r\n\r\n", start);
    const QByteArray lines =
        text.mid(start + head.size(), end < 0 ? -1 : end - start - head.size());
    for (const QByteArray& line : lines.split('\n'))
        if (line.startsWith(QByteArray(key) + '='))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().toInt();
    return INT_MIN;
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

    // Whatever the settings file holds, the window comes up within the screen, in a memory of
    // its ordinary size, and a request to end is answered: under X, where a window's size is
    // memory, and on the offscreen platform.
    void aSettingsFileCannotTakeTheWindowDown_data() {
        QTest::addColumn<bool>("underX");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("setAside"); // too large to be read
        QByteArray keys = "[LISTVIEW1]\r\n";
        for (int i = 0; i < 100000; ++i)
            keys += "Width" + QByteArray::number(i) + "=100\r\n";
        QByteArray junk;
        quint32 state = 12345;
        for (int i = 0; i < 3 * 1024 * 1024; ++i) {
            state = state * 1103515245u + 12345u;
            junk += char(state >> 24);
        }
        const QByteArray huge = "[OPTION]\r\nCloseQuery=1\r\n[POSITION]\r\nLeft=0\r\nTop=0\r\n"
                                "Right=1000000000\r\nBottom=1000000000\r\n";
        const QByteArray large = "[OPTION]\r\nCloseQuery=1\r\n[POSITION]\r\nLeft=10\r\nTop=10\r\n"
                                 "Right=20010\r\nBottom=12010\r\n"
                                 "[LISTVIEW1]\r\nWidth0=1000000000\r\nWidth1=2000000000\r\n";
        for (const bool x : {true, false}) {
            const char* where = x ? "X" : "offscreen";
            QTest::addRow("%s: Right and Bottom 1000000000", where) << x << huge << false;
            QTest::addRow("%s: 20000 x 12000, columns as wide", where) << x << large << false;
            QTest::addRow("%s: 100000 keys", where) << x << keys << true;
            QTest::addRow("%s: 3 MiB of junk", where) << x << junk << true;
        }
    }

    void aSettingsFileCannotTakeTheWindowDown() {
        QFETCH(bool, underX);
        QFETCH(QByteArray, settings);
        QFETCH(bool, setAside);
        std::unique_ptr<XServer> server;
        if (underX) {
            server = std::make_unique<XServer>();
            if (!server->start())
                QSKIP("no X server to be had (Xvfb)");
        }
        Run run;
        QVERIFY(run.start(settings, server ? server->display() : QString()));
        // Waiting for the print page's files: made once the window is; a file set aside holds
        // the start up at its message, which the signal ends.
        if (!setAside)
            QTRY_VERIFY_WITH_TIMEOUT(
                !QDir(run.temp).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty(),
                20000);
        QVERIFY(waitUntilIdle(run.program.processId(), 20000));
        const qint64 peak = peakMemoryKiB(run.program.processId());
        QVERIFY(run.endWith(SIGTERM));
        QVERIFY2(peak > 0 && peak < 400 * 1024,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(peak)));
        if (setAside) {
            QFile bad(run.settings + QStringLiteral(".bad"));
            QVERIFY(bad.open(QIODevice::ReadOnly));
            QCOMPARE(bad.readAll(), settings);
            return;
        }
        const QByteArray text = run.writtenSettings();
        QVERIFY2(text.contains("[POSITION]"), text.constData());
        const int width =
            storedValue(text, "POSITION", "Right") - storedValue(text, "POSITION", "Left");
        const int height =
            storedValue(text, "POSITION", "Bottom") - storedValue(text, "POSITION", "Top");
        QVERIFY2(width > 0 && width <= XServer::Width && height > 0 && height <= XServer::Height,
                 text.constData());
        for (const char* key : {"Width0", "Width1"}) {
            const int column = storedValue(text, "LISTVIEW1", key);
            QVERIFY2(column >= 0 && column <= XServer::Width, text.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TerminationTest)
#include "termination_test.moc"
